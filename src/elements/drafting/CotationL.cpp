// The linear dimension: its parts and stations, the editing of parts (templates, text offsets,
// removal of a station, search of a part), transformation, projection into another database and
// its record.
#include "elements/drafting/CotationL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "foundation/TKivFile.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "params/ElemParam.h"
#include "render/Projection.h"

// ---- SousCotL ----

void SousCotL::SetTexte(const char* modele) {
  std::memset(fModele, 0, sizeof fModele);
  // A null modele leaves the part's text empty, whereas CotationL::SetTexte ignores it and keeps
  // the text.
  if (modele == nullptr) return;
  std::strncpy(fModele, modele, sizeof fModele - 1);
}

int16_t SousCotL::Read(TKivFile* file) {
  int16_t s = file->Read(&fValeur);
  s |= file->Read(&fLRap);
  s |= file->Read(&fPosTexte);
  int32_t n = sizeof fModele;
  s |= file->Read(fModele, &n);
  fModele[sizeof fModele - 1] = 0;
  const size_t l = std::strlen(fModele);
  std::memset(fModele + l, 0, sizeof fModele - l);
  return s;
}

int16_t SousCotL::Write(TKivFile* file) {
  fModele[sizeof fModele - 1] = 0;
  const size_t l = std::strlen(fModele);
  std::memset(fModele + l, 0, sizeof fModele - l);
  int16_t s = file->Write(&fValeur);
  s |= file->Write(&fLRap);
  s |= file->Write(&fPosTexte);
  int32_t n = sizeof fModele;
  s |= file->Write(fModele, &n);
  return s;
}

// ---- CotationL ----

CotationL::CotationL() : fNbSousCotL(0), fLRap1F(0.0) {
  SetTaille(static_cast<uint32_t>(sizeof(CotationL)));
}

int16_t CotationL::ICotationL(BaseDD* base, ElemParam* param, uint32_t n) {
  const int16_t s = IElement3D(base, param);
  fNbSousCotL = n;
  SetTaille(static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * n));
  // The caller must have reserved the object with room for n parts, because they are written
  // directly behind it.
  std::memset(static_cast<void*>(Parts()), 0, sizeof(SousCotL) * n);
  SetTexte(0, "");
  return s;
}

int16_t CotationL::ICotationL(BaseDD* base, CotationL* source, Projection* proj) {
  ElemParam param;
  source->GetElemParam(&param);
  const int16_t s = IElement3D(base, &param);
  SetTexture(static_cast<uint32_t>(source->GetTexture()));
  SetEpaisseur(static_cast<uint32_t>(source->GetEpaisseur()));
  SetCouleur(source->GetCouleur(1));
  SetStyleIndex(base->CopyStyleCotationFromBase(source->GetBase(),
                                                static_cast<uint32_t>(source->GetStyleIndex())));
  const XPoint3 o = proj->BDDToProj2Z0(source->GetOrigine());
  const XPoint3 e = proj->BDDToProj2Z0(source->GetExtremite());
  SetCotation(o, e, XVecteur3(0.0, 0.0, 1.0), -1);
  fNbSousCotL = source->fNbSousCotL;
  fLRap1F = source->fLRap1F;
  std::memcpy(static_cast<void*>(Parts()), source->Parts(), sizeof(SousCotL) * fNbSousCotL);
  SetTaille(static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * fNbSousCotL));
  Modified();
  return s;
}

SousCotL* CotationL::GetSousCotL(uint32_t i) const {
  if (i == 0 || i > fNbSousCotL) return nullptr;
  return Parts() + (i - 1);
}

void CotationL::Init1(double lrap1f, double valeur, double lrap, const XVecteur2* pos) {
  fLRap1F = lrap1f;
  if (SousCotL* p = GetSousCotL(1)) {
    p->fValeur = valeur;
    p->fLRap = lrap;
    if (pos != nullptr)
      p->fPosTexte = *pos;
    else
      ResetTextePosition(1);
  }
  Modified();
}

void CotationL::Init3(uint32_t i, double valeur, double lrap, const XVecteur2* pos,
                      const char* modele) {
  SousCotL* p = GetSousCotL(i);
  if (p == nullptr) return;
  p->fValeur = valeur;
  p->fLRap = lrap;
  // Without modele the part keeps its template; without pos its offset returns to (0, 0).
  if (modele != nullptr) p->SetTexte(modele);
  if (pos != nullptr)
    p->fPosTexte = *pos;
  else
    ResetTextePosition(i);
}

