// Contour volumes: outline, plane and counting direction, and the plane sets of convex and
// concave outlines for an eye point, an eye direction or no eye.
#include "hiddenline/VolContour.h"

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PrmMasque.h"

// Turns a planar polygon into visibility equations. The Init forms set the corners, fPlan and
// fVecteur together, and the equation methods rely on them, so a successful Init comes first.
// CalculMasque goes through the virtual CalculEqV, which leads to the Equation of the convex or
// the concave class. Both fill the list's next free place and call AjouteLeSuivant once the entry
// is complete, nested lists before the list that holds them.
void VolContour::Bug(int32_t ligne, const char* classe) { Signale(0, ligne, classe); }

VolContour::VolContour() { fTaille = fTailleMax = sizeof(VolContour); }

uint32_t VolContour::EvalueTaille() { return sizeof(VolContour); }

uint32_t VolContour::EvalueTaille(int32_t n) {
  // The record already holds three points, so five corners add the size of two, and a count up to
  // three adds nothing.
  const uint32_t plus = n > 3 ? static_cast<uint32_t>(n - 3) : 0u;
  return static_cast<uint32_t>(sizeof(VolContour)) + plus * static_cast<uint32_t>(sizeof(XPoint3));
}

VolContour& VolContour::Init() {
  fNbElem = 0;
  fTaille = 0;
  return *this;
}

VolContour& VolContour::Init(const XPoint3* t, int32_t n) {
  // Room is checked before any write, because corners beyond the third land past fPoint. A refused
  // outline leaves no corner, so EstVide answers true.
  if (n < 0 || fTailleMax < EvalueTaille(n)) {
    Bug(__LINE__, "VolContour");
    return Init();
  }
  fNbElem = n;
  fTaille = 0;
  if (n > 0) fPlan.Init(t, n);
  if (n > 1) fVecteur = t[0] - t[1];
  XPoint3* p = Points();
  for (int32_t i = 0; i < n; ++i) p[i] = t[i];
  return *this;
}

VolContour& VolContour::Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2) {
  fNbElem = 3;
  fTaille = 0;
  fPlan.Init(p0, p1, p2);
  fVecteur = p0 - p1;
  fPoint[0] = p0;
  fPoint[1] = p1;
  fPoint[2] = p2;
  return *this;
}

VolContour& VolContour::Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2,
                             const XPoint3& p3) {
  const XPoint3 t[4] = {p0, p1, p2, p3};
  return Init(t, 4);
}

Envelope VolContour::GetVolume() {
  Envelope e;
  MAJ(e);
  return e;
}

void VolContour::MAJ(Envelope& e) {
  if (fNbElem > 0) e.Ajoute(fNbElem, Points());
}

void VolContour::CalculMasque(PrmMasque& prm) {
  EqListe* liste = prm.GetMasque();
  if (liste != nullptr) CalculEqV(*liste, prm.GetObs());
}

// The meeting points edge by edge; once two are held, a new one replaces the nearer of them to it
// when that keeps the pair farther apart.
int32_t VolContour::GetBip(XPoint3* deux, const XPlan& q) const {
  const int32_t n = fNbElem;
  if (n < 1) return 0;
  const XPoint3* t = Points();
  int32_t k = 0;
  auto garder = [&](const XPoint3& x) {
    if (k < 2) {
      deux[k++] = x;
      return;
    }
    // Example along a line: with points at 0 and 4 held, a new one at 10 gives d01 = 4, d0x = 10,
    // d1x = 6 and replaces the one at 4. A new one at 2 changes nothing.
    const double d01 = Distance(deux[0], deux[1]);
    const double d0x = Distance(deux[0], x);
    const double d1x = Distance(deux[1], x);
    if (d01 < d0x || d01 < d1x) deux[d0x > d1x ? 1 : 0] = x;
  };
  // Starting from the last corner's code makes j = 0 test the closing edge. Only strictly opposite
  // codes make a crossing, so a corner in the plane is kept once and not again by its edges.
  CodeVue prec = q.Voir(t[n - 1]);
  for (int32_t j = 0; j < n; ++j) {
    const CodeVue c = q.Voir(t[j]);
    if (c == kCodePA)
      garder(t[j]);
    else if ((c == kCodeVI && prec == kCodeCA) || (c == kCodeCA && prec == kCodeVI))
      garder(q.IntersectionI(t[j], t[(j + n - 1) % n]));
    prec = c;
  }
  return k;
}

bool VolContour::GetFaceInterCoupe(PersFac& face, PrmMasque& prm, int32_t domaine) {
  XPoint3 q[4];
  if (fNbElem < 3 || !GetFaceEnglobante(fPlan, q, Points(), fNbElem)) return false;
  face.InitContour(q);
  if (!prm.IsOpaque(domaine)) return false;
  // The domain lies on the hidden side of its bounding planes; turned, they clip the face to it.
  XPlan plans[2];
  const int32_t n = prm.GetInterPlan(plans, domaine);
  for (int32_t i = 0; i < n; ++i) plans[i].Inverser();
  EqListe* aux = EqPers::fAuxil;
  if (n > 0 && aux != nullptr) {
    // The auxiliary list is scratch space: the clip is added, used by PartVisible and removed
    // again. With no plane or no auxiliary list the face stays whole and the result is still true.
    EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
    if (g != nullptr && g->AjouteClip(n, plans) && aux->AjouteLeSuivant()) {
      face.PartVisible(*g);
      aux->EnleveLeDernier();
    }
  }
  return true;
}

