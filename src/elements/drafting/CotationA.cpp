// The angular dimension: fields and records (current and older), its construction from five
// clicks, the angular text template, extension lines, explosion, picking, transformation and
// projection into another database.
#include "elements/drafting/CotationA.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/StyleCotation.h"
#include "database/StyleTexte.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "params/ElemParam.h"
#include "render/ProcAction.h"
#include "render/Projection.h"

CotationA::CotationA() : fLRap1(0.0), fLRap2(0.0), fRotTexte(0.0), fModele{} {
  SetTaille(static_cast<uint32_t>(sizeof(CotationA)));
}

int16_t CotationA::ICotationA(BaseDD* base, CotationA* source, Projection* proj) {
  ElemParam param;
  source->GetElemParam(&param);
  const int16_t s = IElement3D(base, &param);
  SetCouleur(source->GetCouleur(1));
  // A style index has meaning only within its own base, so the number kept here is the one base
  // returns for its copy of the style.
  SetStyleIndex(base->CopyStyleCotationFromBase(source->GetBase(),
                                                static_cast<uint32_t>(source->GetStyleIndex())));
  XPoint3 c;
  source->GetCentre(&c);
  SetCotation(proj->BDDToProj2Z0(source->GetOrigine()), proj->BDDToProj2Z0(source->GetExtremite()),
              XVecteur3(0.0, 0.0, 1.0), -1);
  fCentre = proj->BDDToProj2Z0(c);
  fLRap1 = source->fLRap1;
  fAngle = source->fAngle;
  fLRap2 = source->fLRap2;
  fPosTexte = source->fPosTexte;
  fRotTexte = source->fRotTexte;
  std::memcpy(fModele, source->fModele, sizeof fModele);
  Modified();
  return s;
}

void CotationA::Init(double lrap1, TAngle angle, double lrap2, XPoint3 centre, XVecteur2 pos,
                     double rot) {
  fLRap1 = lrap1;
  fAngle = angle;
  fLRap2 = lrap2;
  fCentre = centre;
  fPosTexte = pos;
  fRotTexte = rot;
}

void CotationA::SetTexte(const char* modele) {
  std::memset(fModele, 0, sizeof fModele);
  if (modele != nullptr) std::strncpy(fModele, modele, sizeof fModele - 1);
}

XPoint3* CotationA::GetCentre(XPoint3* out) const {
  *out = Place(fCentre);
  return out;
}

int16_t CotationA::GetPt(XPoint3* out, uint32_t i) const {
  if (i == 0) {
    *out = GetOrigine();
    return 0;
  }
  if (i == 1) {
    *out = GetExtremite();
    return 0;
  }
  return -1;
}

bool CotationA::IsCoherent() const {
  XPoint3 c;
  GetCentre(&c);
  // The cross product of the two sides lies along the normal while they open an angle and vanishes
  // when they line up, as at 0 or 180 degrees.
  const XVecteur3 v = (GetExtremite() - c) ^ (GetOrigine() - c);
  return !v.EstPresqueOrtho(GetNormal(0));
}

// x follows the first side and y is a quarter turn counter-clockwise from it: with the centre at
// 0, the origin at (5, 0, 0) and the normal along z, x is (1, 0, 0) and y is (0, 1, 0). fPosTexte
// is counted along these same axes.
void CotationA::GetPlanTexte(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
  XPoint3 c;
  GetCentre(&c);
  x = GetOrigine() - c;
  x.Normer(1.0);
  z = GetNormal(0);
  y = z ^ x;
  y.Normer(1.0);
}

XVecteur3* CotationA::GetTangenteDep(XVecteur3* v) const {
  XPoint3 c;
  GetCentre(&c);
  *v = GetNormal(0) ^ (GetOrigine() - c);
  return v;
}

void CotationA::GetName(char* buffer) { std::strcpy(buffer, "CotationA"); }

Historique* CotationA::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(CotationA));
}

int16_t CotationA::ExecuteHisto(Historique* h) {
  return h->GetNumFonction() == kFnCotA ? FCrCotationA(h) : -1;
}

