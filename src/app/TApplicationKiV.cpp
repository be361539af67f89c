// The application object: the launch (every library's start-up in order, the preferences, the
// command table) and the quit (their exit in reverse order), choosing the document kind for a new
// document or a file, the file types the open and save dialogs offer, the window menu, the command
// keys and the journal lines written at launch and quit.

#include "app/TApplicationKiV.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/TKiVPrintHandler.h"
#include "app/TKiVScrollBar.h"
#include "app/TKiVView.h"
#include "app/TKiVWin.h"
#include "app/TKivDoc.h"
#include "app/TKivDocConversion.h"
#include "app/TKivDocEtat.h"
#include "app/TKivDocPers.h"
#include "app/TouchesKiV.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/FichierKiV.h"
#include "elements/drafting/Drafting.h"
#include "foundation/BDate.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "params/PreferenceApp.h"
#include "perspective/ParcoursPers.h"
#include "perspective/Perspective.h"
#include "perspective/ServicesElementsPers.h"
#include "perspective/ServicesPersResultats.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "render/ProcDessinGL.h"
#include "render/TDessinDevice.h"

TApplicationKiV* gApplicationKiV = nullptr;

namespace {

// Text of messages 403 and 422: the first item of list pop-ups (a new entry, the current entry).
char gNewAsFirstItem[256];
char gCurrentAsFirstItem[256];

ServicesElementsPers gServicesDessin;

// The engine's services with the documents' held results given pools of their own (or let go)
// before the pools they may index are emptied.
class ServicesPersDocuments final : public ServicesPersResultats {
 public:
  void LibereMemoirePers() override { GarderResultatsTenus(); }
};
ServicesPersDocuments gServicesPers;

}  // namespace

