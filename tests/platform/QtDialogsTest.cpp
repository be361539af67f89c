// The Qt back end without a screen (offscreen platform): dialogs built from templates, their values
// and dismissal, key equivalents of menu items and file dialog filters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Printing.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtPrinting.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/QtWindowSystem.h"
#include "platform/FileAccess.h"
#include "support/LocaleVirgule.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr ItemId kQtHeight = fourCharCode("haut");
constexpr ItemId kQtLabel = fourCharCode("text");
constexpr ItemId kQtBothFaces = fourCharCode("chk1");
constexpr ItemId kQtLeft = fourCharCode("rad1");
constexpr ItemId kQtRight = fourCharCode("rad2");
constexpr ItemId kGroup = fourCharCode("grp1");

// Dialog 500 as in the headless tests.
const char* const kQtBundle = R"({
  "View": {"500": {"class": "dlog", "frame": [0, 0, 300, 200], "settings": {"title": "Wall"},
    "subviews": [
      {"id": "text", "class": "stat", "frame": [10, 10, 290, 30], "settings": {"text": "Height:"}},
      {"id": "haut", "class": "edit", "frame": [10, 40, 150, 60], "settings": {"text": "250", "maxChars": 8}},
      {"id": "grp1", "class": "view", "frame": [10, 70, 290, 130], "subviews": [
        {"id": "chk1", "class": "chkb", "frame": [0, 0, 140, 20], "settings": {"text": "Both faces", "value": 1}},
        {"id": "rad1", "class": "rbtn", "frame": [0, 30, 140, 50], "settings": {"text": "Left", "value": 1}},
        {"id": "rad2", "class": "rbtn", "frame": [150, 30, 280, 50], "settings": {"text": "Right"}}]},
      {"id": "cncl", "class": "butn", "frame": [120, 160, 200, 180], "settings": {"text": "Cancel"}},
      {"id": "ok  ", "class": "butn", "frame": [210, 160, 290, 180], "settings": {"text": "OK", "default": true}}]}}
})";

void ensureApplication() {
  // The program's own application class, so that its event guard is what the tests go through.
  static QApplication* application = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    return new QtApplication(argc, argv);
  }();
  (void)application;
}

// Sends a key to whatever modal dialog is up once the event loop runs.
void pressKeyInModalDialog(Qt::Key key) {
  QTimer::singleShot(0, [key] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(modal, &press);
  });
}

class QtBackEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    std::ofstream(folder_ / "bundle.json") << kQtBundle;
    std::string error;
    ASSERT_TRUE(bundle_.load(folder_.string(), &error)) << error;
  }

  kivtest::TempHome temp_{"qt"};
  fs::path folder_ = temp_.root();
  ResourceBundle bundle_;
};

}  // namespace

TEST_F(QtBackEndTest, DialogIsBuiltFromTemplate) {
  TemplateDialog dialog(*bundle_.findView(500));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wall"));
  EXPECT_EQ(dialog.size(), QSize(300, 200));

  auto* label = qobject_cast<QLabel*>(dialog.itemWidget(kQtLabel));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Height:"));
  auto* edit = qobject_cast<QLineEdit*>(dialog.itemWidget(kQtHeight));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("250"));
  EXPECT_EQ(edit->maxLength(), 8);
  EXPECT_EQ(edit->geometry(), QRect(10, 40, 140, 20));
  auto* box = qobject_cast<QCheckBox*>(dialog.itemWidget(kQtBothFaces));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked());
  // Views inside a group are placed in the group's coordinates.
  EXPECT_EQ(box->parentWidget(), dialog.itemWidget(kGroup));
  EXPECT_EQ(box->geometry(), QRect(0, 0, 140, 20));
  ASSERT_NE(qobject_cast<QRadioButton*>(dialog.itemWidget(kQtRight)), nullptr);

  auto* ok = qobject_cast<QPushButton*>(dialog.itemWidget(kOkItem));
  auto* cancel = qobject_cast<QPushButton*>(dialog.itemWidget(kCancelItem));
  ASSERT_TRUE(ok != nullptr && cancel != nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(cancel->isDefault());
  EXPECT_EQ(dialog.itemWidget(fourCharCode("none")), nullptr);
}

