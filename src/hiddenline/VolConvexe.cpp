// Convex volumes, clip windows and light cones.
#include "hiddenline/VolConvexe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PrmMasque.h"

// ============================== convex volume ==============================

VolConvexe& VolConvexe::Init() {
  // Members are stored behind the record one after another, so an empty volume is a zero count and
  // the record's own size.
  fNbElem = 0;
  fPlat = 0;
  fTaille = sizeof(VolConvexe);
  return *this;
}

VolConvexe& VolConvexe::Init(uint32_t capacite) {
  Init();
  SetTaille(capacite);
  return *this;
}

bool VolConvexe::AjouteFac3(const XPoint3* t) {
  // Room is checked before the face is built in the next free place. The face belongs to the
  // volume only once AjouteLeSuivant has accepted it, so false means it was not added.
  if (IsNotTailleDispo(sizeof(VolFac3))) {
    Signale(351, __LINE__, "VolConvexe");
    return false;
  }
  (new (GetSuivant()) VolFac3)->Init(t);
  return AjouteLeSuivant();
}

bool VolConvexe::AjouteFac4(const XPoint3* t) {
  if (IsNotTailleDispo(sizeof(VolFac4))) {
    Signale(353, __LINE__, "VolConvexe");
    return false;
  }
  (new (GetSuivant()) VolFac4)->Init(t);
  return AjouteLeSuivant();
}

bool VolConvexe::AjouteLeSuivant() {
  if (!AjouteMembre(*static_cast<VolPers*>(GetSuivant()))) {
    Signale(350, __LINE__, "VolConvexe");
    return false;
  }
  return true;
}

void VolConvexe::CalculTaille() {
  uint32_t t = sizeof(VolConvexe);
  VolPers* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) t += f->GetTaille();
  fTaille = t;
}

Envelope VolConvexe::GetVolume() {
  Envelope e;
  e.InitVide();
  MAJ(e);
  return e;
}

void VolConvexe::MAJ(Envelope& e) {
  VolPers* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) f->MAJ(e);
}

uint32_t VolConvexe::GetTailleMasque() { return Faclip::EvalueTaille(4 * fNbElem); }

CodeVue VolConvexe::Voir(const XPlan& q) {
  bool vi = false;
  bool ca = false;
  // One face cut by the plane, or two faces on opposite sides, settles kCodePA at once: a visible
  // face followed by a hidden one returns on the second. A volume without faces answers kCodeVI.
  VolPers* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) {
    const CodeVue c = f->Voir(q);
    if (c == kCodePA) return kCodePA;
    if (c == kCodeVI) vi = true;
    if (c == kCodeCA) ca = true;
    if (vi && ca) return kCodePA;
  }
  return ca ? kCodeCA : kCodeVI;
}

void VolConvexe::Equation(EqListe& liste, const PVec3& oeil, bool anti) {
  if (EstVide()) {
    Signale(anti ? 357 : 355, __LINE__, "VolConvexe");
    return;
  }
  // The set starts with no plane and grows through AjouteEq in the list's next free place. It
  // joins the list only at the final AjouteLeSuivant, which runs even when every face was dropped.
  Faclip* fc = liste.IsNotTailleDispo(Faclip::EvalueTaille()) ? nullptr : liste.GetSFaclip(0);
  if (fc == nullptr) {
    Signale(anti ? 358 : 356, __LINE__, "VolConvexe");
    return;
  }
  if (anti)
    fc->SetClip();
  else
    fc->SetFac();
  VolPers* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) {
    XPlan plans[5];
    int32_t b = 0;
    if (auto* t = dynamic_cast<VolFac3*>(f)) {
      t->SetBord(*this, oeil);
      b = anti ? t->CalculAntiEqS(plans, oeil) : t->CalculVEq(plans, oeil);
    } else if (auto* q = dynamic_cast<VolFac4*>(f)) {
      q->SetBord(*this, oeil);
      b = anti ? q->CalculAntiEqS(plans, oeil) : q->CalculVEq(plans, oeil);
    }
    if (b == 0) continue;
    bool garde;
    // A flat volume keeps a face that gives more than one plane. Otherwise the eye's side of
    // plans[0] decides: a face is dropped when the eye is on the hidden side or in the plane,
    // except that without an eye kCodePA is accepted.
    if (EstPlat()) {
      garde = b > 1;
    } else {
      const CodeVue c = plans[0].Voir(oeil);
      garde = c != kCodeCA && (oeil.IsNul() || c != kCodePA);
    }
    if (garde) fc->AjouteEq(b, plans);
  }
  liste.AjouteLeSuivant();
}

