// Named drawings: the record with its version 3 form and the readers of the older forms, and the
// list with its three chunk readers. The drawing dialogs and the adding of a drawing through them
// are in ElemDDial.cpp.
#include "database/ElemD.h"

#include <cstdlib>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ChampsTexte.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"

const uint32_t gMaxDrawingNumber = 12;

namespace {

// The view block of 'DLS3' records, read and dropped: a 2D point, two longs, four 3D points, a
// short, a long, four more 3D points and a double.
constexpr int32_t kTailleVue260300 = 230;

}  // namespace

ReglagesPers::ReglagesPers() : fCouleur{ColorFromClut(0), ColorFromClut(4)} {}

// =============================================================================================
// ElemD

ElemD::ElemD()
    : fEfface(0),
      fVersion(kVersion),
      fNom{},
      fPhoto(XPoint3(0.0, 0.0, 0.0), XPoint3(0.0, 0.0, 1.0), 1, 1, XPoint2(0.0, 0.0)),
      fIndexPhoto(0),
      fEnv(0),
      fSens(0),
      fCoupe(1),
      fMode(kDessinPlan),
      fTailleUtilisee(0) {
  fPlan.SetOrigine(XPoint3(0.0, 0.0, 0.0)).SetNormal(XVecteur3(0.0, 0.0, 1.0));
  SetTaille(sizeof(ElemD));
  SetTailleMax(sizeof(ElemD));
}

ElemD::~ElemD() = default;

int16_t ElemD::IElemD(const char* name) {
  SetName(name);
  return 0;
}

int16_t ElemD::IElemD(TKivDoc* doc) {
  PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(doc);
  Photo camera;
  int32_t slot = 0;
  if (!ServicesDocument::Actifs().CameraDuDocument(doc, &camera, &slot)) {
    camera = Photo(XPoint3(0.0, 0.0, 0.0), XPoint3(0.0, 0.0, 1000.0), 1, 5000, XPoint2(0.0, 0.0));
    if (prefs != nullptr) {
      camera.fNumerateur = prefs->fEchelleNum;
      camera.fDenominateur = prefs->fEchelleDen;
    }
    slot = 0;
  }
  fPhoto = camera;
  fIndexPhoto = slot;
  fTailleUtilisee = 0;
  if (prefs != nullptr && prefs->fPersParam != nullptr) {
    const PersParam* pers = prefs->fPersParam;
    fEnv = static_cast<int16_t>(pers->fEnvironnement.GetValeur());
    fSens = pers->fSensCoupe;
    if (pers->fCoupe.GetValeur() != 0) fCoupe = static_cast<int16_t>(pers->fCoupe.GetValeur());
  }
  return 0;
}

void ElemD::SetElemD(const ElemD* other) {
  const uint32_t taille = GetTaille();
  const uint32_t tailleMax = GetTailleMax();
  const uint32_t id = GetID();
  const int32_t utilisee = fTailleUtilisee;
  *this = *other;
  SetTaille(taille);
  SetTailleMax(tailleMax);
  SetID(id);
  fTailleUtilisee = utilisee;
}

void ElemD::SetName(const char* name) { CopierChamp(fNom, name, kTailleNom); }

void ElemD::GetName(char* buffer) {
  std::memcpy(buffer, fNom, sizeof fNom);
  buffer[kTailleNom - 1] = 0;
}

int16_t ElemD::Effacer() {
  fEfface = 1;
  return 1;
}

// The drawing's flag is its ID; the count walks the database only, so this record (kept in the
// drawing list's block) stays in place.
int16_t ElemD::IsNotUsed(void* base) {
  const uint32_t id = GetID();
  if (base == nullptr || id == 0 || id > kMaxRecordsDessin) return 1;
  uint32_t compteurs[kMaxRecordsDessin + 1] = {};
  static_cast<BaseDD*>(base)->DoToAll(BaseDD::ActionCompterDrawing, compteurs);
  return compteurs[id] == 0 ? 1 : 0;
}

