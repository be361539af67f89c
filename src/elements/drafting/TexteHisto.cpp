// Construction of a text from its history: at one point horizontal in its plane (1400), at a point
// with the attach point chosen from a direction point (1401), along two points with or without
// wrapping to their distance (1404, 1405), and the label of a room, its text generated from the
// room on every replay (1607).
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/GeoDessin.h"
#include "elements/drafting/Texte.h"
#include "geometry/XPlan.h"

namespace {

// The attach point that puts the box on the side of the insertion point facing the direction
// point, from d = insertion point - direction point in the plane's upward frame; 0 keeps the
// current one.
int16_t AttacheDirection(double dx, double dy) {
  if (dx == 0.0) return dy > 0.0 ? 2 : 8;
  const double a = std::atan2(dy, dx) * 180.0 / M_PI;
  switch (static_cast<int32_t>(std::trunc(a / 45.0))) {
    case 0: return 6;
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 4: return 4;
    case -1: return 9;
    case -2: return 8;
    case -3: return 7;
    default: return 0;
  }
}

// The vectors of a text lying level in a plane: the width r * h along the plane's X direction, the
// height h along its Y.
void VecteursNiveau(const XPlan& plan, double hauteur, double r, XVecteur3* largeur,
                    XVecteur3* haut) {
  XVecteur3 x, y;
  plan.GetVecDir(x, y);
  *largeur = x.Normer(r * hauteur);
  *haut = y.Normer(hauteur);
}

// What a construction answers once its text is laid out: -1 when the text is longer than its
// record holds or has no width, else the code of its reads.
int16_t Reponse(const Texte& texte, int16_t code) {
  if (texte.Length() > kTailleChaineTexte - 1 || texte.VecLargeurStocke().EstVide()) return -1;
  return code;
}

}  // namespace

// The layout of the new geometry (vectors to the style height, drawing origin); the box itself is
// left stale, to be computed when asked, so that a replayed text stores the same flags as one
// just read.
void Texte::Disposer() const {
  XPoint3 coins[4];
  Get4Pt(coins, nullptr);
}

int16_t Texte::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnTxt1Pt: return FCreaTxt1Pt(h);
    case kFnTxtLTexte: return FCreaTxtLTexte(h);
    case kFnTxt2Pt:
    case kFnTxt2PtParagraphe: return FCreaTxt2Pt(h);
    case kFnTxtPiece: return FCreaTxtPiece(h);
    default: return -1;
  }
}

// h: parameter 1 with own height, else the style height; r: the style's width/height ratio.
void Texte::HauteurConstruction(Historique* histo, double* h, double* r) const {
  StyleTexte style;
  GetStyleTexte(style);
  *h = style.GetHauteurTexte();
  if (Is(kTexteHauteurPropre)) {
    *h = 0.0;
    histo->GetParam(h, 1);
  }
  *r = style.GetLargeurSurHauteur();
}

int16_t Texte::FCreaTxt1Pt(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  fOrigine = l.Pt(2);
  double hauteur = 0.0, r = 1.0;
  HauteurConstruction(h, &hauteur, &r);
  VecteursNiveau(XPlan(fOrigine, n), hauteur, r, &fVecLargeur, &fVecHauteur);
  Modified();
  Disposer();
  return Reponse(*this, l.code);
}

// The direction point only chooses the attach point; the vectors are those of 1400.
int16_t Texte::FCreaTxtLTexte(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  fOrigine = l.Pt(2);
  const XPoint3 q = l.Pt(3);
  double hauteur = 0.0, r = 1.0;
  HauteurConstruction(h, &hauteur, &r);
  const XPlan plan(fOrigine, n);
  XVecteur3 x, y, z;
  plan.GetVecDirH(x, y, z);
  const XVecteur3 d = fOrigine - q;
  const int16_t attache = AttacheDirection(d * x, d * y);
  if (attache != 0) {
    Modified();
    fAttachPt = attache;
  }
  VecteursNiveau(plan, hauteur, r, &fVecLargeur, &fVecHauteur);
  Modified();
  Disposer();
  return Reponse(*this, l.code);
}

int16_t Texte::FCreaTxt2Pt(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  const XPoint3 premier = l.Pt(2);
  fOrigine = premier;
  const XPoint3 q = l.Pt(3);
  double hauteur = 0.0, r = 1.0;
  HauteurConstruction(h, &hauteur, &r);
  fVecLargeur = q - premier;
  fLargeurParagraphe = h->GetNumFonction() == kFnTxt2PtParagraphe ? fVecLargeur.Norme() : 0.0;
  const double decalage = h->GetNbParam() >= 2 ? l.Param(2) : 0.0;
  XVecteur3 x, y, z;
  XPlan(premier, n).GetVecDirH(x, y, z);
  fOrigine = premier + y * decalage;
  fVecHauteur = (n ^ fVecLargeur).Normer(hauteur);
  Modified();
  Disposer();
  return Reponse(*this, l.code);
}

// The label text comes from the room on every replay, through the drafting services; a room that
// gives none (or an element that is no room) leaves the current text.
int16_t Texte::FCreaTxtPiece(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  fOrigine = l.Pt(2);
  PntC* c = nullptr;
  l.code |= h->GetPntCPtr(&c, 3);
  if (l.code != 0 || c == nullptr) return l.code != 0 ? l.code : -1;
  double hauteur = 0.0, r = 1.0;
  HauteurConstruction(h, &hauteur, &r);
  VecteursNiveau(XPlan(fOrigine, n), hauteur, r, &fVecLargeur, &fVecHauteur);
  ElemBase* piece =
      c->GetId1() != 0 && GetBase() != nullptr ? GetBase()->GetElemBase(c->GetId1()) : nullptr;
  auto* services = dynamic_cast<ServicesDessin*>(ServicesElements::Actifs());
  if (piece != nullptr && piece->GetType() == kTypeContourPiece && services != nullptr) {
    char etiquette[kTailleChaineTexte];
    GetCharTexte(etiquette);
    if (services->EtiquettePiece(piece, etiquette, static_cast<int32_t>(sizeof etiquette))) {
      etiquette[sizeof etiquette - 1] = 0;
      SetTexteMac(etiquette);
    }
  }
  Modified();
  Disposer();
  return Reponse(*this, 0);
}

std::vector<uint32_t> EtiquettesDePiece(BaseDD& base, uint32_t piece) {
  std::vector<uint32_t> ids;
  const bool verrouillee = base.IsLocked();
  for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e == nullptr || e->GetType() != kTypeTexte || e->Is(kElemTue) || !e->HasHistorique())
      continue;
    Historique* h = nullptr;
    PntC* c = nullptr;
    if (e->GetHistorique(&h) == 0 && h != nullptr && h->GetNumFonction() == kFnTxtPiece &&
        h->GetPntCPtr(&c, 3) == 0 && c != nullptr && c->GetId1() != 0 &&
        (piece == 0 || c->GetId1() == piece))
      ids.push_back(i);
  }
  if (!verrouillee) base.Unlock();
  return ids;
}

int32_t RefaireEtiquettesPieces(BaseDD& base) {
  const std::vector<uint32_t> ids = EtiquettesDePiece(base, 0);
  for (const uint32_t id : ids) base.ExecuteHistorique(id);
  return static_cast<int32_t>(ids.size());
}
