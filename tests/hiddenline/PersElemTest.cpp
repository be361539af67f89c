// Records packed in an area: construction in place, the lazy size, the free room and the commit
// of members with its room check, in an arena held by a locked memory block.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/TObject.h"
#include "hiddenline/PersElem.h"

namespace {

// A record of fixed size. CalculTaille counts its calls, so that the tests see when a stale size
// is recomputed.
class Feuille : public PersElem {
 public:
  static uint32_t EvalueTaille() { return sizeof(Feuille); }
  void Init(uint32_t capacite) { InitEntete(sizeof(Feuille), capacite); }
  void CalculTaille() override {
    ++fCalculs;
    fTaille = sizeof(Feuille);
  }
  uint32_t GetTailleMini() override { return sizeof(Feuille); }

  int32_t fCalculs;
  double fValeur;
};

// A group: its own fields, then its members one after another.
class Groupe : public PersElem {
 public:
  void Init(uint32_t capacite) { InitEntete(sizeof(Groupe), capacite); }
  void CalculTaille() override {
    uint32_t t = sizeof(Groupe);
    for (int32_t i = 0; i < fNbElem; ++i) t += static_cast<PersElem*>(GetSuite(t))->GetTaille();
    fTaille = t;
  }
  uint32_t GetTailleMini() override { return sizeof(Groupe); }

  // A new leaf at the end, with all the free room as its capacity.
  Feuille* NouvelleFeuille(double valeur) {
    Feuille* f = new (GetSuivant()) Feuille();
    f->Init(GetTailleDispo());
    f->fValeur = valeur;
    return f;
  }
  bool AjouteLeSuivant() { return AjouteMembre(*static_cast<PersElem*>(GetSuivant())); }
};

class PetitRecord : public PTaille {
 public:
  void CalculTaille() override { fTaille = 40; }
  uint32_t GetTailleMini() override { return sizeof(PetitRecord); }
  void SetTailleBrute(uint32_t t) { fTaille = t; }
};

// An arena of n bytes in a locked block.
class Arene {
 public:
  explicit Arene(int32_t n) {
    EXPECT_EQ(fMemo.Init(n), 0);
    EXPECT_EQ(fMemo.Lock(fPlace), 0);
  }
  ~Arene() { fMemo.Unlock(); }
  char* Place() const { return fPlace; }

 private:
  TMemo fMemo;
  char* fPlace = nullptr;
};

}  // namespace

TEST(PersElem, ConstructionInPlaceZeroFillsTheFixedPartOnly) {
  alignas(8) unsigned char zone[sizeof(Feuille) + 8];
  std::memset(zone, 0xAB, sizeof zone);
  Feuille* f = new (zone) Feuille();
  EXPECT_EQ(f->GetNbElem(), 0);
  EXPECT_EQ(f->GetIDElem(), 0);
  EXPECT_EQ(f->fValeur, 0.0);
  EXPECT_EQ(zone[sizeof(Feuille)], 0xAB);
  // A fresh record has no size yet: the first read computes it.
  EXPECT_EQ(f->GetTaille(), sizeof(Feuille));
  EXPECT_EQ(f->fCalculs, 1);
  EXPECT_EQ(PersElem::EvalueTaille(), sizeof(PersElem));
  EXPECT_EQ(sizeof(PersElem) % 8, 0u);
}

TEST(PersElem, CapacityBelowTheSizeMakesTheSizeStale) {
  Arene arene(1024);
  Groupe* g = new (arene.Place()) Groupe();
  g->Init(1024);
  g->NouvelleFeuille(1.0);
  ASSERT_TRUE(g->AjouteLeSuivant());
  const uint32_t plein = sizeof(Groupe) + sizeof(Feuille);
  ASSERT_EQ(g->GetTaille(), plein);

  // A capacity at or above the size keeps it; below, the next read recomputes it from the members.
  EXPECT_EQ(g->SetTaille(plein), plein);
  EXPECT_EQ(g->GetTaille(), plein);
  Feuille* f = static_cast<Feuille*>(g->GetSuite(sizeof(Groupe)));
  f->SetTaille(sizeof(Feuille) - 1);
  g->SetTaille(plein - 1);
  const int32_t avant = f->fCalculs;
  EXPECT_EQ(g->GetTaille(), plein);
  EXPECT_EQ(f->fCalculs, avant + 1);
  // The record's contents now exceed its capacity: no room, not a wrapped-around count.
  EXPECT_EQ(g->GetTailleDispo(), 0u);
  EXPECT_TRUE(g->IsTailleDispo(0));
  EXPECT_FALSE(g->IsTailleDispo(1));
  EXPECT_TRUE(g->IsNotTailleDispo(1));
  EXPECT_EQ(g->NouvelleFeuille(2.0)->GetTailleMax(), 0u);
  EXPECT_FALSE(g->AjouteLeSuivant());
  EXPECT_EQ(g->GetNbElem(), 1);
}

