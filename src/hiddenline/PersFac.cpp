// Faces: the grid, cutting and splitting, outlines and sub-facets fed to sinks, measures, masks
// and plane crossings (PersSur); the plain facet (PersFac).
#include "hiddenline/PersFac.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "geometry/Geo3D.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersFac";
// One full side of the face's grid. Positions u and v run from 0 to F along the two sides that
// leave fCoin[0], whatever the size of the face.
constexpr int32_t F = kUnReduit;

// A work record large enough for any strip table a face may hold, kept off the stack.
std::unique_ptr<CoupFacE4> Travail() { return std::make_unique<CoupFacE4>(); }

// A copy of a face in a record of that capacity.
template <class Face>
Face* CopieDans(Face& source, void* dest, uint32_t capacite) {
  Face* f = new (dest) Face;
  // The capacity comes before the contents: SetTaille tells the new record's cut how many strips
  // it may hold, and Init then fills it.
  f->SetTaille(capacite);
  f->Init(source);
  return f;
}

// Appends to out a copy of the face with another cut record, its room fitted to that record.
template <class Face>
void AjouteDecoupage(const Face& source, PersGroupe& out, CoupFac& coupe) {
  // Only the fixed part is tested here; the strips have to fit in whatever room is left after it.
  if (out.IsNotTailleDispo(Face::EvalueTaille())) {
    gBilanPers.SetBug(0, __LINE__, kFichier, "PersSur");
    return;
  }
  // The copy is built in the free room behind the last member and does not belong to the group
  // until AjouteLeSuivant. SetVraieTaille first cuts its capacity to what it uses, since otherwise
  // it would still claim the room where the next member is built.
  const uint32_t dispo = out.GetTailleDispo();
  Face* f = new (out.GetSuivant()) Face;
  f->SetTaille(dispo);
  f->Init(source, coupe);
  f->SetVraieTaille();
  out.AjouteLeSuivant();
}

}  // namespace

void PersSur::Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichier, "PersSur");
}

// Takes the attribute, colours and corners but not the cut, which the caller sets next; the size
// is therefore marked stale.
void PersSur::CopieSur(const PersSur& autre) {
  SetAttribut(autre);
  for (int32_t i = 0; i < 4; ++i) {
    fCouleur[i] = autre.fCouleur[i];
    fCoin[i] = autre.fCoin[i];
  }
  fTaille = 0;
}

// ---- set-up ----

void PersSur::InitRectangle(const XPoint3* t) {
  // The input turns around the outline while fCoin follows the grid, so the last two points change
  // places. The square (0,0), (1,0), (1,1), (0,1) gives fCoin[2] = (0,1), the end of the v side,
  // and fCoin[3] = (1,1), the corner opposite the origin.
  fCoin[0] = t[0];
  fCoin[1] = t[1];
  fCoin[2] = t[3];
  fCoin[3] = t[2];
  fCoupure->Init(kCodeVI);
  fTaille = 0;
}

void PersSur::InitRectangle(const PFace4& f) { InitRectangle(f.GetPoints()); }

// Completes three points to a parallelogram: (0,0), (4,0), (0,3) get the fourth corner (4,3). The
// cut is left alone, so the caller must still take away the half outside the triangle, as both
// Init3 do.
void PersSur::SetContour3(const XPoint3* t) {
  fCoin[0] = t[0];
  fCoin[1] = t[1];
  fCoin[2] = t[2];
  fCoin[3] = t[1] + (t[2] - t[0]);
  fTaille = 0;
}

// The corner to cut at is the re-entrant one when the quadrilateral has one: the test of a corner
// inside the parallelogram of the three others also accepts a dart's tip, and a parallelogram
// spanned at the re-entrant corner does not hold the dart. A convex quadrilateral is cut at a
// corner inside the parallelogram of the others (a trapezoid's short side).
void PersSur::InitContour(const XPoint3* t) {
  // The common face, a clear parallelogram, is its own rectangle (EstParallelogrammeNet).
  if (EstParallelogrammeNet(t)) {
    InitRectangle(t);
    return;
  }
  const PFace4 face(t[0], t[1], t[2], t[3]);
  int32_t c = face.CoinConcave();
  if (c < 0) c = face.CoinInterne();
  if (c == -1) {
    InitRectangle(t);
    return;
  }
  // The corner opposite c becomes the grid origin and its two neighbours end the sides, so t[c]
  // falls inside the parallelogram and can be cut out there. For (0,0), (4,0), (2,2), (0,2) with c
  // = 2, the origin is (0,0), the sides end at (4,0) and (0,2), the computed corner is (4,2), and
  // t[c] sits at u = F/2, v = F.
  fCoin[0] = t[(c + 2) & 3];
  fCoin[1] = t[(c + 3) & 3];
  fCoin[2] = t[(c + 1) & 3];
  fCoin[3] = fCoin[1] + (fCoin[2] - fCoin[0]);
  fTaille = 0;
  if (fCoin[0].EstProcheDe(fCoin[1]) || fCoin[0].EstProcheDe(fCoin[2])) {
    Bug(fCoin[0].EstProcheDe(fCoin[1]) ? 931 : 932, __LINE__);
    InitContour(t + 1, 3);
    return;
  }
  int32_t u = 0;
  int32_t v = 0;
  GetCoord(t[c], u, v);
  fCoupure->InitCoin(u, v);
}

