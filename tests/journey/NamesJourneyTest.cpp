// The journey of a name outside Mac Roman: a frame library saved by the program under
// "Библиотека" with a name of 40 Cyrillic letters (entered by pasting, as the server types ASCII
// only), chosen on the Frames page and placed with a window into a wall of a plan; the plan saved,
// its quantity survey written, closed, and opened again from another folder; then opened once more
// with the library gone, so that the program names it. Every title, message and file the program
// writes names the library as it is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Session;

// Opens a page of the tool palette by a double click on its button.
void PageDesOutils(Session& s, int dx, int dy, const std::string& title) {
  const auto tools = s.Window("Tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + dx, tools->y + dy);
  ASSERT_TRUE(s.WaitWindow(title)) << "the page " << title << " did not open";
  s.WaitIdle();
  s.Settle();
}

// No message line since the last look shows a '?' where a letter was.
void SansPointDInterrogation(Session& s) {
  for (const std::string& ligne : s.Lines()) EXPECT_EQ(ligne.find('?'), std::string::npos) << ligne;
}

}  // namespace

TEST(Journey, NamesOutsideMacRoman) {
  JOURNEY_SESSION(s, "names");
  std::string lettres;
  for (int i = 0; i < 40; ++i) lettres += "\xD0\x94";  // Д
  const std::string nom = lettres + ".kiv";
  const fs::path dossierLib =
      s.folder() /
      "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0";
  fs::create_directories(dossierLib);
  const fs::path croisee = s.folder() / "casement.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, croisee.string()}, {}, &out), 0) << out;
  }

  // The library opened and saved under its new name: its window takes the name as it is.
  ASSERT_EQ(s.OpenDocument(croisee), "casement.kiv") << s.error();
  const fs::path bibliotheque = dossierLib / nom;
  {
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, bibliotheque)) << s.error();
    ASSERT_TRUE(journey::WaitFile(bibliotheque)) << "the library was not saved";
    EXPECT_EQ(s.WaitTitle(lettres), nom) << "no window titled with the library's name";
    s.SetDocument(nom);
    s.WaitIdle();
    JOURNEY_QUIET(s);
    SansPointDInterrogation(s);
    ASSERT_TRUE(s.Menu("File", "Close")) << s.error();
    ASSERT_TRUE(s.WaitGone(nom));
  }

  // A wall in the untitled plan, the library chosen on the Frames page, and a window with it.
  s.SetDocument("Untitled");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int y = w->y + 250, x0 = w->x + 150, x1 = w->x + 550;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  s.Move(w->x + 600, w->y + 500);
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_NO_FATAL_FAILURE(PageDesOutils(s, 16, 172, "Frames"));
  s.Said();  // the frame tool says no library is chosen yet
  {
    const auto library = s.DialogItem("Frames", "poph");
    ASSERT_TRUE(library) << s.error();
    const std::vector<std::string> before = s.Titles();
    s.Click(library->cx(), library->cy());
    s.Settle();
    s.Key("Down Return");
    ASSERT_TRUE(s.AnswerFileDialog(before, bibliotheque)) << s.error();
    s.WaitIdle();
    s.Settle();
  }
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Frames"));
  ASSERT_TRUE(s.WaitGone("Frames"));
  ASSERT_TRUE(s.Menu("Building", "Opening with Frame")) << s.error();
  s.Settle();
  s.Move(x0 + 100, y);
  s.Settle();
  s.Click(x0 + 100, y);
  s.Move(w->x + 600, w->y + 500);
  s.Settle();
  JOURNEY_QUIET(s);
  SansPointDInterrogation(s);

  // Saved in a folder of its own; its survey names the library whole (UTF-8).
  const fs::path ici = s.folder() / "a", ailleurs = s.folder() / "b";
  fs::create_directories(ici);
  const fs::path plan = ici / "plan.kiv";
  {
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, plan)) << s.error();
    ASSERT_TRUE(journey::WaitFile(plan)) << "the plan was not saved";
    ASSERT_FALSE(s.WaitTitle("plan.kiv").empty());
    s.SetDocument("plan.kiv");
    s.WaitIdle();
  }
  const fs::path survey = s.folder() / "survey.txt";
  {
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("Export", "Quantity Survey…")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, survey)) << s.error();
    ASSERT_TRUE(journey::WaitFile(survey)) << "no survey written";
    s.WaitIdle();
  }
  JOURNEY_QUIET(s);
  const std::string texte = journey::ReadBytes(survey);
  EXPECT_NE(texte.find(nom), std::string::npos) << texte;
  EXPECT_EQ(texte.find("?.kiv"), std::string::npos) << texte;

  // A new document to work from, and the plan closed.
  std::string nouveau;
  {
    const std::vector<std::string> before = s.Titles();
    s.Key("ctrl+n");
    nouveau = s.WaitNewWindow(before);
    ASSERT_FALSE(nouveau.empty()) << "no new document";
    s.Settle();
    ASSERT_TRUE(s.CloseByWindowManager("plan.kiv"));
    ASSERT_TRUE(s.WaitGone("plan.kiv"));
    s.SetDocument(nouveau);
    s.WaitIdle();
  }

  // Opened again from another folder: the library is found (no word of a missing one) and the
  // message line says nothing with a letter lost.
  fs::create_directories(ailleurs);
  fs::copy_file(plan, ailleurs / "plan.kiv");
  s.Lines();
  ASSERT_EQ(s.OpenDocument(ailleurs / "plan.kiv"), "plan.kiv") << s.error();
  JOURNEY_QUIET(s);
  SansPointDInterrogation(s);
  ASSERT_TRUE(s.Menu("File", "Close")) << s.error();
  ASSERT_TRUE(s.WaitGone("plan.kiv"));
  s.SetDocument(nouveau);

  // The library gone: the plan says that a frame library is missing and names it with its folder,
  // and so does checking the frame libraries.
  fs::rename(dossierLib, s.folder() / "ailleurs");
  {
    const std::vector<std::string> before = s.Titles();
    ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
    ASSERT_TRUE(s.AnswerFileDialog(before, ailleurs / "plan.kiv")) << s.error();
    ASSERT_TRUE(s.AnswerAlert(nom + " \u2014 " + dossierLib.string())) << s.error();
    ASSERT_FALSE(s.WaitTitle("plan.kiv").empty());
    s.SetDocument("plan.kiv");
    s.WaitIdle();
    s.Settle();
    // The frame tool, the plan's own, says that no frame library is loaded.
    for (const std::string& dit : s.Said())
      EXPECT_NE(dit.find("No frame library is loaded"), std::string::npos) << dit;
  }
  ASSERT_TRUE(s.Menu("Options", "Check Frame Libraries")) << s.error();
  ASSERT_TRUE(
      s.AnswerAlert(nom + " \u2014 " + dossierLib.string() + "\u201D cannot be found", "stop"))
      << s.error();
  s.WaitIdle();
  JOURNEY_QUIET(s);
  SansPointDInterrogation(s);
  if (::testing::Test::HasFailure()) s.Record("screen");
}