TEST_F(QtBackEndTest, ValuesGoInAndComeBackAsMacRoman) {
  TemplateDialog dialog(*bundle_.findView(500));
  std::vector<ItemId> unknown;
  dialog.setValues({{kQtHeight, ItemValue::ofText("Caf\x8E")},  // 'é' in Mac Roman
                    {kQtRight, ItemValue::ofNumber(1)},
                    {fourCharCode("zzzz"), ItemValue::ofNumber(1)}},
                   &unknown);
  EXPECT_EQ(unknown, std::vector<ItemId>{fourCharCode("zzzz")});
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.itemWidget(kQtHeight))->text(),
            QString::fromUtf8("Caf\xC3\xA9"));

  const DialogValues values = dialog.values();
  EXPECT_EQ(values.at(kQtHeight).text, "Caf\x8E");
  EXPECT_EQ(values.at(kQtRight).value, 1);
  EXPECT_EQ(values.at(kQtLeft).value, 0);  // radio buttons of one group exclude each other
  EXPECT_EQ(values.at(kQtBothFaces).value, 1);
  EXPECT_EQ(values.at(kQtLabel).text, "Height:");
  EXPECT_EQ(values.count(kOkItem), 0u);

  // A carriage return ends a line of a label's text, and comes back as it went.
  dialog.setValues({{kQtLabel, ItemValue::ofText("Not found.\rA.kiv")}});
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.itemWidget(kQtLabel))->text(), "Not found.\nA.kiv");
  EXPECT_EQ(dialog.values().at(kQtLabel).text, "Not found.\rA.kiv");
}

TEST_F(QtBackEndTest, ButtonsReturnAndEscapeDismissWithTheirItem) {
  QtDialogs dialogs(&bundle_);
  pressKeyInModalDialog(Qt::Key_Return);
  DialogReply reply = dialogs.poseDialog(500, {{kQtHeight, ItemValue::ofText("320")}});
  EXPECT_FALSE(reply.failed()) << reply.error;
  EXPECT_EQ(reply.dismisser, kOkItem);
  EXPECT_EQ(reply.values.at(kQtHeight).text, "320");

  pressKeyInModalDialog(Qt::Key_Escape);
  reply = dialogs.poseDialog(500, {});
  EXPECT_EQ(reply.dismisser, kCancelItem);
  EXPECT_TRUE(reply.cancelled());

  TemplateDialog dialog(*bundle_.findView(500));
  qobject_cast<QPushButton*>(dialog.itemWidget(kCancelItem))->click();
  EXPECT_EQ(dialog.dismisser(), kCancelItem);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  reply = dialogs.poseDialog(999, {});
  EXPECT_TRUE(reply.failed());
  EXPECT_NE(reply.error.find("999"), std::string::npos) << reply.error;
}

TEST_F(QtBackEndTest, DialogOpensAtTheRequestedPlaceAndTellsWhereItWasLeft) {
  QtDialogs dialogs(&bundle_);
  QPoint shownAt;
  QTimer::singleShot(0, [&shownAt] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    shownAt = modal->pos();
    modal->move(260, 140);  // the user drags it away
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(modal, &press);
  });
  DialogReply reply = dialogs.poseDialogAt(500, {}, ScreenPoint{150, 90});
  EXPECT_EQ(shownAt, QPoint(150, 90));
  EXPECT_EQ(reply.dismisser, kOkItem);
  EXPECT_EQ(reply.position, (ScreenPoint{260, 140}));

  // Through the current host, without a place: it opens where Qt puts it and says where that was.
  ScopedDialogHosts hosts(&dialogs, nullptr);
  QTimer::singleShot(0, [&shownAt] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    shownAt = modal->pos();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(modal, &press);
  });
  reply = poseDialog(500);
  ASSERT_TRUE(reply.position.has_value());
  EXPECT_EQ(reply.position, (ScreenPoint{shownAt.x(), shownAt.y()}));
  EXPECT_EQ(dialogs.poseDialogAt(999, {}, ScreenPoint{1, 1}).position, std::nullopt);
}

