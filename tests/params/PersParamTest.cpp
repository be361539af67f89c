// The perspective and section blocks: defaults (the sun of a new document, the section planes),
// stored sizes and places, override switches kept apart from their values, colours of old files,
// and copies that keep the fields the file drops.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

// Angles are held in radians, so the tests multiply degrees by this factor: 45 degrees becomes
// about 0.785.
constexpr double kDegPers = TAngle::kPi / 180.0;

// Start of rendering record n and of section plane n in a stored section block.
size_t Rendu(int n) { return 6 + 31 * static_cast<size_t>(n); }
// The planes follow the 6-byte plane count with its limits and five 31-byte rendering records (155
// bytes). Plan(0) is therefore 161 and Plan(3) is 356, and 65 more bytes reach 421, the size of
// the whole block.
size_t Plan(int n) { return 6 + 155 + 65 * static_cast<size_t>(n); }

}  // namespace

TEST(PersParamTest, NewDocumentSunAndViewDefaults) {
  PersParam* p = new PersParam;
  const BDate soleil = p->GetDateHeliodon();
  // Hour and minute are stored one above what the date shows, so 14:00 means a stored hour of 15
  // and a stored minute of 1. The limits checked below follow the same rule: minutes run from 1 to
  // 60, not from 0 to 59.
  EXPECT_EQ(soleil, BDate(2000, 7, 14, 14, 0, 0));
  EXPECT_NEAR(p->fLatitude.Get(), 45 * kDegPers, 1e-12);
  EXPECT_EQ(p->fNord.Get(), 0.0);
  EXPECT_NEAR(p->fAngleVision.Get(), TAngle::kPi / 2, 1e-12);
  EXPECT_EQ(p->fJour.Max(), 31);
  EXPECT_EQ(p->fMinute.Min(), 1);
  EXPECT_EQ(p->fMinute.Max(), 60);
  EXPECT_EQ(p->fHeure.Max(), 24);
  EXPECT_EQ(p->fAttenuationOmbre.GetValeur(), 75);
  EXPECT_EQ(p->fCouleurTrait.GetValeur(), ColorFromClut(0));
  EXPECT_EQ(p->fCouleurOmbrage.GetValeur(), ColorFromClut(4));
  EXPECT_EQ(p->fSegments, 1);
  EXPECT_EQ(p->fOption3, 1);
  EXPECT_EQ(p->fOption4, 1);
  EXPECT_EQ(p->fOption7, 1);
  EXPECT_EQ(p->fOptionDessin, 1);
  EXPECT_TRUE(p->fDessins.IsOn(128));
  EXPECT_FALSE(p->fDessins.IsOn(1));
  EXPECT_EQ(p->fMenuOmbre.GetValeur(), 1);
  EXPECT_EQ(p->fSuivi[1], 168000.0);

  // The sun's date follows the stored hour and minute, each one above the shown value.
  p->fHeure.Set(1);
  // Both ends of the ranges are tried together: hour 1 must give 0 and minute 60 must give 59,
  // with no carry into the next hour.
  p->fMinute.Set(60);
  EXPECT_EQ(p->GetDateHeliodon(), BDate(2000, 7, 14, 0, 59, 0));
  delete p;
}

TEST(PersParamTest, PerspectiveBlockStoresItsFieldsInOrder) {
  PersParam p;
  p.fMonochrome = 1;
  p.fSelection = 1;
  p.fAnnee.Set(1999);
  p.fAttenuationLumiere.Set(30);
  p.fCoupe.Set(4);
  p.fOption6 = 1;
  p.fOptionDessin = 7;
  // Flag 128 is already on by default, so the stored flags have bits in two different words. Flag
  // n is bit (n - 1) % 32 of word (n - 1) / 32: flag 3 gives 0x4 in the word at 168, flag 128
  // gives the top bit of the word at 180.
  p.fDessins.SetON(3);
  p.fCentrageAuto = 1;  // held in memory only

  int32_t size = 0;
  p.DoNeedDiskSpace(size);
  const std::vector<uint8_t> b = Ecrire(p);
  ASSERT_EQ(b.size(), 184u);
  EXPECT_EQ(size, 184);
  EXPECT_EQ(b[0], 1);                               // lines
  EXPECT_EQ(b[3], 1);                               // monochrome
  EXPECT_EQ(A<uint32_t>(b, 16), ColorFromClut(4));  // shade colour
  EXPECT_EQ(b[30], 1);                              // selection only
  // A limited short takes six bytes: value, minimum, maximum. The day's value is at 32 and its
  // maximum at 36; the year's value, two such groups further on, is at 44.
  EXPECT_EQ(A<int16_t>(b, 32), 14);                 // day, then its limits
  EXPECT_EQ(A<int16_t>(b, 36), 31);
  EXPECT_EQ(A<int16_t>(b, 44), 1999);               // year
  EXPECT_NEAR(A<double>(b, 62), 45 * kDegPers, 1e-12);  // latitude
  EXPECT_EQ(A<uint16_t>(b, 92), 30);                // light attenuation
  EXPECT_EQ(A<uint16_t>(b, 152), 4);                // section
  EXPECT_EQ(b[162], 1);                             // second of the two switches
  EXPECT_EQ(b[163], 1);                             // last switch
  EXPECT_EQ(A<int32_t>(b, 164), 7);                 // drawing option
  EXPECT_EQ(A<uint32_t>(b, 168), 0x4u);             // drawings 3 ...
  EXPECT_EQ(A<uint32_t>(b, 180), 0x80000000u);      // ... and 128

  PersParam q;
  ASSERT_EQ(Lire(q, b), 0);
  EXPECT_EQ(Ecrire(q), b);
  // Comparing bytes cannot show this loss, since the field is written for neither block; it has to
  // be read from the object itself.
  EXPECT_EQ(q.fCentrageAuto, 0);  // lost through the file
  // One missing byte at the end must make the read fail. It comes last because q may no longer
  // hold a complete block afterwards.
  EXPECT_NE(Lire(q, std::vector<uint8_t>(b.begin(), b.end() - 1)), 0);
}

