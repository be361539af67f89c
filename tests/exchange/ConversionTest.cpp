// Canonical records into elements: contours closed, arcs whose ends meet made circles, text styles
// from the record's spacing, the dimension's text offset, blocks with their family of openings,
// and openings whose block was not made left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ImportEssai.h"
#include "database/StyleTexte.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Texte.h"

namespace {

using ancien::BaseImport;
using ancien::LoaderEssai;

// Each test lists its records in the callback given to LoaderEssai, runs Importer over them and
// reads the result back by element type through Elements. The lists are indexed by position, so
// the tests count on elements coming back in the order their records were added. The status and
// the list sizes use ASSERT forms, which leave the test before an index could run past the end.
class Conversion : public BaseImport {};

TEST_F(Conversion, OpenTriangleIsClosedAndAClosedOneStaysAsItIs) {
  const XPoint3 a(0, 0, 0), b(1000, 0, 0), c(0, 1000, 0);
  LoaderEssai l([&](LoaderEssai& m) {
    auto champs = [](TCanContour& r) {
      r.fCalque = 2;
      r.fTypeHachure = 1;
      r.fNormale[2] = 1;
    };
    m.Ajouter<TCanContour>(kCanContour, {a, b, c}, champs);
    m.Ajouter<TCanContour>(kCanContour, {a, b, c, a}, champs);
    m.Ajouter<TCanContour>(kCanContour, {a}, champs);  // too few even once closed: nothing
  });
  ASSERT_EQ(Importer(l), 0);
  const auto contours = Elements(kTypeContour);
  ASSERT_EQ(contours.size(), 2u);
  for (ElemBase* e : contours) {
    auto* k = static_cast<Contour*>(e);
    // The open record gains a copy of its first point, 3 + 1 = 4, and the closed one already holds
    // 4; closing it again would give 5 here.
    EXPECT_EQ(k->GetNbPt(), 4u);
    EXPECT_TRUE(k->Is(kContourFerme | kContourRempli));
    EXPECT_FALSE(k->Is(kContourTrace));
    EXPECT_EQ(k->GetCalquePropre(), 2);
  }
}

TEST_F(Conversion, ArcWhoseEndsMeetBecomesACircleAndDegenerateOnesAreSkipped) {
  LoaderEssai l([](LoaderEssai& m) {
    // The ends are the first and last points: equal in this record, 2000 apart in the next. In the
    // third it is the first and middle points that coincide, and no element is expected from it.
    m.Ajouter(kCanArc, {{1000, 0, 0}, {-1000, 0, 0}, {1000, 0, 0}});
    m.Ajouter(kCanArc, {{1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}});
    m.Ajouter(kCanArc, {{1000, 0, 0}, {1000, 0, 0}, {-1000, 0, 0}});
  });
  uint32_t compteurs[kNbCompteurs] = {};
  ASSERT_EQ(Importer(l, compteurs), 0);
  const auto cercles = Elements(kTypeCercle);
  // Three records give two elements: the skipped one shows in this list and not in compteurs[2],
  // which still counts it.
  ASSERT_EQ(cercles.size(), 2u);
  EXPECT_TRUE(cercles[0]->Is(kCercleEntier));
  EXPECT_FALSE(cercles[1]->Is(kCercleEntier));
  EXPECT_FALSE(cercles[0]->Is(kElemHistorique));  // the history was removed after its replay
  // The flag alone would not show bytes left behind the element; a size equal to the bare struct
  // does.
  EXPECT_EQ(cercles[0]->GetTaille(), sizeof(Cercle));
  EXPECT_EQ(compteurs[2], 3u);  // converted means its converter ran
}

TEST_F(Conversion, TextLineSpacingComesFromTheRecordOnlyForSeveralLines) {
  LoaderEssai l([](LoaderEssai& m) {
    auto texte = [](const char* s, double h, double interligne) {
      // Captures by value because the inner lambda is called after texte has returned, when
      // references to its parameters would dangle.
      return [=](TCanTexte& r) {
        std::strcpy(r.fTexte, s);
        r.fHauteur = h;
        r.fInterligne = interligne;
      };
    };
    m.Ajouter<TCanTexte>(kCanTexte, {{0, 0, 0}}, texte("un", 100, 900));
    // The carriage return makes this text two lines, so its own spacing of 300 is expected to be
    // used.
    m.Ajouter<TCanTexte>(kCanTexte, {{0, 5000, 0}}, texte("un\rdeux", 100, 300));
    m.Ajouter<TCanTexte>(kCanTexte, {{0, 9000, 0}}, texte("", 100, 300));  // empty: nothing
    m.Ajouter<TCanTexte>(kCanTexte, {{0, 12000, 0}}, texte("bas", -1000, 0));
  });
  ASSERT_EQ(Importer(l), 0);
  const auto textes = Elements(kTypeTexte);
  ASSERT_EQ(textes.size(), 3u);
  StyleTexte s1, s2;
  auto* t1 = static_cast<Texte*>(textes[0]);
  auto* t2 = static_cast<Texte*>(textes[1]);
  ASSERT_TRUE(t1->GetStyleTexte(s1));
  ASSERT_TRUE(t2->GetStyleTexte(s2));
  // The record's 900 is ignored for a single line; 125 is 1.25 times the height of 100.
  EXPECT_DOUBLE_EQ(s1.GetInterligne(), 125);
  EXPECT_DOUBLE_EQ(s2.GetInterligne(), 300);
  EXPECT_EQ(t1->GetCharTexte(), "un");
  EXPECT_DOUBLE_EQ(t1->GetLargeurParagraphe(), 0.0);
  EXPECT_FALSE(t1->Is(kElemHistorique));
  // A height stored negative makes a style of its magnitude, and the text keeps its vectors
  // however often it is laid out.
  auto* t3 = static_cast<Texte*>(textes[2]);
  StyleTexte s3;
  ASSERT_TRUE(t3->GetStyleTexte(s3));
  EXPECT_DOUBLE_EQ(s3.GetHauteurTexte(), 1000);
  XPoint3 coins[4];
  t3->Get4Pt(coins, nullptr);
  // Read after a first layout and compared after a second, so a vector whose sign flipped on each
  // call would fail.
  const XVecteur3 vh = t3->VecHauteurStocke(), vl = t3->VecLargeurStocke();
  EXPECT_GT(vh.y, 0.0);
  t3->Get4Pt(coins, nullptr);
  EXPECT_EQ(t3->VecHauteurStocke(), vh);
  EXPECT_EQ(t3->VecLargeurStocke(), vl);
}

TEST_F(Conversion, DimensionTextSitsAQuarterOfItsHeightBelowTheOffset) {
  LoaderEssai l([](LoaderEssai& m) {
    m.Ajouter<TCanCotation>(kCanCotation, {{0, 0, 0}}, [](TCanCotation& r) {
      r.fLongueur = 1000;
      r.fHauteurTexte = 20;
      r.fDecalageTexte = 50;
    });
  });
  ASSERT_EQ(Importer(l), 0);
  const auto cotes = Elements(kTypeCotationL);
  ASSERT_EQ(cotes.size(), 1u);
  const SousCotL* s = static_cast<CotationL*>(cotes[0])->GetSousCotL(1);
  ASSERT_NE(s, nullptr);
  // 50 - 20 / 4 = 45.
  EXPECT_DOUBLE_EQ(s->fPosTexte.y, 45);
  EXPECT_DOUBLE_EQ(s->fValeur, 1000);
}

// The four bottom corners go round the rectangle from (x, y), then the four top ones in the same
// order, so corner i + 4 stands above corner i. For (1000, 0, 900, 200, 2000), corner 2 is (1900,
// 200, 0) and corner 6 is (1900, 200, 2000).
std::vector<XPoint3> CoinsBoite(double x, double y, double dx, double dy, double h) {
  return {{x, y, 0},     {x + dx, y, 0},     {x + dx, y + dy, 0},     {x, y + dy, 0},
          {x, y, h},     {x + dx, y, h},     {x + dx, y + dy, h},     {x, y + dy, h}};
}

TEST_F(Conversion, BlockChainsItsOpenings) {
  LoaderEssai l([](LoaderEssai& m) {
    m.Ajouter<TCanBloc>(kCanBloc, CoinsBoite(0, 0, 5000, 200, 2500), [](TCanBloc& r) {
      r.fNbOuv = 2;
      r.fCalque = 4;
    });
    // These records hold nothing but corners: what ties them to the block is following it
    // directly, within the count its fNbOuv announces.
    m.Ajouter(kCanOuv, CoinsBoite(1000, 0, 900, 200, 2000));
    m.Ajouter(kCanOuv, CoinsBoite(3000, 0, 900, 200, 2000));
    m.Ajouter(kCanBloc, CoinsBoite(0, 1000, 500, 200, 2500));
    m.Ajouter(kCanOuv, CoinsBoite(0, 1000, 100, 200, 200));  // not announced: the walk ends here
  });
  uint32_t compteurs[kNbCompteurs] = {};
  ASSERT_EQ(Importer(l, compteurs), 0);
  const auto blocs = Elements(kTypeBloc);
  const auto ouvs = Elements(kTypeOuverture);
  ASSERT_EQ(blocs.size(), 2u);
  ASSERT_EQ(ouvs.size(), 2u);
  // The family is a chain: the block points to its first opening only, that opening to the next
  // one, and both openings back to the block.
  EXPECT_EQ(blocs[0]->GetIDFils(), ouvs[0]->GetID());
  EXPECT_EQ(ouvs[0]->GetIDFrereP(), ouvs[1]->GetID());
  EXPECT_EQ(ouvs[0]->GetIDPere(), blocs[0]->GetID());
  EXPECT_EQ(ouvs[1]->GetIDPere(), blocs[0]->GetID());
  EXPECT_EQ(blocs[0]->GetCalquePropre(), 4);
  EXPECT_EQ(compteurs[7], 2u);
  EXPECT_EQ(compteurs[8], 2u);
  // Two blocks and two openings; the fifth record, where the walk ended, is not counted.
  EXPECT_EQ(compteurs[11], 4u);
}

// Blocks off, openings on: an opening whose block was not made is not made either, and the walk
// goes on to the next block as it does with the blocks read.
TEST_F(Conversion, OpeningsOfASkippedBlockAreSkipped) {
  // Index 7 is the blocks' switch, the same index their counter has in compteurs; it must be
  // cleared before Importer runs.
  app.fImportParam->fImport[7] = 0;
  LoaderEssai l([](LoaderEssai& m) {
    m.Ajouter<TCanBloc>(kCanBloc, CoinsBoite(0, 0, 5000, 200, 2500),
                        [](TCanBloc& r) { r.fNbOuv = 1; });
    m.Ajouter(kCanOuv, CoinsBoite(1000, 0, 900, 200, 2000));
    m.Ajouter<TCanBloc>(kCanBloc, CoinsBoite(0, 0, 200, 4000, 2500), [](TCanBloc&) {});
  });
  uint32_t compteurs[kNbCompteurs] = {};
  ASSERT_EQ(Importer(l, compteurs), 0);
  EXPECT_TRUE(Elements(kTypeBloc).empty());
  EXPECT_TRUE(Elements(kTypeOuverture).empty());
  // Both blocks and the opening are counted although nothing was made. A walk that did not step
  // over the skipped block's announced opening would stop there and count fewer.
  EXPECT_EQ(compteurs[11], 3u);
}

}  // namespace
