// The view, selection and manipulation blocks: the defaults that matter, the snap switches and
// their mask, the capture distance, and the window frames that travel with the application
// preferences. Sizes and round trips are in the stored-records table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceApp.h"
#include "params/ViewParams.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

// Angle fields hold radians, so expected values given in degrees are multiplied by this factor.
constexpr double kDeg = TAngle::kPi / 180.0;

// Brace initialisation rejects an implicit conversion from a non-constant integer to double as
// narrowing, so integer fields pass through this cast on their way into the tables.
template <class T>
double D(T v) {
  return static_cast<double>(v);
}

}  // namespace

TEST(ViewParamTest, NewBlocksHoldTheirDefaultsAndLimits) {
  ProjParam proj;
  GreenParam green;
  PrefAff aff;
  SelectParam sel;
  RotParam rot;
  DepParam dep;
  OpenGLParam gl;
  struct Cas {
    const char* champ;
    double valeur;
    double attendu;
  };
  // Groups of switches are packed into one number, one decimal digit each. The 1110 of the
  // projection block reads as horizontal, navigation and option 3 on, option 4 off; the 100 of the
  // green block as fUplt on, the other two off.
  const Cas cas[] = {
      {"proj step", proj.fPas.Get(), 50000},
      {"proj step max", proj.fPas.Max(), 1000000},
      {"proj angle step", proj.fPasAngle.Get(), 15 * kDeg},
      {"proj angle step min", proj.fPasAngle.Min(), 1 * kDeg},
      {"proj angle step max", proj.fPasAngle.Max(), 30 * kDeg},
      {"proj switches",
       proj.fHorizontal * 1000.0 + proj.fNavigation * 100 + proj.fOption3 * 10 + proj.fOption4,
       1110},
      {"green step", green.fPas.Get(), 10000},
      {"green angle step min", green.fPasAngle.Min(), 0.01 * kDeg},
      {"green angle step max", green.fPasAngle.Max(), 90 * kDeg},
      {"green switches", green.fUplt * 100.0 + green.fUplp * 10 + green.fZoom, 100},
      {"green OpenGL mode", D(green.fModeOpenGL), kOpenGLAucun},
      {"display redraw", D(aff.fRedessinAuto), 1},
      {"display colour", D(aff.fCouleur.GetValeur()), D(ColorFromClut(0))},
      {"repeat", D(sel.fRepetition.GetValeur()), 2},
      {"repeat max", sel.fRepetition.Max(), 1000},
      {"scale z", sel.fEchelleZ.Get(), 2},
      {"selection top", sel.fSelectionHaut.Get(), 400000},
      {"selection bottom", sel.fSelectionBas.Get(), -100000},
      {"pick radius", D(sel.fRayon.GetValeur()), 20},
      {"pick radius min", sel.fRayon.Min(), 1},
      {"pick radius max", sel.fRayon.Max(), 100},
      {"angle step", sel.fPasAngle.Get(), 5 * kDeg},
      {"rotation angle", sel.fAngleRotation.Get(), 30 * kDeg},
      {"criterion layer", D(sel.fCritCalque.GetValeur()), 1},
      {"criterion hatch style", D(sel.fCritStyleHachure.GetValeur()), 1},
      {"rotation", rot.fAngle.Get(), 15 * kDeg},
      {"rotation turn start", rot.fAngle.Min(), -TAngle::kPi},
      {"rotation count max", rot.fNombre.Max(), 100},
      {"move x", dep.fDepX.Get(), 100000},
      {"move z", dep.fDepZ.Get(), 0},
      {"move count min", dep.fNombre.Min(), 1},
      {"light y", gl.fLumiereY.Get(), -3000000},
      {"ambient", gl.fAmbiant.Get(), 0.5},
      {"ambient max", gl.fAmbiant.Max(), 10},
      // Shininess starts below its own minimum and keeps that value.
      {"shininess", gl.fBrillance.Get(), 0},
      {"shininess min", gl.fBrillance.Min(), 0.0001},
      {"linear attenuation", gl.fLineaire.Get(), 0.025},
      {"smooth lines", D(gl.fLignesLisses), 1},
      {"infinite light", D(gl.fLumiereInfinie), 1},
  };
  // One tolerance serves the whole table. It absorbs the rounding of the degree conversions and is
  // far smaller than the gaps between the values compared.
  for (const Cas& c : cas) EXPECT_NEAR(c.valeur, c.attendu, 1e-9) << c.champ;
  // The two drawing criteria start differently: the first has flag 1 on and 2 off, while the
  // second has the flag for all of them on.
  EXPECT_FALSE(sel.fCritDessins.IsOn(2));
  EXPECT_TRUE(sel.fCritDessins.IsOn(1));
  EXPECT_TRUE(sel.fCritDessins2.IsOn(DFlag::kTous));
  EXPECT_EQ(gl.GetTitre(), kTitreElemParam);
}

