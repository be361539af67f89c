// The blocks of the drafting and annotation tools (segments, circles, contours, texts, dimensions,
// construction points): defaults and limits, the place of each field on disk and the colour mapping
// of old files. Sizes, round trips and short files are in the stored-records table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/PntBParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

// The room name comes from the message list, which the application builds at launch.
class DraftingParamTest : public testing::Test {
 protected:
  void SetUp() override { gMess = new ResSTR(1999); }
  void TearDown() override {
    delete gMess;
    gMess = nullptr;
  }
};

}  // namespace

TEST_F(DraftingParamTest, NewBlocksHoldTheirDefaultsAndLimits) {
  SegParam seg;
  CercleParam cercle;
  ContourParam contour;
  TexteParam texte;
  CotaParam cota;
  PntBParam pnt;
  const uint32_t base0 = ColorFromClut(0);

  struct Cas {
    const char* champ;
    double valeur;
    double attendu;
  };
  const Cas cas[] = {
      {"seg texture", static_cast<double>(seg.fTexture.GetValeur()), 0},
      {"seg colour", static_cast<double>(seg.fCouleur.GetValeur()), static_cast<double>(base0)},
      {"seg step", seg.fPas.Get(), 10000},
      {"seg step min", seg.fPas.Min(), 10},
      {"seg count", static_cast<double>(seg.fNombre.GetValeur()), 1},
      {"seg count max", seg.fNombre.Max(), 100},
      {"seg length", seg.fLongueur.Get(), 100000},
      {"seg length min", seg.fLongueur.Min(), 10},
      {"seg angle", seg.fAngle.Get(), std::numbers::pi / 4},
      {"seg type", static_cast<double>(seg.fTypeSegment), 3},
      {"seg spare", static_cast<double>(seg.fReserve), 1},
      {"circle start", cercle.fAngleDebut.Get(), -90},
      {"circle end", cercle.fAngleFin.Get(), 90},
      {"circle radius", cercle.fRayon.Get(), 100000},
      {"contour hatch", static_cast<double>(contour.fHachure.GetValeur()), 1},
      {"contour closed", static_cast<double>(contour.fFerme), 1},
      {"contour switches",
       static_cast<double>(contour.fOption2 + contour.fOption3 + contour.fContour), 3},
      {"contour radius", contour.fRayon.Get(), 40000},
      {"room height", contour.fHauteurPiece.Get(), 250000},
      {"polygon sides", static_cast<double>(contour.fNbCotes.GetValeur()), 6},
      {"fill colour", static_cast<double>(contour.fCouleurInterieur.GetValeur()),
       static_cast<double>(base0)},
      {"single colour", static_cast<double>(contour.fUni), 0},
      {"text style", static_cast<double>(texte.fStyle.GetValeur()), 1},
      {"text own height", texte.fHauteur.Get(), 20000},
      {"text use own height", static_cast<double>(texte.fAvecHauteur), 0},
      {"text extremity", static_cast<double>(texte.fExtremite.GetValeur()), 1},
      {"text extension", texte.fExtension.Get(), 40000},
      {"text frame", static_cast<double>(texte.fCadre.GetValeur()), 1},
      {"dimension style", static_cast<double>(cota.fStyle.GetValeur()), 1},
      {"dimension history", static_cast<double>(cota.fHistorique), 1},
      {"dimension length", cota.fLongueur[2].Get(), 0},
      {"point size", pnt.fTaille.Get(), 20000},
      {"point position", pnt.fPosition.Get(), 100000},
      {"point proportion", pnt.fProportion.Get(), 50},
      {"point count", static_cast<double>(pnt.fNombre.GetValeur()), 4},
      {"point count min", pnt.fNombre.Min(), 2},
      {"point count max", pnt.fNombre.Max(), 100},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.valeur, c.attendu) << c.champ;

  // A position must stay strictly positive.
  EXPECT_GT(pnt.fPosition.Min(), 0.0);
  EXPECT_LT(pnt.fPosition.Min(), 1e-300);

  // New rooms are named by message 305 of the list.
  EXPECT_STREQ(contour.fNomPiece.GetPtr(), GetKivMessage(kMessageNomPiece));
  EXPECT_STRNE(contour.fNomPiece.GetPtr(), ResSTR::fUndefined);

  // The limits clamp what is set: a series of 150 segments, a division into 1 point.
  seg.fNombre.Set(150u);
  pnt.fNombre.Set(1u);
  EXPECT_EQ(seg.fNombre.GetValeur(), 100u);
  EXPECT_EQ(pnt.fNombre.GetValeur(), 2u);
}