void VolConvexe::CalculEqV(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, false); }
void VolConvexe::CalculAntiEq(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, true); }

// ============================== clip window ==============================

VolClip& VolClip::Init() {
  fNbElem = 0;
  fType = kAucun;
  fTaille = sizeof(VolClip);
  SetTaille(sizeof(VolClip));
  return *this;
}

VolClip& VolClip::Init(const XPoint3* t, int32_t n) {
  Init();
  // At most four corners are kept: n = 6 takes the first four, a negative n none. The count is set
  // before SetBord(-1), which marks one edge per corner.
  fNbElem = std::clamp(n, 0, 4);
  fType = kClip;
  for (int32_t i = 0; i < fNbElem; ++i) fPoint[i] = t[i];
  SetBord(-1);
  return *this;
}

VolClip& VolClip::Init(const VolClip& autre) {
  // autre must be another object, because this clears the count and the type before they are
  // copied.
  Init();
  fNbElem = autre.fNbElem;
  fType = autre.fType;
  for (int32_t i = 0; i < 4; ++i) {
    fPoint[i] = autre.fPoint[i];
    fBord[i] = autre.fBord[i];
  }
  return *this;
}

void VolClip::SetBord(int32_t i) {
  // fBord[i] concerns the edge from corner i to the next one. A negative index means every edge
  // the window has, so fNbElem must be set first.
  if (i < 0) {
    for (int32_t k = 0; k < fNbElem; ++k) fBord[k] = 1;
  } else if (i > 3) {
    Signale(361, __LINE__, "VolClip");
  } else {
    fBord[i] = 1;
  }
}

void VolClip::UnSetBord(int32_t i) {
  if (i < 0) {
    for (int32_t k = 0; k < fNbElem; ++k) fBord[k] = 0;
  } else if (i > 3) {
    Signale(362, __LINE__, "VolClip");
  } else {
    fBord[i] = 0;
  }
}

void VolClip::SetBord(bool b0, bool b1, bool b2, bool b3) {
  fBord[0] = b0;
  fBord[1] = b1;
  fBord[2] = b2;
  fBord[3] = b3;
}

bool VolClip::IsBord(int32_t i) {
  if (i < 0 || i > 3) {
    Signale(360, __LINE__, "VolClip");
    return false;
  }
  return fBord[i] != 0;
}

XVecteur3 VolClip::GetNormal() const {
  XVecteur3 n = (fPoint[1] - fPoint[0]) ^ (fPoint[2] - fPoint[1]);
  n.Diminuer();
  return n;
}

void VolClip::GetFaceSupport(XPlan& q) const { q.Init(fPoint, 4); }

uint32_t VolClip::GetTailleMasque() { return Faclip::EvalueTaille(5); }

Envelope VolClip::GetVolume() {
  // The pencil through a window runs on beyond it, so the corners give no bound and the envelope
  // is full.
  Envelope e;
  e.InitPleine();
  return e;
}

void VolClip::MAJ(Envelope& e) { e.InitPleine(); }

bool VolClip::EstVide() {
  if (fType == kAucun || fNbElem < 3) {
    Signale(359, __LINE__, "VolClip");
    return true;
  }
  int32_t d = 0;
  // d counts the sides whose ends differ. For A, B, C, C it is 3, which passes the first test, but
  // a quadrilateral with a collapsed side is then refused with 537. The same triangle given as
  // three corners is accepted.
  for (int32_t i = 0; i < fNbElem; ++i)
    if (!fPoint[i].EstProcheDe(fPoint[(i + 1) % fNbElem])) ++d;
  if (d < 3) return true;
  if (fNbElem != 4) return false;
  if (fPoint[0].EstProcheDe(fPoint[2])) {
    Signale(535, __LINE__, "VolClip");
    return true;
  }
  if (fPoint[1].EstProcheDe(fPoint[3])) {
    Signale(536, __LINE__, "VolClip");
    return true;
  }
  if (d == 3) {
    Signale(537, __LINE__, "VolClip");
    return true;
  }
  return false;
}

