// The placed drawing: its fields and record with the embedded sub-base, its clip frame, the two
// constructions (a drawing at a click, a drawing fitted into a frame of two corners), the fit, the
// placement, and how it draws, measures, picks and transforms itself.
//
// The sub-base is owned by one record only: a byte copy (undo snapshot, clone) gets a copy of its
// own through EClone, MakeCln hands it over, killing or destroying the element deletes it.
#include "elements/building/Accessoire2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "hiddenline/EqListe.h"
#include "params/Acc2Param.h"
#include "platform/Images.h"
#include "platform/gfx/Surface.h"
#include "render/DessinElements.h"
#include "render/ProcAction.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Page and pixel units to drawing units.
constexpr double kUniteImage = 90.0 / 2.54;
// Half the side of the box that stands for a drawing without content.
constexpr double kDemiBoite = 1000.0;

// The rectangle of two corners: (A.x, A.y, A.z), (A.x, B.y, A.z), (B.x, B.y, B.z), (B.x, A.y, A.z).
void Rectangle(const XPoint3& a, const XPoint3& b, XPoint3* r) {
  r[0] = XPoint3(a.x, a.y, a.z);
  r[1] = XPoint3(a.x, b.y, a.z);
  r[2] = XPoint3(b.x, b.y, b.z);
  r[3] = XPoint3(b.x, a.y, a.z);
}

}  // namespace

// =============================================================================================
// ClipAccessoire2D

void ClipAccessoire2D::IClipAccessoire2D(uint32_t n, const XPoint3* points) {
  std::memcpy(fOctets, &n, 4);
  for (uint32_t i = 0; i < n; ++i) SetPt(&points[i], i);
}

uint32_t ClipAccessoire2D::GetNbPt() const {
  uint32_t n = 0;
  std::memcpy(&n, fOctets, 4);
  return n;
}

XPoint3 ClipAccessoire2D::GetPt(uint32_t i) const {
  double v[3] = {0, 0, 0};
  if (i < GetNbPt()) std::memcpy(v, fOctets + 4 + 24 * i, 24);
  return XPoint3(v[0], v[1], v[2]);
}

void ClipAccessoire2D::SetPt(const XPoint3* p, uint32_t i) {
  const double v[3] = {p->x, p->y, p->z};
  std::memcpy(fOctets + 4 + 24 * i, v, 24);
}

void ClipAccessoire2D::Trace(BaseDD* base, TDessin* device) const {
  const uint32_t n = GetNbPt();
  if (n == 0 || device == nullptr) return;
  std::vector<XPoint3> pts;
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 p = GetPt(i);
    if (base != nullptr) base->TransformePt(&p);
    pts.push_back(p);
  }
  device->StartPath();
  device->MoveTo(&pts[0]);
  for (uint32_t i = 1; i <= n; ++i) device->LineTo(&pts[i % n]);
  device->EndPath();
}

// =============================================================================================
// Fields

Accessoire2D::Accessoire2D()
    : fEchelle(1.0),
      fOrientation(0.0),
      fNumDrawing(1),
      fReserve1(0),
      fNumCoupe(0),
      fNumReglageCalque(0),
      fTexture(0),
      fEpaisseur(0),
      fReserve2(0.0),
      fUsePersCache(0),
      fDateCalcul(),
      fSousBase(nullptr) {
  SetTaille(static_cast<uint32_t>(sizeof(Accessoire2D)));
  FlagON(kAcc2CadreVisible);
}

Accessoire2D::~Accessoire2D() {
  delete fSousBase;
  fSousBase = nullptr;
}

int16_t Accessoire2D::IAccessoire2D(BaseDD* base, ElemParam* param, uint32_t lib, uint32_t n) {
  const int16_t status = IElemBase(base, param);
  fBibID = lib;
  FlagON(kAcc2CadreVisible);
  if (n == 0) {
    FlagOFF(kAcc2AvecClip);
  } else {
    FlagON(kAcc2AvecClip);
    std::vector<XPoint3> zeros(n, XPoint3(0, 0, 0));
    GetClipAccessoire2D().IClipAccessoire2D(n, zeros.data());
  }
  return status;
}

void Accessoire2D::SetTexture(uint32_t t) {
  if (static_cast<uint32_t>(fTexture) != t) FlagON(kElemListeGL);
  fTexture = static_cast<int16_t>(t);
}

void Accessoire2D::SetEpaisseur(uint32_t e) {
  if (static_cast<uint32_t>(fEpaisseur) != e) FlagON(kElemListeGL);
  fEpaisseur = static_cast<int16_t>(e);
}

void Accessoire2D::GetName(char* buffer) { std::strcpy(buffer, "Accessoire2D"); }

ClipAccessoire2D Accessoire2D::GetClipAccessoire2D() { return ClipAccessoire2D(OctetsClip()); }

