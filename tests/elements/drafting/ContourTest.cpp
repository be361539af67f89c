// Contours: the point numbering over polylines and arcs, the room the block may grow in, the
// placement of a library base, the matrix edit with and without history, the hatch style brought
// along on paste and counted as used, then the measures (containment, nearest side and point,
// perimeter, area, normal) over squares, L shapes and arcs, and the four-point contour.
#include <gtest/gtest.h>

#include <cmath>

#include "ContourEssai.h"
#include "database/StyleHachure.h"
#include "geometry/TMatrice4.h"
#include "params/ContourParam.h"

using dessin_essai::BaseContour;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::SousEl;

namespace {

class ContourTest : public BaseContour {};

TEST_F(ContourTest, PointsAreNumberedOverTheWholeBlock) {
  const uint32_t id =
      AjouterBloc({{kSousElPolyligne, 4, Carre(0, 0, 100)}, {kSousElArcs, 2, Carre(200, 0, 10)}},
                  kContourFerme);
  Contour* c = C(id);
  EXPECT_EQ(c->GetNbPt(), 8u);
  XPoint3 p(-1, -1, -1);
  EXPECT_EQ(c->GetPt(&p, 3), 0);
  EXPECT_EQ(p, XPoint3(0, 100, 0));
  EXPECT_EQ(c->GetPt(&p, 5), 0);
  EXPECT_EQ(p, XPoint3(210, 0, 0));
  // A marker value: a number out of range must return -1 and leave the caller's point untouched.
  p = XPoint3(7, 7, 7);
  EXPECT_EQ(c->GetPt(&p, 8), -1);
  EXPECT_EQ(p, XPoint3(7, 7, 7));
  const XPoint3 q(1, 2, 3);
  EXPECT_EQ(c->SetPt(&q, 8), -1);
  EXPECT_EQ(c->SetPt(&q, 6), 0);
  EXPECT_EQ(c->GetPt(&p, 6), 0);
  EXPECT_EQ(p, q);
  base.Unlock();
}

TEST_F(ContourTest, AddsStopAtTheElementsRoom) {
  // Room for the object, one sub-element head of 4 bytes and a single point of 24.
  alignas(8) char place[sizeof(Contour) + 4 + 24];
  auto* c = new (place) Contour;
  c->SetTailleMax(sizeof place);
  const XPoint3 p(1, 2, 3);
  // Announcing two points succeeds although only one fits, because just the head is taken here;
  // room for each point is checked when it is added.
  EXPECT_EQ(c->AddNewType(kSousElPolyligne, 2), 0);
  EXPECT_EQ(c->AddPt(&p), 0);
  EXPECT_EQ(c->AddPt(&p), -1);
  EXPECT_EQ(c->AddNewType(kSousElPolyligne, 1), -1);
  // The refused calls left the size at 4 + 24, with no partial head or point.
  EXPECT_EQ(c->GetTailleSousElem(), 28);
  c->~Contour();
}

// The base's matrix is applied when a point is read, in the polyline and in the arcs alike, and
// never to what SetPt stores.
TEST_F(ContourTest, PlacementAppliesOnceAndSetPtStoresAsGiven) {
  const uint32_t id = AjouterBloc({{kSousElPolyligne, 2, {XPoint3(0, 0, 0), XPoint3(10, 0, 0)}},
                                   {kSousElArcs, 1, {XPoint3(20, 5, 0), XPoint3(30, 0, 0)}}},
                                  0);
  TMatrice4 m;
  m.InitTranslate(1000, 0, 0);
  base.SetMatrice(&m, nullptr);
  base.SetUseMatrice(1);
  Contour* c = C(id);
  XPoint3 p;
  c->GetPt(&p, 1);
  EXPECT_EQ(p, XPoint3(1010, 0, 0));
  c->GetPt(&p, 2);
  EXPECT_EQ(p, XPoint3(1020, 5, 0));
  const XPoint3 q(5, 5, 5);
  c->SetPt(&q, 0);
  // With the matrix off the stored value itself is read. It is (5, 5, 5), so SetPt did not take
  // the translation of 1000 back out.
  base.SetUseMatrice(0);
  c->GetPt(&p, 0);
  EXPECT_EQ(p, q);
  base.Unlock();
}

// The second argument of ModifierElem selects the target: with 0 the history's points move and the
// block stays, with 1 the block itself is transformed.
TEST_F(ContourTest, MatrixEditMovesGeometryOrOnlyTheHistory) {
  int16_t r = 0;
  const uint32_t id = AjouterContourHisto(
      kTypeContour, kFnContour,
      {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(100, 0, 0)), Libre(XPoint3(100, 100, 0))}, {0, 0, 0},
      &r);
  ASSERT_EQ(r, 0);
  TMatrice4 m;
  m.InitTranslate(0, 0, 50);
  Contour* c = C(id);
  ASSERT_TRUE(c->HasHistorique());
  c->ModifierElem(&m, 0);
  XPoint3 p;
  c->GetPt(&p, 0);
  EXPECT_EQ(p, XPoint3(0, 0, 0));
  Historique* h = nullptr;
  ASSERT_EQ(c->GetHistorique(&h), 0);
  // Points of the history count from 1, unlike those of the block: number 1 is the first one
  // given, moved from (0, 0, 0) to (0, 0, 50).
  h->GetPt(&p, 1, &base);
  EXPECT_EQ(p, XPoint3(0, 0, 50));

