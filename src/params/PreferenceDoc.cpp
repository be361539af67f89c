// The container of a document's parameter blocks: creation with the defaults of the document's
// kind, the parameter record in its stored order (which is not the order of creation), and the
// document default files with their style lists.
#include "params/PreferenceDoc.h"

#include <new>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/CoupeParam.h"
#include "params/ElargirBlocParam.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/PersParam.h"
#include "params/PntBParam.h"
#include "params/PreferenceApp.h"
#include "params/PrintingParam.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"

namespace {

// Calls f on each stored block in the record's order until f returns false.
template <class F>
void PourChaqueBloc(PreferenceDoc& p, F&& f) {
  f(p.fElemParam) && f(p.fBlocParam) && f(p.fOuvParam) && f(p.fPntBParam) && f(p.fAcc3Param) &&
      f(p.fAcc2Param) && f(p.fHuiParam) && f(p.fMltFaceParam) && f(p.fSegParam) &&
      f(p.fCercleParam) && f(p.fContourParam) && f(p.fTexteParam) && f(p.fCotaParam) &&
      f(p.fRaccordParam) && f(p.fTrame) && f(p.fProjParam) && f(p.fGreenParam) && f(p.fPrefSnap) &&
      f(p.fPrefAff) && f(p.fElargirBlocParam) && f(p.fSelectParam) && f(p.fPersParam) &&
      f(p.fCoupeParam) && f(p.fPrintingParam) && f(p.fRotParam) && f(p.fDepParam) &&
      f(p.fBaseParam) && f(p.fWindowParam) && f(p.fTriParam);
}

template <class T>
bool Creer(T*& bloc) {
  delete bloc;
  bloc = new T();
  return bloc != nullptr;
}

template <class T>
void Liberer(T*& bloc) {
  delete bloc;
  bloc = nullptr;
}

// The list part of a file read without a database: every chunk up to 'FINI' is passed over, each
// checked to lie whole in the file first.
int16_t SauterListes(TKivFile* file) {
  for (;;) {
    uint32_t tag = 0;
    int16_t status = file->Read(&tag);
    if (status != 0) return status;
    if (tag == FourCC("FINI")) return 0;
    uint32_t length = 0;
    status = file->Read(&length);
    if (status != 0) return status;
    const int64_t reste = file->OctetsRestants();
    if (reste < 0 || static_cast<int64_t>(length) > reste) return -1;
    status = file->SetDataMark(static_cast<int32_t>(length), kMarkFromMark);
    if (status != 0) return status;
  }
}

}  // namespace

PreferenceDoc::PreferenceDoc()
    : fDoc(nullptr),
      fEchelleNum(1),
      fEchelleDen(5000),
      fElemParam(nullptr),
      fBlocParam(nullptr),
      fOuvParam(nullptr),
      fPntBParam(nullptr),
      fAcc3Param(nullptr),
      fAcc2Param(nullptr),
      fHuiParam(nullptr),
      fMltFaceParam(nullptr),
      fSegParam(nullptr),
      fCercleParam(nullptr),
      fContourParam(nullptr),
      fTexteParam(nullptr),
      fCotaParam(nullptr),
      fRaccordParam(nullptr),
      fTrame(nullptr),
      fProjParam(nullptr),
      fGreenParam(nullptr),
      fPrefSnap(nullptr),
      fPrefAff(nullptr),
      fElargirBlocParam(nullptr),
      fSelectParam(nullptr),
      fRotParam(nullptr),
      fDepParam(nullptr),
      fBaseParam(nullptr),
      fWindowParam(nullptr),
      fTriParam(nullptr),
      fPersParam(nullptr),
      fCoupeParam(nullptr),
      fPrintingParam(nullptr),
      fOpenGLParam(nullptr),
      fRedessineCalques(0),
      fListeDessinsAuto(0) {}

PreferenceDoc::~PreferenceDoc() { Detruire(); }

