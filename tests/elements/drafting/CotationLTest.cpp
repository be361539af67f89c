// Linear dimensions: stations and parts, templates, transformation, removal of stations, the
// constructions from history, the explosion in the standard and cumulative styles, extension
// lines, previews, the readable text frame and picking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CotationEssai.h"
#include "geometry/TMatrice4.h"

using cotation_essai::BaseCotation;
using cotation_essai::Enregistreur;
using cotation_essai::Libre;
using cotation_essai::Proche;
using cotation_essai::Sur;
using cotation_essai::Vecteur;

namespace {

// Style indices in the fixture's database. The tests count on these differences: kStandard draws
// no extension lines and kStandardExt does, kCumul writes running totals instead of single parts,
// and kDiametreInt turns a text that would read backwards.
constexpr int16_t kStandard = 1, kStandardExt = 2, kCumul = 3, kDiametreInt = 7;

class CotationLTest : public BaseCotation {};

// Parts are numbered from 1, while stations are numbered from 0: part i lies between stations i -
// 1 and i.
std::vector<double> Valeurs(CotationL* c) {
  std::vector<double> v;
  for (uint32_t i = 1; i <= c->GetNbSousCotL(); ++i) v.push_back(c->GetSousCotL(i)->fValeur);
  return v;
}

TEST_F(CotationLTest, StationsFollowThePartsAndStopAtTheLast) {
  // The second point gives only the direction of the line. Its distance of 10 does not scale the
  // parts, so the stations fall at 0, 1000, 3000 and 3000.
  const uint32_t id = AjouterCotL(XPoint3(0, 0, 0), XPoint3(10, 0, 0), {1000, 2000, 0}, kStandard);
  CotationL* c = CotL(id);
  XPoint3 p;
  ASSERT_EQ(c->GetPt(&p, 2), 0);
  EXPECT_EQ(p, XPoint3(3000, 0, 0));
  ASSERT_EQ(c->GetPt(&p, 3), 0);
  EXPECT_EQ(p, XPoint3(3000, 0, 0));  // a part of 0 puts two stations together
  p = XPoint3(7, 7, 7);
  // Three parts have stations 0 to 3. An index past the last must answer -1 and leave the caller's
  // point as it was, hence the 7s put in beforehand.
  EXPECT_EQ(c->GetPt(&p, 4), -1);
  EXPECT_EQ(p, XPoint3(7, 7, 7));
  int32_t taille = 0;
  c->DoNeedDiskSpace(taille);
  // The stored size is pinned to the byte, so a change to what a three-part dimension stores fails
  // here.
  EXPECT_EQ(taille, 362);
  // An empty normal stands for +z.
  EXPECT_EQ(c->GetNormal(0), XVecteur3(0, 0, 1));
  c->SetNormale(XVecteur3(0, 0, 0));
  EXPECT_EQ(c->GetNormal(0), XVecteur3(0, 0, 1));
  // With the extremity on the origin every station is the origin.
  c->SetExtremite(&c->OrigineStockee());
  ASSERT_EQ(c->GetPt(&p, 2), 0);
  EXPECT_EQ(p, XPoint3(0, 0, 0));
}

TEST_F(CotationLTest, TemplatesAreCutToTheirField) {
  CotationL* c = CotL(AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000, 500}, kStandard));
  const std::string long40(40, 'x');
  c->SetTexte(1, long40.c_str());
  EXPECT_EQ(std::string(c->GetSousCotL(1)->fModele), std::string(31, 'x'));
  EXPECT_EQ(c->GetSousCotL(1)->fModele[31], 0);
  // Index 0 addresses the dimension as a whole rather than one part, which is why part 2 is the
  // one checked.
  c->SetTexte(0, "L ^0");
  EXPECT_STREQ(c->GetSousCotL(2)->fModele, "L ^0");

  StyleCotation style;
  ASSERT_TRUE(c->GetStyleCotation(&style));
  const std::string v = Unite(1234);
  // Only a caret followed by 0 is replaced. In "^^0" the first caret is copied and the second
  // starts the replaced pair, while "^1" and a lone caret pass through. In the last case the value
  // ends exactly on the 31st character, so it is kept and the "!" is lost. Expected texts are
  // built from the database's own unit, so they hold whatever its format.
  struct Cas {
    std::string modele, attendu;
  } cas[] = {
      {"Word ^0", "Word " + v},
      {"^^0", "^" + v},
      {"^1 and ^", "^1 and ^"},
      {"", ""},
      {long40, std::string(31, 'x')},
      // A value that would pass the 31st character is dropped whole.
      {std::string(30, 'y') + "^0", std::string(30, 'y')},
      {std::string(31 - v.size(), 'z') + "^0!", std::string(31 - v.size(), 'z') + v},
  };
  for (const Cas& k : cas) {
    char sortie[kTailleTexteCotation];
    // The filler makes a result that is not properly ended show up in the comparison.
    std::memset(sortie, '#', sizeof sortie);
    c->TraiterTexte(&style, k.modele.c_str(), 1234, sortie);
    EXPECT_EQ(std::string(sortie), k.attendu) << k.modele;
  }
  // Without a font service the text measures nothing: its length is the text height.
  StyleTexte st;
  ASSERT_TRUE(c->GetStyleTexteCotation(st));
  EXPECT_DOUBLE_EQ(c->LongueurTexte(&style, "^0", 1000), st.GetHauteurTexte());
}

