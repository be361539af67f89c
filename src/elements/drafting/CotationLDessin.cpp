// Drawing and picking of the linear dimension: the explosion into a geometry sink (pen, extension
// lines, dimension line, then symbols and one text per part), the extension-line geometry, the
// text frame turned to stay readable, and the nearest point, station and distance.
#include <cmath>

#include "database/BaseDD.h"
#include "database/StyleCotation.h"
#include "database/StyleTexte.h"
#include "elements/drafting/CotationL.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "render/ProcAction.h"

namespace {

// Where the first base line of a one-line text starts, for a text laid out as the text element
// lays it out with its own height vh, its reading direction vw and attach point 7 (bottom left)
// or 8 (bottom centre) on t: the box reaches h/4 + m below the base line and m before the text,
// m = |h - il| in whole units; u is the text's width along vw.
XPoint3 OrigineTexte(const XPoint3& t, const XVecteur3& vh, const XVecteur3& vw,
                     const StyleTexte& style, const char* texte, int16_t attache) {
  const double h = vh.Norme();
  const double hs = style.GetHauteurTexte();
  const double il = hs != 0.0 ? style.GetInterligne() * h / hs : 0.0;
  const double m = std::trunc(std::fabs(h - il));
  const double largeur = hs != 0.0 ? LargeurTexteStyle(style, texte) * h / hs : 0.0;
  XVecteur3 u = vw;
  u.Normer(style.GetLargeurSurHauteur() * largeur);
  const XVecteur3 uh = XVecteur3(vh).Normer(1.0);
  const XVecteur3 uw = XVecteur3(u).Normer(1.0);
  const XVecteur3 bas = uh * m + vh / 4.0;
  if (attache == 7) return t + uw * m + bas;
  return t - u / 2.0 + bas;
}

}  // namespace

// Outline: g is the overshoot beyond the dimension line (0 with force); the line of station k runs
// across the dimension line from g on the far side to g short of the measured point, which lies at
// the station's extension length r across the line (the side by the sign of r).
bool CotationL::GetLigneRappel(StyleCotation* style, XPoint3* a, XPoint3* b, uint32_t k,
                               uint8_t force) const {
  const double g = Longueur(force != 0 ? 0.0 : style->GetExtVal());
  if (!style->Is(0x1) && force == 0) return false;
  double r = 0.0;
  if (k == 0) {
    r = fLRap1F;
  } else if (const SousCotL* p = GetSousCotL(k)) {
    r = p->fLRap;
  } else {
    return false;
  }
  r = Longueur(r);
  if (r == 0.0) return false;
  const double s = Signe(r);
  XPoint3 p;
  GetPt(&p, k);
  XVecteur3 u = GetNormal(0) ^ (GetExtremite() - GetOrigine());
  u.Normer(1.0);
  *a = p + u * (-s * g);
  *b = p + u * (r - s * g);
  return true;
}

void CotationL::GetPlanTexte(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
  Cotation::GetPlan(x, y, z);
  StyleCotation style;
  GetStyleCotation(&style);
  if (!style.Is(0x1000)) return;
  if (x.x < 0.0 || (x.x == 0.0 && y.x > 0.0) || (x.x == 0.0 && y.x == 0.0 && x.y < 0.0)) {
    x = -x;
    y = -y;
  }
}

XVecteur3* CotationL::GetTangenteDep(XVecteur3* v) const {
  *v = ExtremiteStockee() - OrigineStockee();
  return v;
}

