// The layout of a text: line breaking and measuring at 20 points in its style's font (through the
// installed font service), the box with its margins, fourteen reference points and attach point,
// the parameters handed to devices and sinks, the orientation in the text's plane, and two font
// measures at 128 points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "platform/Text.h"
#include "render/Fontes.h"
#include "render/LignesTexte.h"

namespace {

constexpr double kTailleMesure = 20.0;     // points of the line breaker
constexpr double kTailleMetrique = 128.0;  // points of the font measures

}  // namespace

// Outline:
//   1. hs: the style height, or |VecHauteur| with own height; the wrapping width is the paragraph
//      width / hs x 20 points in 16.16 fixed point, none (0x7FFFFFFF) when that is 0. Measured in
//      the style's font and face (bold, italic, underline, condensed, extended), as it is drawn.
//   2. lines end at returns (the line keeps its return) and where the breaker wraps them.
//   3. a line counts the whole wrapping width, unless no paragraph width is set, it ends in a
//      return or it is empty: then its measured advance (its return left out).
//   4. the result is the widest line / 20 x the style's own height.
double LargeurLigneStyle(const StyleTexte& style, const std::u16string& texte) {
  return AvanceUnites(PoliceDuStyle(style), kTailleMesure, texte, 0, texte.size(),
                      ToStyleTexteSysteme(style.GetFace())) /
         kTailleMesure * style.GetHauteurTexte();
}

void Texte::LargeurTexteNBLigne(double* largeur, uint32_t* nbLignes, Table* table,
                                int16_t mode) const {
  StyleTexte style;
  GetStyleTexte(style);
  const double hs = Is(kTexteHauteurPropre) ? fVecHauteur.Norme() : style.GetHauteurTexte();
  int32_t fixe = 0;
  if (hs > 0.0) fixe = SaturerLong(std::trunc(fLargeurParagraphe / hs * kTailleMesure * 65536.0));
  const bool limite = fixe > 0;
  if (fixe == 0) fixe = 0x7FFFFFFF;
  const double ligneEntiere = static_cast<double>(fixe) / 65536.0;

  const std::string police = PoliceDuStyle(style);
  const int16_t face = ToStyleTexteSysteme(style.GetFace());
  const std::u16string t = GetTexte();
  const std::vector<LigneTexte> lignes =
      CouperLignes(police, kTailleMesure, t, ligneEntiere, limite, face);
  double plusLarge = 0.0;
  for (const LigneTexte& l : lignes) {
    double w = ligneEntiere;
    if (!limite || l.retour || l.fin == l.debut)
      w = AvanceUnites(police, kTailleMesure, t, l.debut, l.retour ? l.fin - 1 : l.fin, face);
    plusLarge = std::max(plusLarge, w);
    if (table == nullptr) continue;
    if (mode == kTexteLargeursLignes) {
      table->Ajouter(&w);
    } else if (mode == kTexteDebutsLignes) {
      const uint32_t debut = static_cast<uint32_t>(l.debut);
      table->Ajouter(&debut);
    }
  }
  *largeur = plusLarge / kTailleMesure * style.GetHauteurTexte();
  *nbLignes = static_cast<uint32_t>(lignes.size());
}

void Texte::HauteurInterligne(const StyleTexte& style, double* h, double* il) const {
  BaseDD* base = GetBase();
  const double hs = style.GetHauteurTexte();
  if (Is(kTexteHauteurPropre)) {
    *h = GetVecHauteur().Norme();
    *il = hs != 0.0 ? style.GetInterligne() * *h / hs : 0.0;
  } else {
    *h = hs;
    *il = style.GetInterligne();
    if (base != nullptr) {
      base->TransformeLongueur(h);
      base->TransformeLongueur(il);
    }
  }
}

// Outline:
//   1. without own height, the stored vectors take the style height (k = hs / |VecHauteur|): a
//      style whose height changed rescales its texts, keeping the proportion of the two vectors.
//      A k within rounding of 1 leaves them (rescaling at every layout would make them drift), and
//      so does a style height of no size, below zero or not finite (rescaled by such a k the text
//      would empty or turn over at every layout).
//   2. u runs along the reading direction over r L, v up over h; T = (N - 1) il + h.
//   3. corners A top left, B bottom left, C bottom right, D top right around the lines, widened by
//      the margin m = |h - il| in whole units (sideways along the unit of u, zero for a text of
//      no width), and h/4 below the last base line.
//   4. the reference point of the attach point (1 to 13) is moved onto the insertion point; the
//      drawing origin follows.
void Texte::Get4Pt(XPoint3* coins, XPoint3* references) const {
  StyleTexte style;
  GetStyleTexte(style);
  const double hs = style.GetHauteurTexte();
  const double k = EchelleStyle();
  if (k != 1.0) {
    fVecHauteur = fVecHauteur * k;
    fVecLargeur = fVecLargeur * k;
  }
  double L = 0.0;
  uint32_t N = 1;
  LargeurTexteNBLigne(&L, &N, nullptr, 0);
  double h = 0.0, il = 0.0;
  HauteurInterligne(style, &h, &il);
  if (Is(kTexteHauteurPropre)) {
    L = hs != 0.0 ? L * GetVecHauteur().Norme() / hs : 0.0;
  } else if (GetBase() != nullptr) {
    GetBase()->TransformeLongueur(&L);
  }
  const double r = style.GetLargeurSurHauteur();
  const XPoint3 O = GetOrigine();
  XVecteur3 u = GetVecLargeur();
  u.Normer(r * L);
  const XVecteur3 v = GetVecHauteur();
  const XVecteur3 uh = XVecteur3(v).Normer(1.0);
  const XVecteur3 uw = XVecteur3(u).Normer(1.0);
  const double T = (static_cast<double>(N) - 1.0) * il + h;
  const double m = std::trunc(std::fabs(h - il));

  XPoint3 A = O + v;
  XPoint3 B = A - uh * T;
  XPoint3 C = B + u;
  XPoint3 D = A + u;
  A = A - uw * m + uh * m;
  B = B - uw * m - uh * m - v / 4.0;
  C = C + uw * m - uh * m - v / 4.0;
  D = D + uw * m + uh * m;

  auto table = [&](XPoint3* t) {
    t[0] = O;
    t[1] = A;
    t[2] = Milieu(A, D);
    t[3] = D;
    t[4] = Milieu(A, B);
    t[5] = Milieu(A, C);
    t[6] = Milieu(D, C);
    t[7] = B;
    t[8] = Milieu(B, C);
    t[9] = C;
    t[10] = A - uh * m - v / 2.0;
    t[11] = D - uh * m - v / 2.0;
    t[12] = B + uh * m + v / 2.0 + v / 4.0;
    t[13] = C + uh * m + v / 2.0 + v / 4.0;
  };
  fOrigineTrace = O;
  if (fAttachPt >= 1 && fAttachPt <= 13) {
    XPoint3 t[14];
    table(t);
    const XVecteur3 S = t[fAttachPt] - O;
    A = A - S;
    B = B - S;
    C = C - S;
    D = D - S;
    fOrigineTrace = O - S;
  }
  coins[0] = A;
  coins[1] = B;
  coins[2] = C;
  coins[3] = D;
  if (references != nullptr) table(references);
}