TEST_F(CotationLTest, ScalingDoublesThePartsAndMirroringKeepsTheirSign) {
  CotationL* c =
      CotL(AjouterCotL(XPoint3(100, 0, 0), XPoint3(200, 0, 0), {1000, -300}, kStandard, 500));
  TMatrice4 m;
  m.Identite();
  m.m[0][0] = m.m[1][1] = m.m[2][2] = 2.0;
  c->ModifierElem(&m, 1);
  // The parts and the origin follow the matrix, but the extension lengths do not: 1000 becomes
  // 2000 while 500 stays 500.
  EXPECT_EQ(Valeurs(c), (std::vector<double>{2000, -600}));
  EXPECT_EQ(c->GetLRap1F(), 500);
  EXPECT_EQ(c->GetSousCotL(2)->fLRap, 500);
  EXPECT_EQ(c->OrigineStockee(), XPoint3(200, 0, 0));

  // A mirror across x = 0: the line now runs towards -x, and the step back stays a step back.
  TMatrice4 miroir;
  miroir.Identite();
  miroir.m[0][0] = -1.0;
  c->ModifierElem(&miroir, 1);
  EXPECT_EQ(Valeurs(c), (std::vector<double>{2000, -600}));
  XPoint3 p;
  // The mirrored origin is at x = -200 and the parts add up to 2000 - 600 = 1400 along -x, so
  // station 2 lands at -1600.
  c->GetPt(&p, 2);
  EXPECT_TRUE(Proche(p, XPoint3(-200 - 1400, 0, 0)));
}

