// The contour into geometry sinks: the outline as a path, the line-end symbol at its start, and the
// fill as hatch lines on the world lattice, as faces, or as a repeated vector pattern, each clipped
// to the outline; the contour drawer of the model device that picks among them; then the measures that run the outline through small sinks of their own (normal,
// plane, containment, nearest side and point, area, perimeter, extents, work-plane cut).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourMasque.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "geometry/GeoEspace.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "platform/Text.h"
#include "platform/gfx/Surface.h"
#include "render/DessinPersDevice.h"
#include "render/ProcAction.h"
#include "render/ProcEncombrement.h"
#include "render/ProcPlanTravail.h"
#include "render/TDessin.h"

namespace {

constexpr double kPiSur4 = 0.7853981633974483;

// The step through the lattice indices k0 .. k1 that keeps at most `plafond` of them: 1 when
// they are few enough, else the smallest whole step that does, so that the lines or cells kept
// are still on the lattice.
int64_t PasLattice(int64_t k0, int64_t k1, int64_t plafond) {
  const int64_t n = k1 - k0 + 1;
  return n <= plafond ? 1 : (n + plafond - 1) / plafond;
}

// The first multiple of pas at or after k0.
int64_t PremierSurPas(int64_t k0, int64_t pas) {
  int64_t r = k0 % pas;
  if (r < 0) r += pas;
  return r == 0 ? k0 : k0 - r + pas;
}

// The polygon of the first sub-element's points (placement applied).
std::vector<XPoint3> PolygonePremier(const Contour& c) {
  std::vector<XPoint3> pts;
  SousElContour* s = nullptr;
  if (!c.GetSousElem(nullptr, &s)) return pts;
  const uint32_t n = Contour::NbPtSousElem(s);
  for (uint32_t i = 0; i < n; ++i) pts.push_back(c.GetPnt(s, nullptr, i));
  return pts;
}

// Every point in the contour's numbering (placement applied).
std::vector<XPoint3> TousLesPoints(const Contour& c) {
  std::vector<XPoint3> pts;
  XPoint3 p;
  for (uint32_t i = 0; c.GetPt(&p, i) == 0; ++i) pts.push_back(p);
  return pts;
}

// Turns H and V by a within their plane.
void Tourner(XVecteur3& H, XVecteur3& V, double a) {
  if (a == 0.0) return;
  const XVecteur3 h = H * std::cos(a) + V * std::sin(a);
  const XVecteur3 v = V * std::cos(a) - H * std::sin(a);
  H = h;
  V = v;
}

// The sinks of the measures: they see the outline as straight segments.
struct ProcActionPtIn : ProcAction {
  XVecteur3 N;
  XPoint3 P;
  double somme = 0.0;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    if (a == b) return 0;
    const double angle = Angle3Pt(a, P, b).GetAngleRadian() * 180.0 / M_PI;
    const XVecteur3 c = (a - P) ^ (b - P);
    if (c.EstVide() || c.EstDeMemeSens(N))
      somme += angle;
    else
      somme -= angle;
    return 0;
  }
};

struct ProcActionCoteProche : ProcAction {
  XPoint3 P;
  double meilleure = 2e20;
  int32_t compteur = 0;
  int32_t indice = 0;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    ++compteur;
    const double d = Distance(PlusProcheSegment(a, b, P), P);
    if (d < meilleure) {
      meilleure = d;
      indice = compteur;
    }
    return 0;
  }
};

struct ProcActionIsPlan : ProcAction {
  XPlan plan;
  bool resultat = true;
  int16_t ActionSeg(const XPoint3& a, const XPoint3&) override {
    if (plan.Voir(a) != kCodePA) resultat = false;
    return 0;
  }
};

struct PACalculePerimere : ProcAction {
  double* longueur;
  explicit PACalculePerimere(double* l) : longueur(l) {}
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    *longueur += Distance(a, b);
    return 0;
  }
};

struct ProcActionProche : ProcAction {
  XPoint3 P;
  XPoint3 meilleur;
  double d = 2e20;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    const XPoint3 q = PlusProcheSegment(a, b, P);
    const double e = Distance(q, P);
    if (e < d) {
      d = e;
      meilleur = q;
    }
    return 0;
  }
};

