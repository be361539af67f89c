// The roof generator (perspective/GenerationToit.h): a hipped roof over the region the walls
// close around a point (the room detector's outline), its eaves pushed out by the overhang, built
// as one face mesh and added to the database as a user step.
#include "perspective/GenerationToit.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "database/BaseDD.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/PContour.h"
#include "perspective/GenerationSurface.h"
#include "perspective/ResultatsPers.h"

namespace {

// The most outline points the roof is built over, and the mesh's room.
constexpr int32_t kPointsToit = 100;
constexpr uint32_t kTailleToit = 32000;

void Bug(int32_t ligne) { gBilanPers.SetBug(0, ligne, "Source/S2/Pers/S/PersApel", "BaseDD"); }

// The panes and edges of the roof into its face mesh. The panes go in as they come; the lines
// wait for the whole roof. Each ring of panes ends on the outline the next ring starts from, and
// the next ring's panes of the same edges lie in the same planes: the line between two rings runs
// across a slope, where the roof has no edge. Such a line (panes on both sides of it, all in one
// plane) is left out; eaves, hips, valleys and ridges stay.
class PansMultiFace final : public RecepteurPans {
 public:
  explicit PansMultiFace(MultiFace& m) : fMultiFace(m) {}
  void AjouterSegment(const XPoint3& a, const XPoint3& b) override { fLignes.push_back({a, b}); }
  void AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                       const XPoint3& d) override {
    fMultiFace.AjouterFacette4(a, b, c, d);
    const XVecteur3 n = (c - a) ^ (d - b);
    if (n.Norme() > kTolerance * kTolerance) fPans.push_back({{a, b, c, d}, n * (1.0 / n.Norme())});
  }
  // The lines that are edges of the roof into the mesh.
  void Terminer() {
    for (const Ligne& l : fLignes)
      if (!EnTraversDUnPan(l)) fMultiFace.AjouterSegment(l.a, l.b);
  }

 private:
  static constexpr double kTolerance = 2.0;  // the engine's point tolerance
  struct Ligne {
    XPoint3 a, b;
  };
  struct Pan {
    XPoint3 coins[4];
    XVecteur3 normale;
  };

  static double DistanceAuSegment(const XPoint3& p, const XPoint3& a, const XPoint3& b) {
    const XVecteur3 d = b - a;
    const double l2 = d * d;
    double t = l2 > 0.0 ? ((p - a) * d) / l2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const XVecteur3 e = p - (a + d * t);
    return e.Norme();
  }
  // Whether the line is a border shared by panes that all lie in one plane.
  bool EnTraversDUnPan(const Ligne& l) const {
    const XPoint3 m((l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2, (l.a.z + l.b.z) / 2);
    const Pan* premier = nullptr;
    int32_t bordants = 0;
    for (const Pan& p : fPans) {
      bool borde = false;
      for (int k = 0; k < 4 && !borde; ++k)
        borde = DistanceAuSegment(m, p.coins[k], p.coins[(k + 1) % 4]) < kTolerance;
      if (!borde) continue;
      if (premier == nullptr) {
        premier = &p;
      } else if (std::fabs(premier->normale * p.normale) < 1.0 - 1e-6) {
        return false;
      }
      ++bordants;
    }
    return bordants >= 2;
  }

  MultiFace& fMultiFace;
  std::vector<Ligne> fLignes;
  std::vector<Pan> fPans;
};

}  // namespace

int16_t GenererRoof(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                    const XVecteur3& extent, double angle, double debord) {
  XPoint3 contour[kPointsToit];
  XPoint3 interne[kPointsToit];
  int32_t n = 0;
  double aire = 0.0;
  const int16_t r = GenererSurface(base, point, normal, extent, kPointsToit, contour, n, aire);
  if (r != 0) {
    Bug(__LINE__);
    return r;
  }
  PContourRoof toit;
  toit.Init(contour, interne, n);
  toit.EnleveAligne();
  toit.Elargir(debord);

  Attribut attribut;
  attribut.InitRoof();
  MultiFace* m = MultiFaceResultat(base, kTailleToit, attribut);
  if (m == nullptr) {
    Bug(__LINE__);
    base.Unlock();
    return 0;
  }
  if (const int16_t code = m->SetNbPointSegFac3Fac4(0, 0, 0, 0); code != 0) {
    Bug(__LINE__);
    base.Unlock();
    return code;
  }
  PansMultiFace pans(*m);
  toit.GetToutPan(pans, angle);
  pans.Terminer();
  // The mesh's one colour is that of its lines, the roof's line colour: the face colour of the
  // roof is the selection's, and a new roof would look selected.
  m->SetAttribut(attribut);
  base.AjouterElement(m, 1, 0);
  base.Unlock();
  return 0;
}
