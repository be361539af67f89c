// The document's core: making its window and views, its menu commands and their enabling, the
// active tool (chosen, started, ended) and the steps and prompts it shows, the message line, the
// automatic save, reading and writing its file (with the document preferences and the text styles
// beside the database), the mouse tracking handed to the tool, and the keys. The hidden-line runs,
// editing commands, palettes, conversion and the saved state live in the other TKivDoc*.cpp files.

#include "app/TKivDoc.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/BoutonImage.h"
#include "app/CommandesKiV.h"
#include "app/Fonction.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVPrintHandler.h"
#include "app/TKiVView.h"
#include "app/TKivDocEtat.h"
#include "app/TKivDocPers.h"
#include "app/TouchesKiV.h"
#include "database/ApercuDocument.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "foundation/TObject.h"
#include "hiddenline/PrmPers.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "perspective/ParcoursPers.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/Projection.h"
#include "render/TDessin.h"

char gAfficheMessageBuffer[256];

namespace {

constexpr uint32_t kVueDessin = FourCC("VKIV");
constexpr uint32_t kLigneMessage = FourCC("mess");
constexpr uint32_t kFenetrePrincipale = FourCC("WIND");

DessinDocument* gDessinDocument = nullptr;
uint32_t gDernierAutoSave = 0;  // tick of the last automatic-save check, for every document
uint32_t gNbMessages = 0;       // messages shown so far, on any document's message line
bool gEchoLigneMessage = false;  // each new text of the message line on the error stream too

void FormaterTexte(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, size, format, args);
  va_end(args);
}

// Message n with a file's name where it says %s; the message as it is when it does not.
std::string MessageAvecNom(int16_t n, const std::string& nom) {
  const char* format = GetKivMessage(n);
  char texte[1024];
  if (ArgumentsConviennent(format, "s")) {
    // Names are UTF-8 on this system; the messages are Mac Roman.
    FormaterTexte(texte, sizeof texte, format, platform::shownName(nom).c_str());
  } else {
    std::snprintf(texte, sizeof texte, "%s", format);
  }
  return texte;
}

// Why a file that the reader refused cannot be opened: a folder, a file of another kind (a pipe,
// a device), one that may not be read, or else a damaged or foreign document.
int16_t MessageIllisible(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status etat = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::is_directory(etat)) return TKivDoc::kMessageDossier;
  if (!ec && std::filesystem::exists(etat) && !std::filesystem::is_regular_file(etat))
    return TKivDoc::kMessagePasUnFichier;
  if (!ec && access(file.c_str(), R_OK) != 0 && errno == EACCES)
    return TKivDoc::kMessageLectureInterdite;
  return TKivDoc::kMessageIllisible;
}

}  // namespace

void InstallerDessinDocument(DessinDocument* dessin) { gDessinDocument = dessin; }
DessinDocument* DessinDuDocument() { return gDessinDocument; }

// The style lists as they stood before a preference file's were read over them.
struct StylesAvant {
  std::unique_ptr<STxtListe> texte;
  std::unique_ptr<SCotListe> cotation;
  std::unique_ptr<SHachureListe> hachure;
};

// ---- Construction

TKivDoc::TKivDoc() : FileBasedDocument(FourCC("KF01"), FourCC("KIV1")) {
  setTitle(TApplicationKiV::NomSansTitre());
  fBase = new BaseDD;
  if (fBase->IBaseDD(this, 1, 1) != 0) {
    delete fBase;
    fBase = nullptr;
    return;
  }
  fPrefs = PreferenceDoc::InitDocumentPrefs(this, kNomPrefDoc);
  if (fPrefs == nullptr) return;
  fBase->ForceInListe();
  if (fPrefs->fPrefAff != nullptr)
    fBase->SetCouleurForcee(fPrefs->fPrefAff->fForcerCouleur,
                            fPrefs->fPrefAff->fCouleur.GetValeur());
  // The default tool is active from the start.
  InitFonction(static_cast<int16_t>(kCommandeOutilDefaut));
  fBase->Modified(0);
}

TKivDocLayout::TKivDocLayout() {
  if (fBase == nullptr || fPrefs == nullptr) return;
  PreferenceDoc::ReleaseDocumentPrefs(fPrefs);
  fPrefs = PreferenceDoc::InitDocumentPrefs(this, kNomPrefDocLY);
  if (fPrefs == nullptr) return;
  // The sheet's own settings name layers, styles and libraries of its lists as a drawing's do, and
  // as reading the sheet back will: a sheet saved new and saved again once opened is the same file.
  fBase->ForceInListe();
  fBase->GetEchelleImp().Set(1.0);
  fBase->Modified(0);
}

TKivDoc::~TKivDoc() {
  LibereMemoirePers();
  // The block goes to the next document's first run.
  GarderAreneLibre(std::exchange(fAreneGardee, nullptr));
  delete fPrmPers;
  fPrmPers = nullptr;
  delete fPrintHandler;
  for (Fonction* tool : {fFonctionRepetitive, fFonctionUnique}) {
    if (tool == nullptr) continue;
    tool->DoBeforeDelete(0);
    delete tool;
  }
  fFonctionActive = fFonctionRepetitive = fFonctionUnique = nullptr;
  delete fBase;
  fBase = nullptr;
  PreferenceDoc::ReleaseDocumentPrefs(fPrefs);
  fPrefs = nullptr;
  delete fStylesAvant;
  fStylesAvant = nullptr;
}

BaseDD* TKivDoc::ExtraireBase() {
  BaseDD* base = fBase;
  fBase = nullptr;
  return base;
}

platform::Window* TKivDoc::GetKiVWin() const {
  platform::Window* dernier = nullptr;
  for (platform::Window* w : windows()) {
    if (w == fMainWindow) return w;
    if (w->identifier() == kFenetrePrincipale) dernier = w;
  }
  // The window recorded has closed (or none is yet): the last document window left.
  return dernier;
}

platform::View* TKivDoc::GetKiVView() const {
  platform::Window* w = GetKiVWin();
  return w != nullptr ? w->findSubView(kVueDessin) : nullptr;
}

const FileHead& TKivDoc::Entete() const { return gPrefDataHead; }
const FileHead& TKivDocLayout::Entete() const { return gPrefDataHeadLay; }

// ---- Preferences

int16_t TKivDoc::WriteStylesPref(TKivFile* file) {
  return fBase != nullptr ? WriteListePref(*fBase, file) : -1;
}

namespace {

// A copy of the list, or none when it cannot be made whole; an absent list needs none.
template <class L>
bool Garder(L* liste, std::unique_ptr<L>& copie) {
  if (liste == nullptr) return true;
  copie.reset(new (std::nothrow) L(liste));
  return copie != nullptr && copie->GetNbElem() == liste->GetNbElem();
}

template <class L>
void Remettre(const std::unique_ptr<L>& copie, L* liste) {
  if (copie != nullptr && liste != nullptr) copie->LClone(liste);
}

}  // namespace

int16_t TKivDoc::ReadStylesPref(TKivFile* file) {
  if (fBase == nullptr) return -1;
  delete fStylesAvant;
  fStylesAvant = new (std::nothrow) StylesAvant;
  // Without a copy to go back to, nothing is read.
  if (fStylesAvant == nullptr || !Garder(fBase->GetListeStyleTxt(), fStylesAvant->texte) ||
      !Garder(fBase->GetListeStyleCot(), fStylesAvant->cotation) ||
      !Garder(fBase->GetListeHachure(), fStylesAvant->hachure)) {
    delete fStylesAvant;
    fStylesAvant = nullptr;
    return kMemoPasDeMemoire;
  }
  return ReadListes(*fBase, file, this);
}

void TKivDoc::ApplyStylesPref(bool apply) {
  std::unique_ptr<StylesAvant> avant(fStylesAvant);
  fStylesAvant = nullptr;
  if (apply || avant == nullptr || fBase == nullptr) return;
  Remettre(avant->texte, fBase->GetListeStyleTxt());
  Remettre(avant->cotation, fBase->GetListeStyleCot());
  Remettre(avant->hachure, fBase->GetListeHachure());
}

int16_t TKivDoc::SaveDocumentPrefs() {
  return fPrefs != nullptr ? fPrefs->SaveDocumentPrefs(NomPrefDefaut()) : -1;
}

int16_t TKivDoc::RestoreDocumentPrefs() {
  return fPrefs != nullptr ? fPrefs->RestoreDocumentPrefs(NomPrefDefaut()) : -1;
}

// ---- Changed state and automatic save

bool TKivDoc::isChanged() const { return fBase != nullptr && fBase->IsModified(); }

// Marked unchanged (a save, a revert, a document made or read), the document as it now is is
// what its file holds; marked changed, it stays so until it is saved.
void TKivDoc::setChanged(bool changed) {
  if (fBase == nullptr) return;
  fBase->Modified(changed ? 1 : 0);
  fMarqueForcee = changed;
  if (!changed) {
    fSauve.contenu = EmpreinteContenu(*fBase);
    fSauve.reglages = ReleveActuel().reglages;
    fContenuChange = fSauve.contenu == 0;
  }
  fSauve.connu = true;
  fReservesVues = fBase->GetNbReserves();
}

void TKivDoc::PreparerEcriture() {
  fBase->SetCommandeActive(fCommandeActive);
  // The page set-up goes with the print origin and scale.
  if (fPrintHandler != nullptr) fBase->GetMiseEnPage() = fPrintHandler->MiseEnPageDocument();
  if (gDessinDocument != nullptr && GetKiVView() != nullptr)
    gDessinDocument->EtatVersBase(*this, *fBase);
}

void TKivDoc::CompterModele(Releve& r) {
  r.contenu = fBase->ModifiedCount();
  r.operation = fBase->GetNOFonc();
  r.elements = fBase->GetNbElem();
  r.listes = 0;
  fBase->DoToAllListe(
      [](Liste* liste, void* somme) {
        if (liste != nullptr) *static_cast<int64_t*>(somme) += liste->ModifiedCount();
      },
      &r.listes);
}