void PersSur::InitContour(const XPoint3* t, int32_t n) {
  // A general polygon becomes a rectangle around it, cut by a clip group made from the polygon's
  // outline. The group is built at the end of the shared work list EqPers::fAuxil. If the list or
  // the group cannot be had, the face stays the uncut rectangle.
  PFace4 rect;
  // With no enclosing rectangle the corners and the cut keep their former values.
  if (!rect.InitFaceEnglobante(t, n)) return;
  InitRectangle(rect);
  EqListe* aux = EqPers::fAuxil;
  if (aux == nullptr) return;
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return;
  g->AjouteClipConcave(n, t);
  // The committed group stays where it was built.
  if (!aux->AjouteLeSuivant()) return;
  PartVisible(*g);
  // Takes the temporary group off again, so that the shared list ends as it was before the call.
  aux->EnleveLeDernier();
}

// ---- grid ----

XPoint3 PersSur::GetPoint(int32_t u, int32_t v) const {
  // The point is fCoin[0] plus a share of each side. fCoin[3] is never read, so the grid describes
  // a parallelogram and the fourth corner must agree with the other three.
  XVecteur3 a = fCoin[1] - fCoin[0];
  XVecteur3 b = fCoin[2] - fCoin[0];
  return fCoin[0] + a.PrdReduit(u) + b.PrdReduit(v);
}

// The position in the skew basis of the two sides, so that any point of the face's plane gets
// the grid position whose point it is.
void PersSur::GetCoord(const XPoint3& p, int32_t& u, int32_t& v) const {
  // Solves w = (u/F)a + (v/F)b through dot products, which also works for sides that are not
  // perpendicular. With a = (4,0), b = (1,2) and w = (3,2): aa = 16, ab = 4, bb = 5, wa = 12, wb =
  // 7, det = 64, so u = 32/64 of F and v = 64/64 of F. A point outside the face gets a position
  // below 0 or above F.
  const XVecteur3 a = fCoin[1] - fCoin[0];
  const XVecteur3 b = fCoin[2] - fCoin[0];
  const XVecteur3 w = p - fCoin[0];
  const double aa = a * a, ab = a * b, bb = b * b, wa = w * a, wb = w * b;
  const double det = aa * bb - ab * ab;
  // Parallel or null sides make no basis. Each coordinate is then a separate projection on its own
  // side, and a null side gives 0 instead of a division by zero.
  if (det == 0.0) {
    u = aa == 0.0 ? 0 : SaturerLong(std::round(wa / aa * F));
    v = bb == 0.0 ? 0 : SaturerLong(std::round(wb / bb * F));
    return;
  }
  u = SaturerLong(std::round((wa * bb - wb * ab) / det * F));
  v = SaturerLong(std::round((wb * aa - wa * ab) / det * F));
}

int32_t PersSur::GetSousFacette(XPoint3* q, int32_t vb, int32_t vt, int32_t index) {
  int32_t l[4];
  fCoupure->GetLimSousFacette(l, index);
  // The limits come in turning order, two on the lower row vb and then two on the upper row vt, so
  // q goes around the strip and q[0]-q[3] and q[1]-q[2] are its slanting sides.
  q[0] = GetPoint(l[0], vb);
  q[1] = GetPoint(l[1], vb);
  q[2] = GetPoint(l[2], vt);
  q[3] = GetPoint(l[3], vt);
  // Counts the distinct corners by taking one off for each pair of neighbours that coincide. A
  // triangle gives 3, and a strip without height gives 2 because q[0] meets q[3] and q[1] meets
  // q[2]; the walks therefore ask for more than 2. q holds four points in every case.
  int32_t n = 4;
  for (int32_t i = 0; i < 4; ++i)
    if (q[i].EstProcheDe(q[(i + 1) & 3])) --n;
  return n;
}

int32_t PersSur::GetSousFacetteE(XPoint3* q, int32_t vb, int32_t vt, int32_t index) {
  int32_t l[4];
  fCoupure->GetLimSousFacette(l, index);
  // Widens the strip by 1000 grid units on each side, held within 0 and F, so that neighbouring
  // strips overlap instead of merely touching. The face's own border is not passed: a limit of 400
  // becomes 0, not -600.
  l[0] = std::max(0, l[0] - 1000);
  l[3] = std::max(0, l[3] - 1000);
  l[1] = std::min(F, l[1] + 1000);
  l[2] = std::min(F, l[2] + 1000);
  vb = std::max(0, vb - 1000);
  vt = std::min(F, vt + 1000);
  q[0] = GetPoint(l[0], vb);
  q[1] = GetPoint(l[1], vb);
  q[2] = GetPoint(l[2], vt);
  q[3] = GetPoint(l[3], vt);
  int32_t n = 4;
  for (int32_t i = 0; i < 4; ++i)
    if (q[i].EstProcheDe(q[(i + 1) & 3])) --n;
  return n;
}