uint32_t Accessoire2D::TailleClip() const {
  if (!HasClip()) return 0;
  uint32_t n = 0;
  std::memcpy(&n, OctetsClip(), 4);
  return ClipAccessoire2D::Taille(n);
}

uint32_t Accessoire2D::Coins(XPoint3* coins) const {
  if (!HasClip()) return 0;
  ClipAccessoire2D clip(const_cast<uint8_t*>(OctetsClip()));
  const uint32_t n = std::min<uint32_t>(clip.GetNbPt(), 4);
  for (uint32_t i = 0; i < n; ++i) coins[i] = clip.GetPt(i);
  return n;
}

void CTempRegion_AC::MoveTo(int32_t x, int32_t y) {
  fContour.clear();
  fContour.emplace_back(x, y);
}

void CTempRegion_AC::LineTo(int32_t x, int32_t y) { fContour.emplace_back(x, y); }

std::vector<CTempRegion_AC::Bande> CTempRegion_AC::Bandes() const {
  std::vector<Bande> bandes;
  const size_t n = fContour.size();
  if (n < 3) return bandes;
  int32_t haut = fContour[0].second, bas = haut;
  for (const auto& p : fContour) {
    haut = std::min(haut, p.second);
    bas = std::max(bas, p.second);
  }
  std::vector<double> xs;
  for (int32_t y = haut; y < bas; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
      const auto& a = fContour[i];
      const auto& b = fContour[(i + 1) % n];
      if ((a.second <= yc) == (b.second <= yc)) continue;
      xs.push_back(a.first + (yc - a.second) * (b.first - a.first) / (b.second - a.second));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // The pixels whose centres lie between the two crossings.
      const int32_t x0 = static_cast<int32_t>(std::ceil(xs[i] - 0.5));
      const int32_t x1 = static_cast<int32_t>(std::ceil(xs[i + 1] - 0.5));
      if (x1 > x0) bandes.push_back({y, x0, x1});
    }
  }
  return bandes;
}

void Accessoire2D::GetClipRgn(CTempRegion_AC* r, TDessin* d) const {
  if (r == nullptr) return;
  r->Vider();
  XPoint3 coins[4];
  if (d == nullptr || Coins(coins) != 4) return;
  int32_t px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    double x = 0, y = 0;
    d->UserToDeviceCoord(coins[i].x, coins[i].y, &x, &y);
    px[i] = arrondit(x);
    py[i] = arrondit(y);
  }
  r->MoveTo(px[3], py[3]);
  for (int i = 0; i < 4; ++i) r->LineTo(px[i], py[i]);
}

Historique* Accessoire2D::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(OctetsClip() + TailleClip());
}

// =============================================================================================
// Library and sub-base

std::string Accessoire2D::GetURLFromImageExt() const {
  BaseDD* base = GetBase();
  BddListe* liste = base != nullptr ? base->GetAcc2Liste() : nullptr;
  if (liste == nullptr || fBibID == 0 || fBibID > liste->GetNbElem()) return {};
  std::string url = liste->GetEntree(fBibID)->GetURLImage();
  liste->Unlock();
  return url;
}

BaseDD* Accessoire2D::GetBibliotheque() const {
  BaseDD* base = GetBase();
  if (base == nullptr || fBibID == 0 || IsImageExt()) return nullptr;
  return base->GetAcc2Base(fBibID);
}

BaseDD* Accessoire2D::NouvelleSousBase() {
  auto* b = new (std::nothrow) BaseDD;
  if (b == nullptr) return nullptr;
  if (b->IBaseDD(nullptr, 0, 1) != 0) {
    delete b;
    return nullptr;
  }
  return b;
}

BaseDD* Accessoire2D::GetAccBase() const {
  if (fSousBase == nullptr && !IsImageExt()) {
    fSousBase = NouvelleSousBase();
    if (fSousBase != nullptr) RecalculPers();
  }
  return fSousBase;
}

bool Accessoire2D::UsePers() const {
  BaseDD* lib = GetBibliotheque();
  DListe* dessins = lib != nullptr ? lib->GetDrawingListe() : nullptr;
  if (dessins == nullptr || fNumDrawing < 1 ||
      static_cast<uint32_t>(fNumDrawing) > dessins->GetNbElem())
    return false;
  const auto* d = static_cast<ElemD*>(dessins->GetElement(static_cast<uint32_t>(fNumDrawing)));
  const bool pers = d->GetMode() != kDessinPlan || d->GetIndexPhoto() != 0;
  dessins->Unlock();
  return pers;
}

namespace {

Accessoire2D::CalculVue gCalculVue = nullptr;

// How many placed drawings' sub-bases are being read, one inside the other.
int32_t gProfondeurLecture = 0;

}  // namespace

void Accessoire2D::InstallerCalculVue(CalculVue f) { gCalculVue = f; }

void Accessoire2D::RemplacerSousBase(BaseDD* neuve) const {
  if (neuve == nullptr) return;
  delete fSousBase;
  fSousBase = neuve;
}

