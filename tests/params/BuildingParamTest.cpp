// The building-element blocks: defaults, field offsets, the colour conversion of old files, and the
// opening's derived sill, height or lintel. Sizes and round trips are in the stored-records table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/ElargirBlocParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/RaccordParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

}  // namespace

// Freshly built blocks are read through their getters into one table and checked by a single loop,
// so a new default needs only a new row. Nothing is set beforehand: every value comes from the
// constructors.
TEST(BuildingParamTest, Defaults) {
  BlocParam bloc;
  OuvParam ouv;
  HuiParam hui;
  Acc3Param acc3;
  Acc2Param acc2;
  RaccordParam raccord;
  ElargirBlocParam elargir;
  // Integers, enumerations and switches are cast to double to share the table with the lengths. A
  // double holds any 32-bit integer exactly, so the cast loses nothing, not even for a colour.
  // Lengths are in units of 100000 to the metre.
  struct Valeur {
    const char* champ;
    double valeur;
    double attendu;
  };
  const Valeur table[] = {
      // A new document's first wall: 2.5 m high, 0.4 m thick, centred on the line, plain ends.
      {"bloc titre", static_cast<double>(bloc.GetTitre()), 101},
      {"bloc calque", static_cast<double>(bloc.fCalque.GetValeur()), 1},
      {"bloc couleur", static_cast<double>(bloc.fCouleur.GetValeur()),
       static_cast<double>(ColorFromClut(0))},
      {"bloc hauteur", bloc.fHauteur.Get(), 250000},
      {"bloc hauteur min", bloc.fHauteur.Min(), 1},
      {"bloc hauteur max", bloc.fHauteur.Max(), 2e20},
      {"bloc largeur", bloc.fLargeur.Get(), 40000},
      {"bloc largeur min", bloc.fLargeur.Min(), 1},
      {"bloc longueur", bloc.fLongueur.Get(), 100000},
      {"bloc base", bloc.fBase.Get(), 0},
      {"bloc angle", bloc.fAngle.Get(), std::numbers::pi / 4},
      {"bloc angle min", bloc.fAngle.Min(), -std::numbers::pi},
      {"bloc position", static_cast<double>(bloc.fPosition), kBlocCentre},
      {"bloc debut", static_cast<double>(bloc.fJonctionDebut), kJonctionSimple},
      {"bloc fin", static_cast<double>(bloc.fJonctionFin), kJonctionSimple},
      {"bloc limite 1", bloc.fAngleLimite1.GetAngleDegres(), -180},
      {"bloc ancrage", static_cast<double>(bloc.fAncrageCentre.GetValeur()), 20},
      {"ouv titre", static_cast<double>(ouv.GetTitre()), 102},
      {"ouv largeur", ouv.fLargeur.Get(), 140000},
      {"ouv hauteur", ouv.fHauteur.Get(), 120000},
      {"ouv hauteur min", ouv.fHauteur.Min(), 1},
      {"ouv allege", ouv.fAllege.Get(), 80000},
      {"ouv linteau", ouv.fLinteau.Get(), 200000},
      {"ouv profondeur", ouv.fProfondeur.Get(), 200000},
      {"ouv profondeur min", ouv.fProfondeur.Min(), 0},
      {"ouv calcul", static_cast<double>(ouv.fCalcul), kOuvCalculLinteau},
      {"ouv option 4", static_cast<double>(ouv.fOptions[3]), 1},
      {"hui titre", static_cast<double>(hui.GetTitre()), 108},
      {"hui echelle", hui.fEchelle.Get(), 1},
      {"hui insertion", static_cast<double>(hui.fPointInsertion.GetValeur()), 8},
      {"hui auto z", static_cast<double>(hui.fAutoZ), 1},
      {"acc3 titre", static_cast<double>(acc3.GetTitre()), 107},
      {"acc3 echelle z", acc3.fEchelleZ.Get(), 1},
      {"acc3 pas y", acc3.fPasY.Get(), 100000},
      {"acc2 titre", static_cast<double>(acc2.GetTitre()), 109},
      {"acc2 bibliotheque", static_cast<double>(acc2.fBibliotheque.GetValeur()), 1},
      {"acc2 dessin", static_cast<double>(acc2.fDessin.GetValeur()), 1},
      {"acc2 dessins affiches", static_cast<double>(acc2.fDessinsAffiches.IsOn(1)), 0},
      {"raccord titre", static_cast<double>(raccord.GetTitre()), 113},
      {"raccord calque", static_cast<double>(raccord.fCalque.GetValeur()), 2},
      {"raccord coupe", raccord.fCoupe.Get(), 10000},
      {"raccord switch", static_cast<double>(raccord.fRaccord), 1},
      {"elargir", elargir.fElargissement.Get(), 10000},
      {"elargir angle", elargir.fAngle.Get(), 15 * std::numbers::pi / 180},
  };
  // Compares within four units in the last place, which leaves room for the rounding of angles
  // computed from pi. The field's name is the only clue to which row failed.
  for (const Valeur& v : table) EXPECT_DOUBLE_EQ(v.valeur, v.attendu) << v.champ;
  // Kept out of the table because 179.99 has no exact binary form, so it gets a wider tolerance
  // than the loop's.
  EXPECT_NEAR(bloc.fAngleLimite2.GetAngleDegres(), 179.99, 1e-9);
}