TEST_F(DraftingParamTest, FieldsLieInTheirStoredOrder) {
  SegParam seg;
  seg.fTypeSegment = 2;
  seg.fReserve = 77;
  seg.fNombre.Set(42u);
  const std::vector<uint8_t> bs = Ecrire(seg);
  EXPECT_EQ(A<int16_t>(bs, 48), 0);         // texture
  EXPECT_EQ(A<double>(bs, 72), 10000.0);    // step, after texture, thickness, colour
  EXPECT_EQ(A<uint32_t>(bs, 96), 42u);      // count
  EXPECT_EQ(A<uint32_t>(bs, 104), 100u);    // its maximum
  EXPECT_EQ(A<double>(bs, 108), 100000.0);  // length
  EXPECT_EQ(A<int32_t>(bs, 156), 2);        // segment type
  EXPECT_EQ(A<int32_t>(bs, 160), 77);       // spare long

  CercleParam cercle;
  const std::vector<uint8_t> bc = Ecrire(cercle);
  EXPECT_EQ(A<double>(bc, 72), -90.0);
  EXPECT_EQ(A<double>(bc, 96), 90.0);
  EXPECT_EQ(A<double>(bc, 120), 100000.0);

  ContourParam contour;
  contour.fOption3 = 9;
  contour.fNbCotes.Set(8u);
  const std::vector<uint8_t> bk = Ecrire(contour);
  EXPECT_EQ(A<uint32_t>(bk, 60), 1u);  // hatch style
  EXPECT_EQ(bk[84], 1);                // closed, then the three switches
  EXPECT_EQ(bk[86], 9);
  EXPECT_EQ(A<double>(bk, 124), 250000.0);  // room height
  EXPECT_EQ(A<uint32_t>(bk, 148), 8u);      // sides
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bk.data() + 160)),
            contour.fNomPiece.GetPtr());                                    // room name
  EXPECT_EQ(A<uint32_t>(bk, 2212), contour.fCouleurInterieur.GetValeur());  // fill colour last

  TexteParam texte;
  texte.fAvecHauteur = 1;
  texte.fDecalage.Set(-3000.0);
  const std::vector<uint8_t> bt = Ecrire(texte);
  EXPECT_EQ(A<uint32_t>(bt, 60), 1u);      // style
  EXPECT_EQ(A<double>(bt, 72), 20000.0);   // own height
  EXPECT_EQ(bt[96], 1);                    // use own height
  EXPECT_EQ(A<int16_t>(bt, 97), 1);        // extremity
  EXPECT_EQ(A<double>(bt, 115), 40000.0);  // extension
  EXPECT_EQ(A<int16_t>(bt, 145), 1);       // frame
  EXPECT_EQ(A<double>(bt, 151), -3000.0);  // offset

  CotaParam cota;
  cota.fLongueur[1].Set(555.0);
  const std::vector<uint8_t> bd = Ecrire(cota);
  EXPECT_EQ(A<uint32_t>(bd, 60), 1u);   // style
  EXPECT_EQ(A<double>(bd, 96), 555.0);  // second length
  EXPECT_EQ(bd[168], 1);                // history, last

  PntBParam pnt;
  const std::vector<uint8_t> bp = Ecrire(pnt);
  EXPECT_EQ(A<double>(bp, 48), 20000.0);   // size
  EXPECT_EQ(A<double>(bp, 84), 100000.0);  // position
  EXPECT_EQ(A<double>(bp, 108), 50.0);     // proportion
  EXPECT_EQ(A<uint32_t>(bp, 132), 4u);     // count
}

TEST_F(DraftingParamTest, OldFilesColourIndexesBecomeColoursExceptForPoints) {
  const uint32_t entree4 = Index2BColor(4);
  ASSERT_NE(entree4, 4u);

  // Each colour field set to 4 and read back from a file of colour format 2.
  SegParam seg;
  seg.fCouleur.Set(4u);
  CercleParam cercle;
  cercle.fCouleur.Set(4u);
  ContourParam contour;
  contour.fCouleur.Set(4u);
  contour.fCouleurInterieur.SetLimits(0, 100);
  contour.fCouleurInterieur.Set(4u);
  TexteParam texte;
  texte.fCouleur.Set(4u);
  CotaParam cota;
  cota.fCouleur.Set(4u);
  PntBParam pnt;
  pnt.fCouleur.Set(4u);

  SegParam seg2;
  CercleParam cercle2;
  ContourParam contour2;
  TexteParam texte2;
  CotaParam cota2;
  PntBParam pnt2;
  EXPECT_EQ(Lire(seg2, Ecrire(seg), 2), 0);
  EXPECT_EQ(Lire(cercle2, Ecrire(cercle), 2), 0);
  EXPECT_EQ(Lire(contour2, Ecrire(contour), 2), 0);
  EXPECT_EQ(Lire(texte2, Ecrire(texte), 2), 0);
  EXPECT_EQ(Lire(cota2, Ecrire(cota), 2), 0);
  EXPECT_EQ(Lire(pnt2, Ecrire(pnt), 2), 0);

  EXPECT_EQ(seg2.fCouleur.GetValeur(), entree4);
  EXPECT_EQ(cercle2.fCouleur.GetValeur(), entree4);
  EXPECT_EQ(contour2.fCouleur.GetValeur(), entree4);
  EXPECT_EQ(contour2.fCouleurInterieur.GetValeur(), entree4);
  EXPECT_EQ(contour2.fCouleurInterieur.Max(),
            EULong().Max());  // a mapped colour has default limits
  EXPECT_EQ(texte2.fCouleur.GetValeur(), entree4);
  EXPECT_EQ(cota2.fCouleur.GetValeur(), entree4);
  EXPECT_EQ(pnt2.fCouleur.GetValeur(), 4u);  // the point block reads its colour as stored

  // In a current file the stored value is the colour itself.
  SegParam seg3;
  EXPECT_EQ(Lire(seg3, Ecrire(seg), 3), 0);
  EXPECT_EQ(seg3.fCouleur.GetValeur(), 4u);
}