TEST_F(QtBackEndTest, KeyEquivalentsAndFileFilters) {
  const struct {
    char key;
    uint8_t modifiers;
    QKeySequence expected;
  } cases[] = {
      {'Q', 0, QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {'s', kMenuShift, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {'1', kMenuOption, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)},
      {',', kMenuControl, QKeySequence(Qt::CTRL | Qt::META | Qt::Key_Comma)},
      {0, kMenuShift, QKeySequence()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    MenuItem item;
    item.key = c.key;
    item.modifiers = c.modifiers;
    EXPECT_EQ(keyEquivalent(item), c.expected);
  }
  EXPECT_EQ(fileDialogFilter({}), QStringLiteral("All files (*)"));
  EXPECT_EQ(fileDialogFilter({{"Drawings", {"*.kiv", "*.KIV"}}, {"Layouts", {"*.kfly"}}}),
            QStringLiteral("Drawings (*.kiv *.KIV);;Layouts (*.kfly)"));
}

TEST_F(QtBackEndTest, FileDialogsGivePathsOrNothing) {
  // The program's start: Qt's settings go to the preferences folder ($KIV_HOME here).
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  fs::remove(fs::path(config) / "QtProject.conf");
  keepToolkitSettingsInPreferences();
  // A name with characters beyond ASCII, to see it cross the toolkit unchanged.
  const fs::path chosen = folder_ / "Caf\xC3\xA9 plan.kiv";
  std::ofstream(chosen) << "x";
  QtDialogs dialogs(&bundle_);

  QTimer::singleShot(0, [&chosen] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->nameFilters(), QStringList{QStringLiteral("Drawings (*.kiv)")});
    box->selectFile(QString::fromStdString(chosen.string()));
    QMetaObject::invokeMethod(box, "accept");
  });
  EXPECT_EQ(dialogs.chooseFileToOpen("Open", {{"Drawings", {"*.kiv"}}}), chosen);

  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->reject();
  });
  EXPECT_EQ(dialogs.chooseNameToSave("Save", "Plan"), std::nullopt);

  // The proposed name is a file name, UTF-8 like the others.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->selectedFiles().value(0).section(QLatin1Char('/'), -1),
              QStringLiteral("Plan d\u2019\u00E9t\u00E9 \u2116 1"));
    box->reject();
  });
  EXPECT_EQ(dialogs.chooseNameToSave("Save", "Plan d\u2019\u00E9t\u00E9 \u2116 1"), std::nullopt);

  // The types a save offers are the dialog's filters, the first one chosen.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->nameFilters(),
              (QStringList{QStringLiteral("KiV documents (*.kiv)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(box->selectedNameFilter(), QStringLiteral("KiV documents (*.kiv)"));
    EXPECT_EQ(box->selectedFiles().value(0).section(QLatin1Char('/'), -1),
              QStringLiteral("Untitled.kiv"));
    box->reject();
  });
  EXPECT_EQ(dialogs.chooseNameToSaveAs("Save", "Untitled.kiv",
                                       {{"KiV documents", {"*.kiv"}}, {"All files", {"*"}}}),
            std::nullopt);

  // The dialog kept its settings beside the program's preferences, not in the user's
  // configuration folder, and they are the user's alone as the program's other files.
  EXPECT_TRUE(fs::exists(folder_ / "QtProject.conf"));
  EXPECT_FALSE(fs::exists(fs::path(config) / "QtProject.conf"));
  EXPECT_NE(kivtest::FileText(folder_ / "QtProject.conf").find("lastVisited"), std::string::npos);
  EXPECT_EQ(fs::status(folder_ / "QtProject.conf").permissions(), fs::perms(0600));
  // A settings file an earlier run left open to others is the user's alone from the next start.
  fs::permissions(folder_ / "QtProject.conf", fs::perms(0644));
  keepToolkitSettingsInPreferences();
  EXPECT_EQ(fs::status(folder_ / "QtProject.conf").permissions(), fs::perms(0600));
}

namespace {

// An object whose events fail as a handler out of memory would.
class Defaillant : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::bad_alloc();
    if (e->type() == QEvent::User + 1) throw std::runtime_error("broken");
    return QObject::event(e);
  }
};

}  // namespace