  TAngle quart(M_PI / 2, 0.0);
  m.InitRotX(&quart);
  c->ModifierElem(&m, 1);
  c->GetPt(&p, 2);
  // A quarter turn about x sends y to z, so (100, 100, 0) becomes (100, 0, 100). The earlier
  // translation does not show, as it went to the history alone.
  EXPECT_TRUE(Proche(p, XPoint3(100, 0, 100), 1e-9));
  // Adding the vector to the origin makes it a point that Proche can compare. The normal turns
  // with the points, from +z to -y.
  EXPECT_TRUE(Proche(XPoint3() + c->GetNormal(0), XPoint3(0, -1, 0), 1e-9));
  base.Unlock();
}

// A hatch number has meaning only within its own base. On paste the contour's number is looked up
// in the source, and the style of that name in the receiving base replaces it.
TEST_F(ContourTest, PastedContourTakesTheStyleOfTheSameNameAndCountsAsItsUser) {
  const uint32_t id = AjouterContour(Carre(0, 0, 100), kContourFerme | kContourRempli);
  SHachureListe* propre = base.GetListeHachure();
  ASSERT_NE(propre, nullptr);
  const uint32_t brique = propre->AddStyleHachure(0, kHachureLignes, "Brick", 0.5, 5000, 0, 0, 0, 0,
                                                  0, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  propre->Unlock();

  BaseDD source;
  ASSERT_EQ(source.IBaseDD(nullptr, 0, 1), 0);
  SHachureListe* autre = source.GetListeHachure();
  // Added first so that "Brick" gets a different number here than in the receiving base; with
  // equal numbers the test would pass without any translation.
  autre->AddStyleHachure(0, kHachureLignes, "Other", 0.1, 100, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0,
                         0, 0, nullptr);
  const uint32_t chez = autre->AddStyleHachure(0, kHachureLignes, "Brick", 1.0, 9000, 0, 0, 0, 0, 0,
                                               "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  autre->Unlock();
  ASSERT_NE(chez, brique);

  Contour* c = C(id);
  // The contour now holds a number of the source, as it would just after being copied from there.
  c->SetBrosse(chez);
  c->MajListeAnnexe(&source);
  // The name alone decides: the two "Brick" styles have different spacings, 5000 and 9000, and the
  // receiving base's own is taken.
  EXPECT_EQ(c->GetBrosse(), brique);
  base.Unlock();

  EXPECT_EQ(fServices.CompterStyleHachure(&base, brique), 1);
  EXPECT_EQ(fServices.CompterStyleHachure(&base, brique + 1), 0);
  propre = base.GetListeHachure();
  StyleHachure* style = propre->GetStyle(brique);
  // Zero means in use: the contour's reference is enough to keep the style from counting as
  // unused.
  EXPECT_EQ(style->IsNotUsed(&base), 0);
  propre->Unlock();
  source.Unlock();
}

TEST_F(ContourTest, PropertyParametersAndOverrideColour) {
  const uint32_t id =
      AjouterContour(Carre(0, 0, 100), kContourFerme | kContourCouleurInt, kTypeContourPiece);
  ContourPiece* p = P(id);
  p->SetBrosse(3);
  p->SetCouleurInt(0x00102030);
  p->SetHauteurMoyenne(250000);
  ContourParam param;
  p->GetVElemParam(&param);
  EXPECT_EQ(param.fHachure.GetValeur(), 3u);
  EXPECT_EQ(param.fFerme, 1);
  EXPECT_EQ(param.fOption2, 0);
  EXPECT_EQ(param.fUni, 1);
  EXPECT_EQ(param.fCouleurInterieur.GetValeur(), 0x00102030u);
  EXPECT_EQ(param.fHauteurPiece.Get(), 250000.0);
  // The forced colour hides the element's own without overwriting it, so the own colour returns
  // once forcing is off.
  base.SetCouleurForcee(1, 0x00ABCDEF);
  EXPECT_EQ(p->GetCouleurInt(), 0x00ABCDEFu);
  base.SetCouleurForcee(0, 0);
  EXPECT_EQ(p->GetCouleurInt(), 0x00102030u);
  base.Unlock();
}

// ---- Measures ----

struct CasMesure {
  const char* nom;
  std::vector<SousEl> bloc;
  uint32_t flags;
  // In drawing units. An open contour counts no closing side.
  double perimetre;
  double aire;  // in square drawing units
  // Points to test, each with whether it lies inside; left empty where containment is not checked.
  std::vector<std::pair<XPoint3, bool>> dedans;
};

std::vector<CasMesure> Cas() {
  const std::vector<XPoint3> L = {XPoint3(0, 0, 0),     XPoint3(200, 0, 0),   XPoint3(200, 100, 0),
                                  XPoint3(100, 100, 0), XPoint3(100, 200, 0), XPoint3(0, 200, 0)};
  // The open square has three sides, hence 300, yet its area is still 10000, as if closed. The L
  // is 200 x 100 plus 100 x 100. For the polyline with an arc, 100 is the polyline's one side and
  // 2500 the triangle (0,0), (100,0), (50,50).
  return {
      {"closed square",
       {{kSousElPolyligne, 4, BaseContour::Carre(0, 0, 100)}},
       kContourFerme,
       400,
       10000,
       {{XPoint3(50, 50, 0), true}, {XPoint3(150, 50, 0), false}, {XPoint3(99, 1, 0), true}}},
      {"open square",
       {{kSousElPolyligne, 4, BaseContour::Carre(0, 0, 100)}},
       0,
       300,
       10000,
       {{XPoint3(150, 50, 0), false}}},
      {"L shape",
       {{kSousElPolyligne, 6, L}},
       kContourFerme,
       800,
       30000,
       {{XPoint3(50, 150, 0), true},
        {XPoint3(150, 50, 0), true},
        {XPoint3(150, 150, 0), false},
        {XPoint3(-10, 50, 0), false}}},
      // One polyline and one stored arc (a point on it, then its end); the arc closes the
      // outline, which the segment sinks do not see.
      {"polyline and arc",
       {{kSousElPolyligne, 2, {XPoint3(0, 0, 0), XPoint3(100, 0, 0)}},
        {kSousElArcs, 1, {XPoint3(100, 0, 0), XPoint3(50, 50, 0)}}},
       kContourFerme,
       100,
       2500,
       {}},
  };
}

TEST_F(ContourTest, MeasuresOverSquaresLShapesAndArcs) {
  for (const CasMesure& cas : Cas()) {
    SCOPED_TRACE(cas.nom);
    const uint32_t id = AjouterBloc(cas.bloc, cas.flags);
    Contour* c = C(id);
    EXPECT_DOUBLE_EQ(c->GetPerimetrePiece(), cas.perimetre);
    // GetSurface answers in square metres. A metre is 100000 units, so the factor 1e10 brings the
    // result back to square units.
    EXPECT_NEAR(c->GetSurface(nullptr) * 1e10, cas.aire, 1e-6);
    for (const auto& [p, attendu] : cas.dedans) {
      XPoint3 q = p;
      EXPECT_EQ(c->Contient(&q), attendu) << q.x << " " << q.y;
    }
    base.Unlock();
  }
}

TEST_F(ContourTest, RoundedRectangleMeasuresFollowItsArcs) {
  int16_t r = 0;
  const uint32_t id =
      AjouterContourHisto(kTypeContour, kFnContourRectArrondi,
                          {dessin_essai::Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)),
                           Libre(XPoint3(400, 300, 0)), dessin_essai::Vecteur(XVecteur3(1, 0, 0))},
                          {50}, &r);
  ASSERT_EQ(r, 0);
  Contour* c = C(id);
  // Straight parts 2 x 300 + 2 x 200, four quarter circles of radius 50 as 6 chords each.
  const double corde = 2 * 50 * std::sin(M_PI / 24);
  // Each chord spans 15 degrees and measures about 13.05, so the 24 of them make about 313.26, a
  // little under the true circle's 314.16. The expected value follows the chords, and a change in
  // their number would break it.
  EXPECT_NEAR(c->GetPerimetrePiece(), 1000 + 24 * corde, 1e-9);
  // The same 24 slices as triangles, about 7764.6 in all. They replace the four 50 x 50 corner
  // squares taken off the full rectangle.
  const double secteurs = 4 * 6 * 0.5 * 50 * 50 * std::sin(M_PI / 12);
  EXPECT_NEAR(c->GetSurface(nullptr) * 1e10, 400 * 300 - 4 * 50 * 50 + secteurs, 1e-6);
  // (2, 2) lies within the rectangle but about 67.9 from the corner's centre (50, 50), beyond the
  // radius of 50, so it is in the part cut away.
  XPoint3 coin(2, 2, 0), milieu(200, 150, 0);
  EXPECT_FALSE(c->Contient(&coin));
  EXPECT_TRUE(c->Contient(&milieu));
  base.Unlock();
}