uint32_t PremierMotFichier(const std::filesystem::path& file) {
  FILE* f = platform::openRegularFileStream(file, "rb");
  if (f == nullptr) return 0;
  unsigned char b[4] = {0, 0, 0, 0};
  const size_t lu = std::fread(b, 1, 4, f);
  std::fclose(f);
  if (lu != 4) return 0;
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// ---- Start-up and exit

namespace {

std::vector<Demarrage>& Demarrages() {
  static std::vector<Demarrage> demarrages;
  return demarrages;
}

}  // namespace

void AjouterDemarrage(Demarrage demarrage) {
  for (const Demarrage& d : Demarrages())
    if (d.lancer == demarrage.lancer && d.terminer == demarrage.terminer) return;
  Demarrages().push_back(demarrage);
}

void ViderDemarrages() { Demarrages().clear(); }

int16_t TKivDoc_AtLaunch() {
  // Every library registers its commands below: each number once.
  RegistreCommandes::Instance().Recenser();
  // The launch line names the application itself: its executable in the application folder.
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string application = platform::pathToColonName(
      platform::applicationFolder() / (ec ? std::filesystem::path("kiv") : executable.filename()));
  TKivDoc::WriteJournalES(application.c_str(), "Launch KIV");
  delete gMess;
  gMess = new ResSTR(1999);
  delete gFoncMess;
  gFoncMess = new ResSTR(2000);
  if (PreferenceApp::InitGlobalsPrefsKiv() != 0) return -1;
  if (ElemBase::AtLaunch() != 0) return -1;
  if (BaseDD::AtLaunch() != 0) return -1;
  // The OpenGL frame keeps the active tool's last point within its depth box.
  InstallerDernierPointOutilGL([](const BaseDD& base, XPoint3* point) {
    TKivDoc* doc = base.GetDocument();
    Fonction* outil = doc != nullptr ? doc->FonctionActive() : nullptr;
    if (outil == nullptr) return false;
    *point = outil->GetLastPnt3();
    return true;
  });
  // The environment record that every document written in this run carries.
  gFileEntete.IFileEntete();
  if (BuildingAtLaunch() != 0) return -1;
  if (DraftingAtLaunch() != 0) return -1;
  if (PerspectiveAtLaunch() != 0) return -1;
  ServicesElements::Installer(&gServicesDessin);
  InstallerDessinDocument(&TKiVView::DessinModele());
  InitTouchesKiV();
  if (EditionAtLaunch() != 0) return -1;
  if (conversion::ConversionAtLaunch() != 0) return -1;
  std::snprintf(gNewAsFirstItem, sizeof gNewAsFirstItem, "%s", GetKivMessage(403));
  std::snprintf(gCurrentAsFirstItem, sizeof gCurrentAsFirstItem, "%s", GetKivMessage(422));
  // The launch tolerances of the geometry.
  XPlan::InitEcart(0.1);
  LPlan::InitEcart(30);
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  if (InitGlobals() != 0) return -1;
  // The hidden-line engine's start-up: its anomaly register, its work buffer (held from launch
  // to exit), its tolerances and its grey-shading defaults; then what it asks of the program.
  if (InitPers() != 0) return -1;
  InstalleServicesPers(&gServicesPers);
  // Pressed buttons are drawn inverted on every screen of more than 256 colours.
  gPref->fInverseBoutons = 1;
  // The state commands, before the libraries above, which may take a number over.
  if (EtatAtLaunch() != 0) return -1;
  if (ImpressionAtLaunch() != 0) return -1;
  if (PalettesAtLaunch() != 0) return -1;
  if (PersAtLaunch() != 0) return -1;
  for (const Demarrage& d : Demarrages())
    if (d.lancer != nullptr && d.lancer() != 0) return -1;
  return 0;
}

int16_t TKivDoc_AtExit() {
  for (auto d = Demarrages().rbegin(); d != Demarrages().rend(); ++d)
    if (d->terminer != nullptr) d->terminer();
  EditionAtExit();
  delete gMess;
  gMess = nullptr;
  delete gFoncMess;
  gFoncMess = nullptr;
  ServicesElements::Installer(nullptr);
  InstallerDessinDocument(nullptr);
  InstalleServicesPers(nullptr);
  PerspectiveAtExit();
  LibererAreneLibre(true);
  DeleteBufPers();
  ElemBase::AtExit();
  BaseDD::AtExit();
  if (gPref != nullptr) PreferenceApp::ReleaseGlobalsPrefsKiv();
  ReleaseGlobals();
  TKivDoc::WriteJournalES(nullptr, "Quit KIV");
  return 0;
}

TApplicationKiV::TApplicationKiV() : Application(FourCC("KF01"), FourCC("KIV1")) {
  gApplicationKiV = this;
  gUseQuartz = true;
  InitUWinKiV(registry());
  registry().add<TKiVView>("TKiVView", FourCC("bvie"));
  registry().add<TKiVScrollBar>("TKiVScrollBar", FourCC("ksbr"));
}

TApplicationKiV::~TApplicationKiV() {
  Terminer();
  if (gApplicationKiV == this) gApplicationKiV = nullptr;
}

void TApplicationKiV::doInitialState() {
  // The application's folder: the library documents of a drawing are named relative to it.
  PositionneDirectorieAppl();
  TDessinDevice::InitDessinSystem();
  if (fInitDessin) fInitDessin();
  fLance = true;
  if (Lancer() != 0) {
    // Without its tables the program cannot work: it says so, releases what was made and ends.
    reportFailure("KiV cannot start: there is not enough memory for its tables");
    Terminer();
    quit(1);
    return;
  }
  bool ouvert = false;
  for (const std::filesystem::path& fichier : std::exchange(fFichiersAuDemarrage, {}))
    if (openFile(fichier, platform::kCommandOpen) != nullptr) ouvert = true;
  if (fNouveauAuDemarrage && !ouvert) openNew(platform::kCommandNew);
}

int16_t TApplicationKiV::Lancer() { return TKivDoc_AtLaunch(); }

int TApplicationKiV::run() {
  const int status = Application::run();
  Terminer();
  return status;
}

void TApplicationKiV::Terminer() {
  if (!fLance || fTermine) return;
  fTermine = true;
  TKivDoc_AtExit();
  if (fReleaseDessin) fReleaseDessin();
  TDessinDevice::ReleaseDessinSystem();
}

// ---- Documents and files

std::string TApplicationKiV::NomSansTitre() {
  platform::Application* app = platform::Application::current();
  auto pris = [app](const std::string& nom) {
    if (app == nullptr) return false;
    for (const auto& doc : app->documents())
      if (doc->title() == nom) return true;
    return false;
  };
  std::string nom = GetKivMessage(kMessageSansTitre);
  const char* format = GetKivMessage(kMessageSansTitreN);
  if (!ArgumentsConviennent(format, "i")) return nom;
  for (int rang = 2; pris(nom); ++rang) {
    char texte[256];
    std::snprintf(texte, sizeof texte, format, rang);
    nom = texte;
  }
  return nom;
}

std::unique_ptr<platform::Document> TApplicationKiV::doMakeDocument(
    platform::CommandNumber command, const std::filesystem::path* file) {
  if (file != nullptr) {
    if (platform::Document* ouvert = documentOfFile(*file)) {
      for (platform::Window* w : ouvert->windows())
        if (w->identifier() == FourCC("WIND")) {
          w->select();
          break;
        }
      return nullptr;
    }
  }
  std::unique_ptr<TKivDoc> doc;
  if (command == kCommandeLayout ||
      (file != nullptr && PremierMotFichier(*file) == FourCC("KFLY"))) {
    doc = std::make_unique<TKivDocLayout>();
  } else {
    doc = std::make_unique<TKivDoc>();
  }
  if (!doc->IsReady()) {
    reportFailure(GetKivMessage(2));
    return nullptr;
  }
  return doc;
}

std::vector<platform::FileTypeFilter> TApplicationKiV::fileTypeFilters(
    platform::CommandNumber) const {
  // Documents and layouts ('KF01', 'KFLY'), the older programs' drawings and models that the
  // import reads (by their contents, whatever their names: these are the names they travel under),
  // text files, and every file for those that carry no such name. The dialog starts on all the
  // kinds Open reads at once, as one list; each kind can then be chosen alone.
  const std::vector<std::string> documents = {"*.kiv", "*.KIV", "*.kfly", "*.KFLY"};
  const std::vector<std::string> anciens = {"*.drw", "*.DRW", "*.mod", "*.MOD", "*.bin", "*.BIN"};
  const std::vector<std::string> textes = {"*.txt", "*.TXT"};
  std::vector<std::string> tous;
  tous.reserve(documents.size() + anciens.size() + textes.size());
  for (const auto* kind : {&documents, &anciens, &textes})
    for (const std::string& pattern : *kind) tous.push_back(pattern);
  return {
      {"Documents and older files", tous},
      {"KiV documents", documents},
      {"Older drawings and models", anciens},
      {"Text files", textes},
      {"All files", {"*"}},
  };
}

std::vector<platform::FileTypeFilter> TApplicationKiV::saveFileTypes(
    platform::CommandNumber) const {
  return {{"KiV documents", {"*.kiv"}}, {"All files", {"*"}}};
}

std::string TApplicationKiV::openPrompt(platform::CommandNumber command) const {
  if (command == platform::kCommandOpen) return GetKivMessage(kMessageOuvrir);
  if (command == kChoixBibliotheque) return GetKivMessage(kMessageChoixBibliotheque);
  if (command == kChoixDossierAcc) return GetKivMessage(kMessageChoixDossierAcc);
  return Application::openPrompt(command);
}

std::filesystem::path TApplicationKiV::openStartFile(platform::CommandNumber command) const {
  if (command != platform::kCommandNewWithChoice) return {};
  const std::string texte = GetLastOpenName();
  if (texte.empty()) return {};
  const std::optional<std::filesystem::path> chemin =
      platform::colonNameToPath(texte, platform::applicationFolder());
  return chemin ? *chemin : std::filesystem::path();
}

TypeFichier TApplicationKiV::DoMakeFile(platform::CommandNumber command, int16_t format) {
  const TypeFichier natif{FourCC("KF01"), FourCC("KIV1")};
  if (command != kCommandeCopie) return natif;
  switch (format) {
    case 2: return {0, 0};
    case 3:
    case 7:
    case 8:
    case 11: return {FourCC("TEXT"), FourCC("    ")};
    case 4:
    case 6: return {FourCC("PICT"), FourCC("    ")};
    case 5: return {FourCC("JPEG"), FourCC("    ")};
    default: return natif;
  }
}

// ---- About box

// The build date as the year, a dash and the day of the year, counted from the month's first day
// without a leap day (a build of 5 April 2018 shows 2018-95).
std::string TApplicationKiV::DateAPropos(const char* date) {
  static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr int32_t kDebutMois[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  char mois[4] = {};
  int32_t jour = 0, annee = 0;
  if (date == nullptr || std::sscanf(date, "%3s %d %d", mois, &jour, &annee) != 3) return {};
  for (int i = 0; i < 12; ++i) {
    if (std::strcmp(mois, kMois[i]) != 0) continue;
    char texte[32] = {};
    std::snprintf(texte, sizeof texte, "%d-%d", int(annee), int(jour + kDebutMois[i]));
    return texte;
  }
  return {};
}

// The window of its template, its fields filled, posed until dismissed; a field whose text cannot
// be had keeps the template's.
void TApplicationKiV::doAboutBox() {
  std::string erreur;
  platform::Window* w = makeWindow(kGabaritAPropos, nullptr, &erreur);
  if (w == nullptr) {
    reportFailure(erreur);
    return;
  }
  platform::ModalWindow boite(*w);
  auto montrer = [w](uint32_t id, const std::string& texte) {
    if (auto* champ = dynamic_cast<platform::Control*>(w->findSubView(id))) champ->setText(texte);
  };
  if (const std::string date = DateAPropos(__DATE__); !date.empty()) montrer(FourCC("date"), date);
  if (const platform::VersionInfo* version = bundle().findVersion(1))
    montrer(FourCC("vers"), version->text);
  boite.pose();
}

// ---- Commands and menus

bool TApplicationKiV::ChoixCommandeTouche(const platform::KeyEvent& event, int16_t* menu,
                                          int16_t* item) {
  const char lettre = event.text[0] != 0 ? event.text[0] : static_cast<char>(event.charCode);
  // A row whose menu this bundle does not carry leaves the key to the menus' own equivalents.
  if (ChoixDeTouche(event.modifiers, lettre, menu, item) && menuBar().commandAt(*menu, *item) != 0)
    return true;
  return menuBar().choiceForKey(lettre, event.modifiers, menu, item);
}

// The key of an item that cannot be chosen now does nothing, as the menu would; only Undo and Redo
// say so, since the message line would otherwise still tell of the last change undone or redone.
bool TApplicationKiV::doCommandKeyEvent(const platform::KeyEvent& event) {
  const platform::MenuSetup& menus = setupMenus();
  int16_t menu = 0, item = 0;
  if (!ChoixCommandeTouche(event, &menu, &item)) return false;
  const platform::CommandNumber command = menuBar().commandAt(menu, item);
  // Noted while the choice runs: the Option held for the combination is not an Option held over
  // a menu entry.
  struct ChoixParTouche {
    bool& fEnCours;
    explicit ChoixParTouche(bool& enCours) : fEnCours(enCours) { fEnCours = true; }
    ~ChoixParTouche() { fEnCours = false; }
  } choix(fChoixParTouche);
  if ((command == TKivDoc::kCommandeAnnuler || command == TKivDoc::kCommandeRefaire) &&
      !menus.isEnabled(command)) {
    platform::Window* active = activeWindow();
    auto* doc = active != nullptr ? dynamic_cast<TKivDoc*>(active->document()) : nullptr;
    if (doc != nullptr) doc->RienAAnnuler(static_cast<int16_t>(command));
    return doc != nullptr;
  }
  return menuEvent(menu, item);
}

bool TApplicationKiV::menuEvent(int16_t menu, int16_t item) {
  if (menu >= 1000 && menu <= 2015) return false;  // pop-up menus of palettes and dialogs
  return Application::menuEvent(menu, item);
}

std::string TApplicationKiV::NomCommande(platform::CommandNumber command) {
  platform::Application* app = platform::Application::current();
  const platform::MenuModelItem* item =
      app != nullptr && command != 0 ? app->menuBar().findCommand(command) : nullptr;
  if (item == nullptr) return {};
  std::string nom = item->item.text;
  // "…" is one Mac Roman byte.
  if (!nom.empty() && static_cast<unsigned char>(nom.back()) == 0xC9) nom.pop_back();
  if (nom.size() >= 3 && nom.compare(nom.size() - 3, 3, "...") == 0) nom.resize(nom.size() - 3);
  return nom;
}

platform::Window* TApplicationKiV::FenetreDuMenu(platform::CommandNumber command) const {
  if (command < kPremiereFenetre || command >= fLastOpenWinMenu) return nullptr;
  return fOpenWin[static_cast<size_t>(command - kPremiereFenetre)];
}

void TApplicationKiV::RangerFenetres(platform::Document& doc) {
  for (platform::Window* w : std::vector<platform::Window*>(doc.windows())) {
    const uint32_t id = w->identifier();
    if (id == FourCC("WIND")) {
      w->setFrame(platform::Rect{72, 43, 633, 473});
    } else if (id == kPaletteOutils) {
      w->moveTo(platform::Point{5, 35});
    } else if (id == kPaletteCoordonnees) {
      w->moveTo(platform::Point{473, 73});
    } else if (id == kPaletteMessages) {
      w->moveTo(platform::Point{473, 420});
    } else {
      w->close();
    }
  }
}

bool TApplicationKiV::doMenuCommand(platform::CommandNumber command) {
  if (command >= kPremiereFenetre && command < kPremiereFenetre + kNbFenetresMenu) {
    platform::Window* window = FenetreDuMenu(command);
    if (window == nullptr) return false;
    window->select();
    // Chosen in the menu with the Option key, the windows of its document go back to their first
    // places; the Option of a key combination that brings a window forward is the combination's.
    if (!fChoixParTouche && platform::keyboardState().optionDown() && window->document() != nullptr)
      RangerFenetres(*window->document());
    return true;
  }
  // The desktop's own commands that the menus may send are taken without action, except those
  // that hide or show the application, which the desktop does itself.
  static constexpr uint32_t kSansAction[] = {
      FourCC("abou"), FourCC("ahlp"), FourCC("bfrt"), FourCC("clea"), FourCC("clos"),
      FourCC("copy"), FourCC("cut "), FourCC("frnt"), FourCC("maxa"), FourCC("maxi"),
      FourCC("mina"), FourCC("mini"), FourCC("new "), FourCC("not!"), FourCC("ok  "),
      FourCC("open"), FourCC("page"), FourCC("past"), FourCC("pref"), FourCC("prnt"),
      FourCC("redo"), FourCC("rvrt"), FourCC("sall"), FourCC("save"), FourCC("svas"),
      FourCC("swin"), FourCC("undo"), FourCC("wldv"), FourCC("wlst"), FourCC("zoom")};
  const auto code = static_cast<uint32_t>(command);
  for (uint32_t c : kSansAction)
    if (code == c) return true;
  if (code == FourCC("hide") || code == FourCC("hido") || code == FourCC("shal")) return false;
  if (command == kCommandeDocument1 || command == kCommandeDocument2) {
    platform::Window* active = activeWindow();
    platform::Document* doc = active != nullptr ? active->document() : nullptr;
    return doc != nullptr && doc->doMenuCommand(command);
  }
  if (command == kCommandeSansAction) return true;
  // New with a choice: with Shift the user picks a file to open instead; a cancelled dialog makes
  // a new document as without Shift.
  if (command == platform::kCommandNewWithChoice &&
      (platform::keyboardState().modifiers() & platform::kShiftKey) != 0) {
    std::optional<std::filesystem::path> choisi;
    if (platform::FileDialogHost* host = platform::fileDialogHost()) {
      platform::ScopedModalState modal;
      choisi = host->chooseFileToOpenAt(openPrompt(command), fileTypeFilters(command),
                                        openStartFile(command));
    }
    if (choisi) {
      openFile(*choisi, command);
      return true;
    }
  }
  return Application::doMenuCommand(command);
}

namespace {

// A document's file; empty for a document without one.
std::filesystem::path FichierDe(const platform::Document& doc) {
  const auto* fichier = dynamic_cast<const platform::FileBasedDocument*>(&doc);
  return fichier != nullptr && fichier->hasFile() ? fichier->file() : std::filesystem::path();
}

// What follows a document's title (and its window's rank) in its windows' titles and the Window
// menu: nothing, or, when another open document bears the same title, the folders that tell it
// from the others (" — plans" for "doc.kiv — plans", " — a/plans"), as few as it takes.
std::string SuffixeDistinct(const platform::Document& doc,
                            const std::vector<std::unique_ptr<platform::Document>>& documents) {
  std::vector<std::filesystem::path> autres;
  for (const auto& autre : documents)
    if (autre.get() != &doc && autre->title() == doc.title()) autres.push_back(FichierDe(*autre));
  const std::string chemin = platform::distinguishingFolders(FichierDe(doc), autres);
  return chemin.empty() ? std::string() : " \u2014 " + chemin;
}

}  // namespace

void TApplicationKiV::doSetupMenus(platform::MenuSetup& menus) {
  Application::doSetupMenus(menus);
  menus.enable(kCommandeLayout);
  // The window menu, made anew: one entry per main window of every document, in order; windows
  // past the table's room get no entry.
  fOpenWin.fill(nullptr);
  fLastOpenWinMenu = kPremiereFenetre;
  std::vector<std::string> names;
  for (const auto& doc : documents()) {
    std::vector<platform::Window*> main;
    for (platform::Window* w : doc->windows())
      if (w->identifier() == FourCC("WIND")) main.push_back(w);
    const std::string suffixe = SuffixeDistinct(*doc, documents());
    for (size_t rank = 0; rank < main.size(); ++rank) {
      std::string name = doc->title();
      if (main.size() > 1) name += ":" + std::string(1, static_cast<char>('0' + rank + 1));
      name += suffixe;
      if (names.size() >= static_cast<size_t>(kNbFenetresMenu)) continue;
      if (main[rank]->title() != name) main[rank]->setTitle(name);
      fOpenWin[names.size()] = main[rank];
      names.push_back(name);
    }
  }
  fLastOpenWinMenu = kPremiereFenetre + static_cast<platform::CommandNumber>(names.size());
  if (names != fNomsMenu) {
    menuBar().fillWithNames(kMenuFenetres, names, kPremiereFenetre);
    fNomsMenu = names;
  }
  for (platform::CommandNumber c = kPremiereFenetre; c < fLastOpenWinMenu; ++c) menus.enable(c);
}