// The outline as one ring of points: line ends, and for an arc its point on the arc and its end.
struct ProcActionAnneau : ProcAction {
  std::vector<XPoint3> pts;
  int16_t ActionPathMoveTo(const XPoint3& p) override {
    pts.push_back(p);
    currentPoint = p;
    return 0;
  }
  int16_t ActionPathLineTo(const XPoint3& p) override {
    pts.push_back(p);
    currentPoint = p;
    return 0;
  }
  int16_t ActionArc(const XPoint3&, const XPoint3& fin, const XPoint3& sur) override {
    pts.push_back(sur);
    pts.push_back(fin);
    currentPoint = fin;
    return 0;
  }
};


}  // namespace

XPoint3 PlusProcheSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p) {
  const XVecteur3 d = b - a;
  const double dd = d * d;
  double t = dd == 0.0 ? 0.0 : ((p - a) * d) / dd;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return a + d * t;
}

// =============================================================================================
// Explosion

int16_t Contour::DoExplosion(ProcAction& sink) const {
  if (!Is(kElemSeul) && Is(kContourRempli)) {
    StyleHachure style;
    if (CopieStyle(&style)) {
      sink.ActionPlume(static_cast<uint32_t>(style.fTypePlume),
                       static_cast<uint32_t>(style.fEpaisseur),
                       style.GetCouleur(GetBase(), sink.ownColour), style.fMotifBitmap);
      sink.ActionNormal(GetNormal(0));
      int32_t kind = style.fType;
      if (kind == kHachureMotifBitmap && sink.mode != kModeFaces) kind = kHachureLignes;
      if (!Is(kContourCouleurInt)) {
        if (kind == kHachureLignes)
          DoExplosionHachure(sink);
        else if (kind == kHachureMotifBitmap)
          DoExplosionFace(sink);
        else if (kind == kHachureMotifVectoriel)
          DoExplosionPatVec(sink);
      }
    }
  }
  if (Is(kContourTrace)) {
    sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                     GetCouleur(sink.ownColour), 0);
    DoExplosionContour(sink);
  }
  return 0;
}

// The symbol needs two distinct points to take its direction from.
int16_t Contour::DoExplosionContour(ProcAction& sink) const {
  if (fExtVal != 0.0 && fExt0Type != 0) {
    SousElContour* s = nullptr;
    if (GetSousElem(nullptr, &s) && NbPtSousElem(s) >= 2) {
      XPoint3 p0 = GetPnt(s, nullptr, 0);
      const XPoint3 p1 = GetPnt(s, nullptr, 1);
      double taille = fExtVal;
      if (GetBase() != nullptr) GetBase()->TransformeLongueur(&taille);
      XVecteur3 d = p1 - p0;
      d.Normer(taille);
      XVecteur3 n = GetNormal(0);
      if (ElementPlat::DoExtremite(p0, d, n, fExt0Type, sink) != 0) return 1;
    }
  }
  return DoExplosionContourBase(sink);
}

// The last arc of an arc sub-element has no stored end: it ends at the start of the next
// sub-element, or, for the last one, at the start of the first when the contour is closed; an
// open contour drops it.
int16_t Contour::DoExplosionContourBase(ProcAction& sink) const {
  auto arret = [&]() {
    sink.ActionPathEnd();
    return static_cast<int16_t>(1);
  };
  if (sink.ActionPathStart() != 0) return arret();
  SousElContour* premier = nullptr;
  SousElContour* s = nullptr;
  XPoint3 depart;
  bool aDepart = false;
  while (GetSousElem(s, &s)) {
    const uint32_t n = NbPtSousElem(s);
    if (n == 0) continue;
    if (premier == nullptr) {
      premier = s;
      depart = GetPnt(s, nullptr, 0);
      aDepart = true;
    }
    XPoint3 courant = GetPnt(s, nullptr, 0);
    if (sink.ActionPathMoveTo(courant) != 0) return arret();
    if (s->fType == kSousElPolyligne) {
      for (uint32_t j = 1; j < n; ++j)
        if (sink.ActionPathLineTo(GetPnt(s, nullptr, j)) != 0) return arret();
    } else {
      for (uint32_t i = 1; i < n; i += 2) {
        const XPoint3 sur = GetPnt(s, nullptr, i);
        XPoint3 fin;
        if (i + 1 < n) {
          fin = GetPnt(s, nullptr, i + 1);
        } else {
          SousElContour* suivant = nullptr;
          SousElContour* k = s;
          bool trouve = false;
          while (GetSousElem(k, &k))
            if (NbPtSousElem(k) > 0) {
              suivant = k;
              trouve = true;
              break;
            }
          if (trouve)
            fin = GetPnt(suivant, nullptr, 0);
          else if (Is(kContourFerme))
            fin = depart;
          else
            break;
        }
        if (sink.ActionArc(courant, fin, sur) != 0) return arret();
        sink.currentPoint = fin;
        courant = fin;
      }
    }
  }
  if (Is(kContourFerme) && aDepart && sink.ActionPathLineTo(depart) != 0) return arret();
  sink.ActionPathEnd();
  return 0;
}