TEST(ViewParamTest, FieldsLandAtTheirStoredPlaces) {
  SelectParam sel;
  sel.fRayon.Set(33);
  sel.fDeplacerGreen = 0;
  sel.fCritere[SelectParam::kCritereCouleur] = 1;  // held in memory only
  const std::vector<uint8_t> b = Ecrire(sel);
  EXPECT_EQ(A<uint32_t>(b, 0), 2u);  // repeat count, then its limits
  EXPECT_EQ(A<uint32_t>(b, 8), 1000u);
  // The three 4-byte numbers of the repeat count end at 12. Three reals of 24 bytes follow, which
  // puts the selection top at 12 + 72 = 84. Two more reals lead to the pick radius at 132, whose
  // three shorts end at 138.
  EXPECT_EQ(A<double>(b, 12), 2.0);                  // scale x
  EXPECT_EQ(A<double>(b, 84), 400000.0);             // selection top
  EXPECT_EQ(A<int16_t>(b, 132), 33);                 // pick radius
  EXPECT_EQ(b[138], 0);                              // move working plane
  EXPECT_NEAR(A<double>(b, 163), 30 * kDeg, 1e-12);  // rotation angle

  GreenParam green;
  // Four different bytes, so a field stored at a wrong offset or in a wrong byte order cannot pass
  // by chance.
  green.fChoixPlan = 0x01020304;
  green.fUplp = 9;
  green.fModeOpenGL = kOpenGLFaces;  // held in memory only
  const std::vector<uint8_t> g = Ecrire(green);
  EXPECT_EQ(A<int32_t>(g, 48), 0x01020304);
  EXPECT_EQ(g[53], 9);
  GreenParam relu;
  // The block that reads starts with a mode that is neither the default nor the one the writer
  // held. Finding it unchanged shows that the read neither loads nor resets this field.
  relu.fModeOpenGL = kOpenGLLignes;
  ASSERT_EQ(Lire(relu, g), 0);
  EXPECT_EQ(relu.fModeOpenGL, kOpenGLLignes);

  PrefAff aff;
  aff.fMode[0] = 1;
  aff.fMode[11] = 2;
  aff.fForcerCouleur = 1;
  const std::vector<uint8_t> d = Ecrire(aff);
  EXPECT_EQ(A<int32_t>(d, 0), 1);
  // Modes take 4 bytes each, so index 11 lies at 44 and the flags begin at 48.
  EXPECT_EQ(A<int32_t>(d, 44), 2);
  EXPECT_EQ(d[48], 1);  // automatic redraw
  EXPECT_EQ(d[49], 1);  // force colour
  EXPECT_EQ(A<uint32_t>(d, 50), ColorFromClut(0));
}

// The stored 4 is one value under two rules: read with 2 it is an index into the colour table,
// read with 3 it is the colour itself.
TEST(ViewParamTest, ColoursOfOldFilesComeThroughTheColourTable) {
  PrefAff aff;
  aff.fCouleur = EULong(4);
  const std::vector<uint8_t> bytes = Ecrire(aff);
  PrefAff ancien;
  ASSERT_EQ(Lire(ancien, bytes, 2), 0);
  EXPECT_EQ(ancien.fCouleur.GetValeur(), Index2BColor(4));
  PrefAff recent;
  ASSERT_EQ(Lire(recent, bytes, 3), 0);
  EXPECT_EQ(recent.fCouleur.GetValeur(), 4u);
}

