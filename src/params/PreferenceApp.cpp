// The application preferences and their file ":KiV:KiVUserApp.prf", read at start-up over the
// defaults and written back whole at exit; also the import and export settings, the view drawing
// mode, the angle constants and the preference-file helpers that the document defaults share.
#include "params/PreferenceApp.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "foundation/EcritureSure.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/KivPrintf.h"
#include "foundation/Palette.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "foundation/UniteListe.h"
#include "params/ServicesPreferences.h"

bool gMetric = true;
PreferenceApp* gPref = nullptr;
TAngle gAngleMin;
TAngle gAngleZero;
TAngle gAngleMax;

int16_t InitGlobals() {
  gAngleMin = TAngle(-TAngle::kPi, -TAngle::kPi);
  gAngleZero = TAngle(0.0, -TAngle::kPi);
  gAngleMax = TAngle(TAngle::kPi, TAngle::kPi);
  return 0;
}

int16_t ReleaseGlobals() { return 0; }

// ---- Preference files ------------------------------------------------------------------------

int16_t EcrirePrefFichier(const char* name, const std::function<int16_t(TKivFile*)>& body) {
  TKivFile cible(FourCC("pref"), FourCC("KIV1"));
  int16_t status = cible.SpecifyInPref(name);
  if (status != 0) return status;
  // The safe writer, as for every file: a linked preference file stays a link, its mode stays.
  OptionsEcriture options;
  options.creator = FourCC("KIV1");
  // A new one is the user's alone, as everything in the preferences folder.
  options.modeNouveau = 0600;
  status = EcrireFichierSur(cible.GetPath(), FourCC("pref"), body, options);
  if (status != 0) KivPrintf("EcrirePrefFichier: %s not written (status %d)", name, status);
  return status;
}

int16_t LirePrefFichier(const char* name, const std::function<int16_t(TKivFile*)>& body) {
  TKivFile fichier(FourCC("pref"), FourCC("KIV1"));
  int16_t status = fichier.SpecifyInPref(name);
  if (status != 0) return status;
  if (!fichier.Exists()) return kFileNotFound;
  status = fichier.OpenDataFork(kPermRead);
  if (status != 0) return status;
  status = body(&fichier);
  fichier.CloseDataFork();
  return status;
}

// ---- PrefDess --------------------------------------------------------------------------------

PrefDess::PrefDess() : fModeDessin(1) {}
PrefDess::~PrefDess() = default;

template <class Archive>
void PrefDess::Transfer(Archive& ar) {
  ar(fModeDessin);
}

int16_t PrefDess::Read(TKivFile* file) { return ReadFields(*this, file); }
int16_t PrefDess::Write(TKivFile* file) const { return WriteFields(*this, file); }
void PrefDess::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// ---- ImportParam -----------------------------------------------------------------------------

ImportParam::ImportParam()
    : fRapport(gMetric ? 1.0 : 0.635), fLongueur(1000.0), fPoliceTexte(), fPoliceCota() {
  ServicesPreferences::Actifs().FontesNameToInd("Times", &fPoliceTexte);
  ServicesPreferences::Actifs().FontesRefToInd(0, &fPoliceCota);
  for (uint8_t& b : fImport) b = 1;
}

ImportParam::~ImportParam() = default;

template <class Archive>
void ImportParam::Transfer(Archive& ar) {
  ar(fRapport, fLongueur, fPoliceTexte, fPoliceCota, fImport);
}

int16_t ImportParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t ImportParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void ImportParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// ---- DWGDXFParam -----------------------------------------------------------------------------

DWGDXFParam::DWGDXFParam() : fRapport1(1.0), fRapport(1.0), fUnites(1), fFlag1(0), fFlag2(0) {}
DWGDXFParam::~DWGDXFParam() = default;

template <class Archive>
void DWGDXFParam::Transfer(Archive& ar) {
  ar(fRapport1, fRapport, fUnites, fFlag1, fFlag2);
}

int16_t DWGDXFParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t DWGDXFParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void DWGDXFParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// ---- PreferenceApp ---------------------------------------------------------------------------