TKivDoc::Releve TKivDoc::ReleveActuel() {
  Releve r;
  CompterModele(r);
  r.selection = fBase->GetNbSelection(0);
  r.outil = fFonctionActive != nullptr ? static_cast<int32_t>(fFonctionActive->GetCommande()) : 0;
  // The settings and the view state are read as a save would write them, and the database is
  // left as it was: a document being opened has not yet taken its camera or its page set-up
  // from it.
  const MiseEnPage page = fBase->GetMiseEnPage();
  const Photo photo = fBase->GetPhoto();
  const int32_t index = fBase->GetIndexPhoto();
  XPoint3 origine;
  XVecteur3 normale;
  fBase->GetPlanTravail(&origine, &normale);
  if (fPrintHandler != nullptr) fBase->GetMiseEnPage() = fPrintHandler->MiseEnPageDocument();
  if (gDessinDocument != nullptr && GetKiVView() != nullptr)
    gDessinDocument->EtatVersBase(*this, *fBase);
  r.reglages = EmpreinteReglages(*fBase);
  r.vue = EmpreinteEtatVue(*fBase);
  fBase->GetMiseEnPage() = page;
  fBase->GetPhoto() = photo;
  fBase->SetIndexPhoto(index);
  fBase->SetPlanTravail(&origine, &normale);
  return r;
}

bool TKivDoc::ContenuDiffere() {
  const uint64_t contenu = EmpreinteContenu(*fBase);
  return contenu == 0 || contenu != fSauve.contenu;
}

void TKivDoc::noteChanges() {
  if (fBase == nullptr || isClosing()) return;
  const Releve r = ReleveActuel();
  const uint32_t reserves = fBase->GetNbReserves();
  if (!fSauve.connu) {
    // The first notice after the document was made or read: what it holds then is what its file
    // holds, unless it already has changes of its own (an untitled document drawn in).
    fSauve.connu = true;
    fSauve.reglages = r.reglages;
    fSauve.contenu = isChanged() ? 0 : EmpreinteContenu(*fBase);
    fContenuChange = fSauve.contenu == 0;
    fReservesVues = reserves;
  }
  const bool differe = std::exchange(fRetraceDiffere, false);
  const bool premier = !fReleveFait;
  const Releve avant = fReleve;
  fReleve = r;
  fReleveFait = true;
  // The views draw the model, the selection, the settings they show and the view state.
  if (!premier && !differe && !(r == avant)) TKiVView::ModeleChange(*this);
  // The changed mark follows the model and its lists, and the settings when the file keeps them;
  // never the camera, the selection or the tool. The counts move also when nothing a save writes
  // did (a pick of the default tool, a tool that took an undo point and then found nothing to
  // do): a move is weighed against the content of the last save, but for a step that kept an
  // undo point in a document already changed, which stays so.
  if (!premier && !r.ModeleEgal(avant))
    fContenuChange = (fContenuChange && reserves > fReservesVues) || ContenuDiffere();
  fReservesVues = reserves;
  const bool change = fMarqueForcee || fContenuChange ||
                      (AnnexeSauvegardee() && r.reglages != fSauve.reglages);
  if (change != isChanged()) {
    // The mark moves the counts, not what a save would write.
    fBase->Modified(change ? 1 : 0);
    CompterModele(fReleve);
  }
#ifndef NDEBUG
  if (const char* v = std::getenv("KIV_VERIFIER_JOURNAL"); v != nullptr && *v != '\0' && *v != '0')
    VerifierJournal();
#endif
}

// A write into the content that moved no count escapes the notice: the content as a save would
// write it must be the same as at the last check whenever the counts are.
void TKivDoc::VerifierJournal() {
  const uint64_t contenu = EmpreinteContenu(*fBase);
  if (fVerifie.fait && fVerifie.modele.ModeleEgal(fReleve) && contenu != fVerifie.contenu) {
    const std::string constat = "command " + std::to_string(fDerniereCommande) +
                                " changed what a save writes without moving a change count";
    std::fprintf(stderr, "%s\n", constat.c_str());
    fEcrituresNonVues.push_back(constat);
  }
  fVerifie.modele = fReleve;
  fVerifie.contenu = contenu;
  fVerifie.fait = true;
  // The count of the selection the elements keep must be the one a walk finds.
  const uint32_t gardee = fBase->GetNbSelection(0);
  const uint32_t comptee = fBase->CompterSelection(1);
  if (gardee != comptee) {
    const std::string constat = "command " + std::to_string(fDerniereCommande) +
                                " left a kept selection of " + std::to_string(gardee) +
                                " elements where " + std::to_string(comptee) + " are selected";
    std::fprintf(stderr, "%s\n", constat.c_str());
    fEcrituresNonVues.push_back(constat);
  }
}

void TKivDoc::ResetAutoSave() { gDernierAutoSave = 0; }

void TKivDoc::AutoSave() {
  const uint32_t now = platform::frameworkTicks();
  if (now - gDernierAutoSave <= kTicksAutoSave) return;
  gDernierAutoSave = now;
  // Only a document that has a file: an untitled one would ask for a name in the middle of work.
  if (isChanged() && hasFile() && gPref != nullptr && gPref->fSauvegardeAuto != 0)
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<TCommandKiV>(platform::kCommandSave, this));
}

bool TKivDoc::doMenuCommand(platform::CommandNumber command) {
  AutoSave();
  // The last of the commands that set a document up once its views exist (its tool, its
  // palettes): what it then holds is what its file holds, which the next notice takes.
  if (command == kCommandeFinVues) {
    fSauve.connu = false;
    fPalettesOuvertes = true;
  }
  fDerniereCommande = command;
  const int16_t r = DoMenuChoice(static_cast<int16_t>(command));
  if (r == 0 || r == 3 || command < 0) return true;
  return FileBasedDocument::doMenuCommand(command);
}

// ---- Commands and tools

int16_t TKivDoc::DoMenuChoice(int16_t command) {
  if (command == 0) return 0;
  if (command == kCommandeFinOutil) {
    if (fFonctionActive == nullptr || fFonctionActive->EstRepetitive()) {
      InitFonction(static_cast<int16_t>(kCommandeOutilDefaut));
    } else {
      delete fFonctionUnique;
      fFonctionUnique = nullptr;
      fFonctionActive = fFonctionRepetitive;
      MAJPictButton();
    }
    AfficheMessage("%s", GetKivMessage(kMessageFinOutil));
    return 0;
  }
  // The commands that turn the last perspective into a document or a drawing keep it, and so do
  // page setup, print and the exports, which put on paper or into a file what the view shows, the
  // Window menu's entries, which only bring a document's window forward, and the application's
  // own commands that pass through the active document (about, new, open), which are no command
  // of this document.
  const bool exportation = (command >= 10011 && command <= 10016) || command == 10019;
  const bool fenetre = command >= TApplicationKiV::kPremiereFenetre &&
                       command < TApplicationKiV::kPremiereFenetre + TApplicationKiV::kNbFenetresMenu;
  const bool application =
      command == platform::kCommandAbout ||
      (command >= platform::kCommandNew && command <= platform::kCommandOpenLast) ||
      command == platform::kCommandNewWithChoice;
  const bool garde = command == kCommandeDocPers || command == kCommandeDessinPers ||
                     command == platform::kCommandPageSetup || command == platform::kCommandPrint ||
                     command == kCommandeMiseEnPage || command == kCommandeImprimer ||
                     exportation || fenetre || application;
  if (!garde) LibereMemoirePers();
  Fonction* avant = fFonctionActive;
  const uint32_t messagesAvant = gNbMessages;
  const int16_t r =
      command < kPremiereCommandeEtat ? InitFonction(command) : InitFonctionEtat(command);
  // Whatever the command did, the database no longer holds its display.
  if (fBase != nullptr) fBase->ReleaseHold();
  if (r != 0) return r;
  if (fFonctionActive != avant && fFonctionActive != nullptr) {
    AfficheInvite(fFonctionActive->GetCommande(), fFonctionActive->GetEtape());
  } else if (gNbMessages == messagesAvant) {
    // A command that told its result on the message line (the database report's figures,
    // history on or off) keeps it there; the others show what they did.
    AfficheInvite(static_cast<uint16_t>(command), 0);
  }
  return 0;
}

void TKivDoc::AfficheInvite(uint32_t command, int32_t etape) {
  // The default tool is built with no number of its own: its prompt is filed under its command.
  if (command == 0) command = kCommandeOutilDefaut;
  const std::string nom =
      TApplicationKiV::NomCommande(static_cast<platform::CommandNumber>(command));
  const char* prompt = Fonction::GetTexte(command, etape);
  const bool sansInvite = std::strcmp(prompt, "?") == 0;
  if (nom.empty()) {
    if (!sansInvite) AfficheMessage("%s", prompt);
    return;
  }
  if (sansInvite) {
    AfficheMessage("%s", nom.c_str());
    return;
  }
  const char* format = GetKivMessage(kMessageInvite);
  if (!ArgumentsConviennent(format, "ss")) format = "%s: %s";
  AfficheTexteFormate(format, nom.c_str(), prompt);
}

void TKivDoc::AfficheEtape(uint32_t messagesAvant) {
  if (fFonctionActive == nullptr || gNbMessages != messagesAvant) return;
  AfficheInvite(fFonctionActive->GetCommande(), fFonctionActive->GetEtape());
}