// The planes of the pencil through the window: the border edges with the eye, the other corners
// visible (hidden for the anti-equation); the anti-papillon plane through a point eye; the
// window's own plane for the section type.
int32_t VolClip::Plans(XPlan* plans, const PVec3& oeil, bool anti) {
  auto tourne = [anti](XPlan& q, const XPoint3& p) {
    if (anti)
      q.MakeCach(p);
    else
      q.MakeVisi(p);
  };
  const int32_t nb = fNbElem;
  int32_t n = 0;
  if (!oeil.IsNul()) {
    for (int32_t i = 0; i < nb; ++i) {
      if (!IsBord(i)) continue;
      // The slot is taken by reference and n moves on only for a usable plane, so an empty one is
      // overwritten by the next plane built.
      XPlan& q = plans[n];
      q.Init(fPoint[i], fPoint[(i + 1) % nb], oeil);
      if (q.EstVide()) continue;
      // The corners off the edge give the side. In a quadrilateral, i = 3 is the edge from 3 to 0,
      // turned by corners 1 and 2; in a triangle, i = 2 is turned by corner 1.
      tourne(q, fPoint[(i + 2) % nb]);
      if (nb == 4) tourne(q, fPoint[(i + 3) % 4]);
      ++n;
    }
  }
  if (IsAntiPapillon() && oeil.IsPoint()) {
    XPlan& q = plans[n];
    q.Init(fPoint[0], fPoint[1], fPoint[2]);
    if (!q.EstVide()) {
      // The edge planes also extend behind the eye. With the window at z = 0 and the eye at z = 5,
      // this plane moves to z = 5 and the corners turn it so that z below 5 is visible.
      q.SetOrigine(oeil.GetXPoint());
      for (int32_t i = 0; i < nb; ++i) tourne(q, fPoint[i]);
      ++n;
    }
  } else if (IsCoupe() && !oeil.IsNul()) {
    XPlan& q = plans[n];
    q.Init(fPoint[0], fPoint[1], fPoint[2]);
    if (!q.EstVide()) {
      if (anti)
        q.MakeCach(oeil);
      else
        q.MakeVisi(oeil);
      ++n;
    }
  }
  return n;
}

void VolClip::CalculEqV(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Signale(363, __LINE__, "VolClip");
    // Nothing can be seen through a window that cannot be used, so a fixed hidden entry stands in
    // for the planes.
    liste.AjouteFixe(kCodeCA);
    return;
  }
  if (liste.IsNotTailleDispo(Faclip::EvalueTaille())) {
    Signale(364, __LINE__, "VolClip");
    liste.AjouteFixe(kCodeCA);
    return;
  }
  XPlan plans[5];
  const int32_t n = Plans(plans, oeil, false);
  liste.AjouteFaclip(plans, n, kCodeVI);
}

void VolClip::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Signale(365, __LINE__, "VolClip");
    liste.AjouteFixe(kCodeCA);
    return;
  }
  if (liste.IsNotTailleDispo(Faclip::EvalueTaille())) {
    Signale(366, __LINE__, "VolClip");
    liste.AjouteFixe(kCodeCA);
    return;
  }
  XPlan plans[5];
  // The planes are turned with the window on their hidden side and given as a face set, so the
  // inside of the pencil is hidden instead of seen.
  const int32_t n = Plans(plans, oeil, true);
  liste.AjouteFac(n, plans);
}