// The record holds no 3D object library list (it is left out of the written lists): the library
// objects of the saved drawing are those of its library document, whose list the sub-base made
// before the lists were read carries. A list the record holds after all is kept.
void Accessoire2D::GarderBibliothequesObjets(BaseDD& lue) const {
  BddListe* recue = lue.GetAcc3Liste();
  BddListe* faite = fSousBase != nullptr ? fSousBase->GetAcc3Liste() : nullptr;
  if (recue == nullptr || faite == nullptr || recue->GetNbElem() != 0 || faite->GetNbElem() == 0)
    return;
  faite->Unlock();
  recue->Unlock();
  if (faite->LClone(recue) != 0) recue->Vider();
  faite->Unlock();
  recue->Unlock();
}

// Outline: the library shows only the drawing and the layers of the preset. A plain drawing (plan
// mode, plan camera) has its elements cloned into the sub-base and both selections dropped. A
// computed view (perspective, axonometry, section) is the result of the hidden-line run on the
// library. Either is made in a new base, which takes the sub-base's place only when it is
// complete: a run stopped or short of memory, or a copy that fails, leaves the former content.
void Accessoire2D::RecalculPers() const {
  if (fSousBase == nullptr || fBibID == 0) return;
  BaseDD* lib = GetBibliotheque();
  if (lib == nullptr) return;
  lib->ShowOnlyDrawingAndLayer(fNumDrawing, fNumReglageCalque);
  DListe* dessins = lib->GetDrawingListe();
  if (dessins == nullptr || lib->GetCoupeListe() == nullptr || lib->GetListeEnvTrv() == nullptr ||
      fNumDrawing < 1 || static_cast<uint32_t>(fNumDrawing) > dessins->GetNbElem())
    return;
  const ElemD d = *static_cast<ElemD*>(dessins->GetElement(static_cast<uint32_t>(fNumDrawing)));
  dessins->Unlock();
  if (d.GetMode() != kDessinPlan || d.GetIndexPhoto() != 0) {
    if (gCalculVue == nullptr) return;
    BaseDD* neuve = NouvelleSousBase();
    if (neuve == nullptr) return;
    const int16_t r = gCalculVue(*this, *lib, d, *neuve);
    if (r == 0) {
      neuve->Unlock();
      RemplacerSousBase(neuve);
      fDateCalcul.Now();
    } else {
      delete neuve;
    }
    if (r == 2) PostAlerte(kAlerteCalculAcc2);
    return;
  }
  BaseDD* neuve = NouvelleSousBase();
  const int16_t copie = neuve != nullptr ? lib->LClone(neuve) : -1;
  lib->Unlock();
  lib->DeselectAll(nullptr, 0);
  if (copie != 0) {
    delete neuve;
    return;
  }
  neuve->Unlock();
  RemplacerSousBase(neuve);
  fSousBase->DeselectAll(nullptr, 0);
}

void Accessoire2D::GetMatriceTrans(TMatrice4* m) const {
  m->Identite();
  m->SetTranslate(fOrigine.x, fOrigine.y, fOrigine.z);
  TAngle a;
  a.SetAngleRadian(fOrientation);
  const XPoint3 zero(0, 0, 0);
  const XVecteur3 axe(0, 0, 1);
  TMatrice4 r;  // SetRot replaces a matrix: the turn is made apart and multiplied in
  r.SetRot(&zero, &axe, &a);
  m->ProdMat(r);
  m->SetScale(fEchelle, fEchelle, fEchelle);
}

template <class F>
void Accessoire2D::AvecPlacement(BaseDD* sb, const TMatrice4& m, F f) const {
  TMatrice4 garde;
  XVecteur3 gardeEchelle;
  sb->GetMatrice(&garde, &gardeEchelle);
  const uint8_t use = sb->UseMatrice();
  TMatrice4 place = m;
  BaseDD* hote = GetBase();
  if (hote != nullptr && hote->UseMatrice()) {
    TMatrice4 h;
    XVecteur3 s;
    hote->GetMatrice(&h, &s);
    place = h;
    place.ProdMat(m);
  }
  const XVecteur3 echelle(fEchelle, fEchelle, fEchelle);
  sb->SetMatrice(&place, &echelle);
  sb->SetUseMatrice(1);
  f();
  sb->SetMatrice(&garde, &gardeEchelle);
  sb->SetUseMatrice(use);
}

// =============================================================================================
// Copies and life

int16_t Accessoire2D::EClone(Liste* copy) {
  ElemBase::EClone(copy);
  auto* twin = copy != nullptr ? static_cast<Accessoire2D*>(copy->GetElement(GetID())) : nullptr;
  if (twin == nullptr) return 0;
  twin->fSousBase = nullptr;
  if (fSousBase != nullptr) {
    twin->fSousBase = NouvelleSousBase();
    if (twin->fSousBase != nullptr) {
      fSousBase->LClone(twin->fSousBase);
      fSousBase->Unlock();
      twin->fSousBase->Unlock();
    }
  }
  return 0;
}