// An exception out of an event handler stops at the delivery of that event: the event counts as
// not handled and the next events are delivered as usual. The guard says nothing itself: the
// application says the failures once they have unwound, from the loop, one burst once.
TEST_F(QtBackEndTest, AFailingEventHandlerDoesNotEndTheProgram) {
  int textes = 0;
  QtApplication::setFailureText([&textes] {
    ++textes;
    return std::string("refused");
  });
  Application app(fourCharCode("TEXT"), fourCharCode("KIV1"));
  QtWindowSystem windows(app);
  windows.setMessageBoxes(false);
  Defaillant objet;
  const int avant = QtApplication::failedEvents();
  for (int type : {int(QEvent::User), int(QEvent::User) + 1}) {
    QEvent e(static_cast<QEvent::Type>(type));
    EXPECT_FALSE(QApplication::sendEvent(&objet, &e)) << type;
  }
  EXPECT_EQ(textes, 0) << "said from inside the guard";
  // Posted and delivered by the event loop, which then says the burst.
  QApplication::postEvent(&objet, new QEvent(QEvent::User));
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(QtApplication::failedEvents(), avant + 3);
  EXPECT_EQ(textes, 1);
  EXPECT_EQ(app.failures(), std::vector<std::string>{"refused"});
  QEvent ordinaire(static_cast<QEvent::Type>(QEvent::User + 2));
  QApplication::sendEvent(&objet, &ordinaire);
  EXPECT_EQ(QtApplication::failedEvents(), avant + 3);
  QtApplication::setFailureText(nullptr);
}

// The name of a print to a file is checked without making anything there: a link to nothing, a
// link another user put in a shared folder, a folder, a missing folder are each said; the job
// dialog's OK goes through that check, never through one that makes the file to try it.
TEST_F(QtBackEndTest, APrintFilesNameIsCheckedWithoutMakingAnything) {
  const fs::path reserve = folder_ / "reserve";
  fs::create_directory(reserve);
  fs::create_symlink(reserve / "choisi.pdf", folder_ / "pendant.pdf");
  const fs::path partage = folder_ / "partage";
  fs::create_directory(partage);
  fs::permissions(partage, fs::perms(01777));
  std::ofstream(folder_ / "mine.pdf") << "MINE";
  fs::create_symlink(folder_ / "mine.pdf", partage / "sien.pdf");
  ASSERT_EQ(::lchown((partage / "sien.pdf").c_str(), 4321, 4321), 0);
  const struct {
    fs::path file;
    const char* problem;
    bool exists;
  } cases[] = {
      {folder_ / "new.pdf", "", false},
      {folder_ / "mine.pdf", "", true},
      {folder_ / "pendant.pdf", "a link to a file that does not exist", false},
      {partage / "sien.pdf", "is a link that", false},
      {reserve, "is a folder", false},
      {folder_ / "absent" / "x.pdf", "does not exist", false},
  };
  for (const auto& c : cases) {
    bool exists = !c.exists;
    const std::string problem = printFileProblem(c.file, &exists);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "") << c.file;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(exists, c.exists) << c.file;
  }
  EXPECT_FALSE(fs::exists(folder_ / "new.pdf"));
  EXPECT_TRUE(fs::is_empty(reserve));
  EXPECT_EQ(kivtest::FileText(folder_ / "mine.pdf"), "MINE");

  // The dialog: a print to the dangling link is refused with a message, and nothing is made.
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  checkPrintFileOnOk(dialog);
  auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(printers, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(buttons, nullptr);
  dialog.show();
  QApplication::processEvents();
  printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
  QApplication::processEvents();
  ASSERT_TRUE(name->isEnabled()) << printers->count() << " "
                                 << printers->currentText().toStdString();
  name->setText(QString::fromStdString((folder_ / "pendant.pdf").string()));
  QString said;
  QTimer::singleShot(50, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->close();
    }
  });
  emit buttons->accepted();
  EXPECT_TRUE(said.contains(QStringLiteral("does not exist"))) << said.toStdString();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::is_empty(reserve));
  // A new name is taken as it is, still without making it.
  name->setText(QString::fromStdString((folder_ / "new.pdf").string()));
  emit buttons->accepted();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(fs::exists(folder_ / "new.pdf"));
}