void VolClip::CalculEqBord(EqListe& liste) {
  if (EstVide()) {
    Signale(367, __LINE__, "VolClip");
    return;
  }
  const XVecteur3 normale = GetNormal();
  const int32_t nb = fNbElem;
  XPlan plans[4];
  int32_t n = 0;
  for (int32_t i = 0; i < nb; ++i) {
    if (!IsBord(i)) continue;
    XPlan& q = plans[n];
    const XPoint3& a = fPoint[i];
    const XPoint3& b = fPoint[(i + 1) % nb];
    // No eye enters here: the plane stands on the edge along the window's normal. An unusable
    // window, or one with no border edge, adds nothing to the list.
    q.Init(a, b, normale);
    if (q.EstVide()) continue;
    q.MakeVisi(fPoint[(i + 2) % nb]);
    if (nb == 4) q.MakeVisi(fPoint[(i + 3) % 4]);
    q.AjusterCA(a);
    q.AjusterCA(b);
    q.EcarterP();
    ++n;
  }
  if (n > 0) liste.AjouteClip(n, plans);
}

void VolClip::CalculMasque(PrmMasque& prm) {
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) return;
  if (EstVide()) {
    Signale(368, __LINE__, "VolClip");
    liste->AjouteFixe(kCodeCA);
    return;
  }
  XPlan support;
  GetFaceSupport(support);
  if (support.EstVide()) {
    Signale(369, __LINE__, "VolClip");
    liste->AjouteFixe(kCodeCA);
    return;
  }
  const PVec3 oeil = prm.GetObs();
  // Nothing is seen through a window whose plane holds the eye: a point on it, or a direction
  // along it.
  if ((oeil.IsPoint() && support.Contient(oeil.GetXPoint())) ||
      (oeil.IsVecteur() && support.EstParallele(oeil.GetXVecteur()))) {
    liste->AjouteFixe(kCodeCA);
    return;
  }
  const int32_t nb = fNbElem;
  XPlan plans[6];
  int32_t n = 0;
  if (!oeil.IsNul()) {
    for (int32_t i = 0; i < nb; ++i) {
      if (!IsBord(i)) continue;
      XPlan& q = plans[n];
      q.Init(fPoint[i], fPoint[(i + 1) % nb], oeil);
      if (q.EstVide()) continue;
      q.MakeVisi(fPoint[(i + 2) % nb]);
      if (nb == 4) q.MakeVisi(fPoint[(i + 3) % 4]);
      // The shift is made while the window is on the visible side, whichever part is to be hidden.
      // Turning the plane first would make the shift depend on that choice.
      if (prm.IsBordInt())
        q.EcarterM();
      else if (prm.IsBordExt())
        q.EcarterP();
      if (prm.IsCacheExt()) q.Inverser();
      ++n;
    }
  }
  if (IsCoupe()) {
    XPlan& q = plans[n];
    q = support;
    q.MakeCach(oeil);
    if (prm.IsFaceInt())
      q.EcarterM();
    else if (prm.IsFaceExt())
      q.EcarterP();
    if (prm.IsCacheInt())
      q.MakeCach(oeil);
    else
      q.MakeVisi(oeil);
    ++n;
  } else if (IsAntiPapillon() && oeil.IsPoint()) {
    const XPoint3 e = oeil.GetXPoint();
    XPlan& q = plans[n];
    q = support;
    q.MakeCach(e);
    if (prm.IsCacheInt())
      q.MakeCach(e);
    else
      q.MakeVisi(e);
    // The turn must come before this move: once the plane passes through e, e no longer tells its
    // two sides apart. The earlier exit has ruled out an eye lying in the support plane.
    q.SetOrigine(e);
    q.AjusterCA(e);
    ++n;
  }
  // Reached, for instance, with every border off and no extra plane; nothing is added to the list.
  if (n == 0) {
    Signale(370, __LINE__, "VolClip");
    return;
  }
  liste->AjouteFaclip(plans, n, prm.GetCacheExt());
}

