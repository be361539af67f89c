// Tests of the message helpers: look-up at and beyond the ends of the lists, alerts and question
// boxes through the scripted dialog host (texts, cuts, answers), deferred alerts, the message line,
// sounds, the debug log, and a check of the bundle's message formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "foundation/ServicesProgramme.h"
#include "platform/Resources.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/ServicesEssai.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using platform::fourCharCode;

namespace {

const platform::ItemId kStat = fourCharCode("stat");

// A program that records its alerts, message lines and sounds.
class ProgrammeEssai : public ServicesProgramme {
 public:
  void AlerteDifferee(int16_t n) override { fAlertes.push_back(n); }
  void LigneMessage(const char* text) override { fLigne = text; }
  void JouerSon(int beeps) override { fSons.push_back(beeps); }

  std::vector<int16_t> fAlertes;
  std::string fLigne;
  std::vector<int> fSons;
};

class MessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    KivPrintfFermer();
    gDialQuestion = {};
    gMess = new ResSTR(1999);
    gFoncMess = new ResSTR(2000);
  }
  void TearDown() override {
    delete gMess;
    delete gFoncMess;
    gMess = gFoncMess = nullptr;
    KivPrintfFermer();
    gDialQuestion = {};
  }

  std::string Log() { return kivtest::FileText(home_ / "KIV.OUT"); }

  // The text posed in item 'stat' of the n-th dialog.
  static std::string TextePose(const platform::HeadlessDialogs& d, size_t n) {
    return d.posedDialogs().at(n).initial.at(kStat).text;
  }

  kivtest::TempHome temp_{"mess"};
  fs::path home_ = temp_.root();
  platform::HeadlessDialogs dialogs_;
};

TEST_F(MessagesTest, LookUpAtAndBeyondTheEndsOfTheLists) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const int16_t n = GetKivNbMessage();
  ASSERT_GT(n, 0);
  EXPECT_EQ(n, bundle.findStringList(1999)->count());
  EXPECT_EQ(std::string(GetKivMessage(n)), bundle.string(1999, n));
  EXPECT_EQ(std::string(GetKivMessage(1)), bundle.string(1999, 1));
  EXPECT_STREQ(GetKivMessage(static_cast<int16_t>(n + 1)), "Undefined Message");
  EXPECT_STREQ(GetKivMessage(-1), "Undefined Message");
  EXPECT_STREQ(GetKivMessage(0), "");

  const int16_t f = GetKivNbFoncMessage();
  ASSERT_GT(f, 0);
  EXPECT_EQ(std::string(GetKivFoncMessage(f)), bundle.string(2000, f));
  EXPECT_STREQ(GetKivFoncMessage(static_cast<int16_t>(f + 1)), "Undefined Message");

  ResSTR absente(4242);  // a list the bundle lacks
  char out[256];
  absente.Line(1, out);
  EXPECT_EQ(absente.GetNbMax(), 0);
  EXPECT_STREQ(out, "Undefined Message");
  delete gMess;
  gMess = nullptr;  // tables not built
  EXPECT_STREQ(GetKivMessage(1), "Undefined Message");
  EXPECT_EQ(GetKivNbMessage(), 0);
}

TEST_F(MessagesTest, QuestionsFormatTheirTextAndReturnTheDismissingItem) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  dialogs_.answerDialog(fourCharCode("okok"));
  dialogs_.answerDialog(fourCharCode("cncl"));
  dialogs_.answerDialog(fourCharCode("remo"));
  dialogs_.answerDialog(fourCharCode("okok"));

  Question1("Level %d of %s", 7, "the plan");
  EXPECT_EQ(Question2("Remove %d elements?", 3), fourCharCode("cncl"));
  EXPECT_EQ(Question(1054, 1), fourCharCode("remo"));
  Question1(2);

  ASSERT_EQ(dialogs_.posedDialogs().size(), 4u);
  EXPECT_EQ(dialogs_.posedDialogs()[0].templateNumber, 1056);
  EXPECT_EQ(TextePose(dialogs_, 0), "Level 7 of the plan");
  EXPECT_EQ(dialogs_.posedDialogs()[1].templateNumber, 1055);
  EXPECT_EQ(TextePose(dialogs_, 1), "Remove 3 elements?");
  EXPECT_EQ(dialogs_.posedDialogs()[2].templateNumber, 1054);
  EXPECT_EQ(TextePose(dialogs_, 2), GetKivMessage(1));
  EXPECT_EQ(TextePose(dialogs_, 3), GetKivMessage(2));
  EXPECT_EQ(dialogs_.errors(), std::vector<std::string>());
}