// A convex outline of four points is one quadrilateral; any other outline is cut into triangles
// in its plane. Nothing under three points.
int16_t Contour::DoExplosionFace(ProcAction& sink) const {
  std::vector<XPoint3> pts = TousLesPoints(*this);
  std::vector<XPoint3> net;
  for (const XPoint3& p : pts)
    if (net.empty() || !(net.back() == p)) net.push_back(p);
  while (net.size() > 1 && net.back() == net.front()) net.pop_back();
  if (net.size() < 3) return 0;
  const XVecteur3 N = GetNormal(0);
  if (net.size() == 4) {
    int32_t signe = 0;
    bool convexe = true;
    for (size_t k = 0; k < 4 && convexe; ++k) {
      const XVecteur3 c = (net[(k + 1) % 4] - net[k]) ^ (net[(k + 2) % 4] - net[(k + 1) % 4]);
      const double d = c * N;
      const int32_t s = d > 0.0 ? 1 : (d < 0.0 ? -1 : 0);
      if (s == 0 || (signe != 0 && s != signe)) convexe = false;
      signe = s;
    }
    if (convexe) return sink.ActionFac4(net[0], net[1], net[2], net[3]) != 0 ? 1 : 0;
  }
  std::vector<uint32_t> tri;
  Trianguler(net.data(), static_cast<uint32_t>(net.size()), N, tri);
  for (size_t k = 0; k + 2 < tri.size(); k += 3)
    if (sink.ActionFac3(net[tri[k]], net[tri[k + 1]], net[tri[k + 2]]) != 0) return 1;
  return 0;
}

// Line hatching on the world lattice: every contour with the same style and plane draws its lines
// at distances o + k s, along the stepping direction, from the point where the normal through the
// world origin meets its plane, so that neighbouring contours hatch continuously.
int16_t Contour::DoExplosionHachure(ProcAction& sink, double ecartMin) const {
  double a = kPiSur4, s = 20000.0, o = 0.0;
  StyleHachure style;
  if (CopieStyle(&style)) {
    a = style.fAngle;
    s = style.fPas;
    o = style.fDecalage;
    sink.ActionPlume(static_cast<uint32_t>(style.fTypePlume),
                     static_cast<uint32_t>(style.fEpaisseur),
                     style.GetCouleur(GetBase(), sink.ownColour), style.fMotifBitmap);
  }
  XVecteur3 N = GetNormal(0);
  if (GetBase() != nullptr) {
    GetBase()->TransformeLongueur(&s);
    GetBase()->TransformeLongueur(&o);
    GetBase()->TransformeVec(&N);
  }
  if (s < 1.0 || N.EstVide()) return 0;
  XPoint3 mini, maxi;
  if (!const_cast<Contour*>(this)->GetEncombrement(&mini, &maxi)) return 0;
  const XPoint3 C = Milieu(mini, maxi);
  const double L = Distance(mini, maxi);
  XVecteur3 H, V, W;
  XPlan(C, N).GetVecDirH(H, V, W);
  N = W;
  Tourner(H, V, a);
  H.Normer(1.0);
  V.Normer(1.0);
  XPoint3 p0;
  if (GetPt(&p0, 0) != 0) return 0;
  XPoint3 X0, F;
  if (!dessin::Croise(XPoint3(0.0, 0.0, 0.0), N, p0, N, &X0)) return 0;
  if (!dessin::Croise(X0, H, C, H, &F)) return 0;
  const XVecteur3 E = C - F;
  const double e = E.Norme();
  const int32_t k0 = SaturerLong(std::trunc((e - L / 2.0 - o) / s));
  const int32_t k1 = SaturerLong(std::trunc((e + L / 2.0 - o) / s));
  if (!E.EstDeMemeSens(V)) s = -s;

  const std::vector<XPoint3> poly = PolygonePremier(*this);
  const ContourMasque masque(poly.data(), static_cast<uint32_t>(poly.size()), N);
  if (masque.EstVide()) return 0;
  std::vector<XPoint3> morceaux;
  int64_t pas = PasLattice(k0, k1, kMaxLignesHachure);
  if (ecartMin > std::fabs(s))
    pas = std::max<int64_t>(pas, static_cast<int64_t>(std::ceil(ecartMin / std::fabs(s))));
  for (int64_t k = PremierSurPas(k0, pas); k <= k1; k += pas) {
    const XVecteur3 U = V * (static_cast<double>(k) * s + o);
    const XPoint3 A = F + U - H * (L / 2.0);
    const XPoint3 B = F + U + H * (L / 2.0);
    morceaux.clear();
    masque.Morceaux(A, B, morceaux);
    for (size_t i = 0; i + 1 < morceaux.size(); i += 2)
      sink.ActionSeg(morceaux[i], morceaux[i + 1]);
  }
  return 0;
}