void PreferenceDoc::Detruire() {
  Liberer(fElemParam);
  Liberer(fBlocParam);
  Liberer(fOuvParam);
  Liberer(fPntBParam);
  Liberer(fAcc3Param);
  Liberer(fAcc2Param);
  Liberer(fHuiParam);
  Liberer(fMltFaceParam);
  Liberer(fSegParam);
  Liberer(fCercleParam);
  Liberer(fContourParam);
  Liberer(fTexteParam);
  Liberer(fCotaParam);
  Liberer(fRaccordParam);
  Liberer(fTrame);
  Liberer(fProjParam);
  Liberer(fGreenParam);
  Liberer(fPrefSnap);
  Liberer(fPrefAff);
  Liberer(fElargirBlocParam);
  Liberer(fSelectParam);
  Liberer(fPersParam);
  Liberer(fCoupeParam);
  Liberer(fPrintingParam);
  Liberer(fOpenGLParam);
  Liberer(fRotParam);
  Liberer(fDepParam);
  Liberer(fBaseParam);
  Liberer(fWindowParam);
  Liberer(fTriParam);
}

int16_t PreferenceDoc::InitPreference(DocumentPref* doc) {
  fDoc = doc;
  fEchelleNum = 1;
  fEchelleDen = 5000;
  const bool tous =
      Creer(fElemParam) && Creer(fBlocParam) && Creer(fOuvParam) && Creer(fPntBParam) &&
      Creer(fAcc3Param) && Creer(fAcc2Param) && Creer(fHuiParam) && Creer(fMltFaceParam) &&
      Creer(fSegParam) && Creer(fCercleParam) && Creer(fContourParam) && Creer(fTexteParam) &&
      Creer(fCotaParam) && Creer(fRaccordParam) && Creer(fTrame) && Creer(fProjParam) &&
      Creer(fGreenParam) && Creer(fPrefSnap) && Creer(fPrefAff) && Creer(fElargirBlocParam) &&
      Creer(fSelectParam) && Creer(fPersParam) && Creer(fCoupeParam) && Creer(fPrintingParam) &&
      Creer(fOpenGLParam) && Creer(fRotParam) && Creer(fDepParam) && Creer(fBaseParam) &&
      Creer(fWindowParam) && Creer(fTriParam);
  if (!tous) return -1;

  if (fDoc != nullptr && fDoc->IsLayout()) {
    fEchelleDen = 50;
    fPrintingParam->fCadreVisible = 1;
    fTrame->fPasX.Set(1000.0);
    fTrame->fPasY.Set(1000.0);
    fTrame->fPas3.Set(1000.0);
  }
  char recherche[] = "M";
  fRechercheDessin = EVStr(recherche);
  fRedessineCalques = 1;
  fListeDessinsAuto = 1;
  return 0;
}

int16_t PreferenceDoc::WriteParam(TKivFile* file) {
  int16_t status = 0;
  PourChaqueBloc(*this, [&](auto* bloc) {
    status |= bloc != nullptr ? bloc->Write(file) : -1;
    return true;
  });
  return status;
}

int16_t PreferenceDoc::ReadParam(TKivFile* file) {
  int16_t status = 0;
  PourChaqueBloc(*this, [&](auto* bloc) {
    status = bloc != nullptr ? bloc->Read(file) : -1;
    return status == 0;
  });
  return status;
}

void PreferenceDoc::DoNeedDiskSpaceParam(int32_t& size) {
  PourChaqueBloc(*this, [&](auto* bloc) {
    if (bloc != nullptr) bloc->DoNeedDiskSpace(size);
    return true;
  });
}

int16_t PreferenceDoc::Write(TKivFile* file) {
  int16_t status = gPrefUserDocHead.Write(file);
  status |= WriteParam(file);
  const uint32_t lstp = FourCC("LSTP");
  const uint32_t fini = FourCC("FINI");
  status |= file->Write(&lstp);
  status |= fDoc != nullptr ? fDoc->WriteStylesPref(file) : file->Write(&fini);
  status |= file->Write(&fini);
  return status;
}

int16_t PreferenceDoc::Read(TKivFile* file) {
  bool listesEntieres = false;
  const int16_t status = Lire(file, listesEntieres);
  if (fDoc != nullptr) fDoc->ApplyStylesPref(status == 0);
  return status;
}