// Sides count from 1, and side 4 is the closing one, which the open contour lacks: from (-10, 80)
// its nearest is then side 3, at the corner (0, 100). At (0, 0) sides 1 and 4 are equally near and
// the first is kept.
TEST_F(ContourTest, NearestSideAndCorner) {
  const uint32_t ferme = AjouterContour(Carre(0, 0, 100), kContourFerme);
  const uint32_t ouvert = AjouterContour(Carre(0, 0, 100), 0);
  struct {
    XPoint3 p;
    int32_t coteFerme, coteOuvert;
  } cas[] = {{XPoint3(50, -10, 0), 1, 1},
             {XPoint3(110, 50, 0), 2, 2},
             {XPoint3(-10, 80, 0), 4, 3},
             {XPoint3(0, 0, 0), 1, 1}};
  for (auto& k : cas) {
    EXPECT_EQ(C(ferme)->CoteProche(&k.p), k.coteFerme);
    EXPECT_EQ(C(ouvert)->CoteProche(&k.p), k.coteOuvert);
  }
  XPoint3 p(90, 95, 0);
  // Corners count from 0, unlike sides: 2 is (100, 100).
  EXPECT_EQ(C(ferme)->CoinProche(&p), 2);
  base.Unlock();
}

TEST_F(ContourTest, NearestPointOfFilledAndEmptyContours) {
  const uint32_t plein = AjouterContour(Carre(0, 0, 100), kContourFerme | kContourRempli);
  const uint32_t vide = AjouterContour(Carre(0, 0, 100), kContourFerme);
  // Above the square by 25. The filled contour is a surface, so the point simply drops onto its
  // plane; the empty one offers only its outline, whose left side is nearest at 30 in plan.
  XPoint3 p(30, 40, 25);
  C(plein)->PointProche(&p);
  EXPECT_EQ(p, XPoint3(30, 40, 0));
  p = XPoint3(30, 40, 25);
  C(vide)->PointProche(&p);
  EXPECT_EQ(p, XPoint3(0, 40, 0));
  XPoint3 q(30, 40, 0);
  EXPECT_EQ(C(plein)->DistPtElem(&q), 0.0);
  EXPECT_DOUBLE_EQ(C(vide)->DistPtElem(&q), 30.0);
  // Outside the square, filling makes no difference to the nearest place, the right side at x =
  // 100.
  q = XPoint3(150, 40, 0);
  EXPECT_DOUBLE_EQ(C(plein)->DistPtElem(&q), 50.0);
  base.Unlock();
}

