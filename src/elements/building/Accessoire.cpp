// The accessory base and the 3D accessory: library number and origin, axes, orientation,
// insertion point and repetitions, the record, the library box cached in the element, the placement
// matrix of each repetition, the loop protocol through which every walk of the library elements
// goes, the auto-size of frames to their opening, and the re-mapping after a copy.
#include "elements/building/Accessoire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "platform/Images.h"

namespace {

// The library database with its matrix switched off for the time of a measure.
class SansMatrice {
 public:
  explicit SansMatrice(BaseDD* base) : fBase(base) {
    if (fBase == nullptr) return;
    fUse = fBase->UseMatrice();
    fBase->GetMatrice(&fMatrice, nullptr);
    fBase->SetUseMatrice(0);
  }
  ~SansMatrice() {
    if (fBase == nullptr) return;
    fBase->SetMatrice(&fMatrice, nullptr);
    fBase->SetUseMatrice(fUse);
  }
  SansMatrice(const SansMatrice&) = delete;
  SansMatrice& operator=(const SansMatrice&) = delete;

 private:
  BaseDD* fBase;
  uint8_t fUse = 0;
  TMatrice4 fMatrice;
};

// The eight corners of the box (x0, y0, z0)-(x1, y1, z1) in the block convention: bottom ring
// (x0, y1), (x1, y1), (x1, y0), (x0, y0), then the top ring the same.
void CoinsBoite(const XPoint3& mn, const XPoint3& mx, XPoint3 c[8]) {
  c[0] = XPoint3(mn.x, mx.y, mn.z);
  c[1] = XPoint3(mx.x, mx.y, mn.z);
  c[2] = XPoint3(mx.x, mn.y, mn.z);
  c[3] = XPoint3(mn.x, mn.y, mn.z);
  for (int k = 0; k < 4; ++k) c[4 + k] = XPoint3(c[k].x, c[k].y, mx.z);
}

bool EstGeometrieBloc(const ElemBase* e) {
  return e != nullptr && (e->GetType() == kTypeBloc || e->GetType() == kTypeOuverture);
}

}  // namespace

// =============================================================================================
// Accessoire

Accessoire::Accessoire() : fBibID(0), fOrigine() {
  SetTaille(static_cast<uint32_t>(sizeof(Accessoire)));
}

int16_t Accessoire::IAccessoire(BaseDD* base, ElemParam* param, uint32_t lib) {
  const int16_t status = IElemBase(base, param);
  fBibID = lib;
  return status;
}

void Accessoire::GetOrigine(XPoint3* out) const {
  *out = fOrigine;
  if (GetBase() != nullptr) GetBase()->TransformePt(out);
}

BddListe* Accessoire::ListeDe(BaseDD* base) const {
  if (base == nullptr) return nullptr;
  return Is(kAccHuisserie) ? base->GetHuiListe() : base->GetAcc3Liste();
}

// A picture library is no document: it has no database.
BaseDD* Accessoire::GetAccBase() const {
  BaseDD* base = GetBase();
  if (base == nullptr || IsImageExt()) return nullptr;
  return Is(kAccHuisserie) ? base->GetHuiBase(fBibID) : base->GetAcc3Base(fBibID);
}

std::string Accessoire::GetURLFromImageExt() const {
  if (Is(kAccHuisserie)) return {};
  BddListe* liste = ListeDe(GetBase());
  if (liste == nullptr) return {};
  ElemBddListe* entree = fBibID != 0 ? liste->GetEntree(fBibID) : nullptr;
  std::string url = entree != nullptr ? entree->GetURLImage() : std::string();
  liste->Unlock();
  return url;
}

bool Accessoire::IsImageExt() const { return !GetURLFromImageExt().empty(); }

bool Accessoire::IsImagePDF() const {
  const std::string url = GetURLFromImageExt();
  return url.size() >= 4 && url.compare(url.size() - 4, 4, ".pdf") == 0;
}

uint32_t Accessoire::GetNbElem() const {
  BaseDD* base = GetAccBase();
  return base != nullptr ? base->GetNbElem() : 0;
}