TEST_F(CotationLTest, RemovingAStationJoinsOrDropsParts) {
  // Removing an inner station adds its two neighbouring parts: without station 1, 1000 + 2000
  // gives 3000. Removing the last station drops the last part. Removing station 0 drops the first
  // part and moves the origin to the old station 1, whose extension length then becomes the first
  // one, 22 instead of 11.
  struct Cas {
    uint32_t station;
    std::vector<double> valeurs;
    XPoint3 origine;
    double lrap1f;
  } cas[] = {
      {0, {2000, 500}, XPoint3(1000, 0, 0), 22},
      {1, {3000, 500}, XPoint3(0, 0, 0), 11},
      {2, {1000, 2500}, XPoint3(0, 0, 0), 11},
      {3, {1000, 2000}, XPoint3(0, 0, 0), 11},
  };
  for (const Cas& k : cas) {
    CotationL* c = CotL(AjouterCotL(XPoint3(), XPoint3(5, 0, 0), {1000, 2000, 500}, kStandard));
    c->SetLRap1F(11);
    // The four lengths differ so that the check on the first one shows which station it came from.
    c->GetSousCotL(1)->fLRap = 22;
    c->GetSousCotL(2)->fLRap = 33;
    c->GetSousCotL(3)->fLRap = 44;
    ASSERT_TRUE(c->SuppressionSousCot(k.station));
    EXPECT_EQ(Valeurs(c), k.valeurs) << k.station;
    EXPECT_EQ(c->GetOrigine(), k.origine) << k.station;
    EXPECT_EQ(c->GetLRap1F(), k.lrap1f) << k.station;
    EXPECT_EQ(c->GetSousCotL(3), nullptr);
    // The direction point must move together with the origin. If it stayed behind when station 0
    // goes, the origin at 1000 would lie beyond it and the line would turn round.
    XPoint3 e;
    c->GetExtremite(&e);
    EXPECT_EQ(e - c->GetOrigine(), XVecteur3(5, 0, 0));
  }
  CotationL* c = CotL(AjouterCotL(XPoint3(), XPoint3(5, 0, 0), {1000, 2000}, kStandard));
  // Two parts have stations 0 to 2, so 3 names none and is refused.
  EXPECT_FALSE(c->SuppressionSousCot(3));
  ASSERT_TRUE(c->SuppressionSousCot(1));
  EXPECT_EQ(Valeurs(c), (std::vector<double>{3000}));
  EXPECT_FALSE(c->SuppressionSousCot(1));  // the last station of a single part stays
}

TEST_F(CotationLTest, RemovingAStationKeepsTheHistoryAfterTheParts) {
  int16_t r = 0;
  // A chain of n parts takes n + 5 - 1 points in this order: normal, direction, the n + 1 measured
  // points, then a point the dimension line passes through. Here that is 7 for three parts.
  const uint32_t id = AjouterHistoCot(
      kTypeCotationL, 3, kFnCotLChaine,
      {Vecteur(XVecteur3(0, 0, 1000)), Vecteur(XVecteur3(1000, 0, 0)), Libre(XPoint3(0, 0, 0)),
       Libre(XPoint3(1000, 0, 0)), Libre(XPoint3(3000, 0, 0)), Libre(XPoint3(3500, 0, 0)),
       Libre(XPoint3(0, -2000, 0))},
      &r);
  ASSERT_EQ(r, 0);
  CotationL* c = CotL(id);
  // The history lies behind the parts in the same record, so dropping a part must shift it. Its
  // points are not edited: all 7 remain although the dimension is left with one station fewer.
  ASSERT_TRUE(c->SuppressionSousCot(3));
  Historique* h = nullptr;
  ASSERT_EQ(c->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNumFonction(), kFnCotLChaine);
  EXPECT_EQ(h->GetNbPntC(), 7u);
}

TEST_F(CotationLTest, NearestPartPrefersTheLowerIndexOnATie) {
  CotationL* c = CotL(AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000, 1000, 1000}, kStandard));
  // x = 1000 is the station shared by parts 1 and 2, so both are equally near and the lower index
  // wins.
  EXPECT_EQ(c->ChercherSousCotLIndex(XPoint3(1000, 0, 0), 2), 1u);
  EXPECT_EQ(c->ChercherSousCotLIndex(XPoint3(2600, 0, 0), 2), 3u);
  c->GetSousCotL(3)->fPosTexte = XVecteur2(0, 4000);
  // By the line alone this point would tie between parts 2 and 3 and give 2. The answer 3 shows
  // that a search with 1 takes the position of the text into account.
  EXPECT_EQ(c->ChercherSousCotLIndex(XPoint3(2000, 4000, 0), 1), 3u);
  XPoint3 p(1700, 900, 0);
  // Stations stand at 0, 1000, 2000 and 3000, so 1700 is nearest to station 2. The distance, by
  // contrast, is taken to the line itself: 900 straight down, not the way to a station.
  EXPECT_EQ(c->CoinProche(&p), 2);
  EXPECT_DOUBLE_EQ(c->DistPtElem(&p), 900);
  c->PointProche(&p);
  EXPECT_EQ(p, XPoint3(1700, 0, 0));
}