PreferenceApp::PreferenceApp()
    : fTexte{},
      fPaletteFocus(0),
      fDoubleClicPalette(0),
      fOrientationPlan(0),
      fReserve1(0),
      fInverseBoutons(0),
      fReserve2(0),
      fPrefDess(nullptr),
      fImportParam(nullptr),
      fDWGDXFParam(nullptr),
      fSystemeSurface(0),
      fDecimalesSurface(0),
      fSystemeVolume(0),
      fDecimalesVolume(0),
      fUniteListe(nullptr),
      fBoiteTemporaire(0),
      fModeDossierAcc3(0),
      fModeDossierAcc2(0),
      fInverseOption(0),
      fSauveSansParam(0),
      fBipSelection(0),
      fRouvrePalettes(0),
      fMessagesMuets(0),
      fSauvegardeAuto(0),
      fReserve3{},
      fCadrePrefApp{} {}

PreferenceApp::~PreferenceApp() {
  delete fPrefDess;
  delete fImportParam;
  delete fDWGDXFParam;
  delete fUniteListe;
  fPrefDess = nullptr;
  fImportParam = nullptr;
  fDWGDXFParam = nullptr;
  fUniteListe = nullptr;
}

namespace {

// The screen flush and the key polling intervals take 0 to 60 seconds at most: limits a file
// holds within those stay, wider ones (none, in older files) are narrowed to them, and a value
// outside is brought inside.
constexpr double kIntervalleMax = 60.0;
void BornerIntervalles(PreferenceApp& p) {
  for (EReel* intervalle : {&p.fIntervalleFlush, &p.fIntervalleClavier}) {
    const double bas = std::max(intervalle->Min(), 0.0);
    const double haut = std::min(intervalle->Max(), kIntervalleMax);
    if (intervalle->SetLimits(bas, haut) != 0) intervalle->SetLimits(0.0, kIntervalleMax);
    intervalle->Set(intervalle->Get());
  }
}

}  // namespace

int16_t PreferenceApp::InitPreference() {
  fCouleurPlanTravail = EULong(ColorFromClut(2));
  fCouleurSelection = EULong(ColorFromClut(4));
  fCouleurFond = EULong(ColorFromClut(15));
  fCouleurBoite = EULong(ColorFromClut(5));
  fCouleurReticule = EULong(ColorFromClut(0));
  std::memset(fTexte, 0, sizeof fTexte);
  fPaletteFocus = 0;
  fDoubleClicPalette = 1;
  fOrientationPlan = 1;
  fReserve1 = 0;
  fInverseBoutons = 1;
  fReserve2 = 0;
  fIntervalleFlush = EReel(1.0);
  fIntervalleClavier = EReel(0.1);
  BornerIntervalles(*this);
  fUnite = EULong(gMetric ? 1u : 9u);
  fSystemeSurface = gMetric ? 0 : 1;
  fDecimalesSurface = 1;
  fSystemeVolume = gMetric ? 0 : 1;
  fDecimalesVolume = 1;
  fBoiteTemporaire = 0;
  fModeDossierAcc3 = 0;
  fModeDossierAcc2 = 1;
  fInverseOption = 0;
  fSauveSansParam = 0;
  fBipSelection = 0;
  fRouvrePalettes = 0;
  fMessagesMuets = 0;
  fSauvegardeAuto = 0;
  std::memset(fReserve3, 0, sizeof fReserve3);

  delete fPrefDess;
  delete fImportParam;
  delete fDWGDXFParam;
  delete fUniteListe;
  fPrefDess = new PrefDess();
  fImportParam = new ImportParam();
  fDWGDXFParam = new DWGDXFParam();
  fUniteListe = new (std::nothrow) UniteListe();
  if (fPrefDess == nullptr || fImportParam == nullptr || fDWGDXFParam == nullptr ||
      fUniteListe == nullptr)
    return -1;
  if (fUniteListe->IListe(FourCC("UNIT"), this, 10) != 0) return -1;
  return fUniteListe->AddSomeUnit() ? -1 : 0;
}

// The fields between the text and the import settings, in stored order: the switches, the two
// folder modes, the intervals, the length unit and the four longs.
template <class Archive>
void PreferenceApp::Transfer(Archive& ar) {
  ar(fPaletteFocus, fDoubleClicPalette, fOrientationPlan, fReserve1, fInverseBoutons, fReserve2,
     fModeDossierAcc3, fModeDossierAcc2, fInverseOption, fSauveSansParam, fBipSelection,
     fRouvrePalettes, fMessagesMuets, fSauvegardeAuto, fReserve3, fIntervalleFlush,
     fIntervalleClavier, fUnite, fSystemeSurface, fDecimalesSurface, fSystemeVolume,
     fDecimalesVolume);
}