TEST_F(MessagesTest, EveryQuestionBoxAndAlertHasItsTemplate) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  for (int16_t vue : {1053, 1054, 1055, 1056, 1057, 1060, 1061, 1069}) {
    const platform::ViewTemplate* modele = platform::ResourceBundle::shared().findView(vue);
    ASSERT_NE(modele, nullptr) << vue;
    const platform::ItemId echap = platform::cancelItem(*modele);
    dialogs_.answerDialog(echap);
    EXPECT_EQ(QuestionStr(vue, "?"), echap) << vue;
  }
  dialogs_.answerDialog(fourCharCode("okok"));
  Alerte(1);
  dialogs_.answerDialog(fourCharCode("okok"));
  EXPECT_EQ(PrintMessageDebug("debug %d", 1), 2);
  EXPECT_EQ(dialogs_.errors(), std::vector<std::string>());
  EXPECT_EQ(dialogs_.posedDialogs().at(8).templateNumber, VueAlerte(1000));
  EXPECT_EQ(dialogs_.posedDialogs().at(9).templateNumber, VueAlerte(129));
}

TEST_F(MessagesTest, LongTextsAreCutToTheirBuffers) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  const std::string long600(600, 'x');
  dialogs_.answerDialog(fourCharCode("okok"));
  dialogs_.answerDialog(fourCharCode("okok"));
  PrintMessageDebug("%s", long600.c_str());
  Question1("%s", long600.c_str());
  EXPECT_EQ(TextePose(dialogs_, 0), std::string(255, 'x'));
  EXPECT_EQ(TextePose(dialogs_, 1), std::string(511, 'x'));

  ProgrammeEssai programme;
  kivtest::ServicesInstalles installes(&programme);
  EXPECT_EQ(PrintMessage("%s!", long600.c_str()), 0);
  EXPECT_EQ(programme.fLigne, std::string(255, 'x'));
  EXPECT_EQ(PrintMessage("%d walls", 12), 0);
  EXPECT_EQ(programme.fLigne, "12 walls");
}

TEST_F(MessagesTest, BoxThatCannotBeShownCountsAsCancelledAndIsLogged) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  EXPECT_EQ(QuestionStr(4321, "lost"), platform::kCancelItem);
  EXPECT_NE(Log().find("Question 4321"), std::string::npos);
  platform::ScopedDialogHosts none(nullptr, nullptr);
  EXPECT_EQ(Question2("no host"), platform::kCancelItem);
}

TEST_F(MessagesTest, QuestionBoxesReopenWhereTheLastOneWasLeft) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  const platform::ScreenPoint laisse{412, 96};
  dialogs_.answerDialog(fourCharCode("okok"), {}, laisse);  // the user drags the first box away
  dialogs_.answerDialog(fourCharCode("cncl"));
  dialogs_.answerDialog(fourCharCode("okok"), {}, platform::ScreenPoint{7, 7});  // never shown
  dialogs_.answerDialog(fourCharCode("okok"), {}, platform::ScreenPoint{0, 0});
  dialogs_.answerDialog(fourCharCode("okok"));

  Question1("first");
  EXPECT_EQ(Question2("second"), fourCharCode("cncl"));
  EXPECT_EQ(QuestionStr(4321, "missing template"), platform::kCancelItem);
  Question1("closed in the corner");
  Question1("after the corner");

  const auto& poses = dialogs_.posedDialogs();
  ASSERT_EQ(poses.size(), 5u);
  EXPECT_EQ(poses[0].position, std::nullopt);  // nothing remembered yet: the template's place
  EXPECT_EQ(poses[1].templateNumber, 1055);    // another kind of box opens there too
  EXPECT_EQ(poses[1].position, laisse);
  EXPECT_EQ(poses[2].position, laisse);
  EXPECT_EQ(poses[3].position, laisse);        // a box that was not shown moved nothing
  EXPECT_EQ(poses[4].position, std::nullopt);  // (0, 0) means "no place remembered"
  EXPECT_EQ(gDialQuestion, (platform::ScreenPoint{0, 0}));
  EXPECT_TRUE(dialogs_.scriptDone());
}