int16_t Texte::GetPt(XPoint3* out, uint32_t i) const {
  if (i > 13) return -1;
  XPoint3 coins[4], references[14];
  Get4Pt(coins, references);
  *out = references[i];
  return 0;
}

bool Texte::CalculEncombrement() {
  XPoint3 c[4];
  Get4Pt(c, nullptr);
  XPoint3 mini = c[0], maxi = c[0];
  for (const XPoint3& p : c) {
    mini = XPoint3(std::fmin(mini.x, p.x), std::fmin(mini.y, p.y), std::fmin(mini.z, p.z));
    maxi = XPoint3(std::fmax(maxi.x, p.x), std::fmax(maxi.y, p.y), std::fmax(maxi.z, p.z));
  }
  SetEncombrement(mini, maxi);
  return true;
}

void Texte::GetParamDessin(StyleTexte& style, XPoint3& origine, XVecteur3& hauteur,
                           XVecteur3& largeur, double& interligne, double& paragraphe) {
  BaseDD* base = GetBase();
  double hs = style.GetHauteurTexte();
  paragraphe = fLargeurParagraphe;
  if (base != nullptr) {
    base->TransformeLongueur(&hs);
    base->TransformeLongueur(&paragraphe);
  }
  hauteur = GetVecHauteur();
  if (hauteur.Norme() != hs) {
    CalculEncombrement();
    hauteur = GetVecHauteur();
  }
  if (!Is(kTexteHauteurPropre)) hauteur.Normer(hs);
  largeur = GetVecLargeur();
  interligne = style.GetInterligne();
  if (base != nullptr) base->TransformeLongueur(&interligne);
  if (Is(kTexteHauteurPropre) && hs != 0.0) interligne *= hauteur.Norme() / hs;
  origine = GetOrigineTrace();
}

int16_t Texte::GetOrientation(TAngle& angle) const {
  XVecteur3 X, Y, Z;
  GetRepere(GetNormal(0), X, Y, Z);
  const XPoint3 O = GetOrigine();
  angle = Angle3Pt(O + X, O, O + GetVecLargeur(), GetNormal(0));
  return 0;
}

int16_t Texte::SetOrientation(TAngle& angle) {
  const XVecteur3 n = GetNormal(0);
  XVecteur3 X, Y, Z;
  GetRepere(n, X, Y, Z);
  const XVecteur3 vl = GetVecLargeur(), vh = GetVecHauteur();
  const XPoint3 O = GetOrigine();
  const double delta = Angle3Pt(O + vl, O, O + vh, n).GetAngleRadian();
  const double t = angle.GetAngleRadian();
  // The stored lengths are kept (the getters give them at the style height).
  const double k = EchelleStyle();
  fVecLargeur = (X * std::cos(t) + Y * std::sin(t)).Normer(vl.Norme() / k);
  fVecHauteur = (X * std::cos(t + delta) + Y * std::sin(t + delta)).Normer(vh.Norme() / k);
  return 0;
}

double Texte::GetAscent() const {
  StyleTexte style;
  GetStyleTexte(style);
  const double h = Is(kTexteHauteurPropre) ? fVecHauteur.Norme() : style.GetHauteurTexte();
  double ascent = 0.0, descent = 0.0;
  if (!MetriquesPolice(PoliceDuStyle(style).c_str(), kTailleMetrique, &ascent, &descent) ||
      ascent + descent <= 0.0)
    return h;
  return h * ascent / (ascent + descent);
}

double Texte::LargeurTexte() const {
  StyleTexte style;
  GetStyleTexte(style);
  const std::string police = PoliceDuStyle(style);
  const std::string texte = GetCharTexte();
  double plusLarge = 0.0;
  size_t debut = 0;
  for (;;) {
    const size_t fin = std::min(texte.find('\r', debut), texte.size());
    const std::u16string ligne = platform::macRomanToUtf16(texte.substr(debut, fin - debut));
    plusLarge = std::max(plusLarge, AvanceUnites(police, kTailleMetrique, ligne, 0, ligne.size()));
    if (fin >= texte.size()) break;
    debut = fin + 1;
  }
  if (plusLarge == 0.0) return style.GetHauteurTexte();
  return plusLarge * style.GetHauteurTexte() / kTailleMetrique;
}