int16_t TKivDoc::InitFonction(int16_t command) {
  int16_t r = 2;
  switch (command) {
    case static_cast<int16_t>(kCommandeOutilDefaut):
      // The default tool registered by the interaction library, else a bare tool.
      r = RegistreCommandes::Instance().Executer(*this, command);
      if (r == 2) r = ActiverOutil(new FonctionT(0), 0);
      if (r == 0) fCommandeActive = kCommandeOutilDefaut;
      return r;
    case kCommandeAnnuler:
    case kCommandeRefaire:
      if (fBase == nullptr) return 2;
      if (command == kCommandeAnnuler) {
        fBase->Undo(this);
      } else {
        fBase->Redo(this);
      }
      // The pointer has not moved, but what it points at may be gone or back: a band shown is
      // snapped again where it is, so that the tool's point and preview name what the document now
      // holds.
      for (platform::Window* w : windows())
        if (auto* vue = dynamic_cast<TKiVView*>(w->findSubView(kVueDessin));
            vue != nullptr && vue->BandeAffichee())
          vue->DoReticule(vue->PositionPointeur(), false);
      return 0;
    default: break;
  }
  Fonction* avant = fFonctionActive;
  const RegistreCommandes& registre = RegistreCommandes::Instance();
  r = registre.Executer(*this, command);
  if (r == 0 && fFonctionActive != avant) {
    // A command that acts when it runs is not the tool it leaves: the tool's own command is, or
    // the default tool's.
    int32_t outil = command;
    if (registre.EstPassagere(command)) {
      outil = fFonctionActive != nullptr ? static_cast<int32_t>(fFonctionActive->GetCommande()) : 0;
      if (outil <= 0 || outil > INT16_MAX || registre.EstPassagere(static_cast<int16_t>(outil)))
        outil = kCommandeOutilDefaut;
    }
    fCommandeActive = outil;
  }
  if (r != 2) return r;
  return Inconnue(command);
}

int16_t TKivDoc::InitFonctionEtat(int16_t command) {
  command = PageMemorisee(command);
  const int16_t r = RegistreCommandes::Instance().Executer(*this, command);
  if (r != 2) {
    MemoriserPage(command);
    return r;
  }
  // The commands posted once the views exist pass silently until their family takes them.
  if (command == kCommandeApresVues || command == kCommandeFinVues || command == kCommandeOutils)
    return 3;
  return Inconnue(command);
}

// The commands the framework answers further up the target chain (new, open, save, close, quit,
// about, undo, page setup, print) and the application's Window menu entries pass on without a
// word.
int16_t TKivDoc::Inconnue(int16_t command) {
  constexpr int32_t kPremiere = TApplicationKiV::kPremiereFenetre;
  const bool fenetre =
      command >= kPremiere && command < kPremiere + TApplicationKiV::kNbFenetresMenu;
  const bool duCadre = command == platform::kCommandAbout ||
                       (command >= platform::kCommandNew && command <= platform::kCommandQuit) ||
                       command == 41 || command == platform::kCommandUndo ||
                       command == platform::kCommandPageSetup || command == platform::kCommandPrint;
  if (duCadre || fenetre) return 2;
  const std::string nom = TApplicationKiV::NomCommande(command);
  if (nom.empty()) {
    AfficheMessage("%s", GetKivMessage(kMessageIndisponible));
    return 2;
  }
  const char* format = GetKivMessage(kMessageInconnue);
  if (!ArgumentsConviennent(format, "s")) format = "%s";
  AfficheTexteFormate(format, nom.c_str());
  return 2;
}

int16_t TKivDoc::ActiverOutil(Fonction* tool, uint32_t number) {
  if (tool == nullptr) {
    AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageRefus));
    return -1;
  }
  const int16_t r = tool->IFonction(this, number);
  if (r != 0) {
    delete tool;
    return r;
  }
  SetNewActiveFonction(tool);
  return 0;
}

bool TKivDoc::DoSelPers(int16_t command) {
  switch (command) {
    case 31041: return doMenuCommand(31042);
    case 31042: return doMenuCommand(31057);
    case 31057: return doMenuCommand(31041);
    default: return false;
  }
}

namespace {

// A tool's step is noticed as soon as it ends, as every event is (TKivDoc::noteChanges): a step
// made outside an event (a typed point, a tool ended by the next one) shows at once too.
class EtapeOutil {
 public:
  explicit EtapeOutil(TKivDoc& doc) : fDoc(doc) {}
  ~EtapeOutil() {
    // A notice that cannot be taken now (no memory for the digest) is taken after the event.
    try {
      fDoc.noteChanges();
    } catch (...) {
    }
  }
  EtapeOutil(const EtapeOutil&) = delete;
  EtapeOutil& operator=(const EtapeOutil&) = delete;

 private:
  TKivDoc& fDoc;
};

}  // namespace

void TKivDoc::SetNewActiveFonction(Fonction* tool) {
  Fonction*& slot = tool->EstRepetitive() ? fFonctionRepetitive : fFonctionUnique;
  if (slot != nullptr && slot != tool) {
    // A tool left unfinished may build what it holds as it goes, whichever key, command or
    // button ends it: a step like a click's.
    {
      const EtapeOutil etape(*this);
      slot->DoBeforeDelete(static_cast<int16_t>(tool->GetCommande()));
    }
    delete slot;
  }
  slot = tool;
  fFonctionActive = tool;
  MAJPictButton();
}

void TKivDoc::MAJPictButton() {
  const int32_t c =
      fFonctionActive != nullptr ? static_cast<int32_t>(fFonctionActive->GetCommande()) : 0;
  bool enfonce = false;
  uint32_t fenetre = 0;  // the window of the last button pressed
  platform::Window* palette = nullptr;
  for (platform::Window* w : windows()) {
    if (w->identifier() == kPaletteOutils) palette = w;
    PourChaqueBouton(*w, [&](BoutonImage& b) {
      if (b.GetPictID() == c) {
        b.SetEnfonce(true);
        enfonce = true;
        fenetre = w->identifier();
      } else if (b.IsEnfonce()) {
        b.SetEnfonce(false);
      }
    });
  }
  if (!enfonce || palette == nullptr) return;
  platform::View* base = palette->findSubView(FourCC("base"));
  if (base == nullptr) return;
  // The family button of the option palette shows the tool last chosen from it.
  PourChaqueBouton(*base, [&](BoutonImage& b) {
    if (static_cast<uint32_t>(static_cast<int32_t>(b.GetPopViewID())) != fenetre) return;
    b.SetPictureRsrcID(c, true);
    b.SetEnfonce(true);
  });
}

void TKivDoc::PourChaqueBouton(platform::View& racine,
                               const std::function<void(BoutonImage&)>& action) {
  // The state buttons ('ptbs') show a switch of the document, not the tool.
  const bool etat = racine.signature() == FourCC("ptbs") ||
                    racine.standardSignature() == FourCC("ptbs");
  if (auto* b = dynamic_cast<BoutonImage*>(&racine); b != nullptr && !etat) action(*b);
  for (const auto& v : racine.subViews()) PourChaqueBouton(*v, action);
}

void TKivDoc::LibereMemoirePers() {
  if (fMemoirePers == nullptr) return;
  fMemoirePers->fPools.reset();
  if (fAreneGardee == nullptr && fMemoirePers->fZone != nullptr)
    fAreneGardee = fMemoirePers;
  else
    delete fMemoirePers;
  fMemoirePers = nullptr;
}

void TKivDoc::LibereAreneGardee() {
  delete fAreneGardee;
  fAreneGardee = nullptr;
}

int16_t TKivDoc::AlloueMemoirePers(int32_t size) {
  LibereMemoirePers();
  fMemoirePers = new ArenePers;
  return size >= 0 && fMemoirePers->Reserve(static_cast<uint32_t>(size)) ? 0 : -1;
}

void TKivDoc::doSetupMenus(platform::MenuSetup& menus) {
  FileBasedDocument::doSetupMenus(menus);
  RegistreCommandes::Instance().Activer(*this, menus);
  CocherBascules(*this, menus);
  if (fBase != nullptr) {
    menus.enable(10101, fBase->IsUndoable());
    menus.enable(10102, fBase->IsRedoable());
  }
}

// ---- Views

void TKivDoc::doMakeViews(bool) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  std::string error;
  platform::Window* window = app->makeWindow(kGabaritFenetre, this, &error);
  if (window == nullptr) {
    app->reportFailure(error);
    return;
  }
  window->setIdentifier(kFenetrePrincipale);
  platform::View* drawing = window->findSubView(kVueDessin);
  if (drawing == nullptr) return;
  // A sheet looks at the model in every slot with one camera at the document's own scale. A new
  // sheet's database takes it too; a sheet read from its file keeps the view it was saved with,
  // which is brought back once the views exist.
  auto* vue = dynamic_cast<TKiVView*>(drawing);
  if (IsLayout() && vue != nullptr && vue->GetDessin() != nullptr && fBase != nullptr) {
    const int32_t num = fPrefs != nullptr && fPrefs->fEchelleNum >= 1 ? fPrefs->fEchelleNum : 1;
    const int32_t den = fPrefs != nullptr && fPrefs->fEchelleDen >= 1 ? fPrefs->fEchelleDen : 50;
    const Photo camera(XPoint3(0, 0, 100000), XPoint3(1000000, -1000000, 1100000), num, den,
                       XPoint2(0, 0));
    for (uint32_t slot = 0; slot < TDessin::kNbPhotos; ++slot)
      vue->GetDessin()->SetPhoto(slot, camera);
    // A sheet read from its file shows the part of the page at the zoom it was saved with.
    const Photo& lue = fBase->GetPhoto();
    const bool relue = !fDernierOuvert.empty() && !fImageLiee && !fImporte &&
                       lue.fNumerateur >= 1 && lue.fDenominateur >= 1 &&
                       std::isfinite(lue.fCentre.x) && std::isfinite(lue.fCentre.y);
    fBase->GetPhoto() = relue ? Photo(camera.fCible, camera.fObservateur, lue.fNumerateur,
                                      lue.fDenominateur, lue.fCentre)
                              : camera;
  }
  window->setTargetView(drawing);
  MontrerBascules(*this, false);
  if (fPrefs != nullptr && fPrefs->fPrefSnap != nullptr)
    SetCouleurMessage(fPrefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0);
}