void PersSur::GetCoupEltContour(CoupFac& out, const XPoint3& p, const XPoint3& q) const {
  int32_t up, vp, uq, vq;
  GetCoord(p, up, vp);
  GetCoord(q, uq, vq);
  // An edge whose ends share the same v has no height in the grid and gives a wholly hidden cut.
  // Otherwise the end with the smaller v is passed first, whichever way the edge runs.
  if (vp == vq)
    out.Init(kCodeCA);
  else if (vp < vq)
    out.InitCoupElt(up, vp, uq, vq);
  else
    out.InitCoupElt(uq, vq, up, vp);
}

void PersSur::EnleveAutourDe(const XPoint3& p) {
  int32_t u, v;
  GetCoord(p, u, v);
  fCoupure->EnleveAutourDe(u, v);
}

// Moves one zone of the cut into dest. Both faces share the same corners, so the strips mean the
// same places in either. The attribute and colours of dest are not set here.
void PersSur::ExtraireUneZone(PersSur& dest, CodeVue tag) {
  for (int32_t i = 0; i < 4; ++i) dest.fCoin[i] = fCoin[i];
  dest.fCoupure->Init(kCodeVI);
  dest.fTaille = 0;
  // The count before must equal what stays plus what left: 5 sub-facets with 2 extracted must
  // leave 3. An extraction that yields nothing is reported too.
  const int32_t avant = GetNbSousFacette();
  fCoupure->ExtraireUneZone(*dest.fCoupure, tag);
  fTaille = 0;
  const int32_t d = dest.GetNbSousFacette();
  if (d == 0 || avant != GetNbSousFacette() + d) Bug(0, __LINE__);
}

bool PersSur::EstCoherent() const {
  // Coinciding corners are tested before parallel sides, so a null side is reported under its own
  // code. The test stops at the first anomaly, and fCoin[3] is not looked at.
  if (fCoin[0].EstProcheDe(fCoin[1])) {
    Bug(933, __LINE__);
    return false;
  }
  if (fCoin[0].EstProcheDe(fCoin[2])) {
    Bug(934, __LINE__);
    return false;
  }
  if ((fCoin[1] - fCoin[0]).EstPresqueParallele(fCoin[2] - fCoin[0])) {
    Bug(935, __LINE__);
    return false;
  }
  return true;
}

// ---- walks ----

void PersSur::BalayageContour(ProcActionP& sink) {
  // The outline is sent in two passes, first the slanting sides of each visible strip, then the
  // level pieces row by row. The segments arrive unchained, and a long side may come in several
  // pieces, one per strip; a sink that needs a closed outline must sort them, as Contour does.
  if (fCoupure->EstVide()) return;
  int32_t bas, haut;
  int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut);
  if (i == -1) return;
  for (; i != -1; i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
    XPoint3 q[4];
    GetSousFacette(q, bas, haut, i);
    sink.ActionSeg(q[0], q[3]);
    sink.ActionSeg(q[1], q[2]);
  }
  // Two u limits per piece, all on the row v. ruban and v carry the position from one row to the
  // next, so they must not be changed between the calls.
  int32_t pieces[2 * kNbSegH];
  int32_t ruban = 0, v = 0;
  int32_t n = fCoupure->GetFirstSegH(ruban, v, pieces, kNbSegH);
  for (;;) {
    for (int32_t k = 0; k < n; ++k)
      sink.ActionSeg(GetPoint(pieces[2 * k], v), GetPoint(pieces[2 * k + 1], v));
    // The row v = F is the far side of the face. It is tested after its pieces are sent, so that
    // this side is not lost.
    if (v == F) break;
    n = fCoupure->GetNextSegH(ruban, v, pieces, kNbSegH);
  }
}

void PersSur::BalayageSousFac(ProcActionP& sink) {
  if (fCoupure->EstVide()) return;
  int32_t bas, haut;
  for (int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut); i != -1;
       i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
    XPoint3 q[4];
    if (GetSousFacette(q, bas, haut, i) > 2) sink.ActionFac4(q[0], q[1], q[2], q[3]);
  }
}

void PersSur::BalayageSousFacE(ProcActionP& sink) {
  if (fCoupure->EstVide()) return;
  int32_t bas, haut;
  for (int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut); i != -1;
       i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
    XPoint3 q[4];
    if (GetSousFacetteE(q, bas, haut, i) > 2) sink.ActionFac4(q[0], q[1], q[2], q[3]);
  }
}

