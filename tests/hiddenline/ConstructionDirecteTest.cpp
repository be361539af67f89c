// Appending a segment to an output group or a fixed answer or a plane set to a mask list in one
// call lays down the same bytes as building the record in place step by step and committing it:
// the visibility pass reads these records as they are, so each area is compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

constexpr uint32_t kOctets = 4000;

class ConstructionDirecteTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    fAttr.Init();
    fAttr.SetEpais(2);
    fAttr.SetCouleurSeg(0x00445566);
    fAttr.SetId(17);
  }

  // Two groups in areas filled alike; the first gets its members step by step, the second in one
  // call each. A first segment is there in both, its envelope computed when asked, so that the
  // widening of the envelope is compared too.
  void ComparerGroupes(const std::function<bool(PersGroupe&)>& pasAPas,
                       const std::function<bool(PersGroupe&)>& direct, bool enveloppe) {
    PersGroupe* groupes[2];
    std::vector<uint64_t>* zones[2] = {&fZa, &fZb};
    for (int k = 0; k < 2; ++k) {
      zones[k]->assign(kOctets / 8, 0xa5a5a5a5a5a5a5a5u);
      groupes[k] = new (zones[k]->data()) PersGroupe;
      groupes[k]->Init(kOctets);
      ASSERT_TRUE(groupes[k]->AjouteSeg(P(-1, -1, -1), P(1, 1, 1), fAttr));
      if (enveloppe) groupes[k]->GetVolume();
    }
    EXPECT_EQ(pasAPas(*groupes[0]), direct(*groupes[1]));
    EXPECT_EQ(groupes[0]->GetNbElem(), groupes[1]->GetNbElem());
    EXPECT_EQ(std::memcmp(fZa.data(), fZb.data(), kOctets), 0);
  }

  void ComparerListes(const std::function<bool(EqListe&)>& pasAPas,
                      const std::function<bool(EqListe&)>& direct) {
    EqListe* listes[2];
    std::vector<uint64_t>* zones[2] = {&fZa, &fZb};
    for (int k = 0; k < 2; ++k) {
      zones[k]->assign(kOctets / 8, 0xa5a5a5a5a5a5a5a5u);
      listes[k] = new (zones[k]->data()) EqListe;
      listes[k]->Init(kOctets, kCodeCA);
    }
    EXPECT_EQ(pasAPas(*listes[0]), direct(*listes[1]));
    EXPECT_EQ(std::memcmp(fZa.data(), fZb.data(), kOctets), 0);
  }

  // A record of three visible pieces: it holds a list.
  static void Morceaux(CoupSeg& c) {
    const int32_t t[7] = {0, Fr(0.2), Fr(0.3), Fr(0.5), Fr(0.6), Fr(0.9), CoupSeg::kPlein};
    c.InitTable(t, 7);
  }
  static int32_t Fr(double f) { return static_cast<int32_t>(f * CoupSeg::kPlein); }

  Attribut fAttr;
  std::vector<uint64_t> fZa, fZb;
};

TEST_F(ConstructionDirecteTest, SegmentsAppendedInOneCall) {
  const XPoint3 deux[2] = {P(0, 0, 0), P(10, 20, 30)};
  CoupSegE pieces;
  Morceaux(pieces);
  PersSeg visible;
  visible.Init(deux[0], deux[1], fAttr);
  PersSeg coupe;
  coupe.Init(deux, pieces, fAttr);
  for (const bool enveloppe : {false, true}) {
    SCOPED_TRACE(enveloppe);
    // Two ends and an attribute.
    ComparerGroupes(
        [&](PersGroupe& g) {
          PersSeg* s = g.GetSSeg();
          s->Init(deux[0], deux[1], fAttr);
          return g.AjouteSuivantSeg(*s);
        },
        [&](PersGroupe& g) { return g.AjouteSeg(deux[0], deux[1], fAttr); }, enveloppe);
    ComparerGroupes(
        [&](PersGroupe& g) {
          PersSeg* s = g.GetSSeg();
          s->Init(deux[0], deux[1], fAttr);
          return g.AjouteSuivantSeg(*s);
        },
        [&](PersGroupe& g) { return g.AjouteSeg(deux, fAttr); }, enveloppe);
    // With a record of visible pieces.
    ComparerGroupes(
        [&](PersGroupe& g) {
          PersSeg* s = g.GetSSeg();
          s->Init(deux, pieces, fAttr);
          return g.AjouteSuivantSeg(*s);
        },
        [&](PersGroupe& g) { return g.AjouteSeg(deux, pieces, fAttr); }, enveloppe);
    // A nested group opened behind the members, given a segment and committed.
    ComparerGroupes(
        [&](PersGroupe& g) {
          const uint32_t dispo = g.GetTailleDispo();
          PersGroupe* n = new (g.GetSuivant()) PersGroupe;
          n->Init(dispo);
          n->AjouteSeg(deux[0], deux[1], fAttr);
          return g.AjouteLeSuivant();
        },
        [&](PersGroupe& g) {
          g.GetSGroupe()->AjouteSeg(deux[0], deux[1], fAttr);
          return g.AjouteLeSuivant();
        },
        enveloppe);
    // Copies of a wholly visible and of a cut segment, through the object interface or not.
    for (PersSeg* s : {&visible, &coupe})
      ComparerGroupes([&](PersGroupe& g) { return g.Ajoute(static_cast<PersObj&>(*s)); },
                      [&](PersGroupe& g) { return g.Ajoute(*s); }, enveloppe);
  }
}