namespace {

// The tool a document was saved with, taken up again once it is open.
class ReprendreOutil : public TCommandKiV {
 public:
  using TCommandKiV::TCommandKiV;
  void doIt() override {
    MarquerOutilRepris(true);
    TCommandKiV::doIt();
    MarquerOutilRepris(false);
  }
};

// Once the document is up, the message line asks for what the tool taken up again needs.
class InviteOutilRepris : public platform::Command {
 public:
  explicit InviteOutilRepris(TKivDoc* doc) : Command(0, nullptr, false, true), fDoc(doc) {}
  void doIt() override {
    if (Fonction* f = fDoc->FonctionActive()) fDoc->AfficheInvite(f->GetCommande(), f->GetEtape());
  }

 private:
  TKivDoc* fDoc;
};

}  // namespace

void TKivDoc::doPostMakeViews(bool forPrinting) {
  fMainWindow = nullptr;
  for (platform::Window* w : windows())
    if (w->identifier() == kFenetrePrincipale) fMainWindow = w;
  if (fMainWindow != nullptr && GetKiVView() != nullptr && gDessinDocument != nullptr &&
      fBase != nullptr)
    gDessinDocument->EtatDepuisBase(*this, *fBase);
  FileBasedDocument::doPostMakeViews(forPrinting);
  if (fBase != nullptr) fBase->DoPostCreate();
  if (fMainWindow == nullptr) return;
  // The perspective display kept with the document comes back, and the 'PERS' button shows the
  // mode that follows it: the cycle is stepped once from the mode before the kept one.
  if (const PersParam* pers = fPrefs != nullptr ? fPrefs->fPersParam : nullptr)
    DoSelPers(pers->fPersAffichee == 0 ? 31042 : (pers->fEtatPers != 0 ? 31057 : 31041));
  if (platform::Application* app = platform::Application::current()) {
    // The tool active at the last save comes back once the document is up; a command that acts
    // when it runs (which an older save may hold) is not run again, nor a number that no tool
    // answers (the document then opens with the default tool, without a word).
    const int32_t outil = fBase != nullptr ? fBase->GetCommandeActive() : 0;
    const RegistreCommandes& registre = RegistreCommandes::Instance();
    const bool repris = outil > 0 && outil <= INT16_MAX && outil != kCommandeOutilDefaut &&
                        registre.Enregistree(static_cast<int16_t>(outil)) &&
                        !registre.EstPassagere(static_cast<int16_t>(outil));
    if (repris) app->postCommand(std::make_unique<ReprendreOutil>(outil, this));
    app->postCommand(std::make_unique<TCommandKiV>(kCommandeOutils, this));
    app->postCommand(std::make_unique<TCommandKiV>(kCommandeCoordonnees, this));
    if (!IsLayout()) app->postCommand(std::make_unique<TCommandKiV>(kCommandeApresVues, this));
    RouvrirPalettes();
    // A locked file opened as a copy says so where "Ready." would be, once.
    if (!fCopieDe.empty())
      app->postCommand(std::make_unique<TCommandMessageKiV>(
          this, MessageAvecNom(kMessageOuvertCopie, std::exchange(fCopieDe, {}))));
    else if (repris)
      app->postCommand(std::make_unique<InviteOutilRepris>(this));
    else
      app->postCommand(std::make_unique<TCommandMessageKiV>(this, kMessageOuvert));
    app->postCommand(std::make_unique<TCommandKiV>(kCommandeFinVues, this));
  }
}

// ---- Drawing

void TKivDoc::Tracer(platform::View& view) {
  if (gDessinDocument != nullptr) gDessinDocument->Tracer(*this, view);
}

void TKivDoc::Tracer(int32_t level) {
  if (level >= 5) return;
  platform::View* main = GetKiVView();
  for (platform::Window* w : windows()) {
    platform::View* view = w->findSubView(kVueDessin);
    if (view == nullptr) continue;
    if (view != main && level >= 3) continue;
    view->invalidateAll();
    w->update();
  }
}

void TKivDoc::UpdateScrolls() {
  if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView())) vue->UpdateScrolls();
}

void TKivDoc::Retracer() {
  platform::View* view = GetKiVView();
  if (view == nullptr) return;
  view->invalidateAll();
  if (platform::Window* w = view->window()) w->update();
}

void TKivDoc::CompterElement() {
  enum {
    kBlocs,
    kOuvertures,
    kSegments,
    kCercles,
    kTextes,
    kCotes,
    kAccessoires,
    kHuisseries,
    kContours,
    kPieces,
    kMultiFaces,
    kRaccords,
    kNbComptes
  };
  int32_t n[kNbComptes] = {};
  if (fBase != nullptr) {
    const uint32_t count = fBase->GetNbElem();
    for (uint32_t i = 1; i <= count; ++i) {
      ElemBase* e = fBase->GetElemBase(i);
      if (e == nullptr) continue;
      const uint32_t type = e->GetType();
      if (type == 1)
        ++n[kBlocs];
      else if (type == 6)
        ++n[kOuvertures];
      else if (type == 3)
        ++n[kSegments];
      else if (type == 10)
        ++n[kCercles];
      else if (type == 0x1000000Du)
        ++n[kTextes];
      else if ((type & 0xFF) == 12)
        ++n[kCotes];
      else if (type == 5) {
        ElemBase* parent = e->GetIDPere() != 0 ? fBase->GetElemBase(e->GetIDPere()) : nullptr;
        ++n[parent != nullptr && parent->GetType() == 6 ? kHuisseries : kAccessoires];
      } else if (type == 0x2000000Bu)
        ++n[kContours];
      else if (type == 0x1000010Bu)
        ++n[kPieces];
      else if (type == 0x10000004u)
        ++n[kMultiFaces];
      else if (type == 15 || type == 16 || type == 18)
        ++n[kRaccords];
    }
    fBase->Unlock();
  }
  const char* format = GetKivMessage(kMessageCompte);
  if (!ArgumentsConviennent(format, "iiiiiiiiiiii")) format = "%d %d %d %d %d %d %d %d %d %d %d %d";
  AfficheTexteFormate(format, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10],
                      n[11]);
}

// A format of the message list, checked by the caller against its arguments.
void TKivDoc::AfficheTexteFormate(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VAfficheMessage(format, args);
  va_end(args);
}

// ---- Messages

void TKivDoc::SetEchoLigneMessage(bool echo) { gEchoLigneMessage = echo; }

void TKivDoc::VAfficheMessage(const char* format, va_list args) {
  ++gNbMessages;
  std::vsnprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, format, args);
  // A text cut to the line's 255 characters is never cut inside a name shown whole: such a name is
  // left out rather than shown as the bytes it travels in.
  if (char* debut = std::strrchr(gAfficheMessageBuffer, platform::kShownStart))
    if (std::strchr(debut, platform::kShownEnd) == nullptr) *debut = '\0';
  platform::Window* fenetre = GetKiVWin();
  if (fenetre == nullptr) return;
  auto* line = dynamic_cast<platform::Control*>(fenetre->findSubView(kLigneMessage));
  if (line == nullptr) return;
  line->setText(gAfficheMessageBuffer);
  static std::string dernier;
  if (gEchoLigneMessage && dernier != gAfficheMessageBuffer) {
    dernier = gAfficheMessageBuffer;
    std::string texte = platform::shownTextToUtf8(dernier);
    std::replace(texte.begin(), texte.end(), '\n', ' ');
    std::replace(texte.begin(), texte.end(), '\r', ' ');
    std::fprintf(stderr, "kiv: line: %s\n", texte.c_str());
    std::fflush(stderr);
  }
}

void TKivDoc::AfficheMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VAfficheMessage(format, args);
  va_end(args);
}

void TKivDoc::AfficheMessageSon(uint32_t sound, const char* format, ...) {
  if (gPref == nullptr || gPref->fMessagesMuets == 0) MessageSonore(sound);
  va_list args;
  va_start(args, format);
  VAfficheMessage(format, args);
  va_end(args);
  // A message with a sound says that something was refused or went wrong: it goes on the error
  // stream too, as the alerts do.
  std::fprintf(stderr, "kiv: message: %s\n", platform::shownTextToUtf8(gAfficheMessageBuffer).c_str());
  std::fflush(stderr);
}

void TKivDoc::RienAAnnuler(int16_t command) {
  AfficheMessageSon(0x40000, "%s",
                    GetKivMessage(command == kCommandeRefaire ? kMessageRienARefaire
                                                              : kMessageRienAAnnuler));
}

void TKivDoc::PostAlerteCommand(int16_t n) {
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandAlerteKiV>(kCommandeAlerte, n));
}

void TKivDoc::PostAlerteStrCommand(const char* text) {
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandAlerteStrKiV>(kCommandeAlerte, text));
}

// ---- Journal

void TKivDoc::WriteJournalES(const char* path, const char* message) {
  FILE* f = fopenTextInPrefDir("Journal.txt", "a");
  if (f == nullptr) return;
  char date[256];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%d/%m/%Y-%H:%M:%S", &local);
  std::fprintf(f, "%s\t", date);
  if (message != nullptr) std::fprintf(f, "%s ", message);
  if (path != nullptr) std::fprintf(f, "\"%s\"\t", path);
  std::fputc('\n', f);
  std::fclose(f);
}

// ---- Reading and writing