namespace {

// Each piece cut by the masks; the visible parts go on.
class ContourMasque final : public ProcActionP {
 public:
  // One of sink and groupe is used: with a group the sink is never called and may be null. The
  // attribute and the masks are held by reference and must outlive the walk.
  ContourMasque(const Attribut& a, EqPers& masques, ProcActionP* sink, PersGroupe* groupe)
      : fAttribut(a), fMasques(masques), fSink(sink), fGroupe(groupe) {}
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    PersSeg s;
    s.Init(p, q, fAttribut);
    // The segment starts wholly visible before the masks cut it.
    s.SetCoupe(kCodeVI);
    s.PartVisible(fMasques);
    if (s.EstVide()) return 0;
    // A group receives the segment as one record with its cut, whereas a sink receives each
    // visible piece as a separate segment.
    if (fGroupe != nullptr) {
      fGroupe->AjouteSeg(s);
      return 0;
    }
    for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
      fSink->ActionSeg(s.GetDebutSousElement(i), s.GetFinSousElement(i));
    return 0;
  }

 private:
  const Attribut& fAttribut;
  EqPers& fMasques;
  ProcActionP* fSink;
  PersGroupe* fGroupe;
};

class ContourGroupe final : public ProcActionP {
 public:
  ContourGroupe(const Attribut& a, PersGroupe& g) : fAttribut(a), fGroupe(g) {}
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    fGroupe.AjouteSeg(p, q, fAttribut);
    return 0;
  }

 private:
  const Attribut& fAttribut;
  PersGroupe& fGroupe;
};

}  // namespace

void PersSur::BalayageContour(ProcActionP& sink, EqPers& masques) {
  ContourMasque c(GetAttribut(), masques, &sink, nullptr);
  BalayageContour(c);
}

void PersSur::GetSegContour(PersGroupe& out) {
  ContourGroupe c(GetAttribut(), out);
  BalayageContour(c);
}

void PersSur::GetSegContour(PersGroupe& out, EqPers& masques) {
  ContourMasque c(GetAttribut(), masques, nullptr, &out);
  BalayageContour(c);
}

// Gives each sub-facet that has a surface to the action and stops at the first refusal, which is
// reported and answered by false. A face with nothing visible answers true.
bool PersSur::DoExploseSousFacK(ActionSF& action) {
  if (fCoupure->EstVide()) return true;
  int32_t bas, haut;
  for (int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut); i != -1;
       i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
    XPoint3 q[4];
    if (GetSousFacette(q, bas, haut, i) <= 2) continue;
    if (!action.ActionFace4(q)) {
      Bug(778, __LINE__);
      return false;
    }
  }
  return true;
}

void PersSur::TraceFace(DessinPers* d, bool eclaire) {
  if (GetAttribut().EstVide()) {
    Bug(0, __LINE__);
    return;
  }
  // The lit colour goes into a copy, so the face keeps its own attribute. The whole face is drawn
  // in the colour of its first corner; the three other colours are not used.
  Attribut a = GetAttribut();
  if (eclaire) a.SetCouleurFac(fCouleur[0]);
  ActionTrace t;
  t.Init(d, a);
  BalayageSousFacE(t);
}

void PersSur::Ecrit(BaseDD* b, Projection* p, EcritureFace quoi, bool eclaire) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr || GetNbSousFacette() == 0) return;
  if (!eclaire) {
    s->EcritFacePers(*this, b, p, quoi);
    return;
  }
  // The service is handed the face itself, so the lit colour is put on the face for the length of
  // the call and the saved attribute is restored afterwards.
  const Attribut garde = GetAttribut();
  Attribut a = garde;
  a.SetCouleurFac(fCouleur[0]);
  SetAttribut(a);
  s->EcritFacePers(*this, b, p, quoi);
  SetAttribut(garde);
}

double PersSur::GetAire() {
  // Sums over the sub-facets, so parts already hidden do not count; GetPerimetre likewise follows
  // the outline of what is visible.
  ActionAire a;
  a.Init();
  BalayageSousFac(a);
  return a.GetMesureS();
}

double PersSur::GetPerimetre() {
  ActionPerimetre p;
  p.Init();
  BalayageContour(p);
  return p.GetMesureL();
}

namespace {

template <class F>
int32_t Contour(PersSur& s, F extrait) {
  // Inside this template F is the type of the callable and hides the grid constant. The buffers
  // take up to 600 segments and die on return, so extrait must copy its result out. Sorting
  // precedes the removal of aligned points because the walk delivers the sides out of order.
  auto debuts = std::make_unique<XPoint3[]>(600);
  auto fins = std::make_unique<XPoint3[]>(600);
  ContourSuivi suivi;
  suivi.Init(debuts.get(), fins.get(), 600);
  s.BalayageContour(suivi);
  suivi.Trier();
  suivi.EnleveAligne();
  return extrait(suivi);
}

}  // namespace

int32_t PersSur::GetContourVI(XPoint3* out, int32_t max) {
  return Contour(*this, [&](ContourSuivi& c) { return c.ExtraitContourSimple(out, max); });
}

int32_t PersSur::GetMultiContourVI(XPoint3* out, int32_t max) {
  return Contour(*this, [&](ContourSuivi& c) { return c.ExtraitContourMultiple(out, max); });
}

// ---- masks and planes ----

