// Contours on the model device: which of fill and outline appear for the fill, outline,
// wireframe, selection and colour-fill flags and each kind of hatch style, in plan and in
// axonometry, and the pen left as it was found.
#include <gtest/gtest.h>

#include <vector>

#include "ContourEssai.h"
#include "database/StyleHachure.h"
#include "platform/gfx/Recorder.h"
#include "render/DessinEssai.h"
#include "render/TDessin.h"

using dessin_essai::BaseContour;

namespace {

// The contours over the model device of the render tests (800 x 600 at 1/5000 around the origin).
class ContourTrace : public BaseContour {
 protected:
  void SetUp() override {
    BaseContour::SetUp();
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    ASSERT_EQ(d->SelectPhoto(0), 0);
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
    BaseContour::TearDown();
  }
  uint32_t Style(uint8_t kind, double pas, double w = 0, double t = 0) {
    static const XPoint2 motif[2] = {XPoint2(0, 0), XPoint2(10000, 10000)};
    SHachureListe* l = base.GetListeHachure();
    char nom[32];
    std::snprintf(nom, sizeof nom, "S%d", ++fNbStyles);
    const uint32_t id = l->AddStyleHachure(0, kind, nom, 0.0, pas, 0.0, 0, 0, 0, 3, "", 0, w, t,
                                           0, 0, 0, 0, 1, motif);
    l->Unlock();
    return id;
  }
  // A 10 m square (200 pixels) with the flags and brush.
  uint32_t Carre(uint32_t flags, uint32_t brosse) {
    const uint32_t id = AjouterContour(BaseContour::Carre(0, 0, 1000000), flags);
    C(id)->SetBrosse(brosse);
    base.Unlock();
    return id;
  }
  struct Vu {
    size_t lignes;
    size_t remplissages;
  };
  Vu Tracer(uint32_t id) {
    port.clearLog();
    C(id)->Trace(d);
    base.Unlock();
    return {dessin_essai::Lignes(port).size(), port.only("fillPoly").size()};
  }
  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
  int fNbStyles = 0;
};

TEST_F(ContourTrace, FillAndOutlineFollowTheFlagsAndTheStyleKind) {
  const uint32_t lignes = Style(kHachureLignes, 100000);  // 1 m: about ten lines
  const uint32_t bitmap = Style(kHachureMotifBitmap, 100000);
  const uint32_t vecteur = Style(kHachureMotifVectoriel, 0, 100000, 100000);
  const uint32_t sansPas = Style(kHachureLignes, 0);
  constexpr uint32_t F = kContourFerme, R = kContourRempli, T = kContourTrace;
  struct Cas {
    const char* quoi;
    uint32_t flags;
    uint32_t brosse;
    bool hachures;      // more lines than the outline's four
    size_t contour;     // outline lines expected when there is no hatch
    size_t remplissages;
  };
  const std::vector<Cas> cas = {
      {"hatched and outlined", F | R | T, lignes, true, 0, 0},
      {"wireframe: the outline only", F | R | T | kElemSeul, lignes, false, 4, 0},
      {"selected: outlined without the flag", F | R | kElemSelect, bitmap, false, 4, 1},
      {"bitmap brush, no outline", F | R, bitmap, false, 0, 1},
      {"no style at the brush: hatched all the same", F | R, 999, true, 0, 0},
      {"colour fill whatever the style", F | R | kContourCouleurInt, lignes, false, 0, 1},
      {"vector pattern", F | R, vecteur, true, 0, 0},
      {"no spacing: no fill", F | R | T, sansPas, false, 4, 0},
      {"unfilled", F | T, lignes, false, 4, 0},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.quoi);
    const Vu vu = Tracer(Carre(k.flags, k.brosse));
    if (k.hachures)
      EXPECT_GT(vu.lignes, 4u);
    else
      EXPECT_EQ(vu.lignes, k.contour);
    EXPECT_EQ(vu.remplissages, k.remplissages);
  }
}

// A 1 cm hatch on a device of 5 cm a pixel: one line in five is kept (every fifth of the lattice,
// so that neighbours still hatch continuously): 200 horizontal lines over the 10 m square, not
// a thousand.
TEST_F(ContourTrace, HatchLinesCloserThanAPixelAreThinnedOnTheLattice) {
  const uint32_t id = Carre(kContourFerme | kContourRempli, Style(kHachureLignes, 1000));
  const Vu vu = Tracer(id);
  EXPECT_GE(vu.lignes, 199u);
  EXPECT_LE(vu.lignes, 201u);
}

TEST_F(ContourTrace, OnlyAFirstPolylineIsFilledByABrush) {
  const uint32_t bitmap = Style(kHachureMotifBitmap, 100000);
  const XPoint3 a(0, 0, 0), b(500000, 500000, 0), c(1000000, 0, 0);
  const uint32_t arcs = AjouterBloc({{kSousElArcs, 1, {a, b}}, {kSousElPolyligne, 1, {c}}},
                                    kContourFerme | kContourRempli);
  C(arcs)->SetBrosse(bitmap);
  base.Unlock();
  EXPECT_EQ(Tracer(arcs).remplissages, 0u);
}

TEST_F(ContourTrace, HatchesShowInAxonometryAndThePenIsKept) {
  const uint32_t id = Carre(kContourFerme | kContourRempli, Style(kHachureLignes, 100000));
  ASSERT_EQ(d->SelectPhoto(1), 0);
  d->SelectPen(3, 2, 0x00FF00);
  port.clearLog();
  d->DrawContour(*C(id));
  base.Unlock();
  EXPECT_GT(dessin_essai::Lignes(port).size(), 4u);
  uint32_t type = 0, largeur = 0, couleur = 0;
  d->GetPen(&type, &largeur, &couleur);
  EXPECT_EQ(type, 3u);
  EXPECT_EQ(largeur, 2u);
  EXPECT_EQ(couleur, 0x00FF00u);
}

}  // namespace