TEST(PersParamTest, CopiesKeepTheFieldsTheFileDrops) {
  PersParam p;
  // An element far from the start is changed, so a copy that took only the first one would fail.
  p.fLongueur[11].Set(123.0);
  p.fSuivi[0] = 5.0;
  p.fMenuOmbre.Set(3);
  p.fCentrageAuto = 1;
  p.fPersAffichee = 1;
  p.fRedessinAuto = 1;
  p.fEtatPers = 1;
  p.fJour.Set(2);

  const PersParam copie(p);
  PersParam affecte;
  affecte = p;
  // The cast gives both pointers the same type, which the braced list needs: copie is const and
  // affecte is not. The copy constructor and the assignment thus go through the same checks.
  for (const PersParam* c : {&copie, static_cast<const PersParam*>(&affecte)}) {
    EXPECT_EQ(c->fLongueur[11].Get(), 123.0);
    EXPECT_EQ(c->fSuivi[0], 5.0);
    EXPECT_EQ(c->fMenuOmbre.GetValeur(), 3);
    EXPECT_EQ(c->fCentrageAuto, 1);
    EXPECT_EQ(c->fPersAffichee, 1);
    EXPECT_EQ(c->fRedessinAuto, 1);
    // This covers the stored fields, such as the day set to 2; the memory-only ones need their own
    // checks above.
    EXPECT_EQ(Ecrire(*c), Ecrire(p));
  }

  CoupeParam s;
  s.fNbPlans.Set(3);
  // The changes sit in the last plane and the last record, so a copy that stopped early would
  // write different bytes.
  s.fPlan[3].fDecalage.Set(1.0);
  s.fRendu[4].fMode = CoupeRendu::kMode2;
  CoupeParam t(s);
  CoupeParam u;
  u = s;
  EXPECT_EQ(Ecrire(t), Ecrire(s));
  EXPECT_EQ(Ecrire(u), Ecrire(s));
}

TEST(CoupeParamTest, NewSectionDefaults) {
  CoupeParam c;
  EXPECT_EQ(c.fNbPlans.GetValeur(), 1);
  // One row per default, with values of different types widened to a common integer so that one
  // loop can compare them.
  struct Cas {
    const char* champ;
    int64_t valeur;
    int64_t attendu;
  };
  const Cas cas[] = {
      {"record 0 colour", static_cast<int64_t>(c.fRendu[0].fCouleur.GetValeur()), ColorFromClut(0)},
      {"record 1 colour", static_cast<int64_t>(c.fRendu[1].fCouleur.GetValeur()), ColorFromClut(7)},
      {"record 4 colour", static_cast<int64_t>(c.fRendu[4].fCouleur.GetValeur()), ColorFromClut(5)},
      {"record 0 mode", static_cast<int64_t>(c.fRendu[0].fMode), 3},
      {"record 2 mode", static_cast<int64_t>(c.fRendu[2].fMode), 1},
      {"record 1 use colour", c.fRendu[1].fUseCouleur, 1},
      {"record 0 use colour", c.fRendu[0].fUseCouleur, 0},
      {"plane 0 colour", static_cast<int64_t>(c.fPlan[0].fCouleur.GetValeur()), ColorFromClut(0)},
      {"plane 3 colour", static_cast<int64_t>(c.fPlan[3].fCouleur.GetValeur()), ColorFromClut(53)},
      {"plane 0 use colour", c.fPlan[0].fUseCouleur, 1},
      {"plane 2 use colour", c.fPlan[2].fUseCouleur, 0},
      {"plane 2 thickness", c.fPlan[2].fEpaisseur.GetValeur(), 1},
      {"plane 2 use thickness", c.fPlan[2].fUseEpaisseur, 1},
      {"plane 1 offset", static_cast<int64_t>(c.fPlan[1].fDecalage.Get()), 50000},
      {"plane 3 offset", static_cast<int64_t>(c.fPlan[3].fDecalage.Get()), 150000},
      {"plane 0 hatch", static_cast<int64_t>(c.fPlan[0].fHachure.GetValeur()), 1},
      {"plane 0 use fill", c.fPlan[0].fUseRemplissage, 1},
      {"plane 1 hatch", static_cast<int64_t>(c.fPlan[1].fHachure.GetValeur()), 0},
      {"plane 1 use fill", c.fPlan[1].fUseRemplissage, 0},
      {"plane 3 hide", c.fPlan[3].fCacher, 1},
  };
  // A mismatch prints the row's name and the loop goes on, so one run reports every wrong default.
  for (const Cas& k : cas) EXPECT_EQ(k.valeur, k.attendu) << k.champ;
}