void CotationL::SetTexte(uint32_t i, const char* modele) {
  if (modele == nullptr) return;
  if (i != 0) {
    if (SousCotL* p = GetSousCotL(i)) p->SetTexte(modele);
    return;
  }
  SousCotL* parts = Parts();
  for (uint32_t k = 0, n = fNbSousCotL; k < n; ++k) parts[k].SetTexte(modele);
}

void CotationL::ResetTextePosition(uint32_t i) {
  if (SousCotL* p = GetSousCotL(i)) p->fPosTexte = XVecteur2(0.0, 0.0);
  Modified();
}

// Station i: the origin moved along the dimension by the first i part lengths (stored
// coordinates), then placed.
int16_t CotationL::GetPt(XPoint3* out, uint32_t i) const {
  if (i == 0) {
    *out = GetOrigine();
    return 0;
  }
  if (i > fNbSousCotL) return -1;
  double s = 0.0;
  // Lengths 3, 4 and 5 put station 2 at 7 from the origin. The extremity gives only the direction,
  // so the last station need not fall on it.
  for (uint32_t k = 1; k <= i; ++k) s += GetSousCotL(k)->fValeur;
  XVecteur3 d = ExtremiteStockee() - OrigineStockee();
  d.Normer(s);
  *out = Place(OrigineStockee() + d);
  return 0;
}

bool CotationL::IsCoherent() const {
  const XVecteur3 d = GetExtremite() - GetOrigine();
  return !d.EstPresqueParallele(GetNormal(0));
}

Historique* CotationL::GetHistoriquePos() {
  // The place depends on the part count, so changing fNbSousCotL without moving the history would
  // leave this pointing at the wrong bytes.
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(CotationL) +
                                       sizeof(SousCotL) * fNbSousCotL);
}

void CotationL::GetName(char* buffer) { std::strcpy(buffer, "CotationL"); }

// Outline: without history (or forced) the points move as points and the normal as the point
// origin + normal; each part's length is measured again along the new line, signed, from the
// image of its own length laid from the old origin. Extension lengths and offsets stay.
int16_t CotationL::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    // The old ends are kept because SetCotation replaces them while the loop still needs the old
    // origin and direction.
    const XPoint3 o0 = OrigineStockee(), e0 = ExtremiteStockee();
    XPoint3 o = o0, e = e0;
    m->Transforme(&o, 1);
    m->Transforme(&e, 1);
    XPoint3 bout = o0 + NormaleStockee();
    m->Transforme(&bout, 1);
    SetCotation(o, e, bout - o, -1);
    XVecteur3 u = e - o;
    u.Normer(1.0);
    for (uint32_t i = 1; i <= fNbSousCotL; ++i) {
      SousCotL* p = GetSousCotL(i);
      XVecteur3 d = e0 - o0;
      d.Normer(p->fValeur);
      XPoint3 q = o0 + d;
      m->Transforme(&q, 1);
      // With a uniform scale of 2 a part of 4 comes out as 8; a plain move or turn leaves it at 4.
      // Measuring from the origin instead of the part's own station gives the same length, since
      // the transform is linear.
      p->fValeur = (q - o) * u;
    }
  } else {
    h->Modifier(m);
  }
  Modified();
  return 1;
}

// Outline: station 0 hands the origin to station 1 (the direction kept), a middle station joins
// its two parts into the first, the last station drops the last part. A history after the parts
// moves down with them.
bool CotationL::SuppressionSousCot(uint32_t k) {
  const uint32_t n = fNbSousCotL;
  // The last remaining part cannot be removed; k = n is allowed, since n parts have n + 1
  // stations.
  if (n <= 1 || k > n) return false;
  Historique* histo = nullptr;
  const bool avecHisto = HasHistorique() && GetHistorique(&histo) == 0 && histo != nullptr;
  const uint32_t tailleHisto = avecHisto ? histo->GetTaille() : 0;
  SousCotL* p = Parts();
  if (k == 0) {
    fLRap1F = p[0].fLRap;
    const XVecteur3 d = ExtremiteStockee() - OrigineStockee();
    const XPoint3 o = OrigineStockee() + XVecteur3(d).Normer(p[0].fValeur);
    // Both ends shift by the removed length, so the direction cannot collapse when that length
    // reaches the extremity. Parts 3, 4, 5 become 4, 5.
    const XPoint3 e = o + d;
    SetOrigine(&o);
    SetExtremite(&e);
    std::memmove(static_cast<void*>(p), p + 1, sizeof(SousCotL) * (n - 1));
  } else if (k < n) {
    // Removing station 1 from 3, 4, 5 gives 7, 5. The joined part ends where the second one did,
    // so it takes that extension length, but it keeps the first one's text and offset.
    p[k - 1].fValeur += p[k].fValeur;
    p[k - 1].fLRap = p[k].fLRap;
    std::memmove(static_cast<void*>(p + k), p + k + 1, sizeof(SousCotL) * (n - k - 1));
  }
  p[n - 1].fValeur = 0.0;
  fNbSousCotL = n - 1;
  // GetHistoriquePos already uses the lowered count, so it gives the new place, 64 bytes lower;
  // the old and new ranges can overlap, hence memmove.
  if (avecHisto) std::memmove(static_cast<void*>(GetHistoriquePos()), histo, tailleHisto);
  SetTaille(GetTaille() - static_cast<uint32_t>(sizeof(SousCotL)));
  Modified();
  return true;
}