TEST_F(MessagesTest, PostedAlertGoesToTheHandlerOrShowsAtOnce) {
  platform::ScopedDialogHosts hosts(&dialogs_, nullptr);
  {
    ProgrammeEssai programme;
    kivtest::ServicesInstalles installes(&programme);
    PostAlerte(5);
    EXPECT_EQ(programme.fAlertes, std::vector<int16_t>{5});
    EXPECT_TRUE(dialogs_.posedDialogs().empty());
  }

  dialogs_.answerDialog(fourCharCode("okok"));
  PostAlerte(5);
  ASSERT_EQ(dialogs_.posedDialogs().size(), 1u);
  EXPECT_EQ(dialogs_.posedDialogs()[0].templateNumber, 1056);
  EXPECT_EQ(TextePose(dialogs_, 0), GetKivMessage(5));

  EXPECT_EQ(PrintMessage("no window"), 0);  // no message line: nothing happens
}

TEST_F(MessagesTest, SoundCodesChooseTheirResourceOrTheSystemBeep) {
  const std::pair<uint32_t, int16_t> cas[] = {{0x10000, -1},  {0x20000, 0},   {0x30000, 133},
                                              {0x40000, 131}, {0x50000, 130}, {0x60000, 134},
                                              {0x90000, 128}, {0x70000, 132}, {0, 132}};
  for (const auto& [code, son] : cas) EXPECT_EQ(SonDuCode(code), son) << std::hex << code;

  ProgrammeEssai programme;
  kivtest::ServicesInstalles installes(&programme);
  MessageSonore(0x10000);
  MessageSonore(0x70000);
  const platform::Sound* s132 = platform::ResourceBundle::shared().findSound(132);
  ASSERT_NE(s132, nullptr);
  EXPECT_EQ(programme.fSons, (std::vector<int>{1, s132->beeps}));
}

TEST_F(MessagesTest, DebugLogReplacesThePreviousRunAndEndsLinesWithCrLf) {
  std::ofstream(home_ / "KIV.OUT") << "previous run";
  EXPECT_EQ(KivPrintf("x=%d", 5), 3);
  EXPECT_EQ(KivPrintf("%s", "second"), 6);
  const std::string log = Log();
  ASSERT_EQ(log.rfind("Session : ", 0), 0u) << log;
  const size_t finEnTete = log.find("\r\n");
  ASSERT_NE(finEnTete, std::string::npos);
  EXPECT_EQ(log.substr(finEnTete), "\r\nx=5\r\nsecond\r\n");

  KivPrintfFermer();
  setenv("KIV_HOME", (home_ / "blocked").c_str(), 1);
  std::ofstream(home_ / "blocked") << "a file in the folder's place";
  EXPECT_EQ(KivPrintf("dropped"), 0);
  EXPECT_EQ(KivPrintf("dropped again"), 0);
}

TEST(MessageFormatTest, ConversionsAreReadOneLetterPerArgument) {
  const struct {
    const char* format;
    bool sur;
    const char* types;
  } cas[] = {
      {"plain text", true, ""}, {"%d items", true, "i"},     {"%5.2f m", true, "d"},
      {"%ld", true, "l"},       {"%*d|%-8s", true, "iis"},   {"100%%", true, ""},
      {"%c%p%x", true, "cpi"},  {"%n", false, ""},           {"100%", false, ""},
      {"%Lf", false, ""},       {"%y", false, ""},           {"%02d:%02d", true, "ii"},
      {"%ls", false, ""},       {"%lc", false, ""},          {"%hs", false, ""},
      {"%zd", false, ""},       {"%lld", true, "l"},         {"%lf", true, "d"},
      {"%hhd", true, "i"},      {"%.999999999f", false, ""}, {"%2147483648d", false, ""},
      {"%511.511f", true, "d"}, {"%512d", false, ""},        {"%.512s", false, ""},
  };
  for (const auto& c : cas) {
    std::string types = "?";
    EXPECT_EQ(ConversionsDuFormat(c.format, &types), c.sur) << c.format;
    if (c.sur) {
      EXPECT_EQ(types, c.types) << c.format;
    }
  }
}