// Outline: the arc of radius |P4 - C| runs from the first side (P2) counter-clockwise about N to
// the second (P3); each side's extension length is the signed distance from the arc to its
// point (positive outside); the text position is P5 in the frame (u, w) of the first side; the
// text turns back by the first side's angle in the plane's own frame. The style is always 9.
int16_t CotationA::FCrCotationA(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  const XPoint3 c = l.Pt(2), p2 = l.Pt(3), p3 = l.Pt(4), p4 = l.Pt(5);
  const int16_t code = l.code;
  XPoint3 p5 = p4;
  p5 = l.Pt(6);
  if (c == p2 || p2 == p3) return -1;
  const XVecteur3 u = XVecteur3(p2 - c).Normer(1.0);
  const XVecteur3 w = XVecteur3(n ^ (p2 - c)).Normer(1.0);
  const double r = Distance(p4, c);
  fPosTexte = XVecteur2((p5 - c) * u, (p5 - c) * w);
  const XPoint3 a2 = c + XVecteur3(p2 - c).Normer(r);
  const XPoint3 a3 = c + XVecteur3(p3 - c).Normer(r);
  SetCotation(a2, a3, n, 9);
  // The dot product is positive when the point lies beyond the arc. With C at 0 and a radius of
  // 10, P2 at 14 on the same ray gives +4 and P2 at 7 gives -3.
  fLRap1 = Signe((p2 - a2) * (a2 - c)) * Distance(p2, a2);
  fLRap2 = Signe((p3 - a3) * (a3 - c)) * Distance(p3, a3);
  fAngle = TAngle(0.0, 0.0);
  fAngle.SetAnglePente((p3 - c) * w, (p3 - c) * u, nullptr);
  XPlan plan;
  plan.Init(c, n);
  XVecteur3 v1, v2;
  plan.GetVecDir(v1, v2);
  const double alpha = std::atan2((p2 - c) * v2, (p2 - c) * v1);
  // DoExplosion starts from the first side's axes and applies this turn, which brings the text
  // back to v1: a side at 30 degrees from v1 stores -30.
  fRotTexte = -alpha * 180.0 / M_PI;
  fCentre = c;
  Modified();
  // The fields are already replaced when this test fails, unlike at the early return above.
  return IsCoherent() ? code : -1;
}

// Outline: "^0" and "^1" append their text only when the output stays within 30 characters;
// other characters are written in place, the place moving on only up to the 30th.
void CotationA::TraiterTexte(StyleCotation* style, const char* modele, double longueur,
                             double degres, char* sortie) const {
  int32_t n = 0;
  auto ajouter = [&](const char* t) {
    const int32_t l = static_cast<int32_t>(std::strlen(t));
    // A value goes in whole or not at all: after 25 characters "45.00" fits and reaches 30, after
    // 26 it is left out.
    if (n + l > kMaxTexteCotationA) return;
    std::memcpy(sortie + n, t, static_cast<size_t>(l));
    n += l;
  };
  for (const char* c = modele; c != nullptr && *c != 0; ++c) {
    if (c[0] == '^' && (c[1] == '0' || c[1] == '1')) {
      char texte[kTailleTexteUnite];
      if (c[1] == '0')
        std::snprintf(texte, sizeof texte, "%.2f", degres);
      else
        FormaterLongueur(style, longueur, texte, sizeof texte);
      ajouter(texte);
      ++c;
      continue;
    }
    sortie[n] = *c;
    if (n <= kMaxTexteCotationA - 1) ++n;
  }
  // Characters past the 30th land on sortie[30], which this zero replaces, so sortie needs 31
  // bytes.
  sortie[n] = 0;
}

bool CotationA::GetLigneRappel(StyleCotation* style, XPoint3* a, XPoint3* b, uint32_t side,
                               uint8_t force) const {
  const double g = Longueur(force != 0 ? 0.0 : style->GetExtVal());
  if (!style->Is(0x1) && force == 0) return false;
  const double q = Longueur(side == 1 ? fLRap2 : fLRap1);
  const double theta = side == 1 ? fAngle.GetAngleRadian() : 0.0;
  // The line starts on the other side of the arc from the measured point: with g = 2, q = 4 runs
  // it from -2 to 4, and q = -3 from 2 to -3.
  const double c = -Signe(q) * g;
  if (c == q) return false;
  XPoint3 centre;
  GetCentre(&centre);
  const XVecteur3 n = GetNormal(0);
  const XVecteur3 r = GetOrigine() - centre;
  const XVecteur3 p = n ^ r;
  // This turns r by theta about the normal; it needs a unit normal square to r, so that p has the
  // length of r.
  const XVecteur3 rho = r * std::cos(theta) + p * std::sin(theta);
  const XPoint3 k = centre + rho;
  const XVecteur3 unite = XVecteur3(rho).Normer(1.0);
  *a = k + unite * c;
  *b = k + unite * q;
  return true;
}