XPoint3 CotationL::GetTextePos(uint32_t i) const {
  XVecteur3 x, y, z;
  GetPlanTexte(x, y, z);
  const SousCotL* p = GetSousCotL(i);
  XPoint3 debut;
  // Part i starts at station i - 1; for i one past the last part, p is null and the handle is the
  // last station.
  GetPt(&debut, i - 1);
  if (p == nullptr) return debut;
  return debut + x * Longueur(p->fPosTexte.x) + y * Longueur(p->fPosTexte.y);
}

uint32_t CotationL::ChercherSousCotLIndex(const XPoint3& p, int16_t mode) const {
  double meilleur = 1e20;
  uint32_t resultat = 1;
  for (uint32_t i = 1; i <= fNbSousCotL; ++i) {
    XPoint3 c;
    if (mode == 1) {
      c = GetTextePos(i);
    } else {
      XPoint3 a, b;
      GetPt(&a, i - 1);
      GetPt(&b, i);
      c = Milieu(a, b);
    }
    const double d = Distance(c, p);
    // The strict comparison keeps the lower index on a tie. In mode 2, parts of 4 and 6 have their
    // middles at 2 and 7, so a point at 5 on the line gives part 2.
    if (d < meilleur) {
      meilleur = d;
      resultat = i;
    }
  }
  return resultat;
}

// ---- Record ----

int16_t CotationL::Write(TKivFile* file) {
  int16_t s = Cotation::Write(file);
  // The count goes before the parts because LireBorne must know it to check and read them.
  s |= file->Write(&fNbSousCotL);
  s |= file->Write(&fLRap1F);
  for (uint32_t i = 1; i <= fNbSousCotL; ++i) s |= GetSousCotL(i)->Write(file);
  return s;
}

void CotationL::DoNeedDiskSpace(int32_t& size) {
  Cotation::DoNeedDiskSpace(size);
  // 12 is the count (4) and the first extension length (8): three parts add 12 + 192 = 204 bytes.
  size += 12 + 64 * static_cast<int32_t>(fNbSousCotL);
}

int16_t CotationL::Read(TKivFile* file) {
  BornesLecture bornes;
  // Only the room is filled in here; the end of the record stays at what BornesLecture starts
  // with.
  bornes.fPlace = GetTailleMax();
  return LireBorne(file, bornes);
}

// The count is refused (the record fails, no part read) unless it is at least 1 and its parts
// fit both the record's remaining bytes and the room after the fixed part.
int16_t CotationL::LireBorne(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = Cotation::Read(file);
  uint32_t n = 0;
  int32_t mark = 0;
  // The mark is taken after the base part and before the count, which is why the check below adds
  // 12 for the two fields read next.
  if (s != 0 || file->GetDataMark(mark) != 0) return s != 0 ? s : -1;
  s |= file->Read(&n);
  s |= file->Read(&fLRap1F);
  if (s != 0) return s;
  // The product is made in 64 bits: in 32, a count of 67108864 would give 0 and pass the check.
  const uint64_t parts = uint64_t{64} * n;
  if (n < 1 || static_cast<int64_t>(mark) + 12 + static_cast<int64_t>(parts) > bornes.fFin ||
      sizeof(CotationL) + parts > bornes.fPlace)
    return -1;
  // The count is stored only once accepted, as GetSousCotL reaches the parts through it; a refusal
  // leaves the earlier count in place.
  fNbSousCotL = n;
  for (uint32_t i = 1; i <= n; ++i) s |= GetSousCotL(i)->Read(file);
  SetTaille(static_cast<uint32_t>(sizeof(CotationL) + parts));
  return s;
}

int16_t EnregistrerCotationL() {
  // LireBorne is registered as the reader, so a record read by type has its part count checked
  // against the bounds it is given.
  return EnregistrerTypeElemBorne<CotationL, &CotationL::LireBorne>(kTypeCotationL,
                                                                    kTailleOrigineCotationL);
}
