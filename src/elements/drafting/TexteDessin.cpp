// A text on the devices and in the geometry sinks: drawn as glyphs, or as its outline (previews,
// empty texts, texts seen edge-on), framed, exploded line by line, tested against the working
// plane; its hit tests and its turning over.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "database/BaseDD.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/Liste.h"
#include "foundation/Palette.h"
#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "params/PreferenceApp.h"
#include "platform/Text.h"
#include "render/ProcAction.h"
#include "render/ProcPlanTravail.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

// Height, line spacing and the step between lines (one line down) in model units.
struct Pas {
  double h, il;
  XVecteur3 descente;
};

}  // namespace

namespace {

Pas PasLignes(const Texte& t, const StyleTexte& style) {
  Pas p{};
  const double hs = style.GetHauteurTexte();
  p.h = hs;
  p.il = style.GetInterligne();
  const XVecteur3 vh = t.GetVecHauteur();
  if (t.Is(kTexteHauteurPropre)) {
    if (hs != 0.0) p.il *= vh.Norme() / hs;
    p.h = vh.Norme();
  } else if (t.GetBase() != nullptr) {
    t.GetBase()->TransformeLongueur(&p.h);
    t.GetBase()->TransformeLongueur(&p.il);
  }
  p.descente = (-vh).Normer(p.il);
  return p;
}

}  // namespace

// ---- Drawing ----

void Texte::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  if (Is(kElemSelect)) {
    device->SelectPen(0, 0, CouleurSelection());
    if (gPref != nullptr && gPref->fBoiteTemporaire != 0) TraceEncombrement(device);
  } else {
    device->SelectPen(0, 0, GetCouleur(0));
  }
  if (IsEmpty() || Is(kElemSeul)) {
    TraceSkelette(device);
  } else {
    XPoint3 o;
    XVecteur3 n(0, 0, 1);
    if (device->GetProj() != nullptr) device->GetPlanProj(o, n);
    if (GetNormal(0).EstPresqueOrtho(n))
      TraceSkelette(device);
    else
      device->DrawTexte(*this);
  }
  if (fEncadrement == kTexteCadre || Is(kElemSelect)) {
    XPoint3 coins[4];
    Get4Pt(coins, nullptr);
    device->StartPath();
    device->DrawPLine(coins, 4, 1);
    device->EndPath();
  }
}

void Texte::TraceSkelette(TDessin* device) const {
  ProcDessin sink(device, kModeTrace);
  DoSkelette(sink);
}

void Texte::TraceEncombrement(TDessin* device) {
  XPoint3 mini, maxi;
  if (!GetEncombrement(&mini, &maxi)) return;
  device->StartPath();
  if (device->GetProj() != nullptr && device->IsProjVerticale()) {
    device->MoveTo2(maxi.x, maxi.y, 1);
    device->LineTo2(maxi.x, mini.y);
    device->LineTo2(mini.x, mini.y);
    device->LineTo2(mini.x, maxi.y);
    device->LineTo2(maxi.x, maxi.y);
  }
  device->DrawMarker(&mini, 3, ColorFromClut(0));
  device->DrawMarker(&maxi, 3, ColorFromClut(0));
  device->EndPath();
}

// ---- Explosion ----

int16_t Texte::DoExplosion(ProcAction& sink) const {
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), 0);
  int16_t resultat = 0;
  if (fEncadrement == kTexteCadre) {
    XPoint3 c[4];
    Get4Pt(c, nullptr);
    sink.ActionSeg(c[0], c[1]);
    sink.ActionSeg(c[1], c[2]);
    sink.ActionSeg(c[2], c[3]);
    resultat = sink.ActionSeg(c[3], c[0]);
  }
  if (!IsEmpty() && !Is(kElemSeul)) {
    StyleTexte style;
    GetStyleTexte(style);
    sink.ActionStyleTxt(style);
    DoExploseMultiline(sink);
  } else {
    DoSkelette(sink);
  }
  return resultat;
}