void VolContour::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  PersFac face;
  if (!GetFaceInterCoupe(face, prm, domaine)) return;
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) return;
  const PVec3 oeil = prm.GetObs();
  EqListe* g = liste->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return Bug(__LINE__, "VolContour");
  // g escapes on visible, so a point is hidden only if both of its members hide it. g2 escapes on
  // hidden, so one mask of the face is enough there.
  EqListe* g2 = g->GetSGroupe(kCodeCA, kCodePA);
  if (g2 == nullptr) return Bug(__LINE__, "VolContour");
  face.CreeMasque(*g2, oeil);
  // g2 must be added before g3 is requested, since both take g's next free place; g joins liste
  // last, when complete.
  g->AjouteLeSuivant();
  EqListe* g3 = g->GetSGroupe(kCodeVI, kCodePA);
  if (g3 == nullptr) return Bug(__LINE__, "VolContour");
  CalculEqV(*g3, oeil);
  g->AjouteLeSuivant();
  liste->AjouteLeSuivant();
}

// ============================== convex outline ==============================

uint32_t VolContourCV::GetTailleMasque() { return Faclip::EvalueTaille(fNbElem + 1); }

void VolContourCV::CalculEqV(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, false); }
void VolContourCV::CalculAntiEq(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, true); }

void VolContourCV::Equation(EqListe& liste, const PVec3& oeil, bool anti) {
  const int32_t n = fNbElem;
  Faclip* f = liste.GetSFaclip(n + 1);
  if (f == nullptr) return Bug(__LINE__, "VolContourCV");
  f->InitFaclip(anti ? kCodeVI : kCodeCA);
  PVec3 d;
  // Without an eye there is no support plane: the n edge planes alone bound the region, which
  // extends on both sides of the outline.
  if (!oeil.IsNul()) {
    XPlan support(fPlan);
    if (anti)
      support.MakeCach(oeil);
    else
      support.MakeVisi(oeil);
    support.EcarterM();
    f->AjouteEq(1, &support);
    d.Init(oeil);
  } else {
    d.Init(fPlan.GetNormal());
  }
  // The centroid of a convex outline lies inside it, so it turns each edge plane whichever way the
  // corners run. GetPoint wraps, so i = n - 1 takes the edge back to corner 0.
  const XPoint3 c = Milieu(Points(), n);
  for (int32_t i = 0; i < n; ++i) {
    XPlan q;
    q.Init(GetPoint(i), GetPoint(i + 1), d);
    if (anti)
      q.MakeVisi(c);
    else
      q.MakeCach(c);
    q.EcarterP();
    f->AjouteEq(1, &q);
  }
  liste.AjouteLeSuivant();
}

// ============================== concave outline ==============================

// What Equation builds at most: the nested list with its fixed entry, the concave mask with a face
// for every edge, and the support plane.
uint32_t VolContourCC::GetTailleMasque() {
  return EqListe::EvalueTaille() + EqFixe::EvalueTaille() + Faclip::EvalueTaille(1) +
         EqConcave::EvalueTaille() + static_cast<uint32_t>(fNbElem) * EqConcave::TailleFace();
}

void VolContourCC::CalculEqV(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, false); }
void VolContourCC::CalculAntiEq(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, true); }

void VolContourCC::Equation(EqListe& liste, const PVec3& oeil, bool anti) {
  EqListe* g = liste.GetSGroupe(anti ? kCodeCA : kCodeVI, kCodePA);
  if (g == nullptr) return Bug(__LINE__, "VolContourCC");
  EqConcave* c = g->GetSEqConcave();
  if (c == nullptr) return Bug(__LINE__, "VolContourCC");
  // Outside the outline the face form answers '__VI', the clip form '__CA'; each wall crossed
  // along the counting direction turns the answer.
  c->SetVueInit(anti ? kCodeCA : kCodeVI);
  const XVecteur3 normale = fPlan.GetNormal();
  for (int32_t i = 0; i < fNbElem; ++i) {
    const XPoint3& p1 = GetPoint(i);
    const XPoint3& p2 = GetPoint(i + 1);
    // The eye decides how a wall extends from its edge; fVecteur stays the same for all walls
    // because crossings are counted along one direction.
    if (oeil.IsPoint())
      c->AjouteFaceContour(p1, p2, oeil.GetXPoint(), fVecteur);
    else if (oeil.IsVecteur())
      c->AjouteFaceContour(p1, p2, oeil.GetXVecteur(), fVecteur);
    else
      c->AjouteFaceContour(p1, p2, normale, fVecteur);
  }
  g->AjouteLeSuivant();
  if (!oeil.IsNul()) {
    XPlan support(fPlan);
    if (anti)
      support.MakeCach(oeil);
    else
      support.MakeVisi(oeil);
    support.EcarterM();
    // Both forms use a face set here. The turn given to support makes the difference: it hides
    // what lies beyond the plane, or the eye's side for the clip.
    g->AjouteFaclip(&support, 1, kCodeCA);
  }
  liste.AjouteLeSuivant();
}