void Accessoire2D::MakeCln(ElemBase* target) {
  ElemBase::MakeCln(target);
  fSousBase = nullptr;
}

void Accessoire2D::Tuer(uint32_t opNumber) {
  ElemBase::Tuer(opNumber);
  delete fSousBase;
  fSousBase = nullptr;
}

void Accessoire2D::MajListeAnnexe(BaseDD* source) {
  ElemBase::MajListeAnnexe(source);
  BaseDD* propre = GetBase();
  BddListe* depuis = source != nullptr ? source->GetAcc2Liste() : nullptr;
  BddListe* vers = propre != nullptr ? propre->GetAcc2Liste() : nullptr;
  if (depuis == nullptr || vers == nullptr || fBibID == 0 || fBibID > depuis->GetNbElem()) return;
  ElemBddListe copie;
  copie.IElemBddListe(*depuis->GetEntree(fBibID));
  depuis->Unlock();
  const uint32_t id = vers->AddElem(copie);
  copie.OublierBase();
  fBibID = id != 0 ? id : 1;
}

void Accessoire2D::GetVElemParam(ElemParam* param) {
  auto* p = static_cast<Acc2Param*>(param);
  p->fEchelle.Set(fEchelle);
  p->fDessin.Set(fNumDrawing);
  p->fCoupe.Set(static_cast<uint32_t>(std::max<int16_t>(fNumCoupe, 0)));
  p->fReglageCalque1.Set(static_cast<uint32_t>(fNumReglageCalque));
  ElemBase::GetVElemParam(param);
}

// =============================================================================================
// Record

// A sub-base without an element shows nothing: it is not written (length 0), as a record without
// one reads back. One made empty on need (an older record, a library that is missing, a computed
// view not yet made) would otherwise be saved as its empty lists, and grow the file at each save.
// A sub-base not made yet (a drawing copied, pasted or read from an older form, not drawn since)
// is made here as a drawing makes it, so that what is written does not depend on whether the
// drawing was drawn. Placed drawings within the sub-base write theirs in turn, as deep as a read
// takes them.
std::vector<uint8_t> Accessoire2D::OctetsSousBase() const {
  std::vector<uint8_t> octets;
  thread_local int32_t tProfondeur = 0;
  struct Niveau {
    Niveau() { ++tProfondeur; }
    ~Niveau() { --tProfondeur; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;
  } niveau;
  if (fSousBase == nullptr && tProfondeur <= kProfondeurSousBase) GetAccBase();
  if (fSousBase == nullptr || fSousBase->GetNbElem() == 0) return octets;
  BddListe* acc3 = fSousBase->GetAcc3Liste();
  fSousBase->SetAcc3BaseListe(nullptr);
  TKivFile f;
  f.SpecifyMemory(&octets);
  if (f.OpenDataFork(kPermReadWrite) == 0) {
    if (WriteListes(*fSousBase, &f) != 0) octets.clear();
    f.CloseDataFork();
  }
  fSousBase->SetAcc3BaseListe(acc3);
  return octets;
}

int16_t Accessoire2D::Read(TKivFile* file) { return ReadBorne(file, BornesLecture{}); }

// The fixed items of a record (the texture, thickness, layer preset and second reserved value only
// when the form has them), then the clip when flagged, its count bounded by the room and the
// record's end.
int16_t Accessoire2D::LireFixe(TKivFile* file, const BornesLecture& bornes, bool complet) {
  int16_t status = Accessoire::Read(file);
  status |= file->Read(&fEchelle);
  status |= file->Read(&fOrientation);
  status |= file->Read(&fNumDrawing);
  status |= file->Read(&fReserve1);
  status |= file->Read(&fNumCoupe);
  if (complet) {
    status |= file->Read(&fNumReglageCalque);
    status |= file->Read(&fTexture);
    status |= file->Read(&fEpaisseur);
    status |= file->Read(&fReserve2);
  } else {
    fNumReglageCalque = fTexture = fEpaisseur = 0;
    fReserve2 = 0;
  }
  if (status != 0) return status;
  if (!HasClip()) return 0;
  uint32_t n = 0;
  status |= file->Read(&n);
  int32_t ici = 0;
  file->GetDataMark(ici);
  const uint64_t octets = 24ull * n;
  const uint64_t place =
      bornes.fPlace >= sizeof(Accessoire2D) + 4u ? bornes.fPlace - sizeof(Accessoire2D) - 4u : 0;
  if (status != 0 || octets > place ||
      static_cast<int64_t>(ici) + static_cast<int64_t>(octets) > bornes.fFin)
    return -1;
  std::memcpy(OctetsClip(), &n, 4);
  ClipAccessoire2D clip(OctetsClip());
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 p;
    status |= file->Read(&p);
    clip.SetPt(&p, i);
  }
  return status;
}