void PersSur::CreeMasque(EqListe& masques, const PVec3& observateur) {
  if (fCoupure->EstVide()) return;
  int32_t bas, haut;
  for (int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut); i != -1;
       i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
    XPoint3 q[4];
    if (GetSousFacette(q, bas, haut, i) <= 2) continue;
    // Each visible sub-facet gets its own volume, a temporary whose mask is written into the
    // caller's list.
    VolFac4 vol;
    vol.Init(q);
    vol.CalculEqV(masques, observateur);
  }
}

void PersSur::CreeMasqueClip(EqListe& masques) {
  // A fixed '__PA' global entry, so that the group always asks its clips.
  EqListe* g = masques.GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) {
    Bug(580, __LINE__);
    return;
  }
  // One normal serves for all the sub-facets, since they lie in the same plane. They share a
  // single group, and a wholly hidden face still commits that group, without clips.
  const XVecteur3 normale = GetNormal();
  int32_t bas, haut;
  if (!fCoupure->EstVide())
    for (int32_t i = fCoupure->GetFirstSousFacetteVI(bas, haut); i != -1;
         i = fCoupure->GetNextSousFacetteVI(bas, haut, i)) {
      XPoint3 q[4];
      if (GetSousFacette(q, bas, haut, i) <= 2) continue;
      VolFac4 vol;
      vol.Init(q);
      vol.CalculEqContour(*g, normale);
    }
  masques.AjouteLeSuivant();
}

XVecteur3 PersSur::GetNormal() const {
  // A block's face keeps the block's own outward normal, whichever way its corners turn.
  ServicesPers* s = GetServicesPers();
  XVecteur3 n;
  if (s != nullptr && GetAttribut().GetBase() != nullptr && s->GetNormaleBloc(GetAttribut(), n))
    return n;
  // Grid order is turned back into outline order by exchanging the last two corners. The :: is
  // needed because the member of the same name hides the free function.
  const XPoint3 tour[4] = {fCoin[0], fCoin[1], fCoin[3], fCoin[2]};
  return ::GetNormal(tour);
}

int32_t PersSur::GetBipoint(int32_t out[2][2], const XPlan& q) const {
  double d[4];
  int16_t s[4];
  bool plus = false, moins = false;
  // The corners in field order: (0, 0), (F, 0), (0, F), (F, F). The plane's norm is taken once
  // (a plane without normal reports itself at each distance, as the distance does).
  const double norme = q.GetNormal().Norme();
  for (int32_t i = 0; i < 4; ++i) {
    // Dividing by the norm makes the sign test work on a true distance: a product of 6 with a
    // normal of length 2 counts as 3.
    d[i] = norme != 0.0 ? (q * fCoin[i]) / norme : q.DistanceAlgebrique(fCoin[i]);
    s[i] = static_cast<int16_t>(Signe(d[i]));
    if (s[i] > 0) plus = true;
    if (s[i] < 0) moins = true;
  }
  // The plane crosses only if corners lie strictly on both sides. A corner with sign 0 sets
  // neither flag, so a plane that merely touches a corner or runs along a side gives no segment.
  if (!plus || !moins) return 0;
  CoupFac::GetBip(d, s, out);
  return 1;
}

// Works on the whole parallelogram and ignores the cut; Intersection below takes the same two ends
// but adds the cut of the face along the segment.
int32_t PersSur::IntersectionS(BipO& b, const XPlan& q) const {
  int32_t uv[2][2];
  if (GetBipoint(uv, q) == 0) return 0;
  b.Init(GetPoint(uv[0][0], uv[0][1]), GetPoint(uv[1][0], uv[1][1]));
  return 1;
}

void PersSur::Intersection(PersGroupe& out, const XPlan& q) {
  int32_t uv[2][2];
  if (GetBipoint(uv, q) == 0) return;
  const XPoint3 deux[2] = {GetPoint(uv[0][0], uv[0][1]), GetPoint(uv[1][0], uv[1][1])};
  CoupSegE coupe;
  fCoupure->GetSeg(coupe, uv);
  out.AjouteSeg(deux, coupe, GetAttribut());
}

// ---- lighting ----

void PersSur::InitLum(uint32_t k) {
  for (uint32_t& c : fCouleur) c = k;
}

void PersSur::InitLum(const PersSur& autre) {
  for (int32_t i = 0; i < 4; ++i) fCouleur[i] = autre.fCouleur[i];
}

void PersSur::InitLum() { InitLum(ColorFromClut(0)); }

void PersSur::AjouteLum(uint32_t k) {
  const RGBColour b = HVIndex2Color(k);
  for (uint32_t& c : fCouleur) {
    const RGBColour a = HVIndex2Color(c);
    // The mean is taken channel by channel, the sum being formed in int: 40000 and 50000 make
    // 90000, too large for 16 bits, and the half, 45000, fits again. Odd sums round down.
    const RGBColour m{static_cast<uint16_t>((a.red + b.red) / 2),
                      static_cast<uint16_t>((a.green + b.green) / 2),
                      static_cast<uint16_t>((a.blue + b.blue) / 2)};
    c = static_cast<uint32_t>(HVColor2Index(m, 8));
  }
}