// Outline of the description: erased and version bytes; a version the reader does not know
// fails (-1) and reads nothing more, so the chunk that holds the record is refused. Versions 1
// and 2 stop after the saved section (version 1 then has mode 2) or the mode; version 3 goes on
// with the perspective settings, whose colours pass through the file's colour mapping. A camera
// slot outside 0 to 6 reads as 0. Every record is written, and every record read becomes,
// version 3.
template <class Archive>
void ElemD::Transfer(Archive& ar, uint8_t versionMax) {
  uint8_t version = kVersion;
  ar(fEfface, Archive::kReading ? fVersion : version);
  if constexpr (Archive::kReading) {
    if (ar.Status() != 0) return;
    if (fVersion < 1 || fVersion > versionMax) return ar.Join(-1);
    version = fVersion;
  }

  XPoint3 origine = fPlan.GetOrigine();
  XVecteur3 normale = fPlan.GetNormal();
  if constexpr (Archive::kReading) {
    origine = XPoint3();
    normale = XVecteur3();
  }
  ar(ChampFixe{fNom, kTailleNom}, fPhoto, origine, normale);
  if constexpr (Archive::kReading) fPlan.SetOrigine(origine).SetNormal(normale);
  ar(fIndexPhoto);
  if constexpr (Archive::kReading) {
    if (fIndexPhoto < 0 || fIndexPhoto >= kNbPhotos) fIndexPhoto = 0;
  }
  ar(fEnv, fSens, fCoupe);
  if (version == 1)
    fMode = kDessinCoupe;
  else
    ar(fMode);
  if (version == 3) {
    ar(fPers.fLong, fPers.fOctet);
    for (uint32_t& c : fPers.fCouleur) ar.Colour(c);
    ar(fPers.fOption, fPers.fShort, fPers.fLatitude, fPers.fAttenuation, fPers.fAngle, fPers.fFin);
  }
  if constexpr (Archive::kReading) fVersion = kVersion;
}

int16_t ElemD::Write(TKivFile* file) { return WriteFields(*this, file); }

void ElemD::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

int16_t ElemD::LireCommun(TKivFile* file, uint8_t versionMax) {
  FileReader ar(file);
  Transfer(ar, versionMax);
  return ar.Status();
}

int16_t ElemD::Read(TKivFile* file) { return LireCommun(file, 3); }

int16_t ElemD::Read220405(TKivFile* file) { return LireCommun(file, 2); }

int16_t ElemD::Read260300(TKivFile* file) {
  int16_t status = file->Read(&fEfface);
  status |= file->Read(&fVersion);
  fVersion = kVersion;
  fMode = kDessinPlan;
  status |= LireChamp(file, fNom, kTailleNom);
  char vue[kTailleVue260300];
  int32_t longueur = kTailleVue260300;
  status |= file->Read(vue, &longueur);
  return status;
}

// =============================================================================================
// DListe

namespace {

// Drawings read through the reader of an older chunk form; they become plain drawings once read.
class ElemD220405 : public ElemD {
 public:
  int16_t Read(TKivFile* file) override { return Read220405(file); }
};
class ElemD260300 : public ElemD {
 public:
  int16_t Read(TKivFile* file) override { return Read260300(file); }
};
static_assert(sizeof(ElemD220405) == sizeof(ElemD) && sizeof(ElemD260300) == sizeof(ElemD));

}  // namespace

DListe::DListe() = default;

DListe::DListe(DListe* other) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
DListe::~DListe() = default;

int16_t DListe::AddDListe(const char* name, TKivDoc* doc) {
  ElemD dessin;
  dessin.IElemD(doc);
  dessin.SetName(name);
  return Ajouter(&dessin) != 0 ? 0 : -1;
}