// The vector pattern: the style's segments drawn in every cell of a grid anchored at the world
// origin's projection; cells wholly inside go out whole, cells across the outline are cut.
int16_t Contour::DoExplosionPatVec(ProcAction& sink) const {
  StyleHachure style;
  if (!CopieStyle(&style)) return 1;
  double w = style.fLargeurCellule, t = style.fHauteurCellule, o = style.fDecalage;
  const double a = style.fAngle;
  const uint32_t nbSeg = std::min<uint32_t>(style.fNbSegments, kMaxSegmentsHachure);
  XPoint2 debut[kMaxSegmentsHachure], fin[kMaxSegmentsHachure];
  for (uint32_t k = 0; k < nbSeg; ++k) {
    debut[k] = style.GetDebut(k);
    fin[k] = style.GetFin(k);
  }
  XVecteur3 N = GetNormal(0);
  if (GetBase() != nullptr) {
    GetBase()->TransformeLongueur(&w);
    GetBase()->TransformeLongueur(&t);
    GetBase()->TransformeLongueur(&o);
    GetBase()->TransformeVec(&N);
  }
  if (w < 1.0 || t < 1.0 || N.EstVide()) return 0;
  XPoint3 mini, maxi;
  if (!const_cast<Contour*>(this)->GetEncombrement(&mini, &maxi)) return 0;
  const double m = std::max(w, t);
  mini = XPoint3(mini.x - m, mini.y - m, mini.z - m);
  maxi = XPoint3(maxi.x + m, maxi.y + m, maxi.z + m);
  const XPoint3 C = Milieu(mini, maxi);
  const XPlan P(C, N);
  const XPoint3 X0 = P.Projette(XPoint3(0.0, 0.0, 0.0));
  XVecteur3 U1, U2, W;
  P.GetVecDirH(U1, U2, W);
  Tourner(U1, U2, a);
  U1.Normer(1.0);
  U2.Normer(1.0);
  const XPoint3 G = X0 + U1 * o + U2 * o;
  const XVecteur3 Ew = U1 * w, Et = U2 * t;
  double p1min = 2e20, p1max = -2e20, p2min = 2e20, p2max = -2e20;
  for (int c = 0; c < 8; ++c) {
    const XPoint3 coin((c & 1) ? maxi.x : mini.x, (c & 2) ? maxi.y : mini.y,
                       (c & 4) ? maxi.z : mini.z);
    const double p1 = (coin - X0) * U1, p2 = (coin - X0) * U2;
    p1min = std::min(p1min, p1);
    p1max = std::max(p1max, p1);
    p2min = std::min(p2min, p2);
    p2max = std::max(p2max, p2);
  }
  const std::vector<XPoint3> poly = PolygonePremier(*this);
  const ContourMasque masque(poly.data(), static_cast<uint32_t>(poly.size()), W);
  if (masque.EstVide()) return 0;
  const int32_t i0 = SaturerLong(std::trunc(p1min / w)), i1 = SaturerLong(std::trunc(p1max / w));
  const int32_t j0 = SaturerLong(std::trunc(p2min / t)), j1 = SaturerLong(std::trunc(p2max / t));
  int64_t pi = PasLattice(i0, static_cast<int64_t>(i1) - 1, kMaxCellulesMotifCote);
  int64_t pj = PasLattice(j0, static_cast<int64_t>(j1) - 1, kMaxCellulesMotifCote);
  auto nombre = [](int64_t a, int64_t b, int64_t p) { return b <= a ? 0 : (b - a + p - 1) / p; };
  while (nombre(i0, i1, pi) * nombre(j0, j1, pj) > kMaxCellulesMotif) {
    if (nombre(i0, i1, pi) >= nombre(j0, j1, pj))
      pi += std::max<int64_t>(1, pi / 16);
    else
      pj += std::max<int64_t>(1, pj / 16);
  }
  std::vector<XPoint3> morceaux;
  for (int64_t i = PremierSurPas(i0, pi); i < i1; i += pi) {
    for (int64_t j = PremierSurPas(j0, pj); j < j1; j += pj) {
      const XPoint3 K =
          G + U1 * (static_cast<double>(i) * w + o) + U2 * (static_cast<double>(j) * t + o);
      const XPoint3 cellule[4] = {K, K + Et, K + Ew + Et, K + Ew};
      const CodeVue vue = masque.Voir(cellule);
      if (vue == kCodeCA) continue;
      for (uint32_t k = 0; k < nbSeg; ++k) {
        const XPoint3 A = K + U1 * debut[k].x + U2 * debut[k].y;
        const XPoint3 B = K + U1 * fin[k].x + U2 * fin[k].y;
        if (vue == kCodeVI) {
          sink.ActionSeg(A, B);
          continue;
        }
        morceaux.clear();
        masque.Morceaux(A, B, morceaux);
        for (size_t q = 0; q + 1 < morceaux.size(); q += 2)
          sink.ActionSeg(morceaux[q], morceaux[q + 1]);
      }
    }
  }
  return 0;
}