TEST_F(CotationLTest, InserTabSortsAndKeepsOneOfCloseValues) {
  double t[8];
  int32_t n = 0;
  // The value that arrives first is the one kept: 2000.0 comes after 2000.5 and is dropped, as is
  // 6999.2 after 7000. The count n grows only for values kept, here to 5.
  for (double x : {5000.0, 0.0, 2000.5, 7000.0, 2000.0, 6999.2, 3000.0})
    CotationL::InserTab(x, t, n);
  EXPECT_EQ(std::vector<double>(t, t + n), (std::vector<double>{0, 2000.5, 3000, 5000, 7000}));
}

// ---- Constructions ----

TEST_F(CotationLTest, TwoPointDimensionTakesTheSideOfTheLinePoint) {
  // The extension length is signed and runs from the dimension line back to the measured point.
  // With the line at y = 3000 the points at y = 0 are reached by -3000, and a line through the
  // points gives 0.
  struct Cas {
    double y;
    double r;
  } cas[] = {{3000, -3000}, {-3000, 3000}, {0, 0}};
  for (const Cas& k : cas) {
    int16_t res = -9;
    const uint32_t id = AjouterHistoCot(kTypeCotationL, 1, kFnCotL2Pt,
                                        {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)),
                                         Libre(XPoint3(10000, 0, 0)), Libre(XPoint3(5000, k.y, 0))},
                                        &res);
    ASSERT_EQ(res, 0);
    CotationL* c = CotL(id);
    // The origin is the first measured point carried onto the dimension line. The x = 5000 of the
    // line point has no effect.
    EXPECT_EQ(c->GetOrigine(), XPoint3(0, k.y, 0));
    EXPECT_EQ(c->GetLRap1F(), k.r);
    EXPECT_EQ(c->GetSousCotL(1)->fValeur, 10000);
    EXPECT_EQ(c->GetSousCotL(1)->fLRap, k.r);
    // The extension line ends on the measured point.
    StyleCotation style;
    c->GetStyleCotation(&style);
    XPoint3 a, b;
    if (k.r != 0) {
      ASSERT_TRUE(c->GetLigneRappel(&style, &a, &b, 1, 1));
      EXPECT_TRUE(Proche(b, XPoint3(10000, 0, 0)));
    }
  }
  // Two equal points give the line no direction, so the construction must refuse them.
  int16_t res = 0;
  AjouterHistoCot(kTypeCotationL, 1, kFnCotL2Pt,
                  {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(1, 1, 0)), Libre(XPoint3(1, 1, 0)),
                   Libre(XPoint3(5, 5, 0))},
                  &res);
  EXPECT_EQ(res, -1);
}

// Vertical segments crossing the measuring line y = y0 at the given x; each case keeps to its
// own band of y.
class CotationAutoTest : public CotationLTest {
 protected:
  // Each segment reaches 100 to either side of y0, so cases set 10000 apart do not cross each
  // other's measuring lines.
  void Traverses(const std::vector<double>& x, double y0) {
    for (double v : x)
      Ajouter(cotation_essai::Traverse::kType, sizeof(cotation_essai::Traverse), [&](ElemBase* e) {
        const XPoint3 a(v, y0 - 100, 0), b(v, y0 + 100, 0);
        static_cast<Segment3*>(e)->SetPt1(&a);
        static_cast<Segment3*>(e)->SetPt2(&b);
      });
  }
  // The measuring segment runs from x = 0 to 30000 at y0 and the dimension line is placed 1000
  // above it. The element starts with one part, and the room of 20000 bytes lets the construction
  // add as many as it finds.
  uint32_t Auto(uint32_t fn, double y0, int16_t* r) {
    return AjouterHistoCot(kTypeCotationL, 1, fn,
                           {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, y0, 0)),
                            Libre(XPoint3(30000, y0, 0)), Libre(XPoint3(0, y0 + 1000, 0))},
                           r, 20000, "");
  }
};