// Lights each corner from its position, its present colour and the face colour, so a second call
// builds on the result of the first.
void PersSur::Colorer(const ColorLight& l) {
  for (int32_t i = 0; i < 4; ++i)
    fCouleur[i] = l.GetCouleur(fCoin[i], fCouleur[i], GetAttribut().GetCouleurFac());
}

// ---- the object slots ----

Envelope PersSur::GetVolume() {
  // Encloses the four corners whatever the cut: for a triangle the added fourth corner counts as
  // well.
  Envelope e;
  e.Init(4, fCoin);
  return e;
}

void PersSur::MAJVolume(Envelope& e) { e.Ajoute(4, fCoin); }

void PersSur::CacherTout() {
  fCoupure->Init(kCodeCA);
  fTaille = 0;
}

void PersSur::PartVisible(EqPers& masque) {
  // A wholly hidden face can lose nothing more, so the masks are not asked. Otherwise they cut the
  // full parallelogram into a work record, and its hidden parts are added to those the face
  // already has.
  if (fCoupure->VisibleGlobal() == kCodeCA) return;
  auto w = Travail();
  masque.Couper(fCoin, *w);
  if (w->VisibleGlobal() != kCodeVI) fCoupure->AjouterCA(*w);
  fTaille = 0;
}

void PersSur::PartieVisible(PersGroupe& out, EqPers& masque) {
  auto w = Travail();
  // This face stays unchanged: the cut is worked out apart, joined with the face's own hidden
  // parts, and saved in out as a new face if something is left to see.
  masque.Couper(fCoin, *w);
  w->AjouterCA(*fCoupure);
  if (w->VisibleGlobal() != kCodeCA) SaveNewDecoupage(out, *w);
}

void PersSur::PartieCache(PersGroupe& out, EqPers& masque) {
  auto w = Travail();
  masque.Couper(fCoin, *w);
  w->AjouterCA(*fCoupure);
  if (w->VisibleGlobal() != kCodeVI) {
    w->Inverser();
    SaveNewDecoupage(out, *w);
  }
}

void PersSur::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  auto w = Travail();
  masque.Couper(fCoin, *w);
  auto h = Travail();
  // The mask's cut is copied before the face's own hidden parts are joined to it, because the
  // inversion must apply to the mask alone. If the face is visible over 0 to 75 percent and the
  // mask hides 50 to 100, vis gets 0 to 50 and cac gets 50 to 75, not the quarter that was already
  // gone.
  h->Init(*w);
  w->AjouterCA(*fCoupure);
  if (w->VisibleGlobal() != kCodeCA) SaveNewDecoupage(vis, *w);
  h->Inverser();
  h->AjouterCA(*fCoupure);
  if (h->VisibleGlobal() != kCodeCA) SaveNewDecoupage(cac, *h);
}

ActionSF::~ActionSF() = default;

// ============================== plain facet ==============================

PersFac& PersFac::Init() {
  PersObj::Init();
  SetAttribut();
  for (XPoint3& c : fCoin) c.Init();
  InitLum();
  // A face without an outline starts wholly hidden, so the walks leave it at once.
  fCoupe.Init(kCodeCA);
  fTaille = 0;
  return *this;
}

PersFac& PersFac::Init(const XPoint3* quatre) {
  SetAttribut();
  InitLum();
  InitContour(quatre);
  fTaille = 0;
  return *this;
}

PersFac& PersFac::Init(const XPoint3* quatre, const Attribut& a) {
  Init(quatre);
  // Must follow Init(quatre), which resets the attribute.
  SetAttribut(a);
  return *this;
}

PersFac& PersFac::Init(const XPoint3* t, int32_t n) {
  SetAttribut();
  InitLum();
  InitContour(t, n);
  fTaille = 0;
  return *this;
}

PersFac& PersFac::Init(const XPoint3* t, int32_t n, const Attribut& a) {
  Init(t, n);
  SetAttribut(a);
  return *this;
}

PersFac& PersFac::Init3(const XPoint3* trois) {
  SetAttribut();
  InitLum();
  SetContour3(trois);
  // The parallelogram has twice the surface of the triangle; the cut keeps one half of it.
  fCoupe.InitDemi(2);
  fTaille = 0;
  return *this;
}

PersFac& PersFac::Init0(const XPoint3* quatre) {
  Init(quatre);
  // Replaces the cut that InitContour has just made: the corners are ready but nothing is visible
  // yet.
  fCoupe.Init(kCodeCA);
  return *this;
}

PersFac& PersFac::Init(const PersFac& autre, CoupFac& coupe) {
  CopieSur(autre);
  fCoupe.Init(coupe);
  return *this;
}

uint32_t PersFac::SetTaille(uint32_t n) {
  ChangeTailleMax(n);
  // Room beyond the fixed part becomes the number of strips the cut may hold. The test keeps the
  // unsigned difference from wrapping: with a fixed part of 200 and n = 150 it would give
  // 4294967246 bytes instead of 0.
  fCoupe.SetMaxCoupure(CoupFac::GetNbCoupure(n > Fixe() ? n - Fixe() : 0));
  return n;
}