// =============================================================================================
// On the model device

namespace {

// The lines of one fill go to the device as one path, opened at the first line (after the pen
// the explosion chooses) and closed by the caller, rather than one path a line.
struct ProcDessinLignes : ProcDessin {
  explicit ProcDessinLignes(TDessin* d) : ProcDessin(d, kModeExplosion) {}
  ~ProcDessinLignes() override {
    if (ouvert) device->EndPath();
  }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    if (!ouvert) device->StartPath();
    ouvert = true;
    device->DrawSeg(a, b, 1);
    return 0;
  }
  bool ouvert = false;
};

}  // namespace

void DrawContourHachure(TDessin& device, Contour& c) {
  StyleHachure style;
  if (c.CopieStyle(&style)) {
    if (!(style.fPas > 0.0)) return;
    device.SelectPen(static_cast<uint32_t>(style.fTypePlume), static_cast<uint32_t>(style.fEpaisseur),
                     style.GetCouleur(c.GetBase(), 0));
  }
  // Lines closer than a pixel would only darken one another: one line a pixel at most.
  ProcDessinLignes proc(&device);
  const double pixel = device.GetNum() > 0 ? static_cast<double>(device.GetDen()) / device.GetNum() : 0.0;
  c.DoExplosionHachure(proc, pixel);
}

void DrawContourPatVec1(TDessin& device, Contour& c) {
  StyleHachure style;
  if (c.CopieStyle(&style)) {
    if (!(style.fLargeurCellule > 0.0) || !(style.fHauteurCellule > 0.0)) return;
    device.SelectPen(static_cast<uint32_t>(style.fTypePlume), static_cast<uint32_t>(style.fEpaisseur),
                     style.GetCouleur(c.GetBase(), 0));
  }
  ProcDessinLignes proc(&device);
  c.DoExplosionPatVec(proc);
}