TEST(ViewParamTest, SnapSwitchesStoreOnlyTheirStoredBytes) {
  PrefSnap* p = new PrefSnap;
  // Options 4, 12 and 13 start on, the others off. The expected record further down builds on
  // this.
  const uint8_t defauts[PrefSnap::kNbOptions] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(0, std::memcmp(p->fOption, defauts, sizeof defauts));

  // Every toggle inverts its own byte and hands back the block.
  EXPECT_EQ(p->SwapHist()->SwapSnapGreen1()->SwapVSnap()->SwapAutoHist(), p);
  EXPECT_EQ(p->fOption[PrefSnap::kHistorique], 1);
  EXPECT_EQ(p->fOption[PrefSnap::kSnapGreen1], 1);
  EXPECT_EQ(p->fOption[PrefSnap::kSnapV], 1);
  EXPECT_EQ(p->fOption[PrefSnap::kHistoriqueAuto], 0);
  p->SwapZSnap();

  const std::vector<uint8_t> b = Ecrire(*p);
  // Ten of the fifteen options are written; 7, 8, 9, 11 and 14 are left out. The ones at positions
  // 4 and 8 are the untouched defaults of options 4 and 12. Those at positions 0 and 7 are options
  // 0 and 10, switched on above, and the final 0 is option 13, which was on and has been toggled
  // off.
  const std::vector<uint8_t> attendu = {1, 0, 0, 0, 1, 0, 0, 1, 1, 0};  // 0-6, 10, 12, 13
  EXPECT_EQ(b, attendu);
  PrefSnap q;
  q.SwapVSnap();
  ASSERT_EQ(Lire(q, b), 0);
  EXPECT_EQ(q.fOption[PrefSnap::kSnapGreen1], 0);  // not stored: stays as it was
  EXPECT_EQ(q.fOption[PrefSnap::kSnapV], 1);
  // Nothing switched this on in q, so the value can only come from the record.
  EXPECT_EQ(q.fOption[PrefSnap::kSnapZ], 1);
  delete p;
}

TEST(ViewParamTest, SnapMaskSetsEveryByteButTheMovingAndHistorySwitches) {
  struct Cas {
    int bit;
    int octet;
  };
  // Mask bits and option bytes part ways after bit 6: bit 7 sets byte 10, bit 8 goes back to byte
  // 7, and bit 12 sets byte 14. Bytes 12 and 13 belong to no bit here. The mask cannot be copied
  // straight across.
  const Cas cas[] = {{0, 0}, {4, 4}, {6, 6}, {7, 10}, {8, 7}, {9, 11}, {10, 8}, {11, 9}, {12, 14}};
  for (const Cas& c : cas) {
    PrefSnap p;
    p.fOption[PrefSnap::kSnapExtremite] = 0;
    EXPECT_EQ(p.IPrefSnap(1u << c.bit), 0);
    // The whole array is checked for each bit, so a bit that also set a neighbouring byte would be
    // caught. The moving and automatic history switches are expected at 1 because a new block
    // starts with them on.
    for (int i = 0; i < PrefSnap::kNbOptions; ++i) {
      const int attendu =
          (i == c.octet || i == PrefSnap::kSnapDeplacement || i == PrefSnap::kHistoriqueAuto) ? 1
                                                                                              : 0;
      EXPECT_EQ(p.fOption[i], attendu) << "bit " << c.bit << " byte " << i;
    }
  }
  PrefSnap tout;
  tout.IPrefSnap(0xFFFFFFFFu);
  // Turned off by hand, this switch must stay off under the next mask, just as the automatic
  // history switch must stay on. A zero mask clears the other options without touching these two.
  tout.fOption[PrefSnap::kSnapDeplacement] = 0;
  tout.IPrefSnap(0);
  for (int i = 0; i < PrefSnap::kNbOptions; ++i)
    EXPECT_EQ(tout.fOption[i], i == PrefSnap::kHistoriqueAuto ? 1 : 0) << i;
}