namespace {

// The libraries named in the box of message n at most; past them one line tells how many more.
constexpr size_t kBibliothequesNommees = 3;
constexpr int16_t kMessageEtDautres = 1100;  // "… and %d more."
// The one-button box, with room for the names.
constexpr int16_t kVueBibliothequesManquantes = 1100;

// Message n in a one-button box, followed by the libraries of those kinds that were not found
// at that level of the reading, one a line, each by its file's name and folder.
void DireBibliothequesManquantes(int16_t n, int32_t niveau, std::initializer_list<uint32_t> quoi) {
  std::string texte = GetKivMessage(n);
  size_t nommees = 0, autres = 0;
  for (const BibliothequeNonTrouvee& b : gBibliothequesManquantes) {
    if (b.niveau != niveau || std::find(quoi.begin(), quoi.end(), b.quoi) == quoi.end()) continue;
    if (nommees == kBibliothequesNommees) {
      ++autres;
      continue;
    }
    texte += "\r" + b.nom;
    ++nommees;
  }
  // Those past the kept names are counted too.
  int32_t comptees = 0;
  for (uint32_t q : quoi) {
    if (q == kBddAcc3) comptees += gAccessoireNotFound[niveau];
    if (q == kBddHui) comptees += gHuisserieNotFound[niveau];
    if (q == kBddAcc2) comptees += gAccessoire2NotFound[niveau];
  }
  if (comptees > static_cast<int32_t>(nommees + autres))
    autres = static_cast<size_t>(comptees) - nommees;
  if (autres != 0) {
    char plus[256];
    const char* format = GetKivMessage(kMessageEtDautres);
    if (ArgumentsConviennent(format, "i")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      std::snprintf(plus, sizeof plus, format, static_cast<int>(autres));
#pragma GCC diagnostic pop
    } else {
      std::snprintf(plus, sizeof plus, "%s", format);
    }
    texte += "\r";
    texte += plus;
  }
  QuestionStr(kVueBibliothequesManquantes, texte.c_str());
}

}  // namespace

namespace {

// A journal line names a document read by at most 255 characters of its path: a longer path
// keeps its beginning, never cut inside a character.
std::string CheminDuJournal(std::string chemin) {
  constexpr size_t kCaracteres = 255;
  size_t n = 0;
  for (size_t i = 0; i < chemin.size(); ++i) {
    if ((static_cast<unsigned char>(chemin[i]) & 0xC0) == 0x80) continue;
    if (n++ == kCaracteres) {
      chemin.resize(i);
      break;
    }
  }
  return chemin;
}

}  // namespace

int32_t TKivDoc::readFile(bool forPrinting) {
  WriteJournalES(
      CheminDuJournal(platform::colonNameForDisplay(platform::pathToColonName(file()))).c_str(),
      "Read");
  ResetNiveauxBibliotheques();
  const int32_t status = FileBasedDocument::readFile(forPrinting);
  if (status != platform::kNoErr) return status;
  // Libraries of the document that were not found, then those of its libraries.
  if (gAccessoireNotFound[0] != 0 && gHuisserieNotFound[0] != 0) {
    DireBibliothequesManquantes(213, 0, {kBddAcc3, kBddHui});
  } else if (gAccessoireNotFound[0] != 0) {
    DireBibliothequesManquantes(216, 0, {kBddAcc3});
  } else if (gHuisserieNotFound[0] != 0) {
    DireBibliothequesManquantes(217, 0, {kBddHui});
  }
  if (gAccessoire2NotFound[0] != 0) DireBibliothequesManquantes(218, 0, {kBddAcc2});
  if (gAccessoireNotFound[1] != 0 || gHuisserieNotFound[1] != 0 || gAccessoire2NotFound[1] != 0)
    DireBibliothequesManquantes(223, 1, {kBddAcc3, kBddHui, kBddAcc2});
  return status;
}

namespace {
TKivDoc::ImportationFichier gImportation = nullptr;
TKivDoc::ExportationFichier gExportation = nullptr;
}  // namespace

void TKivDoc::InstallerExportation(ExportationFichier exportation) { gExportation = exportation; }

namespace {

// The refusal of a format that is not written.
constexpr int16_t kMessageFormatNonEcrit = 189;

// Whether a save in this output format writes a file (the exports need the exchange library).
bool FormatEcrit(int16_t format) {
  switch (format) {
    case 1: return true;
    // Drawing exchange (2, 3) and the 3D scene (9, 10) have no writer.
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 11: return gExportation != nullptr;
    default: return false;
  }
}

}  // namespace

int32_t TKivDoc::doRead(const std::filesystem::path& path, bool) {
  if (fBase == nullptr) return -1;
  fDernierOuvert = path.filename().string();
  fImageLiee = false;
  fImporte = false;
  int32_t status = LireDocumentKiV(*fBase, path, this);
  // Not a document: the legacy formats, when the exchange library is there.
  if (status == -1 && gImportation != nullptr) {
    status = gImportation(*this, path);
    fImporte = status == 0;
  }
  if (status != 0 && NomDImage(path)) {
    // A picture placed as a drawing: the document stays bound to it, empty.
    fBase->Vider();
    fImageLiee = true;
    status = 0;
  }
  if (status != 0) {
    if (status != platform::kFileNotFound) status = 1;
    if (gNiveau == 0) {
      const std::string texte = MessageAvecNom(MessageIllisible(path), fDernierOuvert);
      if (platform::Application* app = platform::Application::current()) app->reportFailure(texte);
      // Said here, with the file's name: the framework says nothing more.
      return platform::kUserCancelled;
    }
    return status;
  }
  fBase->ForceInListe();
  // The paper the document was set up on comes back (the default one for a file without it).
  if (fPrintHandler != nullptr || fBase->GetMiseEnPage().fPresente != 0)
    GetPrintHandler()->PrendreMiseEnPage(fBase->GetMiseEnPage());
  if (fPrefs != nullptr && fPrefs->fPrefAff != nullptr) {
    uint32_t colour = 0;
    fPrefs->fPrefAff->fForcerCouleur = fBase->GetCouleurForcee(&colour);
    fPrefs->fPrefAff->fCouleur.Set(colour);
  }
  if (fSaveLastOpen != 0) SaveLastOpenName(platform::pathToColonName(path));
  // The lists of the dialogs come back in the orders the document keeps.
  if (fPrefs != nullptr && fPrefs->fTriParam != nullptr) {
    const TriParam& tri = *fPrefs->fTriParam;
    if (DListe* dessins = fBase->GetDrawingListe()) dessins->Trier(tri.fTriDessins);
    if (LCalque* calques = fBase->GetListeCalque()) calques->Trier(tri.fTriCalques);
    if (CoupeListe* coupes = fBase->GetCoupeListe()) coupes->Trier(tri.fTriCoupes);
  }
  fBase->Modified(0);
  // The next notice takes what was read as what the file holds.
  fSauve.connu = false;
  // The first run's memory made ready while the plan is drawn and looked at.
  PreparerAreneGardee();
  // Read anew, the counts start over and may read as they did before.
  Tracer(1);
  return platform::kNoErr;
}

bool TKivDoc::isStationery() const {
  if (fImageLiee || !hasFile()) return false;
  TKivFile fichier;
  fichier.Specify(file());
  return fichier.IsStationery();
}

void TKivDoc::openAsCopy() {
  fCopieDe = file().filename().string();
  FileBasedDocument::openAsCopy();
  setTitle(TApplicationKiV::NomSansTitre());
}

namespace {

// Whether the user has dragged one of the document's palettes or pages since it was made.
bool PaletteDeplacee(const TKivDoc& doc) {
  for (platform::Window* w : doc.windows())
    if (w != nullptr && w->identifier() != kFenetrePrincipale && w->draggedByUser()) return true;
  return false;
}

// The picture of a document's view as last drawn whole, its longer side at most 150 pixels; the
// device's own picture of the view when the view keeps none.
std::vector<uint8_t> ApercuVue(TKiVView& vue) {
  constexpr int32_t kCote = kCoteApercu;
  platform::gfx::Surface* image = vue.ImageModele();
  if (image == nullptr)
    return vue.GetDessin() != nullptr ? vue.GetDessin()->PreviewPict(kCote, 0)
                                      : std::vector<uint8_t>{};
  const int32_t w = image->width(), h = image->height();
  if (w <= 0 || h <= 0) return {};
  const double r = std::max(1.0, static_cast<double>(std::max(w, h)) / kCote);
  return image->grabJpeg(platform::LongRect{0, 0, w, h}, static_cast<int32_t>(w / r),
                         static_cast<int32_t>(h / r), 90);
}

}  // namespace

int32_t TKivDoc::doWrite(const std::filesystem::path& path, bool makingCopy) {
  const int16_t format = std::exchange(fFormatSortie, int16_t{1});
  if (fBase == nullptr) return -1;
  // The exports are the exchange library's; a format nobody writes is refused before the file is
  // touched.
  if (!FormatEcrit(format)) return kExportRefusee;
  if (format != 1) {
    const int32_t status = gExportation(*this, format, path);
    // A picture or a plot of the view carries the view's preview beside it, as a document does;
    // the quantity survey and the 3D scene of the model do not show the view.
    if (status == 0 && format != 7 && format != 11) {
      if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView()))
        EcrireApercuDocument(path, ApercuVue(*vue));
    }
    return status;
  }
  PreparerEcriture();
  const bool modifie = fBase->IsModified();
  // When the user has palettes reopened with their documents, or has moved one of its palettes,
  // the file keeps the frames of the palettes open now, so that they open there again. Otherwise
  // it keeps the frames it was read with: a document opened and saved again is the same file.
  // A copy carries those of the last save, so that a copy of an unchanged document is its file
  // whatever palettes were opened or moved since; so does a document saved before the commands
  // that open its palettes have run.
  if (!makingCopy && fPalettesOuvertes &&
      ((gPref != nullptr && gPref->fRouvrePalettes != 0) || PaletteDeplacee(*this)))
    SetPalPrefsKiv();
  bool enPlace = false, liensSepares = false;
  OptionsEcriture options = OptionsDeSauvegarde();
  options.enPlace = &enPlace;
  options.liensSepares = &liensSepares;
  const int16_t status = SauverDocumentKiV(*fBase, path, Entete(), INT32_MAX, options);
  // A file kept as it was (its owner, group, links or ACL) was written over, or its other names
  // were left on the previous version: the user is told.
  if (status == 0 && (enPlace || liensSepares)) {
    std::string texte = MessageAvecNom(enPlace ? kMessageEnPlace : kMessageLiensSepares,
                                       path.filename().string());
    // Written into another user's file: that user can read it, which the message names.
    const platform::WriteTarget ecrit = platform::WriteTarget::resolve(path);
    if (enPlace && ecrit.ok() && ecrit.ownedByAnother())
      texte += " It belongs to " + platform::shownName(platform::userName(ecrit.status().owner)) +
               ", who can read it.";
    AfficheMessage("%s", texte.c_str());
  }
  // The document carries a picture of its view beside it, which the library pages show.
  if (status == 0) {
    if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView())) EcrireApercuDocument(path, ApercuVue(*vue));
  }
  // A copy leaves the document as changed as it was (a save is marked unchanged by the framework,
  // which makes it what the document is compared with).
  if (makingCopy && modifie) fBase->Modified(1);
  return status;
}