TEST_F(CotationAutoTest, CrossingsMakeRoundedPartsAndCloseOnesCountOnce) {
  // Parts come out to the nearest 10: 12344 gives 12340, and the remaining 12346 gives 12350. The
  // crossings at 2000 and 2000.5 make one station. kFnCotLHorsTout keeps only the first and last
  // crossings, hence the single 7000.
  struct Cas {
    uint32_t fn;
    std::vector<double> x;
    std::vector<double> valeurs;
  } cas[] = {
      {kFnCotLAuto, {0, 2000, 2000.5, 5000, 7000}, {2000, 3000, 2000}},
      {kFnCotLAuto, {0, 12344, 24690}, {12340, 12350}},
      {kFnCotLHorsTout, {0, 2000, 2000.5, 5000, 7000}, {7000}},
  };
  double y0 = 0;
  for (const Cas& k : cas) {
    y0 += 10000;
    Traverses(k.x, y0);
    int16_t r = -9;
    CotationL* c = CotL(Auto(k.fn, y0, &r));
    ASSERT_EQ(r, 0);
    EXPECT_EQ(Valeurs(c), k.valeurs);
    EXPECT_EQ(c->GetOrigine(), XPoint3(0, y0 + 1000, 0));
    EXPECT_EQ(c->GetLRap1F(), -1000);
    EXPECT_STREQ(c->GetSousCotL(1)->fModele, GetKivMessage(18));
    // The size must match the number of parts found, not the single part the element started with,
    // with the history of 4 points directly accounted for after them.
    EXPECT_EQ(c->GetTaille(),
              sizeof(CotationL) + 64 * k.valeurs.size() + Historique::GetTaille(4, 0));
    Historique* h = nullptr;
    ASSERT_EQ(c->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), k.fn);
    base.Unlock();
  }
}

TEST_F(CotationAutoTest, FewerThanTwoCrossingsFail) {
  // A single crossing gives one station, and a part needs two.
  Traverses({4000}, 0);
  int16_t r = 0;
  Auto(kFnCotLAuto, 0, &r);
  // Its own answer, so the tool can say why.
  EXPECT_EQ(r, CotationL::kMoinsDeDeuxCroisements);
}

TEST_F(CotationLTest, ChainedDimensionStepsAlongTheLineWithTheirSign) {
  // Neither the length nor the sense of the direction vector matters: (-1, 0, 0) gives the same
  // positive parts as (1000, 0, 0). Unlike the crossings, the points keep their given order, so
  // going from 3000 back to 1000.4 is a step of -1999.6, rounded to -2000, and the next one is
  // 2499.6, rounded to 2500.
  struct Cas {
    XVecteur3 d;
    std::vector<double> x;
    std::vector<double> valeurs;
  } cas[] = {
      {XVecteur3(1000, 0, 0), {0, 1000, 3000, 3500}, {1000, 2000, 500}},
      {XVecteur3(-1, 0, 0), {0, 1000, 3000, 3500}, {1000, 2000, 500}},
      {XVecteur3(1000, 0, 0), {0, 3000, 1000.4, 3500}, {3000, -2000, 2500}},
  };
  for (const Cas& k : cas) {
    std::vector<PntC> pts{Vecteur(XVecteur3(0, 0, 1000)), Vecteur(k.d)};
    for (double x : k.x) pts.push_back(Libre(XPoint3(x, 0, 0)));
    pts.push_back(Libre(XPoint3(0, -2000, 0)));
    int16_t r = -9;
    CotationL* c = CotL(AjouterHistoCot(kTypeCotationL, 3, kFnCotLChaine, pts, &r));
    ASSERT_EQ(r, 0);
    EXPECT_EQ(Valeurs(c), k.valeurs);
    // The dimension line lies at y = -2000, below the points, so the extension lengths back to
    // them are positive.
    EXPECT_EQ(c->GetLRap1F(), 2000);
    EXPECT_EQ(c->GetSousCotL(3)->fLRap, 2000);
    EXPECT_EQ(c->GetOrigine(), XPoint3(0, -2000, 0));
    base.Unlock();
  }
}