// Older forms hold neither the date nor the sub-base: the sub-base is made on first need.
int16_t Accessoire2D::LireAncien(TKivFile* file, const BornesLecture& bornes, bool complet) {
  const int16_t status = LireFixe(file, bornes, complet);
  fDateCalcul = BDate{};
  fSousBase = nullptr;
  fUsePersCache = status == 0 && UsePers() ? 1 : 0;
  return status;
}

int16_t Accessoire2D::Read030300(TKivFile* file, const BornesLecture& bornes) {
  return LireAncien(file, bornes, false);
}

int16_t Accessoire2D::Read040600(TKivFile* file, const BornesLecture& bornes) {
  return LireAncien(file, bornes, true);
}

// Outline: the fixed items, the clip when flagged (its count bounded by the room and the record's
// end), the date; then the sub-base: made empty for a computed view (the saved result is used),
// else filled from the library; the tag, the length L of the embedded lists, the lists read into
// the sub-base, and the reading resumes exactly L bytes after the length whatever the lists held.
int16_t Accessoire2D::ReadBorne(TKivFile* file, const BornesLecture& bornes) {
  int16_t status = LireFixe(file, bornes, true);
  if (status != 0) return status;
  int16_t an = 0;
  uint8_t mdhms[5] = {};
  status |= file->Read(&an);
  for (uint8_t& b : mdhms) status |= file->Read(&b);
  fDateCalcul.Set(an, mdhms[0], mdhms[1], mdhms[2], mdhms[3], mdhms[4]);
  if (status != 0) return status;

  fSousBase = nullptr;
  fUsePersCache = UsePers() ? 1 : 0;
  if (fUsePersCache != 0)
    fSousBase = NouvelleSousBase();
  else
    GetAccBase();

  uint32_t tag = 0, longueur = 0;
  status |= file->Read(&tag);
  if (status != 0 || tag != kTagSousBase) return -1;
  status |= file->Read(&longueur);
  if (status != 0) return status;
  if (longueur == 0) return 0;
  int32_t debut = 0;
  file->GetDataMark(debut);
  const int64_t fin = static_cast<int64_t>(debut) + longueur;
  if (fin > bornes.fFin || fin > static_cast<int64_t>(debut) + file->OctetsRestants()) return -1;
  // The saved lists replace the sub-base only when they are read whole. A placed drawing inside
  // the sub-base of another reads its own lists in turn: past kProfondeurSousBase levels the
  // lists are skipped and the sub-base keeps what it has.
  if (fSousBase != nullptr && gProfondeurLecture < kProfondeurSousBase) {
    ++gProfondeurLecture;
    BaseDD* lue = NouvelleSousBase();
    if (lue != nullptr && ReadListes(*lue, file, nullptr) == 0) {
      lue->Unlock();
      GarderBibliothequesObjets(*lue);
      RemplacerSousBase(lue);
    } else {
      delete lue;
    }
    --gProfondeurLecture;
  }
  return file->SetDataMark(static_cast<int32_t>(fin), kMarkFromStart);
}

int16_t Accessoire2D::Write(TKivFile* file) {
  int16_t status = Accessoire::Write(file);
  status |= file->Write(&fEchelle);
  status |= file->Write(&fOrientation);
  status |= file->Write(&fNumDrawing);
  status |= file->Write(&fReserve1);
  status |= file->Write(&fNumCoupe);
  status |= file->Write(&fNumReglageCalque);
  status |= file->Write(&fTexture);
  status |= file->Write(&fEpaisseur);
  status |= file->Write(&fReserve2);
  if (HasClip()) {
    ClipAccessoire2D clip(OctetsClip());
    const uint32_t n = clip.GetNbPt();
    status |= file->Write(&n);
    for (uint32_t i = 0; i < n; ++i) {
      const XPoint3 p = clip.GetPt(i);
      status |= file->Write(&p);
    }
  }
  const int16_t an = fDateCalcul.GetAn();
  const uint8_t mdhms[5] = {fDateCalcul.GetMois(), fDateCalcul.GetJour(), fDateCalcul.GetHeure(),
                            fDateCalcul.GetMinute(), fDateCalcul.GetSeconde()};
  status |= file->Write(&an);
  for (const uint8_t& b : mdhms) status |= file->Write(&b);
  status |= file->Write(&kTagSousBase);
  const std::vector<uint8_t> octets = OctetsSousBase();
  const auto longueur = static_cast<uint32_t>(octets.size());
  status |= file->Write(&longueur);
  if (longueur != 0) {
    int32_t n = static_cast<int32_t>(longueur);
    status |= file->Write(octets.data(), &n);
  }
  return status;
}

void Accessoire2D::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  size += 28 + 8 + 8 + 12 + 8 + static_cast<int32_t>(TailleClip()) + 7 + 4 + 4;
  size += static_cast<int32_t>(OctetsSousBase().size());
}

// =============================================================================================
// Constructions

