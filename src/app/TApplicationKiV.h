// The application: start-up and exit of every subsystem, the kind of document made for a command or
// a file, the file types of the open dialog, the files a save makes, command keys, the window menu
// and the journal lines of launch and quit.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Application.h"

class TKivDoc;

// Start-up of the tables that every document shares: the launch line of the journal, the message
// lists, the application preferences, the database and element kinds, the launch tolerances.
// 0, or -1 at the first step that fails (the steps after it are not run).
int16_t TKivDoc_AtLaunch();
// Their release, each step whatever the others did, and the quit line of the journal; 0.
int16_t TKivDoc_AtExit();
// The document's Edit and file families in the tool command table, and their removal.
int16_t EditionAtLaunch();
void EditionAtExit();

// Start-up and exit of a library above the application (the interaction and tool libraries, which
// register their commands in the tool command table). The program hands them in before the
// launch: TKivDoc_AtLaunch runs each after its own tables, in the order given (a failure ends the
// launch with -1), and TKivDoc_AtExit releases them first, in the opposite order.
struct Demarrage {
  int16_t (*lancer)();
  void (*terminer)();
};
// A library already handed in is not added twice.
void AjouterDemarrage(Demarrage demarrage);
void ViderDemarrages();

// Type and creator given to a file that a save makes.
struct TypeFichier {
  uint32_t type;
  uint32_t creator;
};

class TApplicationKiV : public platform::Application {
 public:
  static constexpr platform::CommandNumber kCommandeLayout = 11;
  static constexpr platform::CommandNumber kCommandeCopie = 33;
  static constexpr int16_t kMessageSansTitre = 505;
  static constexpr int16_t kMessageSansTitreN = 506;
  static constexpr int16_t kMessageOuvrir = 507;  // the prompt of the open dialog
  // The open dialogs that look for an accessory library of the older program (1000) and for the
  // accessory folder (1001), and their prompts.
  static constexpr platform::CommandNumber kChoixBibliotheque = 1000;
  static constexpr platform::CommandNumber kChoixDossierAcc = 1001;
  static constexpr int16_t kMessageChoixBibliotheque = 800;
  static constexpr int16_t kMessageChoixDossierAcc = 801;
  static constexpr platform::CommandNumber kPremiereFenetre = 32261;
  static constexpr int kNbFenetresMenu = 32;
  static constexpr int16_t kMenuFenetres = 5;
  // Commands that go to the document of the active window, and one taken without action.
  static constexpr platform::CommandNumber kCommandeDocument1 = 31004;
  static constexpr platform::CommandNumber kCommandeDocument2 = 31005;
  static constexpr platform::CommandNumber kCommandeSansAction = 31032;
  // Palette windows that keep a place of their own when a document's windows are put back.
  static constexpr uint32_t kPaletteOutils = 1001;
  static constexpr uint32_t kPaletteCoordonnees = 1015;
  static constexpr uint32_t kPaletteMessages = 1068;

  TApplicationKiV();
  ~TApplicationKiV() override;

  // The drawing system of the toolkit in use (fonts, beep), started before the documents' tables
  // and released after them; none by default.
  void SetSystemeDessin(std::function<void()> init, std::function<void()> release) {
    fInitDessin = std::move(init);
    fReleaseDessin = std::move(release);
  }
  // Whether the start opens a new document (a desktop without a menu bar of its own shows the
  // menus in the document windows); off by default.
  void SetNouveauAuDemarrage(bool on) { fNouveauAuDemarrage = on; }
  // The documents named on the command line: each opens at launch as File > Open opens it (with
  // its messages); the new document of SetNouveauAuDemarrage is made only when none opened.
  void SetFichiersAuDemarrage(std::vector<std::filesystem::path> files) {
    fFichiersAuDemarrage = std::move(files);
  }

  void doInitialState() override;
  int run() override;
  // The exit sequence, once: the documents' tables, then the drawing system.
  void Terminer();
  bool Lance() const { return fLance; }

  // A file that an open document has already is not opened twice: that document's main window
  // comes to the front instead (and no document is made).
  std::unique_ptr<platform::Document> doMakeDocument(platform::CommandNumber command,
                                                     const std::filesystem::path* file) override;
  std::vector<platform::FileTypeFilter> fileTypeFilters(
      platform::CommandNumber command) const override;
  std::string openPrompt(platform::CommandNumber command) const override;
  // A document is saved as a KiV document ("*.kiv" first, then any file); an export offers every
  // file, its name carrying the format's own ending (the document leaves out these types then).
  std::vector<platform::FileTypeFilter> saveFileTypes(
      platform::CommandNumber command) const override;
  // New with a choice (41) opens at the last document opened, when that file still exists.
  std::filesystem::path openStartFile(platform::CommandNumber command) const override;
  // Type and creator of the file that a save by `command` makes in output format `format` (1 the
  // document, 2 to 11 the exports: see TKivDoc::GetFormatSortie).
  static TypeFichier DoMakeFile(platform::CommandNumber command, int16_t format);

  // The about box (template 1059): the bundle's version in 'vers', the day the program was built
  // in 'date'; shown until dismissed.
  void doAboutBox() override;
  static constexpr int16_t kGabaritAPropos = 1059;
  // A build date as the compiler writes it ("Apr  5 2018") as the desktop writes short dates, in
  // the user's date order ("05/04/2018" day first); empty when it cannot be read.
  static std::string DateAPropos(const char* date);

  bool doCommandKeyEvent(const platform::KeyEvent& event) override;
  // The menu choice that a key typed with the Command key makes: the command-key table first,
  // then the menus' own equivalents; false when the key makes none.
  bool ChoixCommandeTouche(const platform::KeyEvent& event, int16_t* menu, int16_t* item);
  bool menuEvent(int16_t menu, int16_t item) override;
  bool doMenuCommand(platform::CommandNumber command) override;
  void doSetupMenus(platform::MenuSetup& menus) override;

  // The title of a new document: message 505 ("Untitled"), or message 506 with 2, 3... when an
  // open document has it already.
  static std::string NomSansTitre();
  // The name of a command as the menus show it (without a trailing ellipsis); empty when no menu
  // holds it or there is no application.
  static std::string NomCommande(platform::CommandNumber command);

  // The window of a window-menu command; null outside the entries made at the last menu set-up.
  platform::Window* FenetreDuMenu(platform::CommandNumber command) const;
  platform::CommandNumber DerniereFenetreMenu() const { return fLastOpenWinMenu; }
  // The document's main windows and its three palettes back to their first places; its other
  // windows close.
  static void RangerFenetres(platform::Document& doc);

 protected:
  // The shared tables' start-up (TKivDoc_AtLaunch).
  virtual int16_t Lancer();

 private:
  std::function<void()> fInitDessin;
  std::function<void()> fReleaseDessin;
  bool fNouveauAuDemarrage = false;
  std::vector<std::filesystem::path> fFichiersAuDemarrage;
  bool fLance = false;
  bool fTermine = false;
  // A menu choice made by a command key is under way.
  bool fChoixParTouche = false;
  platform::CommandNumber fLastOpenWinMenu = kPremiereFenetre;
  std::array<platform::Window*, kNbFenetresMenu> fOpenWin{};
  std::vector<std::string> fNomsMenu;
};

// The first 32-bit word of a file's data, in the file stream's byte order; 0 when it cannot be
// read.
uint32_t PremierMotFichier(const std::filesystem::path& file);

extern TApplicationKiV* gApplicationKiV;