TEST_F(CotationLTest, DiameterAndRadiusOfACircle) {
  const uint32_t cercle =
      AjouterCercle(XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), XPoint3(0, 1000, 0), true);
  // The second point names the circle to measure. The third gives the direction of the dimension,
  // here along x, and where its text goes in the external form.
  auto cote = [&](uint32_t fn, int16_t* r) {
    return CotL(AjouterHistoCot(kTypeCotationL, 1, fn,
                                {Vecteur(XVecteur3(0, 0, 1000)), Sur(XPoint3(0, 1000, 0), cercle),
                                 Libre(XPoint3(3000, 0, 0))},
                                r));
  };
  int16_t r = -9;
  CotationL* c = cote(kFnCotLDiametreExt, &r);
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(c->GetOrigine(), XPoint3(-1000, 0, 0)));
  EXPECT_NEAR(c->GetSousCotL(1)->fValeur, 2000, 1e-9);
  // The text offset counts from the middle of the part: the click at x = 3000 is 3000 from the
  // centre, though 4000 from the origin at -1000.
  EXPECT_NEAR(c->GetSousCotL(1)->fPosTexte.x, 3000, 1e-9);
  EXPECT_EQ(c->GetLRap1F(), 1);
  base.Unlock();
  c = cote(kFnCotLRayonInt, &r);
  ASSERT_EQ(r, 0);
  // A radius starts at the centre of the circle, not on its far side, and the internal form leaves
  // the text offset at 0.
  EXPECT_TRUE(Proche(c->GetOrigine(), XPoint3(0, 0, 0)));
  EXPECT_NEAR(c->GetSousCotL(1)->fValeur, 1000, 1e-9);
  EXPECT_EQ(c->GetSousCotL(1)->fPosTexte.x, 0);
  base.Unlock();

  // Reference point 2 on a segment is refused by every radial construction.
  const uint32_t seg = AjouterSegment(XPoint3(0, 0, 0), XPoint3(0, 5000, 0));
  for (uint32_t fn : {kFnCotLRayonInt, kFnCotLRayonExt, kFnCotLDiametreInt, kFnCotLDiametreExt}) {
    r = 0;
    AjouterHistoCot(
        kTypeCotationL, 1, fn,
        {Vecteur(XVecteur3(0, 0, 1000)), Sur(XPoint3(0, 1000, 0), seg), Libre(XPoint3(3000, 0, 0))},
        &r);
    EXPECT_EQ(r, -1) << fn;
  }
}

// ---- Drawing ----

TEST_F(CotationLTest, CumulativeAndStandardTextsOfAThreePartChain) {
  // The standard style draws a symbol of two segments at both ends of each part, so 1 + 6 * 2 with
  // the dimension line. The cumulative style writes 1000, 3000 and 3500, and draws one circle and
  // three such symbols. The extension length of 800 adds no segment in either style.
  struct Cas {
    int16_t style;
    std::vector<double> textes;
    size_t segments;
    int32_t cercles;
  } cas[] = {
      {kStandard, {1000, 2000, 500}, 1 + 6 * 2, 0},
      {kCumul, {1000, 3000, 3500}, 1 + 3 * 2, 1},
  };
  for (const Cas& k : cas) {
    CotationL* c =
        CotL(AjouterCotL(XPoint3(0, 0, 0), XPoint3(10, 0, 0), {1000, 2000, 500}, k.style, 800));
    const Enregistreur r = Exploser(c);
    ASSERT_EQ(r.textes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.textes[i].texte, Unite(k.textes[i])) << k.style;
    EXPECT_EQ(r.segs.size(), k.segments) << k.style;
    EXPECT_EQ(r.cercles, k.cercles) << k.style;
    // The dimension line first, after the pen, and a pen and style before each text.
    EXPECT_EQ(r.suite.substr(0, 2), "PS");
    EXPECT_EQ(r.segs[0], (std::vector<XPoint3>{XPoint3(0, 0, 0), XPoint3(3500, 0, 0)}));
    EXPECT_NE(r.suite.find("PYT"), std::string::npos);
    base.Unlock();
  }
}