// Each line goes out as style and text from its base line start, keeping its ending return; the
// pen moves one line down after every line, empty ones included.
int16_t Texte::DoExploseMultiline(ProcAction& sink) const {
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), 0);
  StyleTexte style;
  GetStyleTexte(style);
  const Pas pas = PasLignes(*this, style);
  Table debuts;
  debuts.ITable(sizeof(uint32_t));
  double L = 0.0;
  uint32_t N = 1;
  LargeurTexteNBLigne(&L, &N, &debuts, kTexteDebutsLignes);
  const std::string texte = GetCharTexte();
  XPoint3 p = GetOrigineTrace();
  for (uint32_t i = 1; i <= N; ++i) {
    const uint32_t debut = *static_cast<uint32_t*>(debuts.GetElement(i));
    const uint32_t fin = i < N ? *static_cast<uint32_t*>(debuts.GetElement(i + 1))
                               : static_cast<uint32_t>(texte.size());
    debuts.Unlock();
    const std::string ligne = debut < texte.size()
                                  ? texte.substr(debut, std::min<size_t>(fin, texte.size()) - debut)
                                  : "";
    if (!ligne.empty() && L != 0.0) {
      XPoint3 origine;
      XVecteur3 hauteur, largeur;
      double interligne = 0.0, paragraphe = 0.0;
      const_cast<Texte*>(this)->GetParamDessin(style, origine, hauteur, largeur, interligne,
                                               paragraphe);
      sink.ActionStyleTxt(style);
      sink.ActionTxt(p, hauteur, largeur, style.GetInterligne(), paragraphe, ligne.c_str());
    }
    p = p + pas.descente;
  }
  debuts.UnlockAll();
  return 0;
}

// The outline: each line's base line as long as the line, then a stroke up the left side from the
// last base line to the top of the first line.
int16_t Texte::DoSkelette(ProcAction& sink) const {
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), 0);
  StyleTexte style;
  GetStyleTexte(style);
  const Pas pas = PasLignes(*this, style);
  const double k = pas.h / 20.0 * style.GetLargeurSurHauteur();
  const XVecteur3 w = GetVecLargeur().Normer(1.0);
  Table largeurs;
  largeurs.ITable(sizeof(double));
  double L = 0.0;
  uint32_t N = 1;
  LargeurTexteNBLigne(&L, &N, &largeurs, kTexteLargeursLignes);
  const XPoint3 origine = GetOrigineTrace();
  XPoint3 p = origine, dernier = origine;
  for (uint32_t i = 1; i <= largeurs.GetNbElem(); ++i) {
    const double lw = *static_cast<double*>(largeurs.GetElement(i));
    largeurs.Unlock();
    if (lw != 0.0) sink.ActionSeg(p + w * (k * lw), p);
    dernier = p;
    p = p + pas.descente;
  }
  largeurs.UnlockAll();
  sink.ActionSeg(dernier, origine + GetVecHauteur());
  return 0;
}

// The frame always takes part: the answer is that of the last segment of the explosion.
int16_t Texte::CoupeGreen(TDessin* device) {
  uint8_t flag = 0;
  PACoupePlan sink(device, &flag);
  const int16_t cadre = fEncadrement;
  fEncadrement = kTexteCadre;
  DoExplosion(sink);
  fEncadrement = cadre;
  return flag;
}

// ---- Hit tests ----

// Winding in the text plane: the signed angles at p over the four edges add up to about 360
// degrees inside and 0 outside.
bool Texte::Contient(XPoint3* p) const {
  XPoint3 c[4];
  Get4Pt(c, nullptr);
  const XVecteur3 n = GetNormal(0);
  double somme = 0.0;
  for (int i = 0; i < 4; ++i) {
    const XPoint3& a = c[(i + 3) % 4];
    const XPoint3& b = c[i];
    if (a == b) continue;
    const double angle = Angle3Pt(a, *p, b).GetAngleDegres();
    somme += ((a - *p) ^ (b - *p)) * n > 0.0 ? angle : -angle;
  }
  return std::trunc(somme) != 0.0;
}