// Layout: header 32, colours 60 (offsets 32-91), text length at 92 and the text with its zero,
// six bytes, two longs, nine bytes, two intervals, the length unit, four longs, the import
// settings (69), the export settings (54), the 'UNIT' chunk, 'FINI'.
int16_t PreferenceApp::Write(TKivFile* file) {
  int16_t status = gPrefUserAppHead.Write(file);
  status |= fCouleurPlanTravail.Write(file);
  status |= fCouleurSelection.Write(file);
  status |= fCouleurFond.Write(file);
  status |= fCouleurBoite.Write(file);
  status |= fCouleurReticule.Write(file);

  const int16_t longueur = static_cast<int16_t>(strnlen(fTexte, sizeof fTexte - 1) + 1);
  char texte[sizeof fTexte] = {};
  std::memcpy(texte, fTexte, static_cast<size_t>(longueur - 1));
  int32_t n = longueur;
  status |= file->Write(&longueur);
  status |= file->Write(texte, &n);

  status |= WriteFields(*this, file);

  status |= fImportParam != nullptr ? fImportParam->Write(file) : -1;
  status |= fDWGDXFParam != nullptr ? fDWGDXFParam->Write(file) : -1;
  status |= fUniteListe != nullptr ? fUniteListe->WriteListe(file, FourCC("UNIT")) : -1;
  const uint32_t fini = FourCC("FINI");
  status |= file->Write(&fini);
  return status;
}

// The transfers of the text, the switches, the longs, the intervals and the length unit are not
// looked at one by one: a file that ends among them fails at the records or words that follow.
int16_t PreferenceApp::Read(TKivFile* file) {
  FileHead tete;
  if (tete.Read(file) != 0 || tete != gPrefUserAppHead) return -1;
  for (EULong* c :
       {&fCouleurPlanTravail, &fCouleurSelection, &fCouleurFond, &fCouleurBoite, &fCouleurReticule})
    if (file->ReadEColor(c) != 0) return -1;

  // The text field holds 256 bytes with its terminator: a longer stored text is a damaged file.
  int16_t longueur = 0;
  if (file->Read(&longueur) != 0 || longueur < 0 || longueur > static_cast<int16_t>(sizeof fTexte))
    return -1;
  std::memset(fTexte, 0, sizeof fTexte);
  int32_t n = longueur;
  if (n > 0) file->Read(fTexte, &n);
  fTexte[sizeof fTexte - 1] = 0;

  ReadFields(*this, file);
  // Files written before the intervals had limits hold none.
  BornerIntervalles(*this);

  if (fImportParam == nullptr || fImportParam->Read(file) != 0) return -1;
  if (fDWGDXFParam == nullptr || fDWGDXFParam->Read(file) != 0) return -1;
  uint32_t mot = 0;
  if (file->Read(&mot) != 0 || mot != FourCC("UNIT")) return -1;
  if (fUniteListe == nullptr || fUniteListe->ReadListe(file) != 0) return -1;
  // The current unit must name a record of the list that came with it.
  fUniteListe->ForceInListe(&fUnite);
  if (file->Read(&mot) != 0 || mot != FourCC("FINI")) return -1;
  return 0;
}

int16_t PreferenceApp::InitGlobalsPrefsKiv() {
  delete gPref;
  gPref = new (std::nothrow) PreferenceApp();
  if (gPref == nullptr) return -1;
  int16_t status = gPref->InitPreference();
  CreateFolderKiVPref("KiV");

  const int16_t lu = LirePrefFichier(kNomPrefApp, [](TKivFile* f) { return gPref->Read(f); });
  if (lu == 0) return 0;
  if (lu != kFileNotFound)
    KivPrintf("InitGlobalsPrefsKiv: %s unreadable (%d), defaults used", kNomPrefApp, lu);
  delete gPref;
  gPref = new (std::nothrow) PreferenceApp();
  if (gPref == nullptr) return -1;
  status = gPref->InitPreference();
  return status;
}

int16_t PreferenceApp::ReleaseGlobalsPrefsKiv() {
  if (gPref != nullptr) {
    EcrirePrefFichier(kNomPrefApp, [](TKivFile* f) { return gPref->Write(f); });
    delete gPref;
    gPref = nullptr;
  }
  return 0;
}