ElemBase* Accessoire::GetElem(uint32_t i) const {
  BaseDD* base = GetAccBase();
  return base != nullptr ? static_cast<ElemBase*>(base->GetElement(i)) : nullptr;
}

void Accessoire::Libere() const {
  if (BaseDD* base = GetAccBase()) base->Unlock();
}

int16_t Accessoire::Read(TKivFile* file) {
  int16_t status = Element3D::Read(file);
  status |= file->Read(&fBibID);
  status |= file->Read(&fOrigine);
  return status;
}

int16_t Accessoire::Write(TKivFile* file) {
  int16_t status = Element3D::Write(file);
  status |= file->Write(&fBibID);
  status |= file->Write(&fOrigine);
  return status;
}

void Accessoire::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  size += 28;
}

// =============================================================================================
// Accessoire3D: fields and record

Accessoire3D::Accessoire3D()
    : fDirX(1000.0, 0.0, 0.0),
      fDirY(0.0, 1000.0, 0.0),
      fDirZ(0.0, 0.0, 1000.0),
      fOrientation(0.0),
      fPasX(),
      fPasY(),
      fPasZ(),
      fNbRepX(1),
      fNbRepY(1),
      fNbRepZ(1),
      fInsertPtType(0),
      fBoite(),
      fBoiteConnue(0) {
  SetTaille(static_cast<uint32_t>(sizeof(Accessoire3D)));
}

double Accessoire3D::GetOrientation() const { return fOrientation / 180.0 * M_PI; }

void Accessoire3D::SetLLH(double l, double w, double h) {
  fDirX = XVecteur3(l, 0.0, 0.0);
  fDirY = XVecteur3(0.0, w, 0.0);
  fDirZ = XVecteur3(0.0, 0.0, h);
}

void Accessoire3D::GetName(char* buffer) { std::strcpy(buffer, "Accessoire3D"); }

Historique* Accessoire3D::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Accessoire3D));
}

// The cached box is not stored: the element comes back marked modified and rebuilds it.
int16_t Accessoire3D::Read(TKivFile* file) {
  int16_t status = Accessoire::Read(file);
  status |= file->Read(&fDirX);
  status |= file->Read(&fDirY);
  status |= file->Read(&fDirZ);
  status |= file->Read(&fOrientation);
  status |= file->Read(&fPasX);
  status |= file->Read(&fPasY);
  status |= file->Read(&fPasZ);
  status |= file->Read(&fNbRepX);
  status |= file->Read(&fNbRepY);
  status |= file->Read(&fNbRepZ);
  status |= file->Read(&fInsertPtType);
  // Every drawing, explosion and hidden-line walk visits NbRepX x NbRepY placements: counts
  // beyond what a construction ever makes would keep them going for ever.
  fNbRepX = std::min(fNbRepX, kMaxRepetitions);
  fNbRepY = std::min(fNbRepY, kMaxRepetitions);
  fBoiteConnue = 0;
  return status;
}

int16_t Accessoire3D::Write(TKivFile* file) {
  int16_t status = Accessoire::Write(file);
  status |= file->Write(&fDirX);
  status |= file->Write(&fDirY);
  status |= file->Write(&fDirZ);
  status |= file->Write(&fOrientation);
  status |= file->Write(&fPasX);
  status |= file->Write(&fPasY);
  status |= file->Write(&fPasZ);
  status |= file->Write(&fNbRepX);
  status |= file->Write(&fNbRepY);
  status |= file->Write(&fNbRepZ);
  status |= file->Write(&fInsertPtType);
  return status;
}

void Accessoire3D::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  size += 194;
}

void Accessoire3D::GetVElemParam(ElemParam* param) {
  if (Is(kAccHuisserie)) {
    auto* p = static_cast<HuiParam*>(param);
    p->fEchelle.Set(fDirX.Norme() / 1000.0);
    p->fHuisserie.Set(fBibID);
    p->fAngle.Set(fOrientation);
    p->fPointInsertion.Set(fInsertPtType);
  } else {
    auto* p = static_cast<Acc3Param*>(param);
    p->fEchelleX.Set(fDirX.Norme() / 1000.0);
    p->fEchelleY.Set(fDirY.Norme() / 1000.0);
    p->fEchelleZ.Set(fDirZ.Norme() / 1000.0);
    p->fPasX.Set(fPasX.Norme());
    p->fPasY.Set(fPasY.Norme());
    p->fAngle.Set(fOrientation);
    p->fPointInsertion.Set(fInsertPtType);
    p->fAccessoire.Set(fBibID);
  }
  GetElemParam(param);
}