// A segment with nothing to draw is skipped without a word, a visible one or not.
TEST_F(ConstructionDirecteTest, EmptySegmentsAreSkippedSilently) {
  Attribut vide = fAttr;
  vide.SetTexture(-1);
  PersSeg sansTrait;
  sansTrait.Init(P(0, 0), P(1, 0), vide);
  PersSeg cache;
  cache.Init(P(0, 0), P(1, 0), fAttr);
  cache.CacherTout();
  for (PersSeg* s : {&sansTrait, &cache})
    ComparerGroupes([&](PersGroupe& g) { return g.Ajoute(static_cast<PersObj&>(*s)); },
                    [&](PersGroupe& g) { return g.Ajoute(*s); }, false);
  EXPECT_EQ(Total(), 0);
}

// The room is checked against the smallest segment: exactly that much is enough, a byte less is
// reported and nothing is committed.
TEST_F(ConstructionDirecteTest, SegmentRoomAtTheBoundary) {
  const uint32_t juste = sizeof(PersGroupe) + PersSeg::EvalueTaille();
  PersSeg visible;
  visible.Init(P(0, 0), P(1, 0), fAttr);
  for (const uint32_t octets : {juste, juste - 8}) {
    SCOPED_TRACE(octets);
    gBilanPers.RAZGenerale();
    fZa.assign(octets / 8, 0);
    fZb.assign(octets / 8, 0);
    PersGroupe* a = new (fZa.data()) PersGroupe;
    a->Init(octets);
    PersGroupe* b = new (fZb.data()) PersGroupe;
    b->Init(octets);
    const bool assez = octets == juste;
    EXPECT_EQ(a->AjouteSeg(P(0, 0), P(1, 0), fAttr), assez);
    EXPECT_EQ(b->Ajoute(visible), assez);
    EXPECT_EQ(a->GetNbElem() + b->GetNbElem(), assez ? 2 : 0);
    EXPECT_EQ(Nb(278), assez ? 0 : 1);
    EXPECT_EQ(Nb(274), assez ? 0 : 1);
  }
}

TEST_F(ConstructionDirecteTest, MasksAppendedInOneCall) {
  XPlan plans[6];
  for (int i = 0; i < 6; ++i) plans[i].Init(P(i, 2 * i, 3 * i), XVecteur3(1, i, 0));
  // Fixed answers.
  for (const CodeVue code : {kCodePA, kCodeCA, kCodeVI})
    ComparerListes(
        [&](EqListe& l) {
          EqFixe* e = new (l.GetSuivant()) EqFixe;
          e->Init(code);
          e->SetTaille(sizeof(EqFixe));
          return l.AjouteLeSuivant();
        },
        [&](EqListe& l) { return l.AjouteFixe(code); });
  // Plane sets: faces, clips, coded (n = 0 is dropped as an empty member).
  struct Cas {
    CodeVue vue, vueInit;
    std::function<bool(EqListe&, int32_t)> direct;
  };
  const Cas cas[] = {
      {kCodeVI, kCodeCA, [&](EqListe& l, int32_t n) { return l.AjouteFac(n, plans); }},
      {kCodeCA, kCodeVI, [&](EqListe& l, int32_t n) { return l.AjouteClip(n, plans); }},
      {kCodeVI, kCodePA,
       [&](EqListe& l, int32_t n) { return l.AjouteFaclip(plans, n, kCodePA); }},
  };
  for (const Cas& c : cas)
    for (const int32_t n : {0, 1, 4, 6}) {
      SCOPED_TRACE(n);
      ComparerListes(
          [&](EqListe& l) {
            Faclip* f = l.GetSFaclip(n);
            f->SetVue(c.vue, c.vueInit);
            f->SetPlan(n, plans);
            return l.AjouteLeSuivant();
          },
          [&](EqListe& l) { return c.direct(l, n); });
    }
  EXPECT_EQ(Total(), 0);
}

}  // namespace
