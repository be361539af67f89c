// Convex volumes, clip windows and light cones: the plane sets they give for a point eye and for
// no eye, checked on tables of points, their degenerate forms, and their sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

#include "MoteurTest.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/VolConvexe.h"

namespace {

struct Cas {
  XPoint3 p;
  CodeVue vue;
};

class VolConvexeTest : public MoteurTest {
 protected:
  void SetUp() override {
    MoteurTest::SetUp();
    Vider();
  }
  void Vider() {
    fListe = new (fZone.Debut()) EqListe;
    fListe->Init(fZone.octets, kCodeCA);
    fListe->AjouteFixe(kCodePA);
  }
  int32_t NbMembres() { return fListe->GetNbElem() - 1; }
  EqPers* Membre(int32_t i) {
    EqPers* m = fListe->GetFirst();
    while (i-- > 0) m = fListe->GetNext(m);
    return m;
  }
  void Verifie(std::initializer_list<Cas> cas) {
    for (const Cas& c : cas)
      EXPECT_EQ(fListe->ExactVoirP(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
  }

  Zone fZone{40000};
  EqListe* fListe = nullptr;
};

const XPoint3 kCarreConvexe[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};

TEST_F(VolConvexeTest, ClipWindowKeepsWhatIsSeenThroughIt) {
  VolClip c;
  c.Init(kCarreConvexe, 4);
  c.CalculEqV(*fListe, Oeil(P(500, 500, 1000)));
  ASSERT_EQ(NbMembres(), 1);
  auto* f = static_cast<Faclip*>(Membre(0));
  EXPECT_EQ(f->GetNbEq(), 4);
  EXPECT_EQ(f->GetVue(), kCodeCA);
  EXPECT_EQ(f->GetVueInit(), kCodeVI);
  Verifie({{P(500, 500, -1000), kCodeVI}, {P(2500, 500, -1000), kCodeCA}});

  // The section type adds its own plane: beyond it is hidden.
  Vider();
  c.SetCoupe();
  c.CalculEqV(*fListe, Oeil(P(500, 500, 1000)));
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 5);
  Verifie({{P(500, 500, -1000), kCodeCA}, {P(500, 500, 500), kCodeVI}});

  // The anti-equation hides the pencil.
  Vider();
  c.SetClip();
  c.CalculAntiEq(*fListe, Oeil(P(500, 500, 1000)));
  Verifie({{P(500, 500, -1000), kCodeCA}, {P(2500, 500, -1000), kCodeVI}});
  EXPECT_EQ(Total(), 0);
}

TEST_F(VolConvexeTest, DegenerateClipWindowsHideEverything) {
  VolClip c;
  const XPoint3 six[6] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000), P(5, 5), P(6, 6)};
  c.Init(six, 6);
  EXPECT_EQ(c.GetNbElem(), 4);
  EXPECT_FALSE(c.EstVide());

  struct Degenere {
    XPoint3 c[4];
    int32_t anomalie;
  };
  for (const Degenere& d : {Degenere{{P(0, 0), P(1000, 0), P(0, 0), P(0, 1000)}, 535},
                            Degenere{{P(0, 0), P(1000, 0), P(500, 500), P(1000, 0)}, 536},
                            Degenere{{P(0, 0), P(1000, 0), P(1000, 0), P(0, 1000)}, 537}}) {
    gBilanPers.RAZGenerale();
    Vider();
    c.Init(d.c, 4);
    c.CalculEqV(*fListe, Oeil(P(500, 500, 1000)));
    ASSERT_EQ(NbMembres(), 1);
    EXPECT_EQ(Membre(0)->GetVue(), kCodeCA);
    EXPECT_EQ(Membre(0)->GetNbElem(), 0) << "a fixed entry, no plane";
    EXPECT_EQ(Nb(d.anomalie), 1);
    EXPECT_EQ(Nb(363), 1);
  }
  c.Init();
  EXPECT_TRUE(c.EstVide());
  EXPECT_EQ(Nb(359), 1);
  EXPECT_FALSE(c.IsBord(4));
  EXPECT_EQ(Nb(360), 1);
}

TEST_F(VolConvexeTest, BorderClipShrinksTheWindow) {
  VolClip c;
  c.Init(kCarreConvexe, 4);
  c.CalculEqBord(*fListe);
  Verifie({{P(500, 500, 70), kCodeVI}, {P(0.05, 500, 0), kCodeCA}, {P(-10, 500, 0), kCodeCA}});
}