// The records read (all of them, or those before a failing one) become drawings of today's class.
template <class Lecteur>
int16_t DListe::LireForme(TKivFile* file, bool duDocument) {
  const int16_t status = LireChunk<Lecteur>(file, true);
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemD* lu = static_cast<ElemD*>(GetElement(id));
    if (dynamic_cast<Lecteur*>(lu) == nullptr) continue;  // a chunk refused left the list's own
    const ElemD copie(*lu);
    lu->~ElemD();
    ElemD* dessin = new (lu) ElemD(copie);
    if (duDocument) {
      const BaseDD* base = static_cast<const BaseDD*>(GetProprietaire());
      dessin->IElemD(base != nullptr ? base->GetDocument() : nullptr);
    }
  }
  Unlock();
  return status;
}

int16_t DListe::ReadListe(TKivFile* file) { return LireChunk<ElemD>(file, true); }

int16_t DListe::ReadListe220405(TKivFile* file) { return LireForme<ElemD220405>(file, false); }

// The camera and settings are not in these records: they are the document's.
int16_t DListe::ReadListe260300(TKivFile* file) { return LireForme<ElemD260300>(file, true); }

// ---- The recorded perspective settings

void LireReglagesPers(ReglagesPers& r, PersParam& p, bool sansCoupe) {
  r.fLong = p.fOptionDessin;
  r.fOctet[0] = p.fSegments;
  r.fOctet[1] = p.fMonochrome;
  r.fCouleur[0] = p.fCouleurTrait.GetValeur();
  r.fCouleur[1] = p.fCouleurOmbrage.GetValeur();
  r.fOption[0] = p.fFaces;
  r.fOption[1] = p.fModeOmbre;
  r.fOption[2] = p.fOption3;
  r.fOption[3] = p.fOption4;
  r.fShort[0] = static_cast<int16_t>(p.fJour.GetValeur());
  r.fShort[1] = static_cast<int16_t>(p.fMois.GetValeur());
  r.fShort[2] = static_cast<int16_t>(p.fAnnee.GetValeur());
  r.fShort[3] = static_cast<int16_t>(p.fHeure.GetValeur());
  r.fShort[4] = static_cast<int16_t>(p.fMinute.GetValeur());
  r.fLatitude = p.fLatitude.GetAngleDegres();
  r.fAttenuation[0] = static_cast<uint16_t>(p.fAttenuationOmbre.GetValeur());
  r.fAttenuation[1] = static_cast<uint16_t>(p.fAttenuationLumiere.GetValeur());
  r.fAngle[0] = static_cast<double>(p.fNord);
  r.fAngle[1] = static_cast<double>(p.fAngleVision);
  if (!sansCoupe) r.fFin[0] = p.fEtatPers;
  r.fFin[1] = p.fOption7;
}

void EcrireReglagesPers(const ReglagesPers& r, PersParam& p) {
  p.fOptionDessin = r.fLong;
  p.fSegments = r.fOctet[0];
  p.fMonochrome = r.fOctet[1];
  p.fCouleurTrait.Set(r.fCouleur[0]);
  p.fCouleurOmbrage.Set(r.fCouleur[1]);
  p.fFaces = r.fOption[0];
  p.fModeOmbre = r.fOption[1];
  p.fMenuOmbre.Set(static_cast<double>(r.fOption[1] + 1));
  p.fOption3 = r.fOption[2];
  p.fOption4 = r.fOption[3];
  p.fJour.Set(r.fShort[0]);
  p.fMois.Set(r.fShort[1]);
  p.fAnnee.Set(r.fShort[2]);
  p.fHeure.Set(r.fShort[3]);
  p.fMinute.Set(r.fShort[4]);
  p.fLatitude.SetAngleDegres(r.fLatitude);
  p.fAttenuationOmbre.Set(r.fAttenuation[0]);
  p.fAttenuationLumiere.Set(r.fAttenuation[1]);
  p.fNord.Set(r.fAngle[0]);
  p.fAngleVision.Set(r.fAngle[1]);
  p.fEtatPers = r.fFin[0];
  p.fOption7 = r.fFin[1];
}