// The fill is the contour's facet cut by the device's clip list, as lines are: in a cut or a
// perspective what hides the contour hides its fill too.
void DrawContourPatBit(TDessin& device, Contour& c, const SousElContour* s) {
  if (s == nullptr || s->fType != kSousElPolyligne) return;
  const int32_t n = static_cast<int32_t>(Contour::NbPtSousElem(s));
  if (n <= 0 || AllouerBuffersFillArea(n) != 0 || gBuffer0ForArea == nullptr) return;
  XPoint3* tampon = nullptr;
  if (gBuffer0ForArea->Lock(tampon) != 0) return;
  for (int32_t i = 0; i < n; ++i) tampon[i] = c.GetPnt(s, nullptr, static_cast<uint32_t>(i));
  uint32_t motif = 0, couleur = ColorFromClut(0);
  StyleHachure style;
  if (c.Is(kContourCouleurInt)) {
    couleur = c.GetCouleurInt();
  } else if (c.CopieStyle(&style)) {
    motif = style.fMotifBitmap;
    couleur = style.GetCouleur(c.GetBase(), 0);
  }
  device.SelectBrush(motif, couleur);
  PersFac facette;
  if (c.Converti(facette)) {
    // The facet fills with the brush chosen here, not with its perspective attribute's.
    Attribut a = facette.GetAttribut();
    a.SetBrosse(motif);
    a.SetCouleurFac(couleur);
    facette.SetAttribut(a);
    if (EqListe* clip = device.GetClip()) facette.PartVisible(*clip);
    DessinPersDevice sortie(device);
    facette.TraceSur(&sortie, 0);
  }
  device.SelectBrush(0, c.GetCouleur(0));
  gBuffer0ForArea->Unlock();
}

namespace {

// The tiled fills: the pattern or text stamped at each corner of a grid over the contour, inside
// the sub-element's outline by the surface's clip.
template <class Motif>
void DrawContourTuiles(TDessin& device, Contour& c, const SousElContour* s, Motif motif) {
  if (s == nullptr) return;
  const uint32_t n = Contour::NbPtSousElem(s);
  if (n < 3) return;
  double o = 0.0, sx = 50000.0, sy = 50000.0, h = 50000.0;
  uint32_t type = 0, largeur = 0, couleur = 0;
  device.GetPen(&type, &largeur, &couleur);
  struct RendPlume {
    TDessin& d;
    uint32_t t, l, c;
    ~RendPlume() { d.SelectPen(t, l, c); }
  } rend{device, type, largeur, couleur};
  StyleHachure style;
  const bool aStyle = c.CopieStyle(&style);
  if (aStyle) {
    o = style.fDecalage;
    sx = style.fLargeurCellule;
    sy = style.fHauteurCellule;
    h = style.fHauteurMotif;
    device.SelectPen(static_cast<uint32_t>(style.fTypePlume), static_cast<uint32_t>(style.fEpaisseur),
                     style.GetCouleur(c.GetBase(), 0));
  }
  if (!(sx > 0.0) || !(sy > 0.0)) return;
  platform::gfx::Surface* surface = device.GetCurrentCGContext();
  if (surface == nullptr) surface = platform::gfx::currentPort();
  if (surface == nullptr) return;
  // The outline in whole device pixels, closed on its first point.
  std::vector<double> region;
  for (uint32_t i = 0; i <= n; ++i) {
    const XPoint3 p = c.GetPnt(s, nullptr, i < n ? i : 0);
    DevPointReel d;
    if (device.User3ToDeviceCoord(&p, &d, 1) != 0) return;
    region.push_back(std::round(d.x));
    region.push_back(std::round(d.y));
  }
  XPoint3 mini, maxi;
  if (!c.GetEncombrement(&mini, &maxi)) return;
  const XVecteur3 N = c.GetNormal(0);
  XVecteur3 U = N ^ XVecteur3(0.0, 0.0, 1.0);
  if (U.Norme() <= 1e-5) U = XVecteur3(1.0, 0.0, 0.0);
  U.Normer(1.0);
  XVecteur3 V = N ^ U;
  if (V.Norme() <= 1e-5) V = XVecteur3(0.0, 1.0, 0.0);
  V.Normer(1.0);
  const XPoint3 centre = Milieu(mini, maxi);
  const double L = (maxi - mini).Norme();
  // Tile indices whose corners, from o on in steps of sx and sy, reach L/2 beyond the centre
  // either way, and one more tile before, which reaches in; at most the pattern's cell cap.
  const int64_t i0 = static_cast<int64_t>(std::floor((-L / 2 - o) / sx)) - 1;
  const int64_t i1 = static_cast<int64_t>(std::ceil((L / 2 - o) / sx));
  const int64_t j0 = static_cast<int64_t>(std::floor((-L / 2 - o) / sy)) - 1;
  const int64_t j1 = static_cast<int64_t>(std::ceil((L / 2 - o) / sy));
  if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMaxCellulesMotif) return;
  surface->saveState();
  surface->clipToPolygon(region);
  for (int64_t i = i0; i <= i1; ++i)
    for (int64_t j = j0; j <= j1; ++j) {
      XPoint3 coin = centre + U * (static_cast<double>(i) * sx + o) + V * (static_cast<double>(j) * sy + o);
      motif(coin, U, V, h, aStyle ? &style : nullptr);
    }
  surface->restoreState();
  device.PenNotApplied();
}

}  // namespace

