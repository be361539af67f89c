// The roof generator: a hipped roof over the region the walls close around a point (the room
// detector's outline), its eaves pushed out by the overhang, built as one face mesh and added to
// the database as a user step (declared with the database, BaseDD.h).
#include <cstdint>

#include "database/BaseDD.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/PContour.h"

namespace {

// The most outline points the roof is built over, and the mesh's room.
constexpr int32_t kPointsToit = 100;
constexpr uint32_t kTailleToit = 32000;

void Bug(int32_t ligne) { gBilanPers.SetBug(0, ligne, "Source/S2/Pers/S/PersApel", "BaseDD"); }

// The panes and edges of the roof into its face mesh.
class PansMultiFace final : public RecepteurPans {
 public:
  explicit PansMultiFace(MultiFace& m) : fMultiFace(m) {}
  void AjouterSegment(const XPoint3& a, const XPoint3& b) override {
    fMultiFace.AjouterSegment(a, b);
  }
  void AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                       const XPoint3& d) override {
    fMultiFace.AjouterFacette4(a, b, c, d);
  }

 private:
  MultiFace& fMultiFace;
};

}  // namespace

int16_t BaseDD::GenererRoof(const XPoint3& point, const XVecteur3& normal, const XVecteur3& extent,
                            double angle, double debord) {
  XPoint3 contour[kPointsToit];
  XPoint3 interne[kPointsToit];
  int32_t n = 0;
  double aire = 0.0;
  const int16_t r = GenererSurface(point, normal, extent, kPointsToit, contour, n, aire);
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
  MultiFace* m = GetMultiFace(kTailleToit, attribut);
  if (m == nullptr) {
    Bug(__LINE__);
    Unlock();
    return 0;
  }
  if (const int16_t code = m->SetNbPointSegFac3Fac4(0, 0, 0, 0); code != 0) {
    Bug(__LINE__);
    Unlock();
    return code;
  }
  PansMultiFace pans(*m);
  toit.GetToutPan(pans, angle);
  // The mesh's one colour is that of its lines, the roof's line colour: the face colour of the
  // roof is the selection's, and a new roof would look selected.
  m->SetAttribut(attribut);
  AjouterElement(m, 1, 0);
  Unlock();
  return 0;
}