OptionsEcriture TKivDoc::OptionsDeSauvegarde() const {
  OptionsEcriture options;
  if (writing()) {
    options.attendu = &writing()->expected;
    options.chezUnAutre = writing()->intoOthersFile;
  }
  return options;
}

void TKivDoc::doNeedDiskSpace(const std::filesystem::path&, int64_t& dataSize,
                              int64_t& resourceSize) {
  dataSize = 36 + (fBase != nullptr ? TailleDocument64(*fBase) : 0);
  resourceSize = 0;
}

int32_t TKivDoc::doSave(platform::CommandNumber command) {
  // A document opened from a picture or imported from an older file is saved under a new name,
  // never over the file it came from.
  if ((fImageLiee || fImporte) && command == platform::kCommandSave)
    command = platform::kCommandSaveAs;
  // A format that is not written is refused before the save dialog, so that no file is made or
  // emptied; the choice of format lasts for this save only.
  if (!FormatEcrit(fFormatSortie)) {
    fFormatSortie = 1;
    if (platform::Application* app = platform::Application::current())
      app->reportFailure(GetKivMessage(kMessageFormatNonEcrit));
    return kExportRefusee;
  }
  const int32_t status = FileBasedDocument::doSave(command);
  if (status == platform::kNoErr && command != platform::kCommandSaveCopy) {
    fImageLiee = false;
    fImporte = false;
  }
  if (status == kExportRefusee) {
    if (platform::Application* app = platform::Application::current())
      app->reportFailure(GetKivMessage(kMessageFormatNonEcrit));
  }
  return status;
}

std::string TKivDoc::saveFailureText(const std::filesystem::path& target, int32_t status) const {
  // The refusal of a format says so itself.
  if (status == kExportRefusee) return {};
  if (status == platform::kFileOpenElsewhere) return MessageAvecNom(521, target.filename().string());
  // A write refused before anything was written says why, and where the name's link leads.
  if (status == kFileForeignLink || status == kFileDanglingLink) {
    const platform::WriteTarget t = platform::WriteTarget::resolve(target);
    std::string texte = MessageAvecNom(
        status == kFileForeignLink ? kMessageLienEtranger : kMessageLienPendant,
        target.filename().string());
    if (status == kFileForeignLink && !t.link().empty())
      texte += " The link is " + platform::shownName(platform::userName(t.linkOwner())) +
               "'s and leads to \"" + platform::shownName(t.linkText().string()) + "\".";
    return texte;
  }
  if (status == kFileOtherOwner) return MessageAvecNom(kMessageFichierDUnAutre, target.filename().string());
  if (status == kFileChanged) return MessageAvecNom(kMessageChangeEnCours, target.filename().string());
  // Without a file at the name there is no previous version to speak of: the same messages
  // without it (511 to 513), and 514 when the folder itself is missing.
  std::error_code ec;
  const bool ancien = std::filesystem::exists(target, ec);
  const std::filesystem::path dossier =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  if (!ancien && !std::filesystem::is_directory(dossier, ec))
    return MessageAvecNom(514, target.filename().string());
  int16_t n = ancien ? kMessageNonSauve : 513;
  if (status == kFilePermission) n = ancien ? kMessageEcritureInterdite : 511;
  // A locked file is refused before anything is written, whoever may write in its folder.
  if (status == kFilePermission && ancien && platform::isWriteProtected(target))
    n = kMessageVerrouille;
  if (status == kFileDiskFull) n = ancien ? kMessageDisquePlein : 512;
  return MessageAvecNom(n, target.filename().string());
}

std::string TKivDoc::revertFailureText(int32_t status) const {
  // The read has said why already.
  if (status == platform::kUserCancelled) return {};
  return MessageAvecNom(kMessageRelectureImpossible, title());
}

namespace {

// Prompt message and name ending of the save dialog for output formats 2 to 11.
struct FormatSortie {
  int16_t message;
  const char* suffixe;
};
constexpr FormatSortie kFormats[] = {
    {191, ".DWG"}, {190, ".DXF"},   {192, ".PICT"}, {199, ".jpg"},  {197, ".PICT"},
    {193, ".TXT"}, {194, ".HPGL2"}, {195, ".Q3DB"}, {196, ".Q3DT"}, {198, ".WRL"},
};

const FormatSortie* FormatDeSortie(int16_t format) {
  return format >= 2 && format <= 11 ? &kFormats[format - 2] : nullptr;
}

}  // namespace

std::string TKivDoc::savePrompt(platform::CommandNumber command) const {
  if (const FormatSortie* f = FormatDeSortie(fFormatSortie)) return GetKivMessage(f->message);
  return FileBasedDocument::savePrompt(command);
}

std::vector<platform::FileTypeFilter> TKivDoc::saveFileTypes(
    platform::CommandNumber command) const {
  if (TApplicationKiV::DoMakeFile(command, fFormatSortie).type != FourCC("KF01")) return {};
  return FileBasedDocument::saveFileTypes(command);
}

std::string TKivDoc::proposedSaveName(platform::CommandNumber command) const {
  if (const FormatSortie* f = FormatDeSortie(fFormatSortie)) {
    std::string name = GetKiVWin() != nullptr ? GetKiVWin()->title() : title();
    // The folders that tell documents of one name apart (" — a/plans") are no part of a file's
    // name: the window's title is kept up to its rank.
    const std::string& propre = title();
    if (name.size() > propre.size() && name.rfind(propre, 0) == 0) {
      size_t n = propre.size();
      if (name[n] == ':' && n + 1 < name.size()) n += 2;
      name.resize(n);
    }
    return name + f->suffixe;
  }
  return FileBasedDocument::proposedSaveName(command);
}

// ---- Pointer input

namespace {

TKivDoc::SaisieClavier gSaisieClavier = nullptr;

constexpr double kPasContrainte = 0.2617993877991494;  // 15 degrees

// Puts back the device's working plane and the grid's origin on every way out of Saisie.
class PlanOutil {
 public:
  PlanOutil(TDessin* dessin, Trame* trame, const XPoint3& origine, const XVecteur3& normale)
      : fDessin(dessin), fTrame(trame) {
    fDessin->GetPlanTravail(fOrigine, fNormale);
    fDessin->SetPlanTravail(origine, normale);
    if (fTrame != nullptr) {
      fX = fTrame->fOrigineX.Get();
      fY = fTrame->fOrigineY.Get();
      fAngle = fTrame->fAngle.Get();
      fTrame->fOrigineX.Set(0.0);
      fTrame->fOrigineY.Set(0.0);
    }
  }
  ~PlanOutil() {
    fDessin->SetPlanTravail(fOrigine, fNormale);
    if (fTrame != nullptr) {
      fTrame->fOrigineX.Set(fX);
      fTrame->fOrigineY.Set(fY);
      fTrame->fAngle.Set(fAngle);
    }
  }
  PlanOutil(const PlanOutil&) = delete;
  PlanOutil& operator=(const PlanOutil&) = delete;

 private:
  TDessin* fDessin;
  Trame* fTrame;
  XPoint3 fOrigine;
  XVecteur3 fNormale;
  double fX = 0, fY = 0, fAngle = 0;
};

}  // namespace

void TKivDoc::InstallerSaisieClavier(SaisieClavier saisie) { gSaisieClavier = saisie; }

void TKivDoc::InstallerImportation(ImportationFichier importation) { gImportation = importation; }