// The commit at the capacity boundary: the group holds its own fields and one leaf exactly, or is
// one byte short, or has one byte to spare.
TEST(PersElem, CommitChecksTheRoomAtTheExactBoundary) {
  const uint32_t juste = sizeof(Groupe) + sizeof(Feuille);
  struct Cas {
    uint32_t capacite;
    bool accepte;
    uint32_t reste;
  };
  for (const Cas& c :
       {Cas{juste - 1, false, sizeof(Feuille) - 1}, Cas{juste, true, 0}, Cas{juste + 1, true, 1}}) {
    SCOPED_TRACE(c.capacite);
    Arene arene(static_cast<int32_t>(juste + 64));
    Groupe* g = new (arene.Place()) Groupe();
    g->Init(c.capacite);
    Feuille* f = g->NouvelleFeuille(2.0);
    EXPECT_EQ(f->GetTailleMax(), c.capacite - sizeof(Groupe));
    EXPECT_EQ(g->AjouteLeSuivant(), c.accepte);
    EXPECT_EQ(g->GetNbElem(), c.accepte ? 1 : 0);
    EXPECT_EQ(g->GetTaille(), c.accepte ? juste : sizeof(Groupe));
    EXPECT_EQ(g->GetTailleDispo(), c.reste);
    EXPECT_EQ(g->IsNotTailleDispo(1), c.reste < 1);
  }
}

TEST(PersElem, MembersAreSteppedThroughBySize) {
  Arene arene(4096);
  Groupe* g = new (arene.Place()) Groupe();
  g->Init(4096);
  g->SetIDElem(77);
  for (int i = 0; i < 3; ++i) {
    Feuille* f = g->NouvelleFeuille(10.0 * i);
    f->SetVraieTaille();
    EXPECT_EQ(f->GetTailleMax(), sizeof(Feuille));
    ASSERT_TRUE(g->AjouteLeSuivant());
  }
  // A sub-group opened as a member that takes all the free room, then committed once filled.
  Groupe* sous = new (g->GetSuivant()) Groupe();
  sous->Init(g->GetTailleDispo());
  sous->NouvelleFeuille(99.0);
  ASSERT_TRUE(sous->AjouteLeSuivant());
  ASSERT_TRUE(g->AjouteLeSuivant());

  EXPECT_EQ(g->GetNbElem(), 4);
  EXPECT_EQ(g->GetIDElem(), 77);
  EXPECT_EQ(g->GetTaille(), 2 * sizeof(Groupe) + 4 * sizeof(Feuille));
  auto* m = static_cast<Feuille*>(g->GetSuite(sizeof(Groupe)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m->fValeur, 10.0 * i);
    m = static_cast<Feuille*>(m->GetSuivant());
  }
  EXPECT_EQ(static_cast<void*>(m), static_cast<void*>(sous));
  EXPECT_EQ(static_cast<Feuille*>(sous->GetSuite(sizeof(Groupe)))->fValeur, 99.0);
  EXPECT_EQ(sous->GetSuivant(), g->GetSuivant());
  EXPECT_EQ(g->GetTailleCopie(), g->GetTaille());

  // A stale group size is recomputed by stepping through the members, the sub-group's included.
  g->SetTaille(sizeof(Groupe));
  g->SetTaille(4096);
  EXPECT_EQ(g->GetTaille(), 2 * sizeof(Groupe) + 4 * sizeof(Feuille));
  g->SetTailleMini();
  EXPECT_EQ(g->GetTailleMax(), sizeof(Groupe));
}

TEST(PTaille, SameProtocolWithoutTheObjectBase) {
  alignas(8) unsigned char zone[sizeof(PetitRecord) + 8];
  std::memset(zone, 0xCD, sizeof zone);
  PetitRecord* r = new (zone) PetitRecord();
  EXPECT_EQ(zone[sizeof(PetitRecord)], 0xCD);
  EXPECT_EQ(PTaille::EvalueTaille(), sizeof(PTaille));
  EXPECT_EQ(r->GetTailleMax(), 0u);
  EXPECT_EQ(r->GetTaille(), 40u);
  r->SetTaille(100);
  EXPECT_EQ(r->GetTailleDispo(), 60u);
  EXPECT_TRUE(r->IsTailleDispo(60));
  EXPECT_TRUE(r->IsNotTailleDispo(61));
  r->SetTaille(30);  // below the size: stale, recomputed to 40, no room left
  EXPECT_EQ(r->GetTailleDispo(), 0u);
  r->SetTailleBrute(120);
  r->SetVraieTaille();
  EXPECT_EQ(r->GetTailleMax(), 120u);
  EXPECT_EQ(r->GetTailleCopie(), 120u);
  r->SetTailleMini();
  EXPECT_EQ(r->GetTailleMax(), sizeof(PetitRecord));
  EXPECT_EQ(r->GetTaille(), 40u);  // the cut capacity made the size stale
}