TEST_F(ContourTest, NormalSkipsRepeatedAndAlignedPoints) {
  // First two points equal: points 0, 2, 3.
  const uint32_t a = AjouterContour(
      {XPoint3(0, 0, 0), XPoint3(0, 0, 0), XPoint3(0, 100, 0), XPoint3(0, 100, 100)}, 0);
  // Three aligned points then one off the line: points 0, 1, 3.
  const uint32_t b = AjouterContour(
      {XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(200, 0, 0), XPoint3(100, 0, 50)}, 0);
  // With all points on one line there is no plane to find, and the normal comes back empty;
  // callers must allow for that.
  const uint32_t d =
      AjouterContour({XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(200, 0, 0)}, kContourFerme);
  EXPECT_TRUE(Proche(XPoint3() + C(a)->GetNormal(0), XPoint3(1, 0, 0)));
  // The directions (100, 0, 0) and (100, 0, 50) give a cross product along -y.
  EXPECT_TRUE(Proche(XPoint3() + C(b)->GetNormal(0), XPoint3(0, -1, 0)));
  EXPECT_TRUE(C(d)->GetNormal(0).EstVide());
  EXPECT_TRUE(C(b)->IsPlan());
  // Three corners lie at z = 0 and the fourth at 30, so no single plane holds them.
  const uint32_t gauche = AjouterContour(
      {XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 30)},
      kContourFerme);
  EXPECT_FALSE(C(gauche)->IsPlan());
  base.Unlock();
}