int16_t PreferenceDoc::Lire(TKivFile* file, bool& listesEntieres) {
  listesEntieres = false;
  FileHead tete;
  const int16_t statusTete = tete.Read(file);
  if (statusTete != 0 || tete != gPrefUserDocHead) return -1;

  // The record and the word after it must lie in the file before any block is touched.
  int32_t taille = 0;
  DoNeedDiskSpaceParam(taille);
  const int64_t reste = file->OctetsRestants();
  if (reste < 0 || reste < static_cast<int64_t>(taille) + 4) return -1;
  const int16_t statusParam = ReadParam(file);
  if (statusParam != 0) return statusParam;

  uint32_t mot = 0;
  const int16_t statusLstp = file->Read(&mot);
  if (statusLstp != 0 || mot != FourCC("LSTP")) return 1;
  // The style lists read so far stay, and the file counts as read.
  const int16_t statusListes = fDoc != nullptr ? fDoc->ReadStylesPref(file) : SauterListes(file);
  if (statusListes != 0) return statusTete | statusLstp;
  listesEntieres = true;
  const int16_t statusFini = file->Read(&mot);
  if (statusFini != 0 || mot != FourCC("FINI")) return 1;
  return statusTete | statusLstp | statusFini;
}

namespace {

// The built-in settings of a document that no defaults file gives. A drawing's texts take the text
// settings' own height (20 cm, 2 mm on paper at 1:100): the built-in text styles are 1 to 20 inches
// high in the model, a dot on a plan at its usual scales. A layout sheet is drawn at 1:1, where the
// styles read as they are.
void ReglagesIntegres(PreferenceDoc* prefs, DocumentPref* doc) {
  if (prefs == nullptr || prefs->fTexteParam == nullptr) return;
  if (doc == nullptr || !doc->IsLayout()) prefs->fTexteParam->fAvecHauteur = 1;
}

}  // namespace

PreferenceDoc* PreferenceDoc::InitDocumentPrefs(DocumentPref* doc, const char* name) {
  PreferenceDoc* prefs = new (std::nothrow) PreferenceDoc();
  if (prefs == nullptr) return nullptr;
  prefs->InitPreference(doc);
  const int16_t status = LirePrefFichier(name, [prefs](TKivFile* f) { return prefs->Read(f); });
  if (status == 0) return prefs;
  if (status == kFileNotFound) {
    ReglagesIntegres(prefs, doc);
    return prefs;
  }

  KivPrintf("InitDocumentPrefs: %s unreadable (%d), defaults used", name, status);
  delete prefs;
  prefs = new (std::nothrow) PreferenceDoc();
  if (prefs != nullptr) {
    prefs->InitPreference(doc);
    ReglagesIntegres(prefs, doc);
  }
  return prefs;
}

void PreferenceDoc::ReleaseDocumentPrefs(PreferenceDoc* prefs) { delete prefs; }

int16_t PreferenceDoc::SaveDocumentPrefs(const char* name) {
  return EcrirePrefFichier(name, [this](TKivFile* f) { return Write(f); });
}

// The file is read into a container of its own; this one takes its record only once the whole
// file has been read, through the record's own writer and reader, so that every block keeps its
// address (the open palettes and pages hold their fields).
int16_t PreferenceDoc::RestoreDocumentPrefs(const char* name) {
  PreferenceDoc lu;
  if (lu.InitPreference(fDoc) != 0) return -1;
  bool listesEntieres = false;
  int16_t status = LirePrefFichier(
      name, [&lu, &listesEntieres](TKivFile* f) { return lu.Lire(f, listesEntieres); });
  if (status == 0 && !listesEntieres) status = 1;

  std::vector<uint8_t> record;
  if (status == 0) {
    TKivFile ecrit;
    ecrit.SpecifyMemory(&record);
    status = ecrit.OpenDataFork(kPermReadWrite);
    if (status == 0) status = lu.WriteParam(&ecrit);
    ecrit.CloseDataFork();
    if (status == 0 && record.size() != static_cast<size_t>(kTailleParam)) status = -1;
  }
  if (fDoc != nullptr) fDoc->ApplyStylesPref(status == 0);
  if (status != 0) return status;

  TKivFile relu;
  relu.SpecifyMemory(record.data(), record.size());
  status = relu.OpenDataFork(kPermRead);
  if (status == 0) status = ReadParam(&relu);
  relu.CloseDataFork();
  return status;
}

bool PreferenceDoc::UseCalque(uint16_t layer) const {
  if (layer == 1) return true;
  const ElemParam* const blocs[] = {
      fElemParam, fAcc2Param,    fAcc3Param, fBlocParam, fCercleParam,  fContourParam, fCotaParam,
      fHuiParam,  fMltFaceParam, fOuvParam,  fPntBParam, fRaccordParam, fSegParam,     fTexteParam};
  for (const ElemParam* bloc : blocs)
    if (bloc != nullptr && bloc->fCalque.GetValeur() == layer) return true;
  return false;
}