// Two documents open, the second saved by File ▸ Save As… under the first one's file: the
// program refuses, names the file and says why; the first document's file is as it was, and the
// second keeps its own name.
TEST(Journey, SaveOverAnOpenDocument) {
  JOURNEY_SESSION(s, "saveover");
  const fs::path premier = s.folder() / "first.kiv";
  const fs::path second = s.folder() / "second.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, premier.string()}, {}, &out), 0) << out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, second.string()}, {}, &out), 0) << out;
  }
  ASSERT_EQ(s.OpenDocument(premier), "first.kiv") << s.error();
  ASSERT_EQ(s.OpenDocument(second), "second.kiv") << s.error();
  s.Settle();
  JOURNEY_QUIET(s);
  const std::string avant = journey::ReadBytes(premier);
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  // The first document's path typed into the file dialog's name field; the dialog asks whether
  // to replace the file, and Yes is answered; then the program refuses.
  const std::string dialogue = s.WaitNewWindow(before);
  ASSERT_FALSE(dialogue.empty()) << "no file dialog";
  s.Settle();
  s.Key("ctrl+a");
  s.Type("\"" + premier.string() + "\"");
  s.Settle();
  s.Key("Return");
  s.Settle();
  s.Key("alt+y");
  ASSERT_TRUE(s.WaitGone(dialogue)) << "the file dialog stayed";
  ASSERT_TRUE(
      s.AnswerAlert("\xE2\x80\x9C"
                    "first.kiv\xE2\x80\x9D is open in another window"))
      << s.error();
  s.WaitIdle();
  EXPECT_EQ(journey::ReadBytes(premier), avant) << "the first document's file was written";
  EXPECT_TRUE(s.Window("second.kiv")) << "the second document lost its name";
  EXPECT_TRUE(s.Window("first.kiv"));
  JOURNEY_QUIET(s);
}