TEST_F(ContourTest, TenMetreSquareHasAHundredSquareMetres) {
  // 1000000 units a side is 10 m, at 100000 units to the metre.
  const uint32_t id = AjouterContour(Carre(0, 0, 1000000), kContourFerme);
  EXPECT_DOUBLE_EQ(C(id)->GetSurface(nullptr), 100.0);
  base.Unlock();
}

TEST_F(ContourTest, FourPointContourDropsRepeatedCorners) {
  Contour4 c;
  const XPoint3 A(0, 0, 0), B(100, 0, 0), Cc(100, 100, 0), D(0, 100, 0);
  const XPoint3 quatre[4] = {A, B, Cc, D};
  c.Set4Pt(quatre);
  EXPECT_EQ(Points(&c), (std::vector<XPoint3>{A, B, Cc, D}));
  const XPoint3 repete[4] = {A, A, B, Cc};
  c.Set4Pt(repete);
  // The repeated A is dropped, the others move up, and the last corner is doubled to keep four
  // points.
  EXPECT_EQ(Points(&c), (std::vector<XPoint3>{A, B, Cc, Cc}));
  // The doubled last corner does not disturb the normal, which comes from the three distinct ones.
  EXPECT_TRUE(Proche(XPoint3() + c.GetNormal(0), XPoint3(0, 0, 1)));
  const XPoint3 deux[4] = {D, D, B, B};
  c.Set4Pt(deux);
  // Two distinct corners cannot make a contour, so the call changes nothing and the points of the
  // previous one remain.
  EXPECT_EQ(Points(&c), (std::vector<XPoint3>{A, B, Cc, Cc}));
}

}  // namespace