// Pins the file layout: each block is written to bytes and single fields are read back at fixed
// offsets. A field added, removed or resized shifts those after it and fails here.
TEST(BuildingParamTest, FieldsLieAtTheirStoredOffsets) {
  BlocParam bloc;
  // Four different bytes, so a read that starts one byte off gives another number. The side and
  // the join option are likewise moved off plain values before writing.
  bloc.fAttribut = 0x01020304;
  bloc.fPosition = kBlocGauche;
  bloc.fOptionJonction = 7;
  std::vector<uint8_t> b = Ecrire(bloc);
  EXPECT_EQ(A<uint32_t>(b, 48), ColorFromClut(0));  // colour after the common part
  EXPECT_EQ(A<int32_t>(b, 60), 0x01020304);         // attribute
  // A bounded length takes 24 bytes: value, minimum, maximum. The base starts at 64, after the
  // attribute's four bytes at 60, so the height falls at 64 + 24 = 88 and its minimum at 96.
  EXPECT_EQ(A<double>(b, 88), 250000.0);            // height after the base
  EXPECT_EQ(A<double>(b, 96), 1.0);                 // its minimum
  // Offsets such as 190 and 205 are not multiples of the field's size: the fields are packed
  // without padding.
  EXPECT_EQ(A<int32_t>(b, 190), kBlocGauche);       // side after the spare long and short
  EXPECT_EQ(b[204], 7);                             // join option
  EXPECT_EQ(A<double>(b, 205), 0.0);                // slope last

  OuvParam ouv;
  // Differs from the default mode, so the check at 168 shows that the field itself was written.
  ouv.fCalcul = kOuvCalculHauteur;
  b = Ecrire(ouv);
  EXPECT_EQ(A<double>(b, 96), 80000.0);  // sill
  EXPECT_EQ(A<int32_t>(b, 168), kOuvCalculHauteur);
  // The options follow the four-byte mode: 168 + 4 = 172 is the first, 172 + 3 = 175 the fourth,
  // the one that is on by default.
  EXPECT_EQ(b[175], 1);  // fourth option byte

  RaccordParam raccord;
  b = Ecrire(raccord);
  EXPECT_EQ(A<uint16_t>(b, 0), 2);
  EXPECT_EQ(A<double>(b, 48), 10000.0);
  // The cut at 48 takes 24 bytes with its limits, which puts the switch at 72.
  EXPECT_EQ(b[72], 1);
}

// The same bytes are read twice, as format 2 and as format 3, so only the format number can
// explain the different colours.
TEST(BuildingParamTest, ColourIndexesOfOldFilesBecomeColours) {
  BlocParam bloc;
  bloc.fCouleur.Set(4);
  // Limits unlike the default ones, so the check on the maximum after reading shows that they were
  // replaced and not merely kept.
  bloc.fCouleur.SetLimits(0, 100);
  const std::vector<uint8_t> bytes = Ecrire(bloc);

  BlocParam ancien;
  EXPECT_EQ(Lire(ancien, bytes, 2), 0);
  EXPECT_EQ(ancien.fCouleur.GetValeur(), Index2BColor(4));
  EXPECT_EQ(ancien.fCouleur.Max(), EULong().Max());  // default limits
  EXPECT_EQ(ancien.fHauteur.Get(), 250000);          // the rest follows in place

  BlocParam recent;
  EXPECT_EQ(Lire(recent, bytes, 3), 0);
  EXPECT_EQ(recent.fCouleur.GetValeur(), 4u);
}

// The three sizes are tied by lintel = sill + height, and the mode names the one that is computed
// from the other two.
TEST(BuildingParamTest, OpeningDerivesOneOfSillHeightLintel) {
  struct Cas {
    int32_t calcul;
    double allege, hauteur, linteau;  // after an edit
    double attenduAllege, attenduHauteur, attenduLinteau;
  };
  // In the last row 200000 - 250000 gives -50000, which the height's minimum raises to 1. Sill and
  // lintel keep their values, so the sum no longer holds there.
  const Cas table[] = {
      // The sill edited to 1 m: the lintel follows.
      {kOuvCalculLinteau, 100000, 120000, 200000, 100000, 120000, 220000},
      // The sill edited to 1 m: the height follows.
      {kOuvCalculHauteur, 100000, 120000, 200000, 100000, 100000, 200000},
      // Any edit: the sill is reset from lintel and height.
      {kOuvCalculAllege, 100000, 150000, 200000, 50000, 150000, 200000},
      // A derived height below its minimum stays at the minimum.
      {kOuvCalculHauteur, 250000, 120000, 200000, 250000, 1, 200000},
  };
  for (const Cas& c : table) {
    // Two rows share the height mode, so the trace alone does not tell them apart; the values in
    // the failure do.
    SCOPED_TRACE(c.calcul);
    OuvParam o;
    o.fCalcul = c.calcul;
    // The derived size is set too, to a stale value: in the first row the lintel starts at 200000
    // and must become 220000.
    o.fAllege.Set(c.allege);
    o.fHauteur.Set(c.hauteur);
    o.fLinteau.Set(c.linteau);
    o.Calculer();
    // Exact comparison is right here: whole numbers of this size add and subtract in a double
    // without rounding.
    EXPECT_EQ(o.fAllege.Get(), c.attenduAllege);
    EXPECT_EQ(o.fHauteur.Get(), c.attenduHauteur);
    EXPECT_EQ(o.fLinteau.Get(), c.attenduLinteau);
  }
}