// The temporary files of saves and prints in `dossier` (only this process's, in the tests' own
// folders).
std::vector<fs::path> TemporairesPropres(const fs::path& dossier) {
  std::vector<fs::path> noms;
  for (const fs::directory_entry& e : fs::directory_iterator(dossier))
    if (e.path().filename().string().rfind(".kiv-", 0) == 0) noms.push_back(e.path());
  return noms;
}

// A print to a file is written under a name that nobody holds, as a save's temporary: what stands
// at the names it could take (a file named as the output with a suffix, a neighbour's file or link
// at a temporary's name in a shared folder) stays as it was, and is neither followed nor removed;
// only the output appears beside them.
TEST_F(QtBackEndTest, PrintingToAFileLeavesTheFilesBesideItAlone) {
  for (const char* nom : {"plan.pdf", "plan.ps"}) {
    const fs::path dossier = folder_ / (std::string(nom) + ".d");
    fs::create_directories(dossier);
    const fs::path sortie = dossier / nom;
    const fs::path victime = folder_ / (std::string(nom) + ".victim");
    std::ofstream(victime) << "MINE";
    // Temporaries' names taken by a neighbour, as files and as links.
    const auto pid = std::to_string(::getpid());
    const std::vector<fs::path> fichiers = {dossier / (std::string(nom) + ".partial"),
                                            dossier / (".kiv-" + pid + "-1.tmp")};
    const std::vector<fs::path> liens = {dossier / (".kiv-" + pid + ".tmp"),
                                         dossier / ".kiv-AAAAAAAAAAAA.tmp"};
    for (const fs::path& f : fichiers) std::ofstream(f) << "MINE";
    for (const fs::path& l : liens) fs::create_symlink(victime, l);
    PrintSettings s;
    s.file = sortie;
    QtPrinting printing(false);
    std::string erreur;
    std::unique_ptr<PrintJob> job = printing.openJob(s, &erreur);
    ASSERT_NE(job, nullptr) << erreur;
    ASSERT_NE(job->newPage(), nullptr) << nom;
    ASSERT_TRUE(job->finish(&erreur)) << erreur;
    for (const fs::path& autre : {fichiers[0], fichiers[1], victime}) {
      std::ifstream in(autre);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "MINE") << autre;
    }
    for (const fs::path& l : liens) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(l))) << l;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sortie))) << nom;
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 5) << nom;
  }
}

// The printers write the temporary file the job made, through its descriptor: a link put at the
// temporary's name once the job has begun is not written through, and the job fails rather than
// rename what stands at the name into place.
TEST_F(QtBackEndTest, APrintWritesTheFileItMadeWhateverIsPutAtItsName) {
  for (const char* nom : {"echange.pdf", "echange.ps"}) {
    const fs::path dossier = folder_ / (std::string(nom) + ".d");
    fs::create_directories(dossier);
    const fs::path sortie = dossier / nom;
    const fs::path victime = folder_ / (std::string(nom) + ".victim");
    std::ofstream(victime) << "MINE";
    PrintSettings s;
    s.file = sortie;
    QtPrinting printing(false);
    std::string erreur;
    std::unique_ptr<PrintJob> job = printing.openJob(s, &erreur);
    ASSERT_NE(job, nullptr) << erreur;
    const std::vector<fs::path> temps = TemporairesPropres(dossier);
    ASSERT_EQ(temps.size(), 1u) << nom;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(temps[0])));
    fs::remove(temps[0]);
    fs::create_symlink(victime, temps[0]);
    if (gfx::Surface* page = job->newPage()) page->fillRect(10, 10, 100, 100);
    EXPECT_FALSE(job->finish(&erreur)) << nom;
    EXPECT_NE(erreur.find("cannot be written"), std::string::npos) << erreur;
    std::ifstream in(victime);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "MINE") << nom;
    EXPECT_FALSE(fs::exists(fs::symlink_status(sortie))) << nom;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temps[0]))) << nom;
  }
}