int16_t Accessoire2D::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnAcces2D: return FCreaAcces2D(h);
    case kFnAcces2DFit: return FCreaAcces2DFit(h);
    default: return -1;
  }
}

int16_t Accessoire2D::FCreaAcces2D(Historique* h) {
  int16_t code = 0;
  XPoint3 p;
  code |= h->GetPt(&p, 1, GetBase());
  double prm[5] = {0, 0, 0, 0, 0};
  for (uint32_t j = 0; j < 5; ++j) code |= h->GetParam(&prm[j], j + 1);
  fOrigine = p;
  fEchelle = prm[0] / 1000.0;
  fOrientation = prm[1] / 1000.0 / 180.0 * kPi;
  fNumDrawing = static_cast<int16_t>(std::trunc(prm[2]));
  fNumReglageCalque = static_cast<int16_t>(std::trunc(prm[3]));
  fNumCoupe = static_cast<int16_t>(std::trunc(prm[4]));
  Modified();
  return code;
}

int16_t Accessoire2D::FCreaAcces2DFit(Historique* h) {
  int16_t code = 0;
  XPoint3 p1, p2;
  h->GetPt(&p1, 1, GetBase());
  code |= h->GetPt(&p2, 2, GetBase());
  double prm[4] = {0, 0, 0, 0};
  for (uint32_t j = 0; j < 4; ++j) code |= h->GetParam(&prm[j], j + 1);
  XPoint3 coins[4];
  Rectangle(p1, p2, coins);
  fOrigine = XPoint3((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, (p1.z + p2.z) / 2.0);
  fOrientation = prm[0] / 1000.0 / 180.0 * kPi;
  fNumDrawing = static_cast<int16_t>(std::trunc(prm[1]));
  fNumReglageCalque = static_cast<int16_t>(std::trunc(prm[2]));
  fNumCoupe = static_cast<int16_t>(std::trunc(prm[3]));
  FlagON(kAcc2AvecClip);
  GetClipAccessoire2D().IClipAccessoire2D(4, coins);
  Modified();
  CalculEncombrement();
  FitToClip();
  return code;
}

// =============================================================================================
// Fit

// Outline: the frame's box W x H centred on C. A picture: its size w x h in drawing units, turned
// by the orientation (|cos t| w + |sin t| h across, |sin t| w + |cos t| h up), scaled to touch
// the frame on its tighter side and centred on C. A library drawing: its content measured turned
// but unscaled, then scaled the same way and its middle put on C.
int16_t Accessoire2D::FitToClip() {
  XPoint3 coins[4];
  const uint32_t n = Coins(coins);
  if (n == 0) return -1;
  XPoint3 mn = coins[0], mx = coins[0];
  for (uint32_t i = 1; i < n; ++i) {
    mn = XPoint3(std::fmin(mn.x, coins[i].x), std::fmin(mn.y, coins[i].y), std::fmin(mn.z, coins[i].z));
    mx = XPoint3(std::fmax(mx.x, coins[i].x), std::fmax(mx.y, coins[i].y), std::fmax(mx.z, coins[i].z));
  }
  if (BaseDD* hote = GetBase()) {
    hote->TransformePt(&mn);
    hote->TransformePt(&mx);
  }
  const double W = std::fabs(mx.x - mn.x), H = std::fabs(mx.y - mn.y);
  const XPoint3 c((mn.x + mx.x) / 2.0, (mn.y + mx.y) / 2.0, (mn.z + mx.z) / 2.0);

  const std::string url = GetURLFromImageExt();
  if (!url.empty()) {
    platform::PictureReader* lecteur = platform::pictureReader();
    std::vector<uint8_t> contenu;
    if (lecteur == nullptr || !platform::readPictureFile(platform::pathFromFileUrl(url), &contenu))
      return -1;
    double w = 0.0, h = 0.0;
    const bool pdf = url.size() >= 4 && url.compare(url.size() - 4, 4, ".pdf") == 0;
    if (pdf) {
      const int32_t pages = lecteur->pdfPageCount(contenu);
      if (pages < 1) return -1;
      const int32_t page = fNumDrawing < 1 ? 1 : std::min<int32_t>(fNumDrawing, pages);
      platform::PageBox boite;
      if (!lecteur->pdfPageBox(contenu, page, Is(kAcc2PageEntiere), &boite)) return -1;
      w = boite.width;
      h = boite.height;
    } else if (!lecteur->imageSize(contenu, &w, &h)) {
      return -1;
    }
    w *= kUniteImage;
    h *= kUniteImage;
    const double t = std::fabs(fOrientation);
    const double a = std::fabs(std::cos(t)) * w + std::fabs(std::sin(t)) * h;
    const double b = std::fabs(std::sin(t)) * w + std::fabs(std::cos(t)) * h;
    if (!(a > 0.0) || !(b > 0.0)) return -1;
    fOrigine = c;
    fEchelle = std::fmin(std::fabs(W / a), std::fabs(H / b));
    Modified();
    return 0;
  }

  BaseDD* sb = GetAccBase();
  if (sb == nullptr) return -1;
  const double echelle = fEchelle;
  const XPoint3 origine = fOrigine;
  fEchelle = 1.0;
  fOrigine = XPoint3(0, 0, 0);
  TMatrice4 rotation;
  GetMatriceTrans(&rotation);
  fEchelle = echelle;
  fOrigine = origine;
  XPoint3 dmin, dmax;
  bool mesure = false;
  AvecPlacement(sb, rotation, [&] {
    mesure = sb->CalculEncombrement(1) != 0 && sb->GetEncombrement(&dmin, &dmax) != 0;
  });
  if (!mesure || dmin.x == dmax.x || dmin.y == dmax.y) return -1;
  const double s = std::fmin(W / (dmax.x - dmin.x), H / (dmax.y - dmin.y));
  fEchelle = s;
  fOrigine.x = c.x - s * (dmin.x + dmax.x) / 2.0;
  fOrigine.y = c.y - s * (dmin.y + dmax.y) / 2.0;
  Modified();
  return 0;
}

// =============================================================================================
// Drawing, measuring, picking, transforming

// Whether a picture file can be read at all: a regular file of a picture's size. Anything else
// (missing, a folder, a device, a file too large) is drawn as the element's box.
static bool ImageLisible(const std::string& url) {
  std::error_code ec;
  const std::filesystem::path p = platform::pathFromFileUrl(url);
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  const auto taille = std::filesystem::file_size(p, ec);
  return !ec && taille > 0 && taille <= platform::kMaxPictureFileBytes;
}

// Outline: the box alone for a preview, for a library that gives no content (missing, unreadable,
// empty) and for a picture that cannot be read; otherwise the content placed by the placement
// matrix, then the frame outline in the element's pen, then the box of a selected element.
void Accessoire2D::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  const std::string url = GetURLFromImageExt();
  const bool image = !url.empty();
  BaseDD* sb = image ? nullptr : GetAccBase();
  bool vide = image ? !ImageLisible(url) : sb == nullptr;
  if (sb != nullptr) {
    vide = sb->GetNbElem() == 0;
    sb->Unlock();
  }
  if (Is(kElemSeul) || vide) {
    // A drawing without content shows its box in the palette's first colour (the selection
    // colour when selected), whatever pen the element drawn before it left; a preview keeps the
    // tool's pen.
    if (!Is(kElemSeul))
      device->SelectPen(0, 0, Is(kElemSelect) ? CouleurSelection() : ColorFromClut(0));
    CalculEncombrement();
    TraceEncombrement(device);
    return;
  }
  if (image) {
    // A picture is cut by the frame's rectangle on the device.
    platform::gfx::Surface* surface = device->GetCurrentCGContext();
    if (surface == nullptr) surface = device->GetGrafPort();
    XPoint3 coins[4];
    DevPointReel dev[4];
    bool couper = surface != nullptr && Coins(coins) == 4;
    if (couper && GetBase() != nullptr)
      for (XPoint3& c : coins) GetBase()->TransformePt(&c);
    couper = couper && device->User3ToDeviceCoord(coins, dev, 4) == 0;
    if (couper) {
      double x0 = dev[0].x, y0 = dev[0].y, x1 = dev[0].x, y1 = dev[0].y;
      for (const DevPointReel& p : dev) {
        x0 = std::fmin(x0, p.x);
        y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x);
        y1 = std::fmax(y1, p.y);
      }
      surface->saveState();
      surface->clipToRect(x0, y0, x1 - x0, y1 - y0);
    }
    device->DrawAccessoire(*this, nullptr);
    if (couper) surface->restoreState();
  } else {
    BaseDD* hote = GetBase();
    uint32_t couleur = 0;
    const uint8_t forcee = hote != nullptr ? hote->GetCouleurForcee(&couleur) : 0;
    sb->SetCouleurForcee(forcee, couleur);
    TMatrice4 m;
    GetMatriceTrans(&m);
    // The frame limits the content to what the eye sees through it.
    alignas(16) unsigned char place[kTailleMasque];
    Projection* proj = device->GetProj();
    EqListe* masque = proj != nullptr ? GetEClip(proj->GetObs(), place) : nullptr;
    // The sub-base's walk judges its elements against the device's clip volume and the frame.
    // With neither (a device without clip volume, or one lent without it because the drawing lies
    // wholly inside the view), nothing limits the content: every element is inside, whatever an
    // earlier drawing on a smaller view left marked.
    if (masque == nullptr && device->GetClip() == nullptr) sb->DoToAll(BaseDD::Action, nullptr);
    AvecPlacement(sb, m, [&] {
      device->SetNewClip(1);
      device->DrawAccessoire(*this, masque);
    });
    if (masque != nullptr) masque->~EqListe();
  }
  if (Is(kAcc2CadreVisible) && HasClip()) {
    device->SelectPen(static_cast<uint32_t>(fTexture), static_cast<uint32_t>(fEpaisseur),
                      GetCouleur(0));
    GetClipAccessoire2D().Trace(GetBase(), device);
  }
  // The content drawn, neither its flattening onto a plane nor a drawing rotation of the view's
  // projection outlives it.
  if (sb != nullptr) sb->SetAplatir(0, nullptr);
  if (Projection* proj = device->GetProj()) proj->SetNoDepRot();
  if (Is(kElemSelect)) {
    device->SelectPen(0, 0, CouleurSelection());
    TraceEncombrement(device);
  }
}

