// Contours on the model device: which of fill and outline appear for the fill, outline,
// wireframe, selection and colour-fill flags and each kind of hatch style, in plan and in
// axonometry, and the pen left as it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ContourEssai.h"
#include "database/StyleHachure.h"
#include "geometry/XPlan.h"
#include "hiddenline/EqListe.h"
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

// Fills are cut by the device's clip list as hatch lines are: nothing under a list that hides
// everything, only the half a one-plane mask leaves (x = 5 m, pixel 500), on the lines' side.
TEST_F(ContourTrace, FillsAreCutByTheClipListAsLinesAre) {
  alignas(16) static unsigned char zones[2][4096];
  // Lists as the device builds its own: a global entry, then the masks.
  auto* tout = new (zones[0]) EqListe;
  tout->Init(sizeof zones[0], kCodeCA);
  ASSERT_TRUE(tout->AjouteFixe(kCodePA));
  ASSERT_TRUE(tout->AjouteFixe(kCodeCA));
  auto* moitie = new (zones[1]) EqListe;
  moitie->Init(sizeof zones[1], kCodeCA);
  ASSERT_TRUE(moitie->AjouteFixe(kCodePA));
  const XPlan plan(XPoint3(500000, 0, 0), XVecteur3(1, 0, 0));
  ASSERT_TRUE(moitie->AjouteFac(1, &plan));
  const uint32_t hachure = Carre(kContourFerme | kContourRempli, Style(kHachureLignes, 100000));
  const uint32_t uni = Carre(kContourFerme | kContourRempli | kContourCouleurInt, 0);
  const uint32_t bitmap = Carre(kContourFerme | kContourRempli, Style(kHachureMotifBitmap, 100000));
  EqListe* vue = d->GetClip();

  d->SetClip(tout);
  EXPECT_EQ(Tracer(hachure).lignes, 0u);
  EXPECT_EQ(Tracer(uni).remplissages, 0u);
  EXPECT_EQ(Tracer(bitmap).remplissages, 0u);

  d->SetClip(moitie);
  ASSERT_GT(Tracer(hachure).lignes, 0u);
  int32_t lignesMin = 800, lignesMax = 0;
  for (const dessin_essai::Ligne& l : dessin_essai::Lignes(port)) {
    lignesMin = std::min({lignesMin, l.x0, l.x1});
    lignesMax = std::max({lignesMax, l.x0, l.x1});
  }
  const bool aDroite = lignesMin >= 499;
  EXPECT_TRUE(aDroite || lignesMax <= 501) << lignesMin << " " << lignesMax;
  for (const uint32_t id : {uni, bitmap}) {
    ASSERT_GT(Tracer(id).remplissages, 0u) << id;
    double xMin = 800, xMax = 0;
    for (const platform::gfx::Record& r : port.only("fillPoly"))
      for (size_t i = 0; i + 1 < r.args.size(); i += 2) {
        xMin = std::min(xMin, r.args[i]);
        xMax = std::max(xMax, r.args[i]);
      }
    if (aDroite) {
      EXPECT_NEAR(xMin, 500, 1) << id;
      EXPECT_NEAR(xMax, 600, 1) << id;
    } else {
      EXPECT_NEAR(xMin, 400, 1) << id;
      EXPECT_NEAR(xMax, 500, 1) << id;
    }
  }
  d->SetClip(vue);
}

// The tiled fills stamp the style's pattern, or its text, over the contour inside a clip to the
// outline's pixels, and give the clip back; without a style nothing is stamped.
TEST_F(ContourTrace, TiledFillsStampInsideAClipToTheOutline) {
  static const XPoint2 motif[1][2] = {{XPoint2(0, 0), XPoint2(20000, 0)}};
  SHachureListe* l = base.GetListeHachure();
  const uint32_t style = l->AddStyleHachure(0, kHachureMotifVectoriel, "T", 0.0, 0.0, 0.0, 0, 0, 0, 0,
                                            "A", 1, 100000, 100000, 0, 0, 50000, 50000, 1, &motif[0][0]);
  l->Unlock();
  const uint32_t avec = Carre(kContourFerme | kContourRempli, style);
  const uint32_t sans = Carre(kContourFerme | kContourRempli, 999);
  using Remplissage = void (*)(TDessin&, Contour&, const SousElContour*);
  const struct {
    const char* quoi;
    Remplissage remplir;
    const char* trace;
  } cas[] = {{"pattern", &DrawContourPatVec2, "lineTo"}, {"text", &DrawContourPatChar, "showText"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.quoi);
    for (const uint32_t id : {avec, sans}) {
      port.clearLog();
      Contour* c = C(id);
      SousElContour* s = nullptr;
      ASSERT_TRUE(c->GetSousElem(nullptr, &s));
      k.remplir(*d, *c, s);
      base.Unlock();
      const auto& log = port.log();
      size_t garde = log.size(), clip = log.size(), rendu = log.size(), premier = log.size(),
             dernier = 0, nb = 0;
      for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].op == "saveState" && garde == log.size()) garde = i;
        if (log[i].op == "clipToPolygon") {
          clip = i;
          // The 10 m square at pixels 400..600 by 100..300, closed on its first corner.
          ASSERT_EQ(log[i].args.size(), 10u);
          for (size_t j = 0; j < 10; j += 2) {
            EXPECT_TRUE(log[i].args[j] == 400 || log[i].args[j] == 600) << log[i].args[j];
            EXPECT_TRUE(log[i].args[j + 1] == 100 || log[i].args[j + 1] == 300);
          }
        }
        if (log[i].op == "restoreState") rendu = i;
        if (log[i].op == k.trace) {
          premier = std::min(premier, i);
          dernier = i;
          ++nb;
        }
      }
      ASSERT_LT(clip, log.size());
      EXPECT_LT(garde, clip);
      EXPECT_LT(rendu, log.size());
      if (id == sans) {
        EXPECT_EQ(nb, 0u);
        continue;
      }
      // Tiles of 1 m over the square and around it: a hundred or more stamps.
      EXPECT_GE(nb, 100u);
      EXPECT_LT(clip, premier);
      EXPECT_LT(dernier, rendu);
    }
  }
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
