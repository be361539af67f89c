// Tests of the sorted record lists: the sort orders by name and by use counter, equal keys, erased
// records, the fall-back to ID order, and the trailing-record compaction.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "foundation/ListeTrier.h"

namespace {

class Nomme : public SElemListe {
 public:
  Nomme() {
    SetTaille(sizeof(Nomme));
    SetTailleMax(sizeof(Nomme));
  }
  void GetName(char* buffer) override { std::snprintf(buffer, 256, "%s", nom); }
  bool EstEffacable() override { return efface; }
  char nom[16] = {};
  bool efface = false;
};

void Ajouter(ListeTrier& l, const char* nom, int32_t compteur = 0, bool efface = false) {
  Nomme* n = new (l.GetNouveau(sizeof(Nomme))) Nomme;
  std::snprintf(n->nom, sizeof n->nom, "%s", nom);
  n->SetCompteur(compteur);
  n->efface = efface;
  l.AjouterNouveau();
}

// IDs shown at positions 1..GetNbElemTrier, read through GetElementTrier.
std::vector<uint32_t> Positions(ListeTrier& l) {
  std::vector<uint32_t> ids;
  const uint32_t n = l.GetNbElemTrier();
  for (uint32_t k = 1; k <= n; ++k) {
    ElemListe* e = l.GetElementTrier(k);
    ids.push_back(e ? e->GetID() : 0);
    EXPECT_EQ(l.GetIDRef(k), ids.back());
  }
  l.Unlock();
  return ids;
}

using Ids = std::vector<uint32_t>;

}  // namespace

TEST(ListeTrier, SortsByNameAndKeepsTheOrderForAResort) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "b");
  Ajouter(l, "A");
  Ajouter(l, "c");
  EXPECT_EQ(l.GetOrdre(), kTriAucun);
  EXPECT_EQ(Positions(l), (Ids{1, 2, 3}));  // built on first use, in ID order
  l.Trier(kTriNomCroissant);
  EXPECT_EQ(Positions(l), (Ids{2, 1, 3}));
  l.Trier(kTriNomDecroissant);
  EXPECT_EQ(Positions(l), (Ids{3, 1, 2}));
  l.Trier(kTriCourant);
  EXPECT_EQ(l.GetOrdre(), kTriNomDecroissant);
  EXPECT_EQ(Positions(l), (Ids{3, 1, 2}));
  EXPECT_FALSE(l.IsLocked());
  // Record IDs themselves never change.
  EXPECT_EQ(l.GetElement(2)->GetID(), 2u);
  l.Unlock();
}

TEST(ListeTrier, SortsByUseCounterAsNumbers) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "x", 10);
  Ajouter(l, "y", 9);
  Ajouter(l, "z", 100);
  l.Trier(kTriCompteurCroissant);
  EXPECT_EQ(Positions(l), (Ids{2, 1, 3}));
  l.Trier(kTriCompteurDecroissant);
  EXPECT_EQ(Positions(l), (Ids{3, 1, 2}));
  l.Trier(7);  // unknown orders are stored and leave ID order
  EXPECT_EQ(l.GetOrdre(), 7);
  EXPECT_EQ(Positions(l), (Ids{1, 2, 3}));
}

TEST(ListeTrier, EqualKeysFollowTheExchangeSort) {
  // Names differing only in case are equal keys; the exchange sort is not stable.
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "B");
  Ajouter(l, "b");
  Ajouter(l, "A");
  l.Trier(kTriNomCroissant);
  EXPECT_EQ(Positions(l), (Ids{3, 2, 1}));
  // The lookups still tell the names apart.
  EXPECT_EQ(l.GetNamedElementIndex("b", 1), 2u);
}

TEST(ListeTrier, ErasedRecordsAreNotShownButKeepTheirID) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "c");
  Ajouter(l, "a", 0, true);
  Ajouter(l, "b");
  l.Trier(kTriNomCroissant);
  EXPECT_EQ(l.GetNbElemTrier(), 2u);
  EXPECT_EQ(Positions(l), (Ids{3, 1}));
  EXPECT_EQ(l.GetElement(2)->GetID(), 2u);
  l.Unlock();
}

TEST(ListeTrier, EmptyListGivesAnEmptyIndex) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  l.Trier(kTriNomCroissant);
  ASSERT_NE(l.GetIndexTri(), nullptr);
  EXPECT_EQ(l.GetIndexTri()->GetNbElem(), 0u);
  EXPECT_EQ(l.GetElementTrier(1), nullptr);
  EXPECT_FALSE(l.IsLocked());
}

TEST(ListeTrier, WithoutASortIndexPositionsAreIDs) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "b");
  Ajouter(l, "a", 0, true);
  {
    // The sort index cannot be made: reading falls back to ID order, erased records included.
    platform::ScopedAllocationLimit limit(0);
    EXPECT_EQ(l.GetElementTrier(2)->GetID(), 2u);
    EXPECT_EQ(l.GetIndexTri(), nullptr);
  }
  l.Unlock();
  EXPECT_EQ(l.GetIDRef(5), 5u);
}

TEST(ListeTrier, CompacterDropsOnlyTrailingErasedRecords) {
  ListeTrier l;
  l.IListe(0, nullptr, 10);
  Ajouter(l, "a");
  Ajouter(l, "b", 0, true);
  Ajouter(l, "c");
  Ajouter(l, "d", 0, true);
  Ajouter(l, "e", 0, true);
  const uint32_t used = l.GetTailleData();
  EXPECT_EQ(l.Compacter(), 0);
  EXPECT_EQ(l.GetNbElem(), 3u);
  EXPECT_EQ(l.GetTailleData(), used);
  EXPECT_FALSE(l.IsLocked());
  for (uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(l.GetElement(id)->GetID(), id);
  l.Unlock();
  // A record added afterwards takes the next ID.
  Ajouter(l, "f");
  EXPECT_EQ(l.GetNbElem(), 4u);
  EXPECT_STREQ(static_cast<Nomme*>(l.GetElement(4))->nom, "f");
  l.Unlock();
}