void PersFac::SetVraieTaille() {
  // The cut is trimmed first, then the size is recomputed from it, and the capacity takes that
  // size. ChangeTailleMax is called rather than SetTaille so that the strip limit just fitted is
  // not worked out again.
  fCoupe.SetVraieTaille();
  CalculTaille();
  ChangeTailleMax(fTaille);
}

PersObj* PersFac::Copie(void* dest, uint32_t capacite) { return CopieDans(*this, dest, capacite); }

// PersSur cuts faces without knowing their class; this hook gives the template the real type to
// construct in the group.
void PersFac::SaveNewDecoupage(PersGroupe& out, CoupFac& coupe) {
  AjouteDecoupage(*this, out, coupe);
}

void PersFac::GetBDD(BaseDD* b) { Ecrit(b, nullptr, EcritureFace::kMultiFace); }

void PersFac::GetBDD(BaseDD* b, Projection* p) { Ecrit(b, p, EcritureFace::kMultiFace); }

void PersFac::GetBDDLum(BaseDD* b, uint8_t eclaire) {
  // Without lighting this form writes segments, while the form with a projection writes the face.
  if (!eclaire) {
    GetBDDSeg(b);
  } else if (GetAttribut().EstVide()) {
    gBilanPers.SetBug(770, __LINE__, kFichier, "PersFac");
  } else {
    Ecrit(b, nullptr, EcritureFace::kMultiFace, true);
  }
}

void PersFac::GetBDDLum(BaseDD* b, Projection* p, uint8_t eclaire) {
  if (!eclaire) {
    GetBDD(b, p);
  } else if (GetAttribut().EstVide()) {
    gBilanPers.SetBug(771, __LINE__, kFichier, "PersFac");
  } else {
    Ecrit(b, p, EcritureFace::kMultiFace, true);
  }
}

// ============================== typed face ==============================

void PersFace::Efface() {
  // fCotation is not reset here; Init() does that itself.
  fType = kFaceSimple;
  fHachure.Init();
  fTexte.Init();
}

PersFace& PersFace::Init() {
  PersObj::Init();
  SetAttribut();
  for (XPoint3& c : fCoin) c.Init();
  InitLum();
  Efface();
  fCotation.Init();
  fCoupe.Init(kCodeCA);
  fTaille = 0;
  return *this;
}

PersFace& PersFace::Init(const XPoint3* quatre) {
  SetAttribut();
  InitLum();
  Efface();
  InitContour(quatre);
  fTaille = 0;
  return *this;
}

PersFace& PersFace::Init(const XPoint3* quatre, const Attribut& a) {
  Init(quatre);
  SetAttribut(a);
  return *this;
}

PersFace& PersFace::Init3(const XPoint3* trois) {
  SetAttribut();
  InitLum();
  Efface();
  SetContour3(trois);
  fCoupe.InitDemi(2);
  fTaille = 0;
  return *this;
}

PersFace& PersFace::Init0(const XPoint3* quatre) {
  Init(quatre);
  fCoupe.Init(kCodeCA);
  return *this;
}

PersFace& PersFace::Init0(const PersFace& autre) {
  // The new face has the corners, colours and hatch of the other but starts wholly hidden and
  // without text. fType and fCotation keep the values they had.
  CopieSur(autre);
  fHachure = autre.fHachure;
  fTexte.Init();
  fCoupe.Init(kCodeCA);
  return *this;
}

PersFace& PersFace::Init(const PersFace& autre, CoupFac& coupe) {
  // Everything that tells what the face stands for goes with the piece, so a part cut off a
  // hatched face is still a hatched face.
  CopieSur(autre);
  fType = autre.fType;
  fHachure = autre.fHachure;
  fTexte = autre.fTexte;
  fCotation = autre.fCotation;
  fCoupe.Init(coupe);
  return *this;
}

bool PersFace::IsContourBitMap() {
  if (fType != kFaceCoupe) return false;
  ServicesPers* s = GetServicesPers();
  return s != nullptr && s->GetGenreHachure(fHachure) == 2;
}

bool PersFace::IsVraieHachure() {
  if (fType != kFaceCoupe) return false;
  ServicesPers* s = GetServicesPers();
  // The complement of IsContourBitMap for a kFaceCoupe face: one of the two is true, and without
  // services it is this one. TraceSur and TraceLin, like GetBDDSur and GetBDDLin, rely on this to
  // treat such a face in one pass and not in both.
  return s == nullptr || s->GetGenreHachure(fHachure) != 2;
}

ElemBase* PersFace::Origine(uint32_t type, int32_t code, int32_t ligne) {
  // code and ligne come from the accessor, so the report names the accessor that was called on a
  // face of the wrong type.
  if (fType != type) {
    gBilanPers.SetBug(code, ligne, kFichier, "PersFace");
    return nullptr;
  }
  return GetAttribut().GetElemOrigine();
}

ElemBase* PersFace::GetContour() { return Origine(kFaceContour, 313, __LINE__); }
ElemBase* PersFace::GetTexte() { return Origine(kFaceTexte, 314, __LINE__); }
ElemBase* PersFace::GetCotation() { return Origine(kFaceCotation, 315, __LINE__); }