XPoint3 TKivDoc::Saisie(TKiVView* view, int32_t h, int32_t v, bool moving) {
  Fonction* outil = fFonctionActive;
  TDessin* dessin = view != nullptr ? view->GetDessin() : nullptr;
  if (outil == nullptr || dessin == nullptr || fBase == nullptr || fPrefs == nullptr)
    return XPoint3(0, 0, 0);
  Projection* projection = dessin->GetProj();
  if (projection == nullptr) return XPoint3(0, 0, 0);
  outil->fPositionCourante = PositionVue{h, v};
  const XPoint2 p = view->ViewToUserCoord(h, v);

  const bool shift = (platform::keyboardState().modifiers() & platform::kShiftKey) != 0;
  XPoint2 pc2 = p;
  const bool contrainte = (outil->ForceContrainte() != shift) && outil->AvecContrainte(pc2);
  const bool calage = outil->AvecCalage();

  PrefSnap snap;
  if (fPrefs->fPrefSnap != nullptr)
    std::memcpy(snap.fOption, fPrefs->fPrefSnap->fOption, sizeof snap.fOption);
  uint32_t masque = 0;
  if (outil->AvecSnapSpecial(&masque)) snap.IPrefSnap(masque);
  if (moving &&
      (fPrefs->fPrefSnap == nullptr || fPrefs->fPrefSnap->fOption[PrefSnap::kSnapDeplacement] == 0))
    snap.IPrefSnap(0);

  const double rayon = fPrefs->fSelectParam != nullptr ? fPrefs->fSelectParam->GetRayonCalage(
                                                             dessin->GetNum(), dessin->GetDen())
                                                       : 0.0;
  Trame* trame = fPrefs->fTrame;

  XPoint3 origine;
  XVecteur3 normale;
  std::unique_ptr<PlanOutil> plan;
  if (outil->UseAutreGreen(origine, normale)) {
    const XPoint3 q = projection->DeProjette(p);
    plan = std::make_unique<PlanOutil>(dessin, trame, q, normale);
  }

  // The hidden-line result the main view shows: the depth searches do not meet what its section
  // cuts away.
  PrmPers* montre = GetPrmPers();
  if (montre != nullptr &&
      (GetKiVView() != view || !dessin->IsPers() || montre->GetObjet() == nullptr))
    montre = nullptr;

  XPoint3 resultat = projection->Saisie(p);
  PntC pc;
  auto* outilT = dynamic_cast<FonctionT*>(outil);
  const int16_t trouve = ChercherPntC(*fBase, dessin, &resultat, &pc, &snap, rayon, 0x7E0,
                                      platform::keyboardState().optionDown() ? 1 : 0,
                                      outilT != nullptr ? outilT->GetFiltre() : nullptr, montre);
  outil->SetLastPntS(p, pc, fBase, projection);
  pc.GetPt(&resultat, fBase);

  if (trouve == 0 && calage && trame != nullptr) {
    PlanProj travail;
    dessin->GetPlanTravail(travail);
    trame->Caler(&resultat, travail, rayon);
    outil->SetLastPntS(p, resultat, fBase, projection);
  }

  if (contrainte) {
    const XPoint3 A = outil->LastClickPt();
    XPlan W;
    dessin->GetPlanTravail(W);
    const XPoint2 a = projection->BDDToTrav2(W.Projette(A));
    const XPoint2 b = projection->BDDToTrav2(W.Projette(resultat));
    const XPoint3 A3 = projection->Trav2ToTrav3(a);
    const XPoint3 B3 = projection->Trav2ToTrav3(b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx != 0 || dy != 0) {
      const double gamma = trame != nullptr ? trame->fAngle.Get() : 0.0;
      double alpha = std::atan2(dy, dx);
      alpha = std::rint((alpha - gamma) / kPasContrainte) * kPasContrainte + gamma;
      const double L = std::sqrt(dx * dx + dy * dy);
      const XPoint2 c2(a.x + L * std::cos(alpha), a.y + L * std::sin(alpha));
      const XVecteur3 d = projection->Trav2ToTrav3(c2) - A3;
      const double dd = d * d;
      if (dd > 0) {
        const double t = ((B3 - A3) * d) / dd;
        resultat = A3 + d * t;
      }
      outil->SetLastPntS(p, resultat, fBase, projection);
    }
  }
  plan.reset();
  outil->fLastPt = resultat;
  return resultat;
}

void TKivDoc::DoTrackMouse(const XPoint3& point, int16_t phase) {
  if (phase == 0) DoTrackMouseBegin(point);
  if (phase == 2) DoTrackMouseEnd(point);
  // The rubber band follows the tool's new state at once.
  if (platform::Application* app = platform::Application::current()) app->sendMouseMoved();
}

namespace {

// The count of messages when the press's step showed one of its own (a refusal, a reason); 0 when
// it showed none. The release does not cover it with a prompt.
uint32_t gMessageDuClic = 0;

}  // namespace

void TKivDoc::DoTrackMouseBegin(XPoint3 point) {
  gMessageDuClic = 0;
  Fonction* outil = fFonctionActive;
  if (outil == nullptr) return;
  const uint32_t messages = gNbMessages;
  bool tape = false;
  if (gSaisieClavier != nullptr &&
      (platform::keyboardState().modifiers() & platform::kControlKey) != 0) {
    const uint32_t fin = gSaisieClavier(*this, &point, outil->fLastClickPt);
    if (fin == FourCC("ignr")) return;
    tape = fin == FourCC("okok");
  }
  outil->fLastPt = point;
  outil->fPreviousClickPt = outil->fLastClickPt;
  outil->fLastClickPt = point;
  outil->fPressPrecedente = outil->fPressDerniere;
  // A typed point is pressed where it shows, not where the pointer was when the entry opened.
  PositionVue press = outil->fPositionCourante;
  press.point = point;
  press.tapee = tape;
  if (tape) {
    outil->fClicTape = outil->GetLastPntS();
    auto* vue = dynamic_cast<TKiVView*>(GetKiVView());
    TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
    if (dessin != nullptr && dessin->GetProj() != nullptr) {
      const XPoint2 q = dessin->Projette(point);
      double h = 0, v = 0;
      dessin->UserToDeviceCoord(q.x, q.y, &h, &v);
      if (std::fabs(h) < 1e9 && std::fabs(v) < 1e9) {
        press.h = static_cast<int32_t>(std::lround(h));
        press.v = static_cast<int32_t>(std::lround(v));
      }
    }
  }
  outil->fPressDerniere = press;
  {
    const EtapeOutil etape(*this);
    outil->DoMouseDown();
  }
  if (fBase != nullptr) fBase->ReleaseHold();
  gMessageDuClic = gNbMessages != messages ? gNbMessages : 0;
  AfficheEtape(messages);
}

void TKivDoc::DoTrackMouseEnd(const XPoint3& point) {
  Fonction* outil = fFonctionActive;
  if (outil == nullptr) return;
  const uint32_t messages = gNbMessages;
  const bool clic = outil->UseMouseUp();
  if (clic) {
    // The release of a typed press is at the typed point, as a click's is where it was pressed;
    // the pointer has only been where the entry opened.
    XPoint3 lache = point;
    if (outil->fPressDerniere.tapee) {
      const PntS& t = outil->fClicTape;
      const XPoint2 vue = t.GetPntP(), projete = t.GetPnt2();
      const PntC pc = t.GetPntC();
      lache = t.GetPnt3();
      outil->SetLastPntS(&vue, &pc, &lache, &projete);
    }
    outil->fLastPt = lache;
    const XPoint3& d = outil->fLastClickPt;
    if (lache.x != d.x || lache.y != d.y || lache.z != d.z) {
      outil->fPreviousClickPt = outil->fLastClickPt;
      outil->fLastClickPt = lache;
      outil->fPressPrecedente = outil->fPressDerniere;
      outil->fPressDerniere = outil->fPositionCourante;
      outil->fPressDerniere.point = lache;
    }
    {
      const EtapeOutil etape(*this);
      outil->DoMouseUp();
    }
    if (fBase != nullptr) fBase->ReleaseHold();
  }
  if (outil->EstFini() && outil == fFonctionUnique && fFonctionRepetitive != nullptr) {
    fFonctionActive = fFonctionRepetitive;
    MAJPictButton();
  }
  // A message of the press's step stays until the next step: the tool handed back at the release
  // shows its prompt only over the press's own prompt.
  const bool messageDuClic = gMessageDuClic != 0 && gMessageDuClic == gNbMessages;
  if (clic || (fFonctionActive != outil && !messageDuClic)) AfficheEtape(messages);
}

// ---- Single keys

namespace {

int16_t gCompteurFleches = 0;  // arrow key-downs since the last arrow key-up
uint32_t gEscape1 = 0;
uint32_t gEscape2 = 0;
bool gEscapeAvant = false;  // an Escape came before: the next one may be the second of a double

void ChaineTapee(const platform::KeyEvent& event, uint8_t* out) {
  size_t n = std::strlen(event.text);
  if (n > 2) n = 2;
  out[0] = static_cast<uint8_t>(n);
  std::memcpy(out + 1, event.text, n);
  if (n == 0) {
    out[0] = 1;
    out[1] = event.charCode;
  }
}

bool EstSelection(int32_t command) { return command == 316 || command == 9996 || command == 9997; }

}  // namespace

bool TKivDoc::doKeyEvent(const platform::KeyEvent& event) {
  uint8_t typed[3] = {0, 0, 0};
  ChaineTapee(event, typed);
  const int16_t r = BDoKeyDown(typed);
  if (r != 2) return true;
  return FileBasedDocument::doKeyEvent(event);
}

bool TKivDoc::doKeyUp(const platform::KeyEvent& event) {
  uint8_t typed[3] = {0, 0, 0};
  ChaineTapee(event, typed);
  return BDoKeyUp(typed) != 2;
}