// =============================================================================================
// Library box

// Outline: while the bounding box is stale the box is measured again on the library database with
// its matrix off (library coordinates); a defined box of the library document that is not
// degenerate wins over the measured extents.
bool Accessoire3D::BoiteLibrairie(XPoint3* min, XPoint3* max) const {
  if (Is(kElemEncombrement) || fBoiteConnue == 0) {
    BaseDD* base = GetAccBase();
    if (base == nullptr) {
      *min = fBoite[3];
      *max = fBoite[5];
      return false;
    }
    XPoint3 mn, mx;
    {
      SansMatrice sans(base);
      if (base->CalculEncombrement(1) != 0) base->GetEncombrement(&mn, &mx);
    }
    XPoint3 dmin, dmax;
    base->GetBoite(&dmin, &dmax);
    if (dmin.x != dmax.x || dmin.y != dmax.y || dmin.z != dmax.z) {
      mn = dmin;
      mx = dmax;
    }
    CoinsBoite(mn, mx, fBoite);
    fBoiteConnue = 1;
  }
  *min = fBoite[3];
  *max = fBoite[5];
  return true;
}

bool Accessoire3D::BoiteConnue() const { return fBoiteConnue != 0; }

int16_t Accessoire3D::GetBoiteAcc(Bloc* bloc) const {
  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx)) return 1;
  bloc->IBloc(GetBase(), nullptr);
  bloc->SetPtBasHaut(fBoite, fBoite + 4);
  return 0;
}

// =============================================================================================
// Placement

// m = F x T x R: a library point q is turned about the vertical through the insertion point P,
// moved so that P is at the local origin, then mapped by the scaled axes to the repetition's
// origin.
void Accessoire3D::GetMatriceTrans(TMatrice4* m, uint32_t i, uint32_t j, XVecteur3 s) const {
  XVecteur3 ax = fDirX / 1000.0, ay = fDirY / 1000.0, az = fDirZ / 1000.0;
  XPoint3 p(0.0, 0.0, 0.0);
  XPoint3 mn, mx;
  if (fInsertPtType >= 0 && BoiteLibrairie(&mn, &mx)) {
    BlocGeo boite;  // no database: its points are in library coordinates
    boite.SetPtBasHaut(fBoite, fBoite + 4);
    boite.GetPt(&p, static_cast<uint32_t>(fInsertPtType));
  }
  TMatrice4 r;
  TAngle angle;
  angle.SetAngleDegres(fOrientation);
  const XVecteur3 vertical(0.0, 0.0, 1.0);
  r.SetRot(&p, &vertical, &angle);
  const XPoint3 o = fOrigine + fPasX * static_cast<double>(i) + fPasY * static_cast<double>(j);
  if (Is(kAccFixeX)) ax = ax / s.x;
  if (Is(kAccFixeY)) ay = ay / s.y;
  if (Is(kAccFixeZ)) az = az / s.z;
  TMatrice4 f;
  f.InitMatrice4(&ax, &ay, &az, &o);
  TMatrice4 t;
  t.InitTranslate(-p.x, -p.y, -p.z);
  *m = f;
  m->ProdMat(t);
  m->ProdMat(r);
}

// =============================================================================================
// Loop protocol

void Accessoire3D::BeforeLoop(BaseDD*& base, uint8_t& use, TMatrice4& saved) const {
  base = GetAccBase();
  if (base == nullptr) return;
  use = base->UseMatrice();
  base->GetMatrice(&saved, nullptr);
  base->SetUseMatrice(1);
  uint32_t couleur = 0;
  uint8_t forcee = GetBase() != nullptr ? GetBase()->GetCouleurForcee(&couleur) : 0;
  if (Is(kAccMonoCouleur)) {
    couleur = GetCouleur(0);
    forcee = 1;
    if (GetIDPere() != 0) {
      const ElemBase* pere = Element(GetIDPere());
      const ElemBase* grandPere =
          pere != nullptr && pere->GetIDPere() != 0 ? Element(pere->GetIDPere()) : nullptr;
      if (grandPere != nullptr) couleur = grandPere->GetCouleur(0);
    }
  }
  base->SetCouleurForcee(forcee, couleur);
}