int16_t Accessoire2D::DoExplosion(ProcAction& sink) const {
  BaseDD* sb = GetAccBase();
  if (sb == nullptr) return 0;
  TMatrice4 m;
  GetMatriceTrans(&m);
  AvecPlacement(sb, m, [&] { ParcourirBase(*sb, sink); });
  return 0;
}

bool Accessoire2D::CalculEncombrement() {
  XPoint3 coins[4];
  const uint32_t n = Coins(coins);
  if (n > 0) {
    BaseDD* hote = GetBase();
    for (uint32_t i = 0; i < n; ++i)
      if (hote != nullptr) hote->TransformePt(&coins[i]);
    XPoint3 mn = coins[0], mx = coins[0];
    for (uint32_t i = 1; i < n; ++i) {
      mn = XPoint3(std::fmin(mn.x, coins[i].x), std::fmin(mn.y, coins[i].y), std::fmin(mn.z, coins[i].z));
      mx = XPoint3(std::fmax(mx.x, coins[i].x), std::fmax(mx.y, coins[i].y), std::fmax(mx.z, coins[i].z));
    }
    SetEncombrement(mn, mx);
    return true;
  }
  if (BaseDD* sb = IsImageExt() ? nullptr : GetAccBase()) {
    TMatrice4 m;
    GetMatriceTrans(&m);
    XPoint3 mn, mx;
    bool mesure = false;
    AvecPlacement(sb, m, [&] {
      mesure = sb->CalculEncombrement(1) != 0 && sb->GetEncombrement(&mn, &mx) != 0;
    });
    if (mesure) {
      SetEncombrement(mn, mx);
      return true;
    }
  }
  const XVecteur3 d(kDemiBoite, kDemiBoite, kDemiBoite);
  SetEncombrement(fOrigine - d, fOrigine + d);
  return false;
}

