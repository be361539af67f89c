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

int16_t ElemD::Write(TKivFile* file) {
  const XPoint3 origine = fPlan.GetOrigine();
  const XVecteur3 normale = fPlan.GetNormal();
  const uint8_t version = kVersion;
  int16_t status = file->Write(&fEfface);
  status |= file->Write(&version);
  status |= EcrireChamp(file, fNom, kTailleNom);
  status |= fPhoto.Write(file);
  status |= file->Write(&origine, 1);
  status |= file->Write(&normale, 1);
  status |= file->Write(&fIndexPhoto);
  status |= file->Write(&fEnv);
  status |= file->Write(&fSens);
  status |= file->Write(&fCoupe);
  status |= file->Write(&fMode);
  status |= file->Write(&fPers.fLong);
  for (const uint8_t& b : fPers.fOctet) status |= file->Write(&b);
  for (const uint32_t& c : fPers.fCouleur) status |= file->Write(&c);
  for (const uint8_t& b : fPers.fOption) status |= file->Write(&b);
  for (const int16_t& s : fPers.fShort) status |= file->Write(&s);
  status |= file->Write(&fPers.fLatitude);
  for (const uint16_t& u : fPers.fAttenuation) status |= file->Write(&u);
  for (const double& d : fPers.fAngle) status |= file->Write(&d);
  for (const uint8_t& b : fPers.fFin) status |= file->Write(&b);
  return status;
}

// Outline of the readers: erased and version bytes; a version the reader does not know fails
// (-1) and reads nothing more, so the chunk that holds the record is refused. Versions 1 and 2
// stop after the saved section (version 1 then has mode 2) or the mode; version 3 goes on with the
// perspective settings, whose colours pass through the file's colour mapping. A camera slot
// outside 0 to 6 reads as 0. Every record read becomes version 3.
int16_t ElemD::LireCommun(TKivFile* file, uint8_t versionMax) {
  int16_t status = file->Read(&fEfface);
  status |= file->Read(&fVersion);
  if (status != 0) return status;
  if (fVersion < 1 || fVersion > versionMax) return -1;

  XPoint3 origine;
  XVecteur3 normale;
  status |= LireChamp(file, fNom, kTailleNom);
  status |= fPhoto.Read(file);
  status |= file->Read(&origine, 1);
  status |= file->Read(&normale, 1);
  fPlan.SetOrigine(origine).SetNormal(normale);
  status |= file->Read(&fIndexPhoto);
  if (fIndexPhoto < 0 || fIndexPhoto >= kNbPhotos) fIndexPhoto = 0;
  status |= file->Read(&fEnv);
  status |= file->Read(&fSens);
  status |= file->Read(&fCoupe);
  if (fVersion == 1)
    fMode = kDessinCoupe;
  else
    status |= file->Read(&fMode);
  if (fVersion == 3) {
    status |= file->Read(&fPers.fLong);
    for (uint8_t& b : fPers.fOctet) status |= file->Read(&b);
    for (uint32_t& c : fPers.fCouleur) status |= file->ReadColor(&c);
    for (uint8_t& b : fPers.fOption) status |= file->Read(&b);
    for (int16_t& s : fPers.fShort) status |= file->Read(&s);
    status |= file->Read(&fPers.fLatitude);
    for (uint16_t& u : fPers.fAttenuation) status |= file->Read(&u);
    for (double& d : fPers.fAngle) status |= file->Read(&d);
    for (uint8_t& b : fPers.fFin) status |= file->Read(&b);
  }
  fVersion = kVersion;
  return status;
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

template <class Lecteur>
int16_t DListe::LireForme(TKivFile* file, bool duDocument) {
  const int16_t status = LireChunk<Lecteur>(file, true);
  if (status != 0) return status;
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemD* lu = static_cast<ElemD*>(GetElement(id));
    const ElemD copie(*lu);
    lu->~ElemD();
    ElemD* dessin = new (lu) ElemD(copie);
    if (duDocument) {
      const BaseDD* base = static_cast<const BaseDD*>(GetProprietaire());
      dessin->IElemD(base != nullptr ? base->GetDocument() : nullptr);
    }
  }
  Unlock();
  return 0;
}

int16_t DListe::ReadListe(TKivFile* file) { return LireChunk<ElemD>(file, true); }

int16_t DListe::ReadListe220405(TKivFile* file) { return LireForme<ElemD220405>(file, false); }

// The camera and settings are not in these records: they are the document's.
int16_t DListe::ReadListe260300(TKivFile* file) { return LireForme<ElemD260300>(file, true); }