namespace {

// What a key does in the drawing view: a command through the menus or straight to the document,
// a tool, a state tool, or one of the actions of its own below.
enum class ActionTouche : uint8_t {
  kMenu,      // doMenuCommand
  kChoix,     // DoMenuChoice
  kFonction,  // InitFonction
  kEtat,      // InitFonctionEtat
  kFleche,    // panning (with Option, turning the camera), with the perspective shown off
  kReference, // the last point becomes the reference of relative coordinates
  kPers,      // the next perspective display mode
  kParam,     // the repetitive tool's first (upper case) or second option
  kEspace,    // straight to the zoom family
  kVue,       // a saved view: '*' the first, '-' the second, '+' the third
  kEchap,     // the active tool again; twice quickly, the selection tool
};

struct EntreeTouche {
  ToucheKiV touches[4];
  uint8_t nombre;
  ActionTouche action;
  int16_t commande;
};

// In the order they are tried; the first entry holding the typed key decides.
const EntreeTouche kTouches[] = {
    {{gKey_FG, gKey_FD, gKey_FH, gKey_FB}, 4, ActionTouche::kFleche, 0},
    {{gKey_Del, gKey_Sup}, 2, ActionTouche::kFonction, 106},
    {{gKey_Infe}, 1, ActionTouche::kEtat, 31018},
    {{gKey_Supe}, 1, ActionTouche::kEtat, 31009},
    {{gKey_C, gKey_c}, 2, ActionTouche::kMenu, 32244},
    {{gKey_M}, 1, ActionTouche::kMenu, 11021},
    {{gKey_m}, 1, ActionTouche::kMenu, 11023},
    {{gKey_N, gKey_n}, 2, ActionTouche::kReference, 0},
    {{gKey_E, gKey_e}, 2, ActionTouche::kMenu, 319},
    {{gKey_R, gKey_r}, 2, ActionTouche::kMenu, 32228},
    {{gKey_Hist1, gKey_Hist2}, 2, ActionTouche::kMenu, 31025},
    {{gKey_Pers1, gKey_Pers2}, 2, ActionTouche::kPers, 0},
    {{gKey_W, gKey_w}, 2, ActionTouche::kEtat, 32230},
    {{gKey_A, gKey_a}, 2, ActionTouche::kParam, 0},
    {{gKey_Grid1, gKey_Grid2}, 2, ActionTouche::kMenu, 31027},
    {{gKey_Snap1, gKey_Snap2}, 2, ActionTouche::kMenu, 31026},
    {{gKey_SnapExtremite1, gKey_SnapExtremite2}, 2, ActionTouche::kMenu, 31050},
    {{gKey_SnapGreen11, gKey_SnapGreen12}, 2, ActionTouche::kMenu, 31051},
    {{gKey_SnapGreen21, gKey_SnapGreen22}, 2, ActionTouche::kMenu, 31052},
    {{gKey_SnapX, gKey_Snapx}, 2, ActionTouche::kMenu, 31046},
    {{gKey_SnapO, gKey_Snapo}, 2, ActionTouche::kMenu, 31048},
    {{gKey_SnapP, gKey_Snapp}, 2, ActionTouche::kMenu, 31047},
    {{gKey_SnapL, gKey_Snapl}, 2, ActionTouche::kMenu, 31049},
    {{gKey_SnapZ, gKey_Snapz}, 2, ActionTouche::kMenu, 31045},
    {{gKey_SnapV, gKey_Snapv}, 2, ActionTouche::kMenu, 31056},
    {{gKey_T}, 1, ActionTouche::kMenu, 32223},
    {{gKey_t}, 1, ActionTouche::kMenu, 32238},
    {{gKey_SaveContexte1, gKey_SaveContexte2}, 2, ActionTouche::kChoix, 31030},
    {{gKey_RestoreContexte1, gKey_RestoreContexte2}, 2, ActionTouche::kChoix, 31031},
    {{gKey_1}, 1, ActionTouche::kChoix, 32200},
    {{gKey_2}, 1, ActionTouche::kChoix, 32204},
    {{gKey_3}, 1, ActionTouche::kChoix, 32207},
    {{gKey_4}, 1, ActionTouche::kChoix, 32201},
    {{gKey_5}, 1, ActionTouche::kChoix, 27000},
    {{gKey_6}, 1, ActionTouche::kChoix, 27001},
    {{gKey_7}, 1, ActionTouche::kChoix, 32202},
    {{gKey_equal}, 1, ActionTouche::kChoix, 32013},
    {{gKey_Espace}, 1, ActionTouche::kEspace, 0},
    {{gKey_Etoile, gKey_Moins, gKey_Plus}, 3, ActionTouche::kVue, 0},
    {{gKey_8}, 1, ActionTouche::kChoix, 32345},
    {{gKey_0}, 1, ActionTouche::kMenu, 32123},
    {{gKey_Esc}, 1, ActionTouche::kEchap, 0},
};

const EntreeTouche* ChercherTouche(const ChaineTouche& t) {
  for (const EntreeTouche& e : kTouches)
    for (uint8_t i = 0; i < e.nombre; ++i)
      if (ToucheEgale(t, e.touches[i])) return &e;
  return nullptr;
}

}  // namespace

int16_t TKivDoc::BDoKeyDown(const uint8_t* typed) {
  platform::View* vue = GetKiVView();
  platform::Application* app = platform::Application::current();
  if (vue == nullptr || app == nullptr || app->target() != vue) return 2;
  const ChaineTouche& t = *reinterpret_cast<const ChaineTouche*>(typed);
  const EntreeTouche* entree = ChercherTouche(t);
  if (entree == nullptr) return 2;
  // A key that puts another tool in the active one's place (Escape gives a fresh one) leaves the
  // pointer still: the band of the tool left goes from the screen with it. Only the screen
  // changes: neither tool's point or view is touched, and the next move draws the new tool's band.
  Fonction* const avant = fFonctionActive;
  const auto sansBande = [this, avant](int16_t r) {
    TKiVView* calque = TKiVView::ProprietaireCalque();
    if (fFonctionActive != avant && calque != nullptr && calque->document() == this)
      calque->OterBandeOutilQuitte();
    return r;
  };

  switch (entree->action) {
    case ActionTouche::kMenu: doMenuCommand(entree->commande); return 0;
    case ActionTouche::kChoix: DoMenuChoice(entree->commande); return 0;
    case ActionTouche::kFonction: return sansBande(InitFonction(entree->commande));
    case ActionTouche::kEtat: return InitFonctionEtat(entree->commande);
    case ActionTouche::kFleche: {
      const platform::Modifiers m = platform::keyboardState().modifiers();
      const bool option = (m & platform::kOptionKey) != 0;
      const bool shift = (m & platform::kShiftKey) != 0;
      int16_t command;
      if (ToucheEgale(t, gKey_FG)) {
        command = option ? 32231 : 32211;
      } else if (ToucheEgale(t, gKey_FD)) {
        command = option ? 32232 : 32212;
      } else if (ToucheEgale(t, gKey_FH)) {
        command = option ? (shift ? 32215 : 32233) : 32213;
      } else {
        command = option ? (shift ? 32216 : 32234) : 32214;
      }
      PersParam* pers = fPrefs != nullptr ? fPrefs->fPersParam : nullptr;
      const uint8_t affichee = pers != nullptr ? pers->fPersAffichee : 0;
      if (pers != nullptr) pers->fPersAffichee = 0;
      // The first key-down since the last key-up moves the camera without drawing: the key-up
      // redraws. A held key's repeats draw each time.
      const uint8_t fleche = fToucheFleche;
      if (gCompteurFleches == 0) fToucheFleche = 1;
      ++gCompteurFleches;
      const int16_t r = InitFonctionEtat(command);
      fToucheFleche = fleche;
      if (pers != nullptr) pers->fPersAffichee = affichee;
      return r;
    }
    case ActionTouche::kReference:
      if (fFonctionActive != nullptr) {
        fFonctionActive->fLastClickPt = fFonctionActive->fLastPt;
        fFonctionActive->ChangeLastClickPt();
        const XPoint3 reference = fFonctionActive->LastClickPt();
        fFonctionActive->ShowCoord(&reference);
      }
      return 0;
    case ActionTouche::kPers: {
      PersParam* pers = fPrefs != nullptr ? fPrefs->fPersParam : nullptr;
      const int16_t mode =
          pers == nullptr || pers->fPersAffichee == 0 ? 31042 : (pers->fEtatPers != 0 ? 31057 : 31041);
      doMenuCommand(mode);
      return 0;
    }
    case ActionTouche::kParam:
      if (fFonctionRepetitive != nullptr) {
        if (ToucheEgale(t, gKey_A))
          fFonctionRepetitive->SwapParam1();
        else
          fFonctionRepetitive->SwapParam2();
        app->sendMouseMoved();
      }
      return 2;
    case ActionTouche::kEspace:
      if (RegistreCommandes::Instance().Executer(*this, kCommandeZoomEspace) == 2)
        Inconnue(kCommandeZoomEspace);
      return 0;
    case ActionTouche::kVue:
      RestaurerVue(ToucheEgale(t, gKey_Etoile) ? 1 : (ToucheEgale(t, gKey_Moins) ? 2 : 3));
      return 0;
    case ActionTouche::kEchap: {
      gEscape1 = gEscape2;
      gEscape2 = platform::frameworkTicks();
      const int32_t active = fFonctionActive != nullptr ? fFonctionActive->GetCommande() : 0;
      int16_t command;
      // The first Escape is a single one, however soon after the program's start it comes.
      const bool double_ = gEscapeAvant && gEscape2 - gEscape1 < platform::doubleClickTicks();
      gEscapeAvant = true;
      if (double_) {
        if (EstSelection(active)) return 2;
        command = 9997;
      } else {
        command = EstSelection(active) ? 318 : static_cast<int16_t>(active);
      }
      return sansBande(DoMenuChoice(command));
    }
  }
  return 2;
}

void TKivDoc::RestaurerVue(uint32_t position) {
  EnvListe* vues = fBase != nullptr ? fBase->GetListeEnvTrv() : nullptr;
  auto* vue = dynamic_cast<TKiVView*>(GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  if (vues == nullptr || dessin == nullptr) return;
  vues->Trier(kTriCourant);
  const Table* index = vues->GetIndexTri();
  if (index == nullptr || position < 1 || position > index->GetNbElem()) return;
  auto* env = static_cast<EnvironnementTrv*>(vues->GetElementTrier(position));
  if (env != nullptr) AppliquerVue(*env, dessin, 1, 1, 1);
  vues->Unlock();
  if (env == nullptr) return;
  // The working-plane palette shows the view chosen (its first two items are no saved view).
  for (platform::Window* w : windows())
    if (w->identifier() == kPalettePlan)
      if (auto* popup = dynamic_cast<platform::Control*>(w->findSubView(FourCC("popg"))))
        popup->setValue(static_cast<int32_t>(position) + 2);
  UpdateScrolls();
}

int16_t TKivDoc::BDoKeyUp(const uint8_t* typed) {
  platform::View* vue = GetKiVView();
  if (vue == nullptr) return 0;
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return 0;
  if (app->target() != vue && (!vue->focus() || app->target() != vue)) return 0;
  const ChaineTouche& t = *reinterpret_cast<const ChaineTouche*>(typed);
  if (ToucheEgale(t, gKey_FG) || ToucheEgale(t, gKey_FD) || ToucheEgale(t, gKey_FH) ||
      ToucheEgale(t, gKey_FB)) {
    InitFonctionEtat(32228);
    gCompteurFleches = 0;
  }
  return 2;
}