TEST(ViewParamTest, CaptureDistanceFollowsTheDeviceScale) {
  SelectParam sel;
  // The result is the pick radius times the second argument divided by the first. The default
  // radius of 20 gives 20 * 5000 / 1 = 100000, and 20 * 10 / 3 = 66.7 is cut to 66.
  EXPECT_EQ(sel.GetRayonCalage(1, 5000), 100000);
  EXPECT_EQ(sel.GetRayonCalage(1, 10000), 200000);  // twice the second term, twice the distance
  EXPECT_EQ(sel.GetRayonCalage(3, 10), 66);         // truncated
  sel.fRayon.Set(100);
  // 100 * 0x7FFFFFFF does not fit in 32 bits, so the product needs a wider type before it is
  // clamped.
  EXPECT_EQ(sel.GetRayonCalage(1, 0x7FFFFFFF), INT32_MAX);  // saturates
  // A zero divisor gives a distance of 0 instead of a division.
  EXPECT_EQ(sel.GetRayonCalage(0, 5000), 0);
}

TEST(ViewParamTest, WindowFramesCarryTheDocumentsOwnApplicationPreferenceWindowFrame) {
  PreferenceApp app;
  // Saves the global preference pointer and puts it back on any exit, including the early return
  // of a failed ASSERT. It must be built before gPref is replaced. Being declared after app, it is
  // destroyed first, so gPref never points at a dead object.
  struct Garde {
    PreferenceApp* ancien = gPref;
    ~Garde() { gPref = ancien; }
  } garde;
  gPref = &app;
  const int32_t cadre[4] = {10, 20, 300, 400};
  const int32_t ailleurs[4] = {1, 2, 3, 4};
  std::memcpy(app.fCadrePrefApp, ailleurs, sizeof ailleurs);

  // The document's own frame is written, not where the application's window is now.
  WindowParam w;
  w.fFenetre[WindowParam::kFenetrePRFA] = LRect{10, 20, 300, 400};
  w.fPalette[0] = LRect{5, 6, 7, 8};
  w.fPleineTaille[0] = 1;
  w.fPalette[18] = LRect{-1, -2, -3, -4};
  const std::vector<uint8_t> b = Ecrire(w);
  // Rectangles take 16 bytes, so the eighth starts at 7 * 16 = 112. Ten of them fill 160 bytes,
  // then each palette takes 18: its rectangle and a short. Palette 18 therefore starts at 160 +
  // 324 = 484, with its bottom edge at 496.
  EXPECT_EQ(A<int32_t>(b, 7 * 16), 10);  // rectangle 8: left, top, right, bottom
  EXPECT_EQ(A<int32_t>(b, 7 * 16 + 12), 400);
  EXPECT_EQ(A<int32_t>(b, 160), 5);  // first palette, then its full-size short
  EXPECT_EQ(A<int16_t>(b, 176), 1);
  EXPECT_EQ(A<int32_t>(b, 160 + 18 * 18 + 12), -4);

  // Reading in another document moves the window to the saved frame.
  std::memset(app.fCadrePrefApp, 0, sizeof app.fCadrePrefApp);
  WindowParam autre;
  // Reading has a side effect outside the block: the saved frame is copied into the preferences
  // gPref points to. They were zeroed just before, so the match below can only come from this
  // read.
  ASSERT_EQ(Lire(autre, b), 0);
  EXPECT_EQ(0, std::memcmp(app.fCadrePrefApp, cadre, sizeof cadre));
  EXPECT_EQ(autre.fPalette[18], (LRect{-1, -2, -3, -4}));

  // A document that stored no frame leaves the application's frame alone.
  WindowParam sans;
  // A default block is written and read back. The application's frame still holds the values of
  // the previous step, so overwriting it with an empty frame would show.
  ASSERT_EQ(Lire(sans, Ecrire(WindowParam())), 0);
  EXPECT_EQ(0, std::memcmp(app.fCadrePrefApp, cadre, sizeof cadre));

  // A short file is reported and leaves the application's frame alone.
  std::memset(app.fCadrePrefApp, 0, sizeof app.fCadrePrefApp);
  WindowParam coupe;
  // The cut at 200 falls among the palettes, well past the frame, which ends at 128. The frame has
  // thus been available to the reader, yet it must not reach the application unless the whole
  // record was read.
  EXPECT_NE(Lire(coupe, std::vector<uint8_t>(b.begin(), b.begin() + 200)), 0);
  EXPECT_EQ(app.fCadrePrefApp[2], 0);

  // Reset empties a block that has just been filled by a read, palettes and full-size marks
  // included.
  autre.Reset();
  EXPECT_EQ(autre.fPalette[18], LRect{});
  EXPECT_EQ(autre.fPleineTaille[0], 0);
}