uint32_t PersFace::SetTaille(uint32_t n) {
  ChangeTailleMax(n);
  fCoupe.SetMaxCoupure(CoupFac::GetNbCoupure(n > Fixe() ? n - Fixe() : 0));
  return n;
}

void PersFace::SetVraieTaille() {
  fCoupe.SetVraieTaille();
  CalculTaille();
  ChangeTailleMax(fTaille);
}

PersObj* PersFace::Copie(void* dest, uint32_t capacite) { return CopieDans(*this, dest, capacite); }

void PersFace::SaveNewDecoupage(PersGroupe& out, CoupFac& coupe) {
  AjouteDecoupage(*this, out, coupe);
}

void PersFace::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  if (fType != kFaceTexte && fType != kFaceCotation) {
    PersSur::PartieVisibleCache(vis, cac, masque);
    return;
  }
  // Texts and dimensions are not split. A face already wholly hidden goes to neither group;
  // otherwise it goes whole, with its own cut, to vis if the masks leave any part visible and to
  // cac if they leave none.
  if (VisibleGlobal() == kCodeCA) return;
  auto w = Travail();
  masque.Couper(fCoin, *w);
  w->AjouterCA(*fCoupure);
  SaveNewDecoupage(w->VisibleGlobal() != kCodeCA ? vis : cac, *fCoupure);
}

void PersFace::TraceSupport(DessinPers* d) {
  // A text that is hidden even in part is not drawn; a dimension is passed on whatever its cut.
  if (fType == kFaceTexte && VisibleGlobal() != kCodeVI) return;
  if (ServicesPers* s = GetServicesPers()) s->TraceFaceSupport(*this, d);
}

// A face that stands for an element reads the document (its hatch style, its element) and draws
// on the device itself: a device that keeps its calls for later has it traced in its turn then.
void PersFace::TraceSur(DessinPers* d, uint8_t eclaire) {
  if (EstVide()) return;
  if (fType == kFaceSimple) {
    TraceFace(d, eclaire != 0);
  } else if (d->Differer([this, eclaire](DessinPers& sur) { TraceSur(&sur, eclaire); })) {
    // The device has kept the call and will enter this method again with the device it supplies.
    // The stored call holds the address of the face, so the record must stay in place until then.
    return;
  } else if (IsContourBitMap()) {
    if (ServicesPers* s = GetServicesPers()) s->TraceFaceCoupe(*this, d, true);
  }
}

void PersFace::TraceLin(DessinPers* d) {
  // A simple face has only a surface and is left to TraceSur.
  if (EstVide() || fType == kFaceSimple) return;
  if (d->Differer([this](DessinPers& sur) { TraceLin(&sur); })) return;
  if (fType == kFaceTexte || fType == kFaceCotation) {
    TraceSupport(d);
  } else if (IsVraieHachure()) {
    if (ServicesPers* s = GetServicesPers()) s->TraceFaceCoupe(*this, d, true);
  }
}

void PersFace::Trace(DessinPers* d) {
  if (EstVide()) return;
  // Draws in one go what TraceSur and TraceLin share between them, without offering the call to
  // the device for later. A kFaceContour face draws nothing.
  switch (fType) {
    case kFaceTexte:
    case kFaceCotation: TraceSupport(d); break;
    case kFaceCoupe:
      if (ServicesPers* s = GetServicesPers()) s->TraceFaceCoupe(*this, d, false);
      break;
    case kFaceSimple: TraceFace(d, false); break;
    default: break;
  }
}

// Texts and dimensions are written back whole, whatever part of them is hidden.
void PersFace::GetBDD(BaseDD* b, Projection* p) {
  if (EstVide()) return;
  switch (fType) {
    case kFaceSimple: Ecrit(b, p, EcritureFace::kMultiFace); break;
    case kFaceCoupe: Ecrit(b, p, EcritureFace::kHachure); break;
    case kFaceTexte: Ecrit(b, p, EcritureFace::kTexte); break;
    case kFaceCotation: Ecrit(b, p, EcritureFace::kCotation); break;
    default: break;
  }
}

void PersFace::GetBDDSur(BaseDD* b, Projection* p) {
  if (EstVide()) return;
  // With GetBDDLin this splits GetBDD into surfaces and lines: simple faces and bitmap hatches
  // here, texts, dimensions and the other hatches there. Calling both writes each face once.
  if (fType == kFaceSimple)
    Ecrit(b, p, EcritureFace::kMultiFace);
  else if (IsContourBitMap())
    Ecrit(b, p, EcritureFace::kHachure);
}

void PersFace::GetBDDLin(BaseDD* b, Projection* p) {
  if (EstVide()) return;
  if (fType == kFaceTexte)
    Ecrit(b, p, EcritureFace::kTexte);
  else if (fType == kFaceCotation)
    Ecrit(b, p, EcritureFace::kCotation);
  else if (IsVraieHachure())
    Ecrit(b, p, EcritureFace::kHachure);
}