void VolClip::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  if (!prm.IsOpaque(domaine)) return;
  CalculMasque(prm);
  XPlan bornes[2];
  // bornes has two places, so the count is capped at 2. These planes are inverted in the same case
  // as the window's edge planes, but they form a second set under GetCacheInt where the window's
  // uses GetCacheExt.
  const int32_t nb = std::min(prm.GetPlanOpaque(bornes, domaine), 2);
  if (nb <= 0 || prm.GetMasque() == nullptr) return;
  if (prm.IsCacheExt())
    for (int32_t j = 0; j < nb; ++j) bornes[j].Inverser();
  prm.GetMasque()->AjouteFaclip(bornes, nb, prm.GetCacheInt());
}

// ============================== light cone ==============================

namespace {

// The planes of a cone without an eye: an infinite cone is its lateral planes alone (a spot of 10
// faces gets all 10); a finite one gives one of them up to its base plane.
constexpr int32_t kPlansCone = 10;

}  // namespace

VolCone& VolCone::Init() {
  fNbElem = 0;
  fType = kVide;
  fTaille = sizeof(VolCone);
  SetTaille(sizeof(VolCone));
  return *this;
}

VolCone& VolCone::Init(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t nbFace) {
  Init();
  fSommet = sommet;
  SetDirection(axe);
  fAngle = angle;
  fNbFace = nbFace;
  fType = kInfini;
  return *this;
}

VolCone& VolCone::Init(const VolCone& autre) {
  Init();
  fType = autre.fType;
  fSommet = autre.fSommet;
  fDirection = autre.fDirection;
  fLongueur = autre.fLongueur;
  fAngle = autre.fAngle;
  fNbFace = autre.fNbFace;
  return *this;
}

void VolCone::SetDirection(const XVecteur3& v, double longueur) {
  fDirection = v;
  fLongueur = longueur;
}

void VolCone::GetCercle(PCercle& c) const {
  // fAngle is the half-angle at the apex: pi/4 with fLongueur 10 gives a radius of 10. The centre
  // uses fDirection itself, so its norm must equal fLongueur for the angle to hold; SetDirection
  // stores both as given.
  c.Init(fSommet + fDirection, fDirection, std::tan(fAngle) * fLongueur);
}

XPoint3 VolCone::GetPoint(int32_t i) const {
  PCercle c;
  GetCercle(c);
  return c.GetPoint(fNbFace > 0 ? i * 2.0 * std::numbers::pi / fNbFace : 0.0);
}

int32_t VolCone::GetContour(XPoint3* t, int32_t k) const {
  // With fewer points than faces the turn is divided anew: 16 faces and k = 10 give ten points 36
  // degrees apart, not the first ten of sixteen.
  const int32_t m = std::min(k, fNbFace);
  if (m <= 0) return 0;
  PCercle c;
  GetCercle(c);
  const double s = 2.0 * std::numbers::pi / m;
  for (int32_t i = 0; i < m; ++i) t[i] = c.GetPoint(i * s);
  return m;
}

int32_t VolCone::GetFace(XPlan* plans, int32_t k) const {
  XPoint3 base[32];
  const int32_t m = GetContour(base, std::min(k, 32));
  const XPoint3 centre = fSommet + fDirection;
  for (int32_t i = 0; i < m; ++i) {
    plans[i].Init(fSommet, base[i], base[(i + 1) % m]);
    // The axis point is inside the cone, so hiding it turns each lateral plane outward. plans must
    // have room for the smallest of k, fNbFace and 32.
    plans[i].MakeCach(centre);
  }
  return m;
}

int32_t VolCone::GetFaceOuv(XPlan& q) const {
  q.Init(fSommet + fDirection, fDirection);
  return 1;
}

uint32_t VolCone::GetTailleMasque() { return Faclip::EvalueTaille(22); }

bool VolCone::EstVide() {
  // The negated angle tests make a NaN angle count as empty too. The angle must stay below pi/2,
  // where the tangent that gives the radius has no finite value.
  return fType == kVide || fNbFace < 3 || fDirection.EstVide() || !(fAngle > 0.0) ||
         !(fAngle < std::numbers::pi / 2);
}

Envelope VolCone::GetVolume() {
  Envelope e;
  if (EstVide()) {
    e.InitVide();
  } else if (IsInfini()) {
    e.InitPleine();
  } else {
    e.Init(fSommet);
    for (int32_t i = 0; i < fNbFace; ++i) e.Ajoute(GetPoint(i));
  }
  return e;
}