void DrawContourPatVec2(TDessin& device, Contour& c, const SousElContour* s) {
  DrawContourTuiles(device, c, s,
                    [&](XPoint3& coin, const XVecteur3& U, const XVecteur3& V, double,
                        const StyleHachure* style) {
                      if (style == nullptr) return;
                      ProcPatVec proc(&device, &coin);
                      const uint32_t nb = std::min<uint32_t>(style->fNbSegments, kMaxSegmentsHachure);
                      for (uint32_t k = 0; k < nb; ++k) {
                        const XPoint2& a = style->GetDebut(k);
                        const XPoint2& b = style->GetFin(k);
                        proc.ActionSeg(XPoint3(0, 0, 0) + U * a.x + V * a.y,
                                       XPoint3(0, 0, 0) + U * b.x + V * b.y);
                      }
                    });
}

void DrawContourPatChar(TDessin& device, Contour& c, const SousElContour* s) {
  DrawContourTuiles(device, c, s,
                    [&](XPoint3& coin, const XVecteur3& U, const XVecteur3& V, double h,
                        const StyleHachure* style) {
                      if (style == nullptr || style->fCaractere[0] == 0) return;
                      std::string texte(style->fCaractere,
                                        strnlen(style->fCaractere, sizeof style->fCaractere));
                      device.DrawText(coin, V * h, U * h, 0.0, 0.0, platform::macRomanToUtf16(texte));
                    });
}

void DrawContour(TDessin& device, Contour& c) {
  const bool remplir = c.Is(kContourRempli) && !c.Is(kElemSeul);
  const bool contour = c.Is(kContourTrace) || c.Is(kElemSeul) || c.Is(kElemSelect);
  if (remplir) {
    uint32_t type = 0, largeur = 0, couleur = 0;
    device.GetPen(&type, &largeur, &couleur);
    device.SelectBrush(0, couleur);
    SousElContour* premier = nullptr;
    if (!c.GetSousElem(nullptr, &premier)) premier = nullptr;
    StyleHachure style;
    if (c.Is(kContourCouleurInt)) {
      DrawContourPatBit(device, c, premier);
    } else if (!c.CopieStyle(&style)) {
      DrawContourHachure(device, c);
    } else if (style.fType == kHachureLignes) {
      DrawContourHachure(device, c);
    } else if (style.fType == kHachureMotifBitmap) {
      DrawContourPatBit(device, c, premier);
    } else if (style.fType == kHachureMotifVectoriel) {
      DrawContourPatVec1(device, c);
    }
    device.SelectPen(type, largeur, couleur);
    device.SelectBrush(0, couleur);
  }
  if (contour) {
    ProcDessin proc(&device, kModeTrace);
    c.DoExplosionContour(proc);
  }
}

// =============================================================================================
// Measures

void Contour::CalculNormal() const {
  XPoint3 p0, p1, p2;
  if (GetPt(&p0, 0) != 0 || GetPt(&p1, 1) != 0) return;
  uint32_t k = 2;
  while (p1 == p0) {
    if (GetPt(&p1, k) != 0) return;
    ++k;
  }
  if (GetPt(&p2, k) != 0) return;
  for (;;) {
    XVecteur3 n = (p1 - p0) ^ (p2 - p0);
    if (!n.EstVide()) {
      n.Normer(1.0);
      fNormal = n;
      return;
    }
    ++k;
    if (GetPt(&p2, k) != 0) return;
  }
}

XVecteur3 Contour::GetNormal(uint32_t) const {
  if (fNormal.EstVide()) CalculNormal();
  XVecteur3 n = fNormal;
  n.Normer(1.0);
  return n;
}

void Contour::RecalculNormal() {
  const XVecteur3 garde = fNormal;
  fNormal = XVecteur3(0.0, 0.0, 0.0);
  CalculNormal();
  if (fNormal.EstVide()) fNormal = garde;
}

void Contour::GetPlan(XPlan& plane, uint32_t) const {
  XVecteur3 N = GetNormal(0);
  if (GetBase() != nullptr && GetBase()->UseMatrice() != 0) GetBase()->TransformeVec(&N);
  XPoint3 p0;
  GetPt(&p0, 0);
  plane.Init(p0, N);
}