double Accessoire2D::DistPtElem(XPoint3* p) {
  XPoint3 mn, mx;
  if (GetEncombrement(&mn, &mx) && p->x >= mn.x && p->x <= mx.x && p->y >= mn.y && p->y <= mx.y &&
      p->z >= mn.z && p->z <= mx.z)
    return 0.0;
  XPoint3 o;
  GetOrigine(&o);
  return (o - *p).Norme();
}

int16_t Accessoire2D::GetPt(XPoint3* out, uint32_t i) const {
  if (i == 0) {
    GetOrigine(out);
    return 0;
  }
  XPoint3 coins[4];
  if (i > 4 || Coins(coins) < i) return -1;
  *out = coins[i - 1];
  return 0;
}

int32_t Accessoire2D::CoinProche(XPoint3* p) {
  int32_t meilleur = 0;
  double d = 2e20;
  for (uint32_t i = 0; i <= 4; ++i) {
    XPoint3 q;
    if (GetPt(&q, i) != 0) continue;
    const double di = (q - *p).Norme();
    if (di < d) {
      d = di;
      meilleur = static_cast<int32_t>(i);
    }
  }
  return meilleur;
}

void Accessoire2D::PointProche(XPoint3* p) { GetOrigine(p); }

int16_t Accessoire2D::ModifierElem(TMatrice4* m, uint8_t force) {
  Modified();
  Historique* h = nullptr;
  if (force == 1 || GetHistorique(&h) != 0)
    m->Transforme(&fOrigine, 1);
  else
    h->Modifier(m);
  if (!Is(kAcc2BougerDansClip) && HasClip()) {
    ClipAccessoire2D clip = GetClipAccessoire2D();
    for (uint32_t i = 0; i < clip.GetNbPt(); ++i) {
      XPoint3 q = clip.GetPt(i);
      m->Transforme(&q, 1);
      clip.SetPt(&q, i);
    }
  }
  return 1;
}

int16_t EnregistrerAccessoire2D() {
  int16_t s = EnregistrerTypeElemBorne<Accessoire2D, &Accessoire2D::ReadBorne>(
      kTypeAccessoire2D, kTailleOrigineAccessoire2D);
  s |= EnregistrerTypeElemBorne<Accessoire2D, &Accessoire2D::Read030300>(
      kTypeAccessoire2D030300, kTailleOrigineAccessoire2D);
  s |= EnregistrerTypeElemBorne<Accessoire2D, &Accessoire2D::Read040600>(
      kTypeAccessoire2D040600, kTailleOrigineAccessoire2D);
  return s;
}