TEST(MessageFormatTest, MessageArgumentsAreCheckedAgainstTheConversions) {
  using messages_detail::Lettres;
  EXPECT_STREQ(
      (Lettres<int, long, double, const char*, char, void*, int16_t, int64_t, bool>::texte),
      "ildsipili");
  EXPECT_STREQ(Lettres<>::texte, "");
  const struct {
    const char* format;
    const char* types;
    bool convient;
  } cas[] = {
      {"%d walls", "i", true},       {"%s: %d", "si", true}, {"%c", "i", true},  {"%p", "s", true},
      {"no conversion", "is", true},  // extra arguments are ignored
      {"%d and %d", "i", false},     {"%s", "i", false},     {"%d", "s", false}, {"%d", "l", false},
      {"%ld", "i", false},           {"%f", "i", false},     {"%n", "p", false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ArgumentsConviennent(c.format, c.types), c.convient) << c.format;
}

// Message texts are formats: a text with conversions is safe only if every caller passes matching
// arguments. Each such text of the bundle must be listed here with the arguments its callers give;
// every other text must hold no conversion at all.
TEST(MessageFormatTest, BundleMessagesHoldOnlyTheConversionsTheirCallersPass) {
  const std::map<std::pair<int16_t, int32_t>, std::string> arguments = {
      {{1999, 13}, "i"},              // name of a document's first named drawing: its number
      {{1999, 1110}, "ll"},           // layer presets of an imported file left out, of all
      {{1999, 1170}, "i"},            // palettes hidden, shown again, closed: their count
      {{1999, 1171}, "i"},
      {{1999, 1172}, "i"},
      {{1999, 1176}, "ss"},           // a palette message, then the titles of the palettes left
      {{1999, 160}, "ss"},            // tool prompt: the command's name and the prompt
      {{1999, 145}, "l"},             // hidden-line steps: the step's number
      {{1999, 146}, "l"},
      {{1999, 147}, "l"},
      {{1999, 148}, "dds"},           // perspective without room: MB needed, MB free, the cause
      {{1999, 161}, "s"},             // command nobody takes: its name
      {{1999, 165}, "llsssss"},       // perspective done: elements, of how many, five durations
      {{1999, 174}, ""},              // perspective stopped (its step is passed, not shown)
      {{1999, 162}, "iiii"},          // database figures: elements, bytes, selected, their bytes
      {{1999, 176}, "s"},             // document that cannot be opened: its name
      {{1999, 232}, "i"},             // generated layer name: the layer number
      {{1999, 236}, "i"},             // generated drawing name: the drawing number
      {{1999, 297}, "l"},             // hidden-line step of the light: its number
      {{1999, 327}, "ii"},            // blocks cut by the working plane: how many, of how many
      {{1999, 328}, "i"},             // every selected block cut: how many
      {{1999, 701}, "ii"},            // OpenGL lists built: how many, of how many
      {{1999, 330}, "iiiiiiiiiiii"},  // element counts of a document, by kind
      {{1999, 430}, "i"},             // parts of a document skipped in one reading: how many
      {{1999, 167}, "s"},             // the section that cuts a hidden-line run: its name
      {{1999, 429}, "ssss"},          // the survey's room headings: their units
      {{1999, 500}, "s"},             // a folder opened as a document: its name
      {{1999, 501}, "s"},             // a document that may not be read: its name
      {{1999, 502}, "s"},             // saves that fail: the file's name
      {{1999, 503}, "s"},
      {{1999, 504}, "s"},
      {{1999, 506}, "i"},             // the title of a new document: its rank
      {{1999, 509}, "s"},             // a file that is no document file: its name
      {{1999, 510}, "s"},             // a document that cannot be read again: its name
      {{1999, 511}, "s"},             // a first save refused by the folder's rights: its name
      {{1999, 512}, "s"},             // a first save on a full disk: its name
      {{1999, 513}, "s"},             // a first save that failed: its name
      {{1999, 514}, "s"},             // a save into a missing folder: its name
      {{1999, 515}, "s"},             // a locked file not replaced: its name
      {{1999, 516}, "s"},             // a locked file opened as a copy: its name
      {{1999, 520}, "s"},             // a file written over in place: its name
      {{1999, 521}, "s"},             // a save onto another open document's file: its name
      {{1999, 522}, "s"},             // a file replaced, its other links left: its name
      {{1999, 523}, "s"},             // another user's link in a shared folder: the name
      {{1999, 524}, "s"},             // a link to a missing file: the name
      {{1999, 525}, "s"},             // another user's file, not agreed to: its name
      {{1999, 526}, "s"},             // the name reached another file meanwhile: the name
      {{1999, 553}, "iiii"},  // the database's information: elements, selected, bytes, undo depth
      {{1999, 557}, "i"},   // lines of a point file skipped: how many
      {{1999, 755}, "ii"},  // the page being printed: its rank and the page count
      {{1999, 756}, "ii"},  // printing stopped: the pages printed and the page count
      {{1999, 757}, "dii"},  // a drawing outside the pages: the scale, the pages across and down
      {{1999, 758}, "dii"},  // a drawing partly outside them: the same
      {{1999, 910}, "i"},             // lines of a layer file skipped: how many
      {{1999, 913}, "i"},             // the same, one line
      {{1999, 949}, "s"},             // a text style's font missing here: its name
      {{1999, 620}, "ss"},            // an opening above its wall: its head, the wall's height
      {{1999, 621}, "s"},             // an opening below its wall: its sill
      {{1999, 660}, "ss"},            // a straight joint made: the two faces it joined
      {{1999, 950}, "ss"},            // a number outside its field's limits: the two limits
      {{1999, 942}, "sss"},           // the same naming the field: its name and limits
      {{1999, 943}, "ss"},
      {{1999, 944}, "ss"},
      {{1999, 945}, "sss"},           // a text without a number: the field's name and limits
      {{1999, 946}, "ss"},
      {{1999, 947}, "ss"},
      {{1999, 948}, "s"},
      {{1999, 953}, "s"},             // a number under its field's only limit: the limit
      {{1999, 954}, "s"},             // a number over its field's only limit: the limit
      {{1999, 1026}, "s"},            // library document not found: its name
      {{1999, 1028}, "s"},            // library document unreadable: its name
      {{1999, 1029}, "i"},  // too many library documents in one reading: how many were read
      {{1999, 1100}, "i"},  // libraries not found past those named: how many
      {{1999, 766}, "s"},   // layers kept as tools put new elements on them: their names
      {{1999, 767}, "s"},   // layers kept as elements are on them: their names
      {{1999, 768}, "s"},   // list entries kept as they are in use: their names
  };
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  for (int16_t liste : {int16_t{1999}, int16_t{2000}}) {
    const platform::StringList* l = bundle.findStringList(liste);
    ASSERT_NE(l, nullptr) << liste;
    for (int32_t n = 1; n <= l->count(); ++n) {
      std::string types;
      ASSERT_TRUE(ConversionsDuFormat(l->at(n).c_str(), &types))
          << liste << "/" << n << ": " << l->at(n);
      const auto it = arguments.find({liste, n});
      EXPECT_EQ(types, it == arguments.end() ? std::string() : it->second)
          << "'STR#' " << liste << " text " << n << ": " << l->at(n);
    }
  }
}

TEST(MessageHelpersTest, ColoursWidenAndStylesKeepTheirSevenBits) {
  const RGBColor c = creeRGB(255, 128, 0);
  EXPECT_EQ(c.red, 65535);
  EXPECT_EQ(c.green, 32896);
  EXPECT_EQ(c.blue, 0);
  EXPECT_EQ(ToStyleTexteSysteme(0), 0);
  EXPECT_EQ(ToStyleTexteSysteme(1 | 4 | 64), 69);
  EXPECT_EQ(ToStyleTexteSysteme(0x180 | 2), 2);
}

TEST(MessageHelpersTest, AllocatorHooksRecordNothingAndNameRecordsAndKinds) {
  char** rien = nullptr;
  DebugAllocInit(&rien);
  AllocReport(1);
  EXPECT_EQ(rien, nullptr);
  int place = 0;
  EXPECT_EQ(FindCaller(&place, 3), nullptr);
  EXPECT_STREQ(GetBadStr(kBadStrConstructeur), "*UNKNOWCONSTRUCTOR*");
  EXPECT_STREQ(GetBadStr(kBadStrDestructeur), "*UNKNOWDESTRUCTOR*");
  EXPECT_STREQ(GetBadStr(static_cast<BadStr>(0)), "*GENERICBADSTR*");
  EXPECT_STREQ(GetBadStr(static_cast<BadStr>(3)), "*GENERICBADSTR*");
  EXPECT_STREQ(AllocFlagsStr(kAllocTObject), "TObject");
  EXPECT_STREQ(AllocFlagsStr(kAllocTMemo), "TMemo  ");
  EXPECT_STREQ(AllocFlagsStr(static_cast<AllocFlags>(0)), "BadFlgs");
  EXPECT_STREQ(AllocFlagsStr(static_cast<AllocFlags>(-1)), "BadFlgs");
}

}  // namespace