CodeVue VolCone::Voir(const XPlan& q) {
  if (IsFini()) {
    PCercle c;
    GetCercle(c);
    const CodeVue r = c.Voir(q);
    const CodeVue s = q.Voir(fSommet);
    // Circle and apex on opposite sides mean a cut. An apex lying in the plane does not, if the
    // circle is wholly on one side.
    if (r != kCodePA && s != kCodePA && s != r) return kCodePA;
    return r;
  }
  if (IsInfini()) {
    const CodeVue r = q.Voir(fDirection);
    if (q.Voir(fSommet) != r) return kCodePA;
    // The axis's angle to the plane, taken from the normal: an axis square to the plane makes a
    // right angle, though its projection on the plane is empty.
    const XVecteur3 n = q.GetNormal();
    // The ratio below is the sine of the axis's angle to the plane. At 30 degrees it is 0.5, so a
    // half-angle of 20 degrees stays on one side and one of 40 is cut. The min keeps rounding from
    // pushing asin past 1.
    const double normes = n.Norme() * fDirection.Norme();
    const double angle =
        normes > 0.0 ? std::asin(std::min(1.0, std::abs(n * fDirection) / normes)) : 0.0;
    if (r != kCodePA && !(fAngle > angle)) return r;
    return kCodePA;
  }
  Signale(853, __LINE__, "VolCone");
  return kCodeCA;
}

void VolCone::CalculEqV(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Signale(854, __LINE__, "VolCone");
    return;
  }
  if (!oeil.IsNul()) {
    XPoint3 base[10];
    const int32_t m = GetContour(base, 10);
    for (int32_t i = 0; i < m; ++i) {
      VolFac3 t;
      t.Init(fSommet, base[i], base[(i + 1) % m]);
      t.CalculEqV(liste, oeil);
    }
    return;
  }
  if (!IsFini() && !IsInfini()) {
    Signale(855, __LINE__, "VolCone");
    return;
  }
  // At most nine lateral planes, finite or infinite; the finite cone adds its base.
  XPlan plans[kPlansCone];
  // Asking for nine lateral planes leaves plans[9] free for the base plane.
  int32_t m = GetFace(plans, kPlansCone - 1);
  if (IsFini()) m += GetFaceOuv(plans[m]);
  liste.AjouteFac(m, plans);
}

void VolCone::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Signale(856, __LINE__, "VolCone");
    return;
  }
  if (!oeil.IsNul()) {
    EqListe* g = liste.GetSGroupe(kCodeCA, kCodePA);
    if (g == nullptr) return;
    XPoint3 base[10];
    const int32_t m = GetContour(base, 10);
    for (int32_t i = 0; i < m; ++i) {
      VolFac3 t;
      t.Init(fSommet, base[i], base[(i + 1) % m]);
      t.CalculEqV(*g, oeil);
    }
    liste.AjouteLeSuivant();
    return;
  }
  if (!IsFini() && !IsInfini()) {
    Signale(857, __LINE__, "VolCone");
    return;
  }
  // At most nine lateral planes, finite or infinite; the finite cone adds its base.
  XPlan plans[kPlansCone];
  int32_t m = GetFace(plans, kPlansCone - 1);
  if (IsFini()) m += GetFaceOuv(plans[m]);
  // Turned over, the planes have the axis on their visible side, so as a clip they show only the
  // inside of the cone, the reverse of CalculEqV without an eye.
  for (int32_t i = 0; i < m; ++i) plans[i].Inverser();
  liste.AjouteClip(m, plans);
}

void VolCone::CalculMasque(PrmMasque& prm) {
  // An empty cone adds nothing to the list, whereas an unusable VolClip adds a fixed hidden entry.
  if (EstVide()) {
    Signale(858, __LINE__, "VolCone");
    return;
  }
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    Signale(859, __LINE__, "VolCone");
    return;
  }
  if (prm.IsCacheInt())
    CalculEqV(*liste, prm.GetObs());
  else
    CalculAntiEq(*liste, prm.GetObs());
}