TEST_F(VolConvexeTest, ConeWithoutEyeIsItsLateralPlanesAndBase) {
  const XPoint3 sommet = P(0, 0, 0);
  VolCone c;
  c.Init(sommet, XVecteur3(0, 0, 1000), std::numbers::pi / 6, 12);
  c.CalculAntiEq(*fListe, SansOeil());
  ASSERT_EQ(NbMembres(), 1);
  auto* f = static_cast<Faclip*>(Membre(0));
  EXPECT_EQ(f->GetNbEq(), 9);  // nine lateral planes of the twelve faces, the cone being infinite
  EXPECT_EQ(f->GetVue(), kCodeCA);  // clip form: the inside is lit
  Verifie({{P(0, 0, 5000), kCodeVI}, {P(0, 0, -100), kCodeCA}, {P(3000, 0, 1000), kCodeCA}});

  Vider();
  c.SetFini();
  c.CalculAntiEq(*fListe, SansOeil());
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 10);  // and the base
  Verifie({{P(0, 0, 500), kCodeVI}, {P(0, 0, 1500), kCodeCA}});

  // The equation: the inside hidden (face form), of as many planes.
  Vider();
  c.CalculEqV(*fListe, SansOeil());
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 10);
  Verifie({{P(0, 0, 500), kCodeCA}, {P(0, 0, 1500), kCodeVI}});
  Vider();
  c.SetInfini();
  c.CalculEqV(*fListe, SansOeil());
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 9);
  EXPECT_EQ(Total(), 0);
}

TEST_F(VolConvexeTest, ConeWithAnEyeIsAtMostTenTriangles) {
  VolCone c;
  for (int32_t faces : {4, 20}) {
    Vider();
    c.Init(P(0, 0, 0), XVecteur3(0, 0, 1000), std::numbers::pi / 6, faces);
    c.CalculEqV(*fListe, Oeil(P(5000, 0, 500)));
    EXPECT_EQ(NbMembres(), std::min(faces, 10));
  }
  // Empty cones give nothing.
  c.Init();
  c.CalculEqV(*fListe, Oeil(P(5000, 0, 500)));
  EXPECT_EQ(Nb(854), 1);
}

TEST_F(VolConvexeTest, InfiniteConeSideOfAPlane) {
  const XPlan sol(P(0, 0, 0), XVecteur3(0, 0, 1));
  VolCone c;
  // The axis leans 45 degrees away from the plane.
  c.Init(P(0, 0, 100), XVecteur3(1000, 0, 1000), std::numbers::pi / 6, 8);
  EXPECT_EQ(c.Voir(sol), kCodeVI);
  c.SetAngle(std::numbers::pi / 3);
  EXPECT_EQ(c.Voir(sol), kCodePA);
  // An apex on the other side of its axis' direction.
  c.Init(P(0, 0, -100), XVecteur3(1000, 0, 1000), std::numbers::pi / 6, 8);
  EXPECT_EQ(c.Voir(sol), kCodePA);
  // An axis square to the plane makes a right angle with it: every cone pointing away from the
  // plane lies wholly on the apex's side, above or below it.
  for (const double angle : {0.3, 0.7, 1.4}) {
    c.Init(P(0, 0, 100), XVecteur3(0, 0, 1000), angle, 8);
    EXPECT_EQ(c.Voir(sol), kCodeVI) << angle;
    c.Init(P(0, 0, -100), XVecteur3(0, 0, -1000), angle, 8);
    EXPECT_EQ(c.Voir(sol), kCodeCA) << angle;
  }
  // Pointing at the plane, it meets it.
  c.Init(P(0, 0, 100), XVecteur3(0, 0, -1000), 0.3, 8);
  EXPECT_EQ(c.Voir(sol), kCodePA);
}

// A triangle and a square side by side in z = 0: one plane set of both faces, the shared edge
// getting no plane, hides what lies behind the whole outline.
TEST_F(VolConvexeTest, ConvexVolumeGathersThePlanesOfItsFaces) {
  Zone z(1000);
  auto* v = new (z.Debut()) VolConvexe;
  v->Init(z.octets);
  const XPoint3 tri[3] = {P(0, 0), P(1000, 0), P(0, 1000)};
  const XPoint3 quad[4] = {P(0, 0), P(0, 1000), P(-1000, 1000), P(-1000, 0)};
  ASSERT_TRUE(v->AjouteFac3(tri));
  ASSERT_TRUE(v->AjouteFac4(quad));
  EXPECT_EQ(v->GetTaille(), sizeof(VolConvexe) + sizeof(VolFac3) + sizeof(VolFac4));
  v->CalculEqV(*fListe, Oeil(P(0, 500, 1000)));
  ASSERT_EQ(NbMembres(), 1);
  EXPECT_EQ(static_cast<Faclip*>(Membre(0))->GetNbEq(), 2 + 5);
  Verifie({{P(-500, 500, -100), kCodeCA},
           {P(300, 100, -100), kCodeCA},
           {P(900, 900, -100), kCodeVI},
           {P(-500, 500, 100), kCodeVI}});
  // No room for a face; an empty volume.
  v->Init(sizeof(VolConvexe) + sizeof(VolFac3) - 8);
  EXPECT_FALSE(v->AjouteFac3(tri));
  EXPECT_EQ(Nb(351), 1);
  v->CalculEqV(*fListe, Oeil(P(0, 500, 1000)));
  EXPECT_EQ(Nb(355), 1);
}

}  // namespace
