// The envelope's planes and masks, through the block volume of its eight corners, and the
// rectangle that covers its section by a plane.
#include "foundation/BilanPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolBloc.h"

namespace {

void Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, "Source/S2/Pers/S/PersElt", "Envelope");
}

void Volume(const Envelope& e, VolBloc& bloc) {
  XPoint3 bas[4];
  XPoint3 haut[4];
  e.GetBasHaut(bas, haut);
  bloc.Init(bas, haut);
}

}  // namespace

CodeVue Envelope::CreeEq(XPlan* plans) const {
  if (EstPleine()) return kCodeCA;
  if (!EstPrete()) return kCodeVI;
  VolBloc bloc;
  Volume(*this, bloc);
  bloc.CalculFace(plans);
  return kCodePA;
}

CodeVue Envelope::CreeAntiEq(XPlan* plans) const {
  if (EstPleine()) return kCodeVI;
  if (!EstPrete()) return kCodeCA;
  VolBloc bloc;
  Volume(*this, bloc);
  bloc.CalculAntiFace(plans);
  return kCodePA;
}

// A box's equation heads the nested list of a group as its global entry, so it gives exactly
// one entry. A ready box is widened on its flat axes first, as for its mask: the block of a flat
// box (coplanar members) would have no volume and no plane. A box that holds the eye still gives
// its block no plane: it then takes the full box's entry, which rejects no point, so that every
// member answers.
void Envelope::Equation(EqListe& liste, const PVec3& oeil, bool anti) const {
  const CodeVue plein = anti ? kCodeVI : kCodeCA;
  if (EstPleine()) {
    liste.AjouteFixe(plein);
    return;
  }
  if (!EstPrete()) {
    liste.AjouteFixe(VueOpposee(plein));
    return;
  }
  Envelope e(*this);
  e.Gonfle();
  VolBloc bloc;
  Volume(e, bloc);
  const int32_t avant = liste.GetNbElem();
  if (!bloc.EstVide()) {
    if (anti)
      bloc.CalculAntiEqS(liste, oeil);
    else
      bloc.CalculEqV(liste, oeil);
  }
  if (liste.GetNbElem() == avant) liste.AjouteFixe(plein);
}

void Envelope::CreeEquation(EqListe& liste, const PVec3& oeil) const {
  Equation(liste, oeil, false);
}

void Envelope::CreeAntiEquation(EqListe& liste, const PVec3& oeil) const {
  Equation(liste, oeil, true);
}

void Envelope::CalculMasque(PrmMasque& prm) const {
  EqListe* m = prm.GetMasque();
  if (m == nullptr) {
    Bug(248, __LINE__);
    return;
  }
  if (EstVolume()) {
    Envelope e(*this);
    e.Gonfle();
    VolBloc bloc;
    Volume(e, bloc);
    XPlan plans[VolBloc::kPlansMax];
    const int32_t n = bloc.MasqueBlocSeulEnv(prm, plans);
    if (n > 0) {
      m->AjouteFaclip(plans, n, prm.GetCacheInt());
    } else {
      Bug(252, __LINE__);
      m->AjouteFixe(prm.GetCacheInt());
    }
    return;
  }
  if (EstPleine()) {
    Bug(251, __LINE__);
    m->AjouteFixe(prm.GetCacheInt());
    return;
  }
  if (EstPoint())
    Bug(250, __LINE__);
  else if (EstVide())
    Bug(249, __LINE__);
  else
    Bug(534, __LINE__);
  m->AjouteFixe(prm.GetCacheExt());
}

// The rectangle of the plane enclosing the points where it meets the box's twelve edges.
template <class F>
bool Envelope::FaceCoupe(F& face, const XPlan& q) const {
  face.Init();
  if (!EstPrete() || VisibleGlobal(q) != kCodePA) return false;
  XPoint3 b[4];
  XPoint3 h[4];
  GetBasHaut(b, h);
  XPoint3 x[12];
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    if (q.IntersecS(b[i], b[j], x[n])) ++n;
    if (q.IntersecS(b[i], h[i], x[n])) ++n;
    if (q.IntersecS(h[i], h[j], x[n])) ++n;
  }
  XPoint3 rect[4];
  if (n <= 2 || !GetFaceEnglobante(q, rect, x, n)) return false;
  face.InitRectangle(rect);
  return true;
}

bool Envelope::GrandeFaceCoupe(PersFac& face, const XPlan& q) const { return FaceCoupe(face, q); }
bool Envelope::GrandeFaceCoupe(PersFace& face, const XPlan& q) const { return FaceCoupe(face, q); }