// Outline:
//   1. pen; extension lines of stations 0 .. n; the dimension line (S0 to Sn, or with 0x200 from
//      S0, or S1 with 0x400, to the extremity); a preview stops here;
//   2. the start symbol at S0 along D (sized by the extension value);
//   3. per part: the start symbol of the part (not cumulative), its text (the value, or the
//      running sum when cumulative) centred on the part or standing at its end (0x2), moved by
//      its offset, turned over with the element's flip; the end symbol against D.
int16_t CotationL::DoExplosion(ProcAction& sink) const {
  StyleCotation style;
  GetStyleCotation(&style);
  StyleTexte txt;
  GetStyleTexteCotation(txt);
  const uint32_t n = fNbSousCotL;
  const XPoint3 o = GetOrigine();
  const XVecteur3 D = GetExtremite() - o;
  XVecteur3 N = GetNormal(0);
  const double e = Longueur(style.GetExtVal());
  const double h = Longueur(txt.GetHauteurTexte());
  const double il = Longueur(txt.GetInterligne());
  auto station = [&](uint32_t k) {
    XPoint3 p;
    GetPt(&p, k);
    return p;
  };

  Plume(sink);
  for (uint32_t k = 0; k <= n; ++k) {
    XPoint3 a, b;
    if (GetLigneRappel(&style, &a, &b, k, 0)) sink.ActionSeg(a, b);
  }
  if (!style.Is(0x200))
    sink.ActionSeg(station(0), station(n));
  else
    sink.ActionSeg(style.Is(0x400) ? station(1) : station(0), station(0) + D);
  if (Is(kElemSeul)) return 0;

  XVecteur3 d = D;
  d.Normer(e);
  XPoint3 s0 = station(0);
  DoExtremite(s0, d, N, style.GetExt1Type(), sink);

  XVecteur3 X, Y, Z;
  GetPlanTexte(X, Y, Z);
  XVecteur3 vh = style.Is(0x2) ? X * h : Y * h;
  const XVecteur2 dir = style.GetDirTexte();
  XVecteur3 vw = X * dir.x + Y * dir.y;
  const bool retournee = Is(kCotationRetournee);
  if (retournee) {
    vh = -vh;
    vw = -vw;
  }
  XVecteur3 H, J, K;
  Cotation::GetPlan(H, J, K);
  const int16_t attache = style.Is(0x2) ? 7 : 8;

  XPoint3 A = s0;
  double v = 0.0;
  for (uint32_t i = 1; i <= n; ++i) {
    const SousCotL* p = GetSousCotL(i);
    XPoint3 B = station(i);
    if (!style.Is(0x100)) DoExtremite(A, d, N, style.GetExt2Type(), sink);
    XVecteur3 G = H * Longueur(p->fPosTexte.x) + J * Longueur(p->fPosTexte.y);
    if (retournee) G = -G;
    const XPoint3 T = style.Is(0x2) ? B + G : Milieu(A, B) + G;
    v = style.Is(0x100) ? v + p->fValeur : p->fValeur;
    char texte[kTailleTexteCotation];
    TraiterTexte(&style, p->fModele, v, texte);
    const XPoint3 P = OrigineTexte(T, vh, vw, txt, texte, attache);
    XVecteur3 largeur = vw;
    largeur.Normer(vh.Norme());
    Plume(sink);
    sink.ActionStyleTxt(txt);
    sink.ActionTxt(P, vh, largeur, il, 0.0, texte);
    XVecteur3 contre = -d;
    DoExtremite(B, contre, N, style.GetExt2Type(), sink);
    A = B;
  }
  return 0;
}

// ---- Picking ----

void CotationL::PointProche(XPoint3* p) {
  XPoint3 a, b;
  GetPt(&a, 0);
  GetPt(&b, fNbSousCotL);
  if (a == b) return;
  *p = p->PlusProcheD(a, b);
}

double CotationL::DistPtElem(XPoint3* p) {
  XPoint3 q = *p;
  PointProche(&q);
  return Distance(*p, q);
}

int32_t CotationL::CoinProche(XPoint3* p) {
  double meilleur = 2e20;
  int32_t k = 0;
  for (uint32_t i = 0; i <= fNbSousCotL; ++i) {
    XPoint3 s;
    GetPt(&s, i);
    const double d = Distance(s, *p);
    if (d < meilleur) {
      meilleur = d;
      k = static_cast<int32_t>(i);
    }
  }
  return k;
}