// Outline: extension lines, the arc from the origin through the half angle to the end recomputed
// from the angle; a preview stops there. Then the start symbol, the text (placed by PosTexte in
// the frame of the first side, turned by RotTexte about the normal, showing the angle and the arc
// length at the first measured point) and the end symbol.
int16_t CotationA::DoExplosion(ProcAction& sink) const {
  StyleCotation style;
  GetStyleCotation(&style);
  StyleTexte txt;
  GetStyleTexteCotation(txt);
  for (uint32_t side = 0; side <= 1; ++side) {
    XPoint3 a, b;
    if (GetLigneRappel(&style, &a, &b, side, 0)) sink.ActionSeg(a, b);
  }
  const double e = Longueur(style.GetExtVal());
  const double h = Longueur(txt.GetHauteurTexte());
  XPoint3 o = GetOrigine();
  XPoint3 c;
  GetCentre(&c);
  XVecteur3 n = GetNormal(0);
  const XVecteur3 r = o - c;
  const XVecteur3 p = n ^ r;
  const double theta = fAngle.GetAngleRadian();
  // The half-angle point settles which way round the arc goes: for 270 degrees it lies at 135, on
  // the long arc and not on the short one.
  const XPoint3 m = c + r * std::cos(theta / 2.0) + p * std::sin(theta / 2.0);
  XPoint3 fin = c + r * std::cos(theta) + p * std::sin(theta);
  sink.ActionArc(o, fin, m);
  if (Is(kElemSeul)) return 0;

  XVecteur3 t = n ^ (o - c);
  t.Normer(e);
  DoExtremite(o, t, n, style.GetExt1Type(), sink);

  const XVecteur3 rh = XVecteur3(r).Normer(1.0);
  const XVecteur3 ph = XVecteur3(p).Normer(1.0);
  XVecteur3 f = ph * h;
  const XVecteur2 dir = style.GetDirTexte();
  XVecteur3 g = rh * dir.x + ph * dir.y;
  const XPoint3 origine = c + rh * Longueur(fPosTexte.x) + ph * Longueur(fPosTexte.y);

  StyleCotation force = style;
  // The flag is raised on a copy so that the measured point can be had even when the style hides
  // the extension lines, while style itself stays unchanged.
  force.FlagON(0x1);
  XPoint3 a1, b1 = o;
  if (!GetLigneRappel(&force, &a1, &b1, 0, 0)) b1 = o;
  // The length is that of the arc through the first measured point: if that point is 14 from the
  // centre, 90 degrees give 1.5708 * 14, about 21.99.
  const double longueur = theta * Distance(b1, c);
  char texte[kTailleTexteCotation];
  TraiterTexte(&style, fModele, longueur, fAngle.GetAngleDegres(), texte);

  TMatrice4 rot;
  const XPoint3 zero;
  TAngle angle;
  angle.SetAngleDegres(fRotTexte);
  rot.SetRot(&zero, &n, &angle);
  XPoint3 fp(f.x, f.y, f.z), gp(g.x, g.y, g.z);
  rot.Transforme(&fp, 1);
  rot.Transforme(&gp, 1);
  f = fp - zero;
  g = gp - zero;
  g.Normer(f.Norme());
  Plume(sink);
  sink.ActionStyleTxt(txt);
  sink.ActionTxt(origine, f, g, Longueur(txt.GetInterligne()), 0.0, texte);

  // The start tangent already runs into the arc; the sign is turned here so that the end symbol
  // also points back into it.
  XVecteur3 contre = -(n ^ (fin - c));
  contre.Normer(e);
  DoExtremite(fin, contre, n, style.GetExt2Type(), sink);
  return 0;
}

// ---- Picking and transformation ----