TEST(CoupeParamTest, OverridesStayApartFromTheirValuesThroughTheFile) {
  CoupeParam c;
  // A switch and its value are separate fields: switching the override off must neither clear the
  // 5 set next nor keep it out of the file.
  c.fRendu[2].fUseEpaisseur = 0;
  c.fRendu[2].fEpaisseur.Set(5);  // switched off, value kept
  c.fRendu[3].fUseTexture = 1;
  c.fRendu[3].fTexture.Set(-2);
  c.fPlan[2].fUseRemplissage = 0;
  c.fPlan[2].fHachure.Set(9);
  c.fPlan[1].fCacher = 0;
  // Plane 3 starts at 150000, which lies inside the new range.
  c.fPlan[3].fDecalage.SetLimits(-200000.0, 200000.0);  // limits that hold its value

  int32_t size = 0;
  c.DoNeedDiskSpace(size);
  const std::vector<uint8_t> b = Ecrire(c);
  // 6 bytes of plane count, 5 records of 31 and 4 planes of 65 make 421.
  ASSERT_EQ(b.size(), 421u);
  EXPECT_EQ(size, 421);
  EXPECT_EQ(A<int16_t>(b, 0), 1);                  // plane count
  // The mode is the last field of its record: 27 + 4 = 31.
  EXPECT_EQ(A<int32_t>(b, Rendu(0) + 27), 3);      // record 0's mode
  EXPECT_EQ(b[Rendu(2) + 13], 0);                  // record 2: thickness switch ...
  EXPECT_EQ(A<int16_t>(b, Rendu(2) + 14), 5);      // ... and its value
  EXPECT_EQ(A<double>(b, Plan(1) + 27), 50000.0);  // plane 1 offset
  EXPECT_EQ(A<uint32_t>(b, Plan(2) + 52), 9u);     // plane 2 hatch
  // The hide byte closes each 65-byte plane. Plane 1 was cleared above while plane 3 keeps its
  // default of 1, so both states are checked.
  EXPECT_EQ(b[Plan(1) + 64], 0);                   // plane 1 hide byte
  EXPECT_EQ(b[Plan(3) + 64], 1);

  CoupeParam d;
  ASSERT_EQ(Lire(d, b), 0);
  EXPECT_EQ(d.fRendu[2].fUseEpaisseur, 0);
  EXPECT_EQ(d.fRendu[2].fEpaisseur.GetValeur(), 5);
  EXPECT_EQ(d.fRendu[3].fTexture.GetValeur(), -2);
  EXPECT_EQ(d.fPlan[2].fUseRemplissage, 0);
  EXPECT_EQ(d.fPlan[2].fHachure.GetValeur(), 9u);
  EXPECT_EQ(d.fPlan[3].fDecalage.Max(), 200000.0);
  EXPECT_EQ(Ecrire(d), b);

  // The byte cut off is plane 3's hide byte, at 356 + 64 = 420, so even the very last field must
  // be present.
  CoupeParam e;
  EXPECT_NE(Lire(e, std::vector<uint8_t>(b.begin(), b.end() - 1)), 0);
}

TEST(CoupeParamTest, ColoursOfOldFilesComeThroughTheColourTable) {
  CoupeParam c;
  c.fRendu[1].fCouleur = EULong(4);
  c.fPlan[2].fCouleur = EULong(4);
  c.fPlan[2].fHachure.Set(4);  // a hatch number, not a colour
  const std::vector<uint8_t> b = Ecrire(c);

  CoupeParam ancien;
  // Reading as version 2 treats a stored colour as an index, so 4 becomes Index2BColor(4). The
  // hatch, also 4, must stay 4, which shows that the conversion goes by field and not by value.
  ASSERT_EQ(Lire(ancien, b, 2), 0);
  EXPECT_EQ(ancien.fRendu[1].fCouleur.GetValeur(), Index2BColor(4));
  EXPECT_EQ(ancien.fPlan[2].fCouleur.GetValeur(), Index2BColor(4));
  EXPECT_EQ(ancien.fPlan[2].fHachure.GetValeur(), 4u);
  CoupeParam recent;
  // The same bytes read as version 3 keep the colour as stored, so the version passed to the read
  // alone decides on the conversion.
  ASSERT_EQ(Lire(recent, b, 3), 0);
  EXPECT_EQ(recent.fPlan[2].fCouleur.GetValeur(), 4u);

  PersParam p;
  p.fCouleurOmbrage = EULong(4);
  PersParam q;
  // The perspective block follows the same rule for its shade colour.
  ASSERT_EQ(Lire(q, Ecrire(p), 2), 0);
  EXPECT_EQ(q.fCouleurOmbrage.GetValeur(), Index2BColor(4));
}