void Accessoire3D::InLoop(BaseDD*& base, int32_t i, int32_t j) const {
  if (base == nullptr) return;
  TMatrice4 m;
  BaseDD* hote = GetBase();
  if (hote != nullptr && hote->UseMatrice()) {
    TMatrice4 h;
    XVecteur3 sh;
    hote->GetMatrice(&h, &sh);
    TMatrice4 p;
    GetMatriceTrans(&p, static_cast<uint32_t>(i), static_cast<uint32_t>(j), sh);
    m = h;
    m.ProdMat(p);
  } else {
    GetMatriceTrans(&m, static_cast<uint32_t>(i), static_cast<uint32_t>(j),
                    XVecteur3(1.0, 1.0, 1.0));
  }
  const XVecteur3 echelle(fDirX.Norme() / 1000.0, fDirY.Norme() / 1000.0, fDirZ.Norme() / 1000.0);
  base->SetMatrice(&m, &echelle);
  base->CalculEncombrement(1);
}

void Accessoire3D::AfterLoop(BaseDD*& base, uint8_t& use, TMatrice4& saved) const {
  if (base == nullptr) return;
  base->SetMatrice(&saved, nullptr);
  base->SetUseMatrice(use);
  base->Unlock();
}

// =============================================================================================
// Auto-size to the parent

void Accessoire3D::CalculVecteurDirAuto() {
  ElemBase* e = Element(GetIDPere());
  if (!EstGeometrieBloc(e)) return;
  const auto* pere = static_cast<const BlocGeo*>(e);
  const XVecteur3 ex = pere->GetPtBas(1) - pere->GetPtBas(0);
  const XVecteur3 ey = pere->GetPtBas(3) - pere->GetPtBas(0);
  const XVecteur3 ez = pere->GetPtHaut(0) - pere->GetPtBas(0);
  BaseDD* base = GetAccBase();
  if (base == nullptr) return;
  XPoint3 mn, mx;
  base->GetBoite(&mn, &mx);
  XVecteur3 d = mx - mn;
  if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) {
    XPoint3 emn, emx;
    {
      SansMatrice sans(base);
      if (base->CalculEncombrement(1) != 0) base->GetEncombrement(&emn, &emx);
    }
    const XVecteur3 etendue = emx - emn;
    d = etendue;
  }
  if (Is(kAccAutoX) && d.x != 0.0) fDirX.Normer(ex.Norme() / d.x * 1000.0);
  if (Is(kAccAutoY) && d.y != 0.0) fDirY.Normer(ey.Norme() / d.y * 1000.0);
  if (Is(kAccAutoZ) && d.z != 0.0) fDirZ.Normer(ez.Norme() / d.z * 1000.0);
}

// =============================================================================================
// Copies between databases

void Accessoire3D::MajListeAnnexe(BaseDD* source) {
  ElemBase::MajListeAnnexe(source);
  BddListe* propre = ListeDe(GetBase());
  BddListe* autre = ListeDe(source);
  if (propre == nullptr || autre == nullptr) return;
  ElemBddListe copie;
  bool trouvee = false;
  if (ElemBddListe* entree = autre->GetEntree(fBibID)) {
    copie.IElemBddListe(*entree);
    trouvee = true;
  }
  autre->Unlock();
  if (!trouvee) return;
  const uint32_t id = propre->AddElem(copie);
  fBibID = id != 0 ? id : 1;
}

int16_t PermuteInsertPt(int16_t& v, int16_t a, int16_t b) {
  if (v == a) {
    v = b;
    return a;
  }
  if (v == b) v = a;
  return b;
}

int16_t EnregistrerAccessoire3D() {
  InstallerDessinAccessoire();
  return EnregistrerTypeElem<Accessoire3D>(kTypeAccessoire3D, kTailleOrigineAccessoire3D);
}