bool Contour::IsPlan() const {
  ProcActionIsPlan proc;
  GetPlan(proc.plan, 0);
  DoExplosionContourBase(proc);
  return proc.resultat;
}

bool Contour::Contient(XPoint3* p) {
  ProcActionPtIn proc;
  proc.N = GetNormal(0);
  proc.P = *p;
  DoExplosionContourBase(proc);
  return (arrondit(proc.somme / 360.0) & 1) != 0;
}

int32_t Contour::CoteProche(XPoint3* p) {
  ProcActionCoteProche proc;
  proc.P = *p;
  DoExplosionContourBase(proc);
  return proc.indice;
}

int32_t Contour::CoinProche(XPoint3* p) {
  double meilleure = 2e20;
  int32_t indice = 0;
  XPoint3 q;
  for (uint32_t i = 0; GetPt(&q, i) == 0; ++i) {
    const double d = Distance(q, *p);
    if (d < meilleure) {
      meilleure = d;
      indice = static_cast<int32_t>(i);
    }
  }
  return indice;
}

XPoint3 Contour::GetProche(const XPoint3& p) const {
  ProcActionProche proc;
  proc.P = p;
  proc.meilleur = p;
  DoExplosionContourBase(proc);
  return proc.meilleur;
}

void Contour::PointProche(XPoint3* p) {
  if (Is(kContourRempli)) {
    XPlan plan;
    GetPlan(plan, 0);
    *p = plan.Projette(*p);
    if (Contient(p)) return;
  }
  *p = GetProche(*p);
}

double Contour::DistPtElem(XPoint3* p) {
  if (Is(kContourRempli) && Contient(p)) return 0.0;
  XPoint3 q = *p;
  PointProche(&q);
  return Distance(q, *p);
}

// The region the outline encloses, its ring closed, measured along the normal (Newell's sum).
double Contour::GetSurface(XPlan*) {
  ProcActionAnneau proc;
  DoExplosionContourBase(proc);
  const std::vector<XPoint3>& p = proc.pts;
  if (p.size() < 3) return 0.0;
  XVecteur3 somme(0.0, 0.0, 0.0);
  const XPoint3 o = p[0];
  for (size_t i = 0; i < p.size(); ++i) {
    const XPoint3& a = p[i];
    const XPoint3& b = p[(i + 1) % p.size()];
    somme += (a - o) ^ (b - o);
  }
  return std::fabs(somme * GetNormal(0)) / 2.0 / 1e10;
}

double Contour::GetPerimetrePiece() {
  double longueur = 0.0;
  PACalculePerimere proc(&longueur);
  DoExplosionContourBase(proc);
  return longueur;
}

bool Contour::CalculEncombrement() {
  XPoint3 mini(0.0, 0.0, 0.0), maxi(0.0, 0.0, 0.0);
  ProcEncombrement proc(&mini, &maxi);
  DoExplosionContour(proc);
  SetEncombrement(mini, maxi);
  return true;
}

bool Contour::GetEncombrementSousElContour(const SousElContour* s, XPoint3* mini,
                                           XPoint3* maxi) const {
  const uint32_t n = NbPtSousElem(s);
  for (uint32_t i = 0; i < n; ++i) {
    const XPoint3 p = GetPnt(s, nullptr, i);
    if (i == 0) {
      *mini = *maxi = p;
      continue;
    }
    *mini = XPoint3(std::fmin(mini->x, p.x), std::fmin(mini->y, p.y), std::fmin(mini->z, p.z));
    *maxi = XPoint3(std::fmax(maxi->x, p.x), std::fmax(maxi->y, p.y), std::fmax(maxi->z, p.z));
  }
  return true;
}

// The outline is cut by the work plane when the last of its segments touches or crosses it. The
// outline comes as a path, which a drawing sink would draw instead of testing: each of its
// segments is handed to the test one by one.
int16_t Contour::CoupeGreen(TDessin* device) {
  struct ParSegment : ProcAction {
    explicit ParSegment(PACoupePlan& t) : test(t) {}
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override { return test.ActionSeg(a, b); }
    PACoupePlan& test;
  };
  uint8_t coupe = 0;
  PACoupePlan test(device, &coupe);
  ParSegment proc(test);
  DoExplosionContourBase(proc);
  return coupe;
}