void CotationA::PointProche(XPoint3* p) {
  // Works in stored coordinates and moves the point along its ray to the whole circle, even
  // outside the dimension's angle: centre 0 and radius 10 take (3, 4, 0) to (6, 8, 0).
  XVecteur3 v = *p - fCentre;
  v.Normer(Distance(OrigineStockee(), fCentre));
  *p = fCentre + v;
}

double CotationA::DistPtElem(XPoint3* p) {
  XPoint3 q = *p;
  PointProche(&q);
  return Distance(*p, q);
}

int32_t CotationA::CoinProche(XPoint3* p) {
  return Distance(GetExtremite(), *p) < Distance(GetOrigine(), *p) ? 1 : 0;
}

int16_t CotationA::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  // With a usable history only the history is transformed and the fields here stay; mode 1 or a
  // missing history moves the stored points instead.
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    XPoint3 o = OrigineStockee(), e = ExtremiteStockee();
    // The normal travels as the end point of a vector from the origin, so a translation cancels
    // out in bout - o.
    XPoint3 bout = o + NormaleStockee();
    m->Transforme(&o, 1);
    m->Transforme(&e, 1);
    m->Transforme(&bout, 1);
    m->Transforme(&fCentre, 1);
    SetCotation(o, e, bout - o, -1);
  } else {
    h->Modifier(m);
  }
  Modified();
  return 1;
}

// ---- Records ----

namespace {

int16_t LireModele(TKivFile* file, char* modele) {
  int32_t n = kTailleTexteCotation;
  const int16_t s = file->Read(modele, &n);
  // The last byte is forced to zero before strlen, which could otherwise run past a text stored
  // without an end; the bytes after the text are then cleared.
  modele[kTailleTexteCotation - 1] = 0;
  const size_t l = std::strlen(modele);
  std::memset(modele + l, 0, kTailleTexteCotation - l);
  return s;
}

}  // namespace

int16_t CotationA::Write(TKivFile* file) {
  fModele[sizeof fModele - 1] = 0;
  const size_t l = std::strlen(fModele);
  std::memset(fModele + l, 0, sizeof fModele - l);
  int16_t s = Cotation::Write(file);
  // This order differs from that of the members and is the one Read follows; the two must change
  // together.
  s |= file->Write(&fAngle);
  s |= file->Write(&fLRap1);
  s |= file->Write(&fLRap2);
  s |= file->Write(&fPosTexte);
  s |= file->Write(&fRotTexte);
  s |= file->Write(&fCentre);
  int32_t n = sizeof fModele;
  s |= file->Write(fModele, &n);
  return s;
}

int16_t CotationA::Read(TKivFile* file) {
  int16_t s = Cotation::Read(file);
  s |= file->Read(&fAngle);
  s |= file->Read(&fLRap1);
  s |= file->Read(&fLRap2);
  s |= file->Read(&fPosTexte);
  s |= file->Read(&fRotTexte);
  s |= file->Read(&fCentre);
  s |= LireModele(file, fModele);
  return s;
}

int16_t CotationA::Read260199(TKivFile* file) {
  int16_t s = Cotation::Read(file);
  // The angle is one double here, and fRotTexte is not in the record, so it keeps the value it
  // had, 0 in a new object.
  double radians = 0.0;
  s |= file->Read(&radians);
  fAngle.SetAngleRadian(radians);
  s |= file->Read(&fLRap1);
  s |= file->Read(&fLRap2);
  s |= file->Read(&fPosTexte);
  s |= file->Read(&fCentre);
  s |= LireModele(file, fModele);
  return s;
}

void CotationA::DoNeedDiskSpace(int32_t& size) {
  Cotation::DoNeedDiskSpace(size);
  // The fields Write adds take 24 + 8 + 16 + 8 + 16 + 8 + 32 = 112 bytes, so a new field in the
  // record changes this sum too.
  size += 112;
}

int16_t EnregistrerCotationA() {
  int16_t s = EnregistrerTypeElem<CotationA>(kTypeCotationA, kTailleOrigineCotationA);
  // The older code gets its own reader, while Write produces just the current form, so an old
  // dimension is saved again in the new one.
  s |= EnregistrerTypeElemDate<CotationA, &CotationA::Read260199>(kTypeCotationA260199,
                                                                  kTailleOrigineCotationA);
  return s;
}