// A line of text printed to a PDF file and to a PostScript file names the same face, plain or bold
// italic: the PostScript, read by Ghostscript into a PDF, holds the font the PDF print embeds.
TEST_F(QtBackEndTest, TextPrintsInTheSameFontToPdfAndToPostScript) {
  // The fonts of a PDF file as pdffonts lists them, without the subset prefix.
  const auto polices = [](const fs::path& pdf) {
    std::string out;
    if (FILE* p = popen(("pdffonts '" + pdf.string() + "' 2>&1").c_str(), "r")) {
      char ligne[512];
      while (std::fgets(ligne, sizeof ligne, p) != nullptr) out += ligne;
      pclose(p);
    }
    std::vector<std::string> noms;
    std::istringstream in(out);
    std::string ligne;
    for (int i = 0; std::getline(in, ligne); ++i) {
      if (i < 2) continue;
      std::string nom = ligne.substr(0, ligne.find(' '));
      if (nom.size() > 7 && nom[6] == '+') nom = nom.substr(7);
      noms.push_back(nom);
    }
    return noms;
  };
  const int16_t grasItalique = gfx::kBold | gfx::kItalic;
  for (const char* famille : {"Times New Roman", "Liberation Sans"})
    for (const int16_t face : {int16_t{0}, grasItalique}) {
      SCOPED_TRACE(std::string(famille) + " " + std::to_string(face));
      for (const char* nom : {"texte.pdf", "texte.ps"}) {
        PrintSettings s;
        s.file = folder_ / nom;
        QtPrinting printing(false);
        std::string erreur;
        std::unique_ptr<PrintJob> job = printing.openJob(s, &erreur);
        ASSERT_NE(job, nullptr) << erreur;
        gfx::Surface* page = job->newPage();
        ASSERT_NE(page, nullptr) << nom;
        page->showText(100, 200, 0, 0, 1, famille, 40, u"Essai", face);
        ASSERT_TRUE(job->finish(&erreur)) << erreur;
      }
      const fs::path converti = folder_ / "texte-ps.pdf";
      ASSERT_EQ(std::system(("ps2pdf '" + (folder_ / "texte.ps").string() + "' '" +
                             converti.string() + "' > /dev/null 2>&1")
                                .c_str()),
                0);
      const std::vector<std::string> pdf = polices(folder_ / "texte.pdf");
      ASSERT_EQ(pdf.size(), 1u);
      EXPECT_EQ(polices(converti), pdf);
      // The face the style asks for, in both.
      const bool gras = pdf[0].find("Bold") != std::string::npos;
      const bool italique = pdf[0].find("Italic") != std::string::npos;
      EXPECT_EQ(gras && italique, face == grasItalique) << pdf[0];
    }
}

// Under a comma-decimal locale (the toolkit sets the user's at start-up) the PostScript file keeps
// the points of its numbers: "12,5000 30,0000 translate" is no PostScript.
TEST_F(QtBackEndTest, PostScriptNumbersIgnoreTheUsersLocale) {
  const fs::path sortie = folder_ / "virgule.ps";
  {
    kivtest::LocaleVirgule virgule(folder_ / "locales");
    if (!virgule.active()) GTEST_SKIP() << "no French locale could be made: " << virgule.sortie();
    PrintSettings s;
    s.file = sortie;
    s.marginLeft = 12.5;
    QtPrinting printing(false);
    std::string erreur;
    std::unique_ptr<PrintJob> job = printing.openJob(s, &erreur);
    ASSERT_NE(job, nullptr) << erreur;
    gfx::Surface* page = job->newPage();
    ASSERT_NE(page, nullptr);
    page->setLineWidth(0.5);
    page->beginPath();
    page->moveToPoint(10.25, 20.5);
    page->addLineToPoint(30.75, 40.5);
    page->strokePath();
    ASSERT_TRUE(job->finish(&erreur)) << erreur;
  }
  std::ifstream in(sortie);
  const std::string texte(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(texte.find("translate"), std::string::npos) << texte;
  EXPECT_FALSE(std::regex_search(texte, std::regex("[0-9],[0-9]"))) << texte;
}
