// The extents sink: segments, faces, circles and arcs in and out of the horizontal plane, texts,
// paths, points, and the seeding of the caller's corners.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Geo3D.h"
#include "render/ProcEncombrement.h"
#include "support/PointsProches.h"

namespace {

using kivtest::Proche;

// Corners that hold a far-away box before the first primitive, so that seeding shows.
struct BoiteEncombrement {
  XPoint3 mini{1e9, 1e9, 1e9}, maxi{1e9, 1e9, 1e9};
  ProcEncombrement sink{&mini, &maxi};
};

TEST(ProcEncombrement, SegmentsAndFacesGiveTheBoxOfTheirVerticesWhateverTheCornersHeld) {
  {
    BoiteEncombrement b;
    b.sink.ActionSeg(XPoint3(1, 2, 3), XPoint3(-4, 5, 0));
    EXPECT_TRUE(Proche(b.mini, XPoint3(-4, 2, 0)));
    EXPECT_TRUE(Proche(b.maxi, XPoint3(1, 5, 3)));
  }
  {
    BoiteEncombrement b;
    b.sink.ActionFac3(XPoint3(0, 0, 0), XPoint3(10, -5, 1), XPoint3(3, 7, -2));
    EXPECT_TRUE(Proche(b.mini, XPoint3(0, -5, -2)));
    EXPECT_TRUE(Proche(b.maxi, XPoint3(10, 7, 1)));
  }
  {
    // The fourth vertex counts, also through the textured form.
    BoiteEncombrement b;
    b.sink.ActionFac4T(XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(1, 1, 0), XPoint3(-8, 9, 4));
    EXPECT_TRUE(Proche(b.mini, XPoint3(-8, 0, 0)));
    EXPECT_TRUE(Proche(b.maxi, XPoint3(1, 9, 4)));
  }
}

TEST(ProcEncombrement, PathsCountAsTheirSegmentsAndPointsNotAtAll) {
  BoiteEncombrement b;
  b.sink.ActionPnt(XPoint3(-100, -100, -100));
  b.sink.ActionPlume(1, 2, 3, 4);
  EXPECT_EQ(b.sink.empty, 1);
  EXPECT_TRUE(Proche(b.mini, XPoint3(1e9, 1e9, 1e9)));  // nothing received: untouched
  b.sink.ActionPathStart();
  b.sink.ActionPathMoveTo(XPoint3(0, 0, 0));
  b.sink.ActionPathLineTo(XPoint3(10, 0, 0));
  b.sink.ActionPathLineTo(XPoint3(10, 20, 5));
  b.sink.ActionPathEnd();
  b.sink.ActionPnt(XPoint3(500, 500, 500));
  EXPECT_TRUE(Proche(b.mini, XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(b.maxi, XPoint3(10, 20, 5)));
}

TEST(ProcEncombrement, HorizontalCirclesAndArcs) {
  struct Cas {
    const char* nom;
    bool cercle;
    XPoint3 debut, fin, par;
    XPoint3 mini, maxi;
  };
  const double h = 100.0 / std::sqrt(2.0);
  const Cas cas[] = {
      {"circle", true, XPoint3(100, 0, 50), XPoint3(-100, 0, 50), XPoint3(0, 100, 50),
       XPoint3(-100, -100, 50), XPoint3(100, 100, 50)},
      {"quarter arc: its ends only", false, XPoint3(100, 0, 0), XPoint3(0, 100, 0),
       XPoint3(h, h, 0), XPoint3(0, 0, 0), XPoint3(100, 100, 0)},
      {"half arc adds its top", false, XPoint3(100, 0, 0), XPoint3(-100, 0, 0), XPoint3(0, 100, 0),
       XPoint3(-100, 0, 0), XPoint3(100, 100, 0)},
      {"the same half arc reversed", false, XPoint3(-100, 0, 0), XPoint3(100, 0, 0),
       XPoint3(0, 100, 0), XPoint3(-100, 0, 0), XPoint3(100, 100, 0)},
      {"the lower half arc", false, XPoint3(100, 0, 0), XPoint3(-100, 0, 0), XPoint3(0, -100, 0),
       XPoint3(-100, -100, 0), XPoint3(100, 0, 0)},
      {"three quarters from the top", false, XPoint3(0, 100, 0), XPoint3(100, 0, 0),
       XPoint3(-100, 0, 0), XPoint3(-100, -100, 0), XPoint3(100, 100, 0)},
  };
  for (const Cas& c : cas) {
    BoiteEncombrement b;
    if (c.cercle)
      b.sink.ActionCer(c.debut, c.fin, c.par);
    else
      b.sink.ActionArc(c.debut, c.fin, c.par);
    EXPECT_TRUE(Proche(b.mini, c.mini, 1e-6)) << c.nom;
    EXPECT_TRUE(Proche(b.maxi, c.maxi, 1e-6)) << c.nom;
  }
}

TEST(ProcEncombrement, TiltedCirclesAndArcsGiveTheirExactBox) {
  // A circle of radius 100 about the origin in the plane x = z, whose normal lies between two
  // axes: the box of its points, no more.
  const double h = 100.0 / std::sqrt(2.0);
  XPoint3 mini(1e9, 1e9, 1e9), maxi(-1e9, -1e9, -1e9);
  for (int i = 0; i < 3600; ++i) {
    const double a = i * M_PI / 1800.0;
    const XPoint3 p(h * std::cos(a), 100 * std::sin(a), h * std::cos(a));
    mini = Min(mini, p);
    maxi = Max(maxi, p);
  }
  BoiteEncombrement b;
  b.sink.ActionCer(XPoint3(h, 0, h), XPoint3(-h, 0, -h), XPoint3(0, 100, 0));
  EXPECT_TRUE(Proche(b.mini, mini, 1e-3));
  EXPECT_TRUE(Proche(b.maxi, maxi, 1e-3));
  // Its half from (h, 0, h) over y = 100 to (-h, 0, -h); the other half lies below y = 0.
  BoiteEncombrement arc;
  arc.sink.ActionArc(XPoint3(h, 0, h), XPoint3(-h, 0, -h), XPoint3(0, 100, 0));
  EXPECT_TRUE(Proche(arc.mini, XPoint3(-h, 0, -h), 1e-6));
  EXPECT_TRUE(Proche(arc.maxi, XPoint3(h, 100, h), 1e-6));
  // A vertical arc in the plane y = 0 from (100, 0, 0) over the top to (-100, 0, 0).
  BoiteEncombrement v;
  v.sink.ActionArc(XPoint3(100, 0, 0), XPoint3(-100, 0, 0), XPoint3(0, 0, 100));
  EXPECT_TRUE(Proche(v.mini, XPoint3(-100, 0, 0), 1e-6));
  EXPECT_TRUE(Proche(v.maxi, XPoint3(100, 0, 100), 1e-6));
}

TEST(ProcEncombrement, TextsWidenByTheCornersOfEachLine) {
  {
    // One line first: the box of origin, origin + height and origin + width.
    BoiteEncombrement b;
    b.sink.ActionTxt(XPoint3(10, 20, 0), XVecteur3(0, 5, 0), XVecteur3(30, 0, 0), 0, 0, "abc");
    EXPECT_TRUE(Proche(b.mini, XPoint3(10, 20, 0)));
    EXPECT_TRUE(Proche(b.maxi, XPoint3(40, 25, 0)));
  }
  {
    // Three lines 8 apart going down; an empty line adds nothing but still takes its place.
    BoiteEncombrement b;
    b.sink.ActionTxt(XPoint3(0, 0, 0), XVecteur3(0, 5, 0), XVecteur3(30, 0, 0), 8, 0, "ab\r\rcd");
    EXPECT_TRUE(Proche(b.mini, XPoint3(0, -16, 0)));
    EXPECT_TRUE(Proche(b.maxi, XPoint3(30, 5, 0)));
  }
  {
    // Without height or width a text is nothing.
    BoiteEncombrement b;
    b.sink.ActionTxt(XPoint3(0, 0, 0), XVecteur3(0, 5, 0), XVecteur3(0, 0, 0), 0, 0, "abc");
    EXPECT_EQ(b.sink.empty, 1);
  }
}

}  // namespace