// The point of the box's edges nearest to p (each edge taken as the segment it is), or p itself
// when its projection lies inside the box.
void Texte::PointProche(XPoint3* p) {
  XPlan plan;
  GetPlan(plan, 0);
  XPoint3 projete = plan.Projette(*p);
  if (Contient(&projete)) return;
  XPoint3 c[4];
  Get4Pt(c, nullptr);
  double meilleure = 2e20;
  XPoint3 resultat = *p;
  for (int i = 0; i < 4; ++i) {
    const XPoint3& a = c[(i + 3) % 4];
    const XPoint3& b = c[i];
    if (a == b) continue;
    const XVecteur3 d = b - a;
    double t = ((*p - a) * d) / (d * d);
    t = std::fmax(0.0, std::fmin(1.0, t));
    const XPoint3 pied = a + d * t;
    const double dist = Distance(pied, *p);
    if (dist < meilleure) {
      meilleure = dist;
      resultat = pied;
    }
  }
  *p = resultat;
}

double Texte::DistPtElem(XPoint3* p) {
  if (Contient(p)) return 0.0;
  XPoint3 q = *p;
  PointProche(&q);
  return Distance(*p, q);
}

int32_t Texte::CoinProche(XPoint3* p) {
  XPoint3 coins[4], references[14];
  Get4Pt(coins, references);
  double meilleure = 134217727.0;
  int32_t indice = 0;
  for (int32_t i = 0; i < 14; ++i) {
    const double d = Distance(*p, references[i]);
    if (d < meilleure) {
      meilleure = d;
      indice = i;
    }
  }
  return indice;
}

// The mirror in the plane through the box centre across the reading direction.
int16_t Texte::Retourner() {
  XPoint3 coins[4], references[14];
  Get4Pt(coins, references);
  XVecteur3 normale = references[4] - references[6];
  // A box without width (no glyph measured) still has its reading direction: the width vector.
  if (normale.EstPresqueVide()) normale = -GetVecLargeur();
  TMatrice4 miroir;
  miroir.SetSymetriePlan(&references[5], &normale);
  // A text built from its history turns its history and is rebuilt from it at once: it shows
  // what its history gives, so a later rebuild leaves it where it is.
  const int16_t resultat = ModifierElem(&miroir, 0);
  if (HasHistorique()) ExecuteHistos();
  return resultat;
}

// ---- The model device's drawer ----

// The text's style becomes the device's text style, and the whole text is drawn with its drawing
// parameters through the device's model text drawing.
void DessinerTexte(TDessin& device, Texte& texte) {
  StyleTexte style;
  texte.GetStyleTexte(style);
  XPoint3 origine;
  XVecteur3 hauteur, largeur;
  double interligne = 0.0, paragraphe = 0.0;
  texte.GetParamDessin(style, origine, hauteur, largeur, interligne, paragraphe);
  device.SetStyleTexte(style);
  device.DrawText(origine, hauteur, largeur, interligne, paragraphe, texte.GetTexte());
}

// The text is an element of its base for the time of the drawing only: the base gives its
// placement and its style, and the device's own text drawer lays it out.
void DessinerTexteTemporaire(TDessin& device, const TexteTemporaire& t) {
  Texte texte;
  texte.SetBase(t.base);
  texte.FlagON(t.flags);
  texte.SetOrigine(&t.origine);
  texte.SetVecHauteur(&t.hauteur);
  texte.SetVecLargeur(&t.largeur);
  texte.SetAttachPt(t.attache);
  texte.SetStyleIndex(t.style);
  texte.SetTexteMac(t.texte != nullptr ? t.texte : "");
  device.DrawTexte(texte);
}