TEST_F(CotationLTest, ExtensionLinesFollowTheStyleAndThePreviewStopsAfterTheLine) {
  CotationL* c =
      CotL(AjouterCotL(XPoint3(0, 0, 0), XPoint3(10, 0, 0), {1000, 2000, 500}, kStandardExt, 500));
  // Station i takes its extension length from part i, and station 0 from the dimension's own first
  // length.
  c->GetSousCotL(2)->fLRap = 0;  // no line at station 2
  Enregistreur r = Exploser(c);
  EXPECT_EQ(r.suite.substr(0, 5), "PSSSS");  // three extension lines, then the dimension line
  // Each starts the extension value beyond the dimension line and stops as far short of the point.
  EXPECT_TRUE(Proche(r.segs[1][0], XPoint3(1000, -15000, 0)));
  // The line runs 500 towards the point but is shifted by 15000 as a whole: it starts at -15000
  // and ends at 500 - 15000 = -14500.
  EXPECT_TRUE(Proche(r.segs[1][1], XPoint3(1000, -14500, 0)));
  // With this flag the explosion ends after the dimension line, leaving out symbols and texts.
  c->FlagON(kElemSeul);
  r = Exploser(c);
  EXPECT_EQ(r.suite, "PSSSS");
  StyleCotation style;
  c->GetStyleCotation(&style);
  XPoint3 a, b;
  // Asked for directly, the extension line comes without the style's shift, from the dimension
  // line to the measured point. A length of 0 gives no line, as at station 2.
  ASSERT_TRUE(c->GetLigneRappel(&style, &a, &b, 1, 1));
  EXPECT_EQ(a, XPoint3(1000, 0, 0));
  EXPECT_EQ(b, XPoint3(1000, 500, 0));
  EXPECT_FALSE(c->GetLigneRappel(&style, &a, &b, 2, 1));
  base.Unlock();
  CotationL* sans = CotL(AjouterCotL(XPoint3(), XPoint3(10, 0, 0), {1000}, kStandard, 500));
  r = Exploser(sans);
  EXPECT_EQ(r.segs.size(), 5u);  // the dimension line and two symbols, no extension line
}

TEST_F(CotationLTest, TextsTurnToStayReadableAndFlipWithTheElement) {
  // The line runs towards -x, so a text simply laid along it would read backwards. This style
  // turns the text plane to +x, whereas kStandard below leaves it along the line.
  CotationL* c = CotL(AjouterCotL(XPoint3(10000, 0, 0), XPoint3(0, 0, 0), {1000}, kDiametreInt, 0));
  XVecteur3 x, y, z;
  c->GetPlanTexte(x, y, z);
  EXPECT_TRUE(Proche(XPoint3(x.x, x.y, x.z), XPoint3(1, 0, 0), 1e-12));
  EXPECT_TRUE(Proche(XPoint3(y.x, y.y, y.z), XPoint3(0, 1, 0), 1e-12));
  const Enregistreur droit = Exploser(c);
  c->SetStyleIndex(kStandard);
  c->GetPlanTexte(x, y, z);
  EXPECT_TRUE(Proche(XPoint3(x.x, x.y, x.z), XPoint3(-1, 0, 0), 1e-12));
  c->SetStyleIndex(kDiametreInt);
  // The flag reverses both the height and the width vectors, which turns the text by half a turn
  // in its plane without mirroring it.
  c->FlagON(kCotationRetournee);
  const Enregistreur retourne = Exploser(c);
  ASSERT_EQ(droit.textes.size(), 1u);
  ASSERT_EQ(retourne.textes.size(), 1u);
  EXPECT_EQ(retourne.textes[0].hauteur, -droit.textes[0].hauteur);
  EXPECT_EQ(retourne.textes[0].largeur, -droit.textes[0].largeur);
  XVecteur3 t;
  // The tangent is the direction point minus the origin, at full length: neither reduced to a unit
  // vector nor cut to the part of 1000. Turning the text does not reverse it.
  c->GetTangenteDep(&t);
  EXPECT_EQ(t, XVecteur3(-10000, 0, 0));
}

}  // namespace
