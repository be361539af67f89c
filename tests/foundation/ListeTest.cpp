// Tests of the record lists: building in place, growth, locking, compaction with renumbering,
// growth of a record in place, copies, walks, name lookups, the name dialog and the list chunk
// (round trip byte for byte, and refusal of chunks that disagree with their bytes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "foundation/EValue.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/framework/Dialogs.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/MemoryFile.h"

namespace {

// A named record with a reference to another record of its list and a few bytes of payload after
// its class part.
class Fiche : public SElemListe {
 public:
  Fiche() {
    SetTaille(sizeof(Fiche));
    SetTailleMax(sizeof(Fiche));
  }
  ~Fiche() override { ++gDetruits; }

  void GetName(char* buffer) override { std::snprintf(buffer, 256, "%s", nom); }
  void SetName(const char* name) override { std::snprintf(nom, sizeof nom, "%s", name); }
  bool EstEffacable() override { return efface != 0; }
  int16_t EClone(Liste*) override {
    ++gClones;
    return 0;
  }
  void CorrigeID(Table* map) override {
    SElemListe::CorrigeID(map);
    if (ref != 0 && ref <= map->GetNbElem())
      ref = *static_cast<const uint32_t*>(map->GetElementFast(ref));
  }
  int16_t Write(TKivFile* f) override {
    int32_t n = sizeof nom;
    int32_t compteur = GetCompteur();
    int16_t s = f->Write(nom, &n);
    s |= f->Write(&ref);
    s |= f->Write(&valeur);
    s |= f->Write(&compteur);
    return s;
  }
  int16_t Read(TKivFile* f) override {
    int32_t n = sizeof nom;
    int32_t compteur = 0;
    int16_t s = f->Read(nom, &n);
    s |= f->Read(&ref);
    s |= f->Read(&valeur);
    s |= f->Read(&compteur);
    SetCompteur(compteur);
    return s;
  }
  void DoNeedDiskSpace(int32_t& size) override { size += 32 + 4 + 4 + 4; }

  char nom[32] = {};
  uint32_t ref = 0;
  int32_t valeur = 0;
  uint8_t efface = 0;

  static int gDetruits;
  static int gClones;
};
int Fiche::gDetruits = 0;
int Fiche::gClones = 0;

// Appends a Fiche built in place with `extra` payload bytes (filled with `motif`) after its class.
uint32_t AjouterFiche(Liste& l, const char* nom, int32_t valeur = 0, uint32_t ref = 0,
                      uint32_t extra = 0, char motif = 0) {
  void* place = l.GetNouveau(sizeof(Fiche) + extra);
  if (place == nullptr) return 0;
  Fiche* f = new (place) Fiche;
  f->SetName(nom);
  f->valeur = valeur;
  f->ref = ref;
  f->SetTaille(sizeof(Fiche) + extra);
  f->SetTailleMax(sizeof(Fiche) + extra);
  std::memset(reinterpret_cast<char*>(f) + sizeof(Fiche), motif, extra);
  return l.AjouterNouveau();
}

Fiche* Get(Liste& l, uint32_t id) { return static_cast<Fiche*>(l.GetElement(id)); }

uint32_t Offset(Liste& l, uint32_t id) {
  const char* base = reinterpret_cast<const char*>(l.GetElementFast(1));
  return static_cast<uint32_t>(reinterpret_cast<const char*>(l.GetElementFast(id)) - base);
}

class ListeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(liste.IListe(FourCC("TEST"), &proprietaire, 10), 0);
    Fiche::gDetruits = 0;
    Fiche::gClones = 0;
  }
  int proprietaire = 0;
  Liste liste;
};

}  // namespace

TEST_F(ListeTest, NewListIsEmptyAndTakesNoLock) {
  EXPECT_EQ(liste.GetNbElem(), 0u);
  EXPECT_EQ(liste.GetElement(0), nullptr);
  EXPECT_EQ(liste.GetElement(1), nullptr);
  EXPECT_FALSE(liste.IsLocked());
  EXPECT_EQ(liste.GetType(), FourCC("TEST"));
  EXPECT_EQ(liste.GetProprietaire(), &proprietaire);
}

TEST_F(ListeTest, AppendsNumberRecordsAndGrowBothBlocks) {
  // The first append of a 100-byte record into a 10-byte block gives 10000 bytes beyond the need.
  void* place = liste.GetNouveau(100);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(liste.GetTailleBloc(), 10100);
  EXPECT_EQ(liste.GetNbLock(), 1);
  ElemListe* r = new (place) ElemListe;
  r->SetTaille(100);
  EXPECT_EQ(liste.AjouterNouveau(), 1u);
  EXPECT_FALSE(liste.IsLocked());
  EXPECT_TRUE(liste.IsModified());
  EXPECT_EQ(liste.GetTailleData(), ArrondiListe(100));

  EXPECT_EQ(liste.GetCapaciteIndex(), 10u);
  for (uint32_t i = 2; i <= 11; ++i)
    ASSERT_EQ(AjouterFiche(liste, "x", static_cast<int32_t>(i)), i);
  EXPECT_EQ(liste.GetCapaciteIndex(), 20u);
  for (uint32_t i = 1; i <= 11; ++i) {
    ElemListe* e = liste.GetElement(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetID(), i);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % kAlignementListe, 0u);
  }
  EXPECT_EQ(liste.GetNbLock(), 11);
  EXPECT_EQ(Get(liste, 7)->valeur, 7);
  liste.Unlock();
  EXPECT_FALSE(liste.IsLocked());
  EXPECT_EQ(liste.GetTailleData(), ArrondiListe(100) + 10 * sizeof(Fiche));
}

// Past ten entries the index grows by half its capacity, and past 20000 bytes the record block by
// half the bytes in use: filling a list of n records copies it O(log n) times, not n / 10 times.
TEST_F(ListeTest, IndexAndRecordBlockGrowByHalfOnceThatIsMoreThanTheStep) {
  const struct {
    uint32_t apres;
    uint32_t capacite;
  } paliers[] = {{11, 20}, {21, 30}, {31, 45}, {46, 67}, {101, 150}, {1001, 1135}};
  ASSERT_EQ(std::size(paliers), 6u);
  uint32_t n = 0;
  for (const auto& p : paliers) {
    while (n < p.apres) ASSERT_EQ(AjouterFiche(liste, "x", static_cast<int32_t>(++n), 0, 200), n);
    EXPECT_EQ(liste.GetCapaciteIndex(), p.capacite) << "after " << p.apres << " records";
  }
  // The block holds at least what is used, and never more than half as much again plus a step.
  const uint64_t utilise = liste.GetTailleData();
  EXPECT_GE(static_cast<uint64_t>(liste.GetTailleBloc()), utilise);
  EXPECT_LE(static_cast<uint64_t>(liste.GetTailleBloc()), utilise + utilise / 2 + 10000);
  int agrandissements = 0;
  int32_t taille = liste.GetTailleBloc();
  for (int i = 0; i < 4000; ++i) {
    ASSERT_NE(AjouterFiche(liste, "x", 0, 0, 200), 0u);
    if (liste.GetTailleBloc() != taille) ++agrandissements;
    taille = liste.GetTailleBloc();
  }
  EXPECT_LE(agrandissements, 6);
  EXPECT_EQ(liste.GetNbElem(), 5001u);
  EXPECT_EQ(Get(liste, 1000)->valeur, 1000);
  liste.Unlock();
}

TEST_F(ListeTest, OddSizedRecordsStayAlignedAndPadded) {
  ASSERT_EQ(AjouterFiche(liste, "a", 1, 0, 5, 'p'), 1u);
  ASSERT_EQ(AjouterFiche(liste, "b", 2, 0, 0), 2u);
  EXPECT_EQ(Get(liste, 1)->GetTaille(), sizeof(Fiche) + 5);
  EXPECT_EQ(Offset(liste, 2), ArrondiListe(sizeof(Fiche) + 5));
  const char* pad = reinterpret_cast<const char*>(Get(liste, 1)) + sizeof(Fiche) + 5;
  for (uint32_t i = 0; i < ArrondiListe(5) - 5; ++i) EXPECT_EQ(pad[i], 0);
  EXPECT_EQ(Get(liste, 2)->valeur, 2);
  liste.Unlock();
}

TEST_F(ListeTest, RecordBlockNeverGrowsWhileLockedAndIndexGrowthRetriesAfterUnlock) {
  for (int i = 0; i < 9; ++i) ASSERT_NE(AjouterFiche(liste, "x"), 0u);
  const uint32_t used = liste.GetTailleData();
  // A record held: the record block cannot grow, the list stays as it was.
  ASSERT_NE(liste.GetElement(1), nullptr);
  EXPECT_EQ(liste.GetNouveau(static_cast<uint32_t>(liste.GetTailleBloc())), nullptr);
  EXPECT_EQ(liste.GetNbElem(), 9u);
  EXPECT_EQ(liste.GetTailleData(), used);
  EXPECT_EQ(liste.GetNbLock(), 1);
  liste.Unlock();
  ASSERT_EQ(AjouterFiche(liste, "x"), 10u);
  // The index is full while a record is held: the index grows (a record access does not lock
  // it), the held record keeps its lock and its place.
  ElemListe* tenu = liste.GetElement(1);
  ASSERT_NE(tenu, nullptr);
  void* place = liste.GetNouveau(sizeof(Fiche));
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(liste.GetNbLock(), 2);
  new (place) Fiche;
  EXPECT_EQ(liste.AjouterNouveau(), 11u);
  EXPECT_EQ(liste.GetCapaciteIndex(), 20u);
  EXPECT_EQ(liste.GetNbLock(), 1);
  EXPECT_EQ(liste.GetElement(1), tenu);
  liste.Unlock();
  EXPECT_FALSE(liste.IsLocked());
}

// While a record is held nothing the list does moves or frees its record block: exact growth,
// uncleared room, emptying and cloning into it are refused; all go through once it is released.
TEST_F(ListeTest, HeldRecordKeepsItsPlaceThroughEveryRefusedChange) {
  ASSERT_EQ(AjouterFiche(liste, "a", 7), 1u);
  const int32_t bloc = liste.GetTailleBloc();
  Fiche* tenue = static_cast<Fiche*>(liste.GetElement(1));
  ASSERT_NE(tenue, nullptr);
  Fiche grande;
  grande.SetTaille(static_cast<uint32_t>(bloc));
  EXPECT_EQ(liste.Ajouter(&grande), 0u);
  EXPECT_EQ(liste.ReserverPlace(static_cast<uint32_t>(bloc)), kMemoVerrouille);
  Liste source;
  ASSERT_EQ(source.IListe(FourCC("TEST"), nullptr, 10), 0);
  ASSERT_EQ(AjouterFiche(source, "b", 8), 1u);
  EXPECT_EQ(source.LClone(&liste), kMemoVerrouille);
  EXPECT_EQ(liste.GetTailleBloc(), bloc);
  EXPECT_EQ(tenue->valeur, 7);  // still there: a moved block fails here under the sanitizer
  EXPECT_EQ(liste.GetElement(1), tenue);
  liste.Unlock();
  EXPECT_EQ(liste.ReserverPlace(static_cast<uint32_t>(bloc)), 0);
  EXPECT_GE(liste.GetTailleBloc(), bloc + liste.GetTailleData());
  EXPECT_EQ(source.LClone(&liste), 0);
  EXPECT_EQ(liste.GetNbElem(), 1u);
}

// The test build moves every unlocked block on each resize: an address kept across a growth is
// caught at its first use.
TEST_F(ListeTest, AStaleRecordAddressFailsInMovingBlockMode) {
#if defined(__SANITIZE_ADDRESS__)
  if (!platform::moveOnResize()) GTEST_SKIP() << "blocks do not move in this build";
  AjouterFiche(liste, "a", 1);
  Fiche* stale = Get(liste, 1);
  liste.Unlock();
  ASSERT_NE(liste.GetNouveau(100000), nullptr);
  liste.Unlock();
  EXPECT_DEATH(std::printf("%d\n", stale->valeur), "heap-use-after-free");
  EXPECT_EQ(Get(liste, 1)->valeur, 1);  // fetched again, the record is there
  liste.Unlock();
#else
  GTEST_SKIP() << "needs the address sanitizer";
#endif
}

TEST_F(ListeTest, GrowthFailureLeavesTheListAsItWas) {
  for (int i = 0; i < 10; ++i) ASSERT_NE(AjouterFiche(liste, "a", 1), 0u);
  const uint32_t used = liste.GetTailleData();
  platform::ScopedAllocationLimit limit(0);
  // Neither the full index nor the record block can grow.
  EXPECT_EQ(liste.GetNouveau(8), nullptr);
  Fiche f;
  EXPECT_EQ(liste.Ajouter(&f), 0u);
  EXPECT_EQ(f.GetID(), 0u);
  EXPECT_EQ(liste.GetNbElem(), 10u);
  EXPECT_EQ(liste.GetTailleData(), used);
  EXPECT_FALSE(liste.IsLocked());
}

TEST_F(ListeTest, AjouterCopiesARecordAndBothCarryTheID) {
  Fiche f;
  f.SetName("copie");
  f.valeur = 33;
  EXPECT_EQ(liste.Ajouter(&f), 1u);
  EXPECT_EQ(f.GetID(), 1u);
  EXPECT_EQ(Get(liste, 1)->valeur, 33);
  EXPECT_EQ(Get(liste, 1)->GetID(), 1u);
  EXPECT_EQ(liste.GetTailleBloc(), static_cast<int32_t>(sizeof(Fiche)));  // exactly the need
  liste.Unlock();
  const char data[] = "raw bytes";
  EXPECT_EQ(liste.StoreData(data, sizeof data), 2u);
  ElemListe* raw = liste.GetElement(2);
  EXPECT_EQ(raw->GetTaille(), sizeof data + sizeof(ElemListe));
  EXPECT_STREQ(static_cast<const char*>(raw->GetDataPtr()), "raw bytes");
  liste.Unlock();
}

TEST_F(ListeTest, CursorWalkAndCopyOfOneRecord) {
  AjouterFiche(liste, "a", 1);
  AjouterFiche(liste, "b", 2);
  std::vector<int32_t> seen;
  for (ElemListe* e = liste.GetPremier(); e != nullptr; e = liste.GetSuivant())
    seen.push_back(static_cast<Fiche*>(e)->valeur);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(static_cast<Fiche*>(liste.GetCourant())->valeur, 2);
  liste.Unlock();

  TMemo* copie = liste.GetCopyElement(2);
  ASSERT_NE(copie, nullptr);
  EXPECT_FALSE(liste.IsLocked());
  Fiche* f = nullptr;
  copie->Lock(f);
  EXPECT_EQ(f->valeur, 2);
  EXPECT_STREQ(f->nom, "b");
  copie->Unlock();
  delete copie;
  EXPECT_EQ(liste.GetCopyElement(3), nullptr);
}

TEST_F(ListeTest, CompacterDropsErasedRecordsAndRenumbersEveryReference) {
  // Records 1..5 refer to the next one (5 to 1); 2 and 4 are erased.
  for (uint32_t i = 1; i <= 5; ++i)
    AjouterFiche(liste, "r", static_cast<int32_t>(i), i % 5 + 1, i == 2 ? 8 : 0);
  Get(liste, 2)->efface = 1;
  Get(liste, 4)->efface = 1;
  const uint32_t freed = Get(liste, 2)->GetTaille() + Get(liste, 4)->GetTaille();
  const uint32_t used = liste.GetTailleData();
  liste.Unlock();

  EXPECT_EQ(liste.Compacter(), static_cast<int32_t>(freed));
  EXPECT_FALSE(liste.IsLocked());
  ASSERT_EQ(liste.GetNbElem(), 3u);
  EXPECT_EQ(liste.GetTailleData(), used - freed);
  EXPECT_EQ(liste.GetTailleBloc(), static_cast<int32_t>(used - freed));
  EXPECT_EQ(liste.GetCapaciteIndex(), 3u);
  // Old 1, 3, 5 are now 1, 2, 3; their references 2→0, 4→0, 1→1.
  const int32_t valeurs[] = {1, 3, 5};
  const uint32_t refs[] = {0, 0, 1};
  for (uint32_t id = 1; id <= 3; ++id) {
    Fiche* f = Get(liste, id);
    EXPECT_EQ(f->GetID(), id);
    EXPECT_EQ(f->valeur, valeurs[id - 1]);
    EXPECT_EQ(f->ref, refs[id - 1]);
  }
  EXPECT_EQ(Fiche::gDetruits, 0);  // discarded records are not destroyed
  liste.Unlock();
  // The compacted list takes new records after the survivors.
  EXPECT_EQ(AjouterFiche(liste, "n", 6), 4u);
  EXPECT_EQ(Get(liste, 4)->valeur, 6);
  liste.Unlock();
}

// Growth of a record in place, keeping its last `tail` bytes at its end.
TEST_F(ListeTest, AgrandirElementKeepsTheTailAndShiftsTheFollowingRecords) {
  struct Cas {
    uint32_t id;
    int32_t delta;
    uint32_t tail;
  };
  const Cas cas[] = {{2, 8, 4}, {2, -8, 4}, {2, 5, 4}, {3, 8, 4}, {3, -4, 0}, {1, 16, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " delta " << c.delta << " tail " << c.tail);
    Liste l;
    ASSERT_EQ(l.IListe(0, nullptr, 10), 0);
    for (uint32_t i = 1; i <= 3; ++i)
      AjouterFiche(l, "r", static_cast<int32_t>(i), 0, 16, static_cast<char>('a' + i));
    // The last four bytes of each record are its end mark.
    for (uint32_t i = 1; i <= 3; ++i) {
      char* fin = reinterpret_cast<char*>(Get(l, i)) + Get(l, i)->GetTaille() - 4;
      std::memcpy(fin, "END", 4);
    }
    const uint32_t taille = Get(l, c.id)->GetTaille();
    std::vector<uint32_t> offsets;
    for (uint32_t i = 1; i <= 3; ++i) offsets.push_back(Offset(l, i));
    const uint32_t used = l.GetTailleData();
    l.Unlock();

    ASSERT_EQ(l.AgrandirElement(c.id, c.delta, c.tail), 0);
    EXPECT_FALSE(l.IsLocked());
    const uint32_t nouvelle = static_cast<uint32_t>(static_cast<int32_t>(taille) + c.delta);
    const int32_t shift =
        static_cast<int32_t>(ArrondiListe(nouvelle)) - static_cast<int32_t>(ArrondiListe(taille));
    EXPECT_EQ(l.GetTailleData(), static_cast<uint32_t>(static_cast<int32_t>(used) + shift));
    Fiche* g = Get(l, c.id);
    EXPECT_EQ(g->GetTaille(), nouvelle);
    EXPECT_EQ(g->GetTailleMax(), nouvelle);
    if (c.tail == 4) {
      EXPECT_STREQ(reinterpret_cast<char*>(g) + nouvelle - 4, "END");
    }
    for (uint32_t i = 1; i <= 3; ++i) {
      const int32_t expected = static_cast<int32_t>(offsets[i - 1]) + (i > c.id ? shift : 0);
      EXPECT_EQ(Offset(l, i), static_cast<uint32_t>(expected)) << "record " << i;
      Fiche* f = Get(l, i);
      EXPECT_EQ(f->valeur, static_cast<int32_t>(i));
      EXPECT_EQ(f->GetID(), i);
      if (i != c.id) {
        EXPECT_STREQ(reinterpret_cast<char*>(f) + f->GetTaille() - 4, "END");
      }
    }
    l.Unlock();
  }
  EXPECT_EQ(liste.AgrandirElement(1, 8, 0), -1);  // no such record
}

TEST_F(ListeTest, SupprimeLastElementDropsOnlyTheLast) {
  AjouterFiche(liste, "a");
  AjouterFiche(liste, "b");
  const uint32_t used = liste.GetTailleData();
  liste.SupprimeLastElement(1);
  liste.SupprimeLastElement(0);
  EXPECT_EQ(liste.GetNbElem(), 2u);
  EXPECT_EQ(liste.GetTailleData(), used);
  liste.SupprimeLastElement(2);
  EXPECT_EQ(liste.GetNbElem(), 1u);
  EXPECT_EQ(liste.GetTailleData(), sizeof(Fiche));
  EXPECT_EQ(Fiche::gDetruits, 0);
}

TEST_F(ListeTest, ViderDestroysEachRecordOnce) {
  liste.Vider();  // empty: untouched
  EXPECT_EQ(liste.GetTailleBloc(), 10);
  for (int i = 0; i < 4; ++i) AjouterFiche(liste, "x");
  liste.Vider();
  EXPECT_EQ(Fiche::gDetruits, 4);
  EXPECT_EQ(liste.GetNbElem(), 0u);
  EXPECT_EQ(liste.GetTailleData(), 0u);
  EXPECT_EQ(liste.GetTailleBloc(), 0);
  EXPECT_EQ(liste.GetCapaciteIndex(), 0u);
  EXPECT_EQ(AjouterFiche(liste, "y"), 1u);  // usable again
  {
    Liste l;
    l.IListe(0, nullptr, 10);
    AjouterFiche(l, "z");
    AjouterFiche(l, "z");
  }
  EXPECT_EQ(Fiche::gDetruits, 6);  // the destructor destroys every record too
}

TEST_F(ListeTest, DoToAllCountsCallsAndKeepsTheCallersLocks) {
  for (int i = 1; i <= 3; ++i) AjouterFiche(liste, "x", i);
  int32_t somme = 0;
  auto ajouter = [](ElemListe* e, void* data) {
    *static_cast<int32_t*>(data) += static_cast<Fiche*>(e)->valeur;
  };
  EXPECT_EQ(liste.DoToAll(ajouter, &somme), 3);
  EXPECT_EQ(somme, 6);
  EXPECT_FALSE(liste.IsLocked());
  Fiche* held = Get(liste, 2);
  liste.DoToAll(ajouter, &somme);
  EXPECT_TRUE(liste.IsLocked());
  EXPECT_EQ(held->valeur, 2);
  liste.Unlock();
}

TEST_F(ListeTest, LCloneAndCopyConstructorMakeIndependentCopies) {
  for (int i = 1; i <= 3; ++i) AjouterFiche(liste, "x", i, 0, static_cast<uint32_t>(i));
  Liste copie;
  ASSERT_EQ(copie.IListe(FourCC("UNRE"), nullptr, 10), 0);
  AjouterFiche(copie, "old");
  EXPECT_EQ(liste.LClone(&copie), 0);
  EXPECT_EQ(Fiche::gDetruits, 1);  // the copy's own record went first
  EXPECT_EQ(Fiche::gClones, 3);    // each record duplicates what it owns
  ASSERT_EQ(copie.GetNbElem(), 3u);
  EXPECT_EQ(copie.GetTailleData(), liste.GetTailleData());
  EXPECT_EQ(std::memcmp(copie.GetElement(1), liste.GetElement(1), liste.GetTailleData()), 0);
  copie.Unlock();
  liste.Unlock();
  Get(copie, 2)->valeur = 99;
  copie.Unlock();
  EXPECT_EQ(Get(liste, 2)->valeur, 2);
  liste.Unlock();

  Liste autre(&liste);
  EXPECT_FALSE(autre.IsLocked());
  EXPECT_EQ(Fiche::gClones, 3);  // a byte copy: EClone is not called
  ASSERT_EQ(autre.GetNbElem(), 3u);
  EXPECT_EQ(Get(autre, 3)->valeur, 3);
  EXPECT_NE(autre.GetElement(3), liste.GetElement(3));
  autre.Unlock();
  liste.Unlock();
  EXPECT_EQ(AjouterFiche(autre, "n"), 4u);
  EXPECT_EQ(liste.GetNbElem(), 3u);
}

TEST_F(ListeTest, NameLookupsAreExactAndSkipErasedRecords) {
  AjouterFiche(liste, "Mur");
  AjouterFiche(liste, "mur");
  AjouterFiche(liste, "Dalle");
  AjouterFiche(liste, "Dalle");
  Get(liste, 3)->efface = 1;
  liste.Unlock();
  Fiche cherche;
  cherche.SetName("Dalle");
  EXPECT_EQ(liste.ExisteElem(&cherche), 4u);
  EXPECT_TRUE(liste.IsLocked());  // the caller unlocks
  liste.Unlock();
  cherche.SetName("MUR");
  EXPECT_EQ(liste.ExisteElem(&cherche), 0u);
  liste.Unlock();
  EXPECT_EQ(liste.GetNamedElementIndex("mur", 1), 2u);
  EXPECT_EQ(liste.GetNamedElementIndex("Mur", 2), 0u);
  EXPECT_FALSE(liste.IsLocked());
  EXPECT_EQ(liste.GetNbElemTrier(), 3u);
}

TEST_F(ListeTest, ForceInListeKeepsAStoredIDInsideTheList) {
  EULong vide(3);
  EUShort videCourt(3);
  liste.ForceInListe(&vide);
  liste.ForceInListe(&videCourt);
  EXPECT_EQ(vide.GetValeur(), 0u);
  EXPECT_EQ(videCourt.GetValeur(), 0u);
  for (int i = 0; i < 3; ++i) AjouterFiche(liste, "x");
  struct Cas {
    uint32_t avant, apres;
  };
  for (const Cas& c : {Cas{2, 2}, Cas{3, 3}, Cas{4, 1}, Cas{70000, 1}}) {
    EULong v(c.avant);
    liste.ForceInListe(&v);
    EXPECT_EQ(v.GetValeur(), c.apres) << c.avant;
  }
  EUShort court(9);
  liste.ForceInListe(&court);
  EXPECT_EQ(court.GetValeur(), 1u);
}

namespace {

class DialogueScripte : public platform::DialogHost {
 public:
  platform::DialogReply poseDialog(int16_t templateNumber,
                                   const platform::DialogValues& initial) override {
    numero = templateNumber;
    recu = initial;
    return reponse;
  }
  int16_t numero = 0;
  platform::DialogValues recu;
  platform::DialogReply reponse;
};

}  // namespace

TEST(ElemListe, EditShowsTheNameAndStoresItOnlyWhenConfirmed) {
  DialogueScripte dialogue;
  platform::ScopedDialogHosts hosts(&dialogue, nullptr);
  const uint32_t kNom = platform::fourCharCode("name");
  Fiche f;
  f.SetName("Ancien");

  dialogue.reponse.dismisser = platform::kCancelItem;
  dialogue.reponse.values[kNom] = platform::ItemValue::ofText("Refuse");
  EXPECT_EQ(f.Edit(nullptr), 0);
  EXPECT_EQ(dialogue.numero, 1042);
  EXPECT_EQ(dialogue.recu[kNom].text, "Ancien");
  EXPECT_STREQ(f.nom, "Ancien");

  dialogue.reponse.dismisser = platform::fourCharCode("okok");
  dialogue.reponse.values[kNom] = platform::ItemValue::ofText(std::string(40, 'n'));
  EXPECT_EQ(f.EditPlus(nullptr, nullptr), 1);
  EXPECT_EQ(std::string(f.nom), std::string(31, 'n'));
}

TEST(ElemListe, NameDialogReopensWhereItWasLastClosed) {
  platform::HeadlessDialogs dialogues;
  platform::ScopedDialogHosts hosts(&dialogues, nullptr);
  gElemListeEditLocation = {};
  gDialQuestion = {};
  const platform::ScreenPoint laisse{300, 212};
  dialogues.answerDialog(platform::kCancelItem, {}, laisse);
  dialogues.answerDialog(platform::fourCharCode("okok"), {}, platform::ScreenPoint{40, 50});
  dialogues.answerDialog(platform::fourCharCode("okok"));
  Fiche f;
  f.SetName("Coupe A");

  EXPECT_EQ(f.Edit(nullptr), 0);  // cancelled, yet its place is kept
  Question1("in between");        // question boxes keep a place of their own
  EXPECT_EQ(f.Edit(nullptr), 1);

  const auto& poses = dialogues.posedDialogs();
  ASSERT_EQ(poses.size(), 3u);
  EXPECT_EQ(poses[0].position, std::nullopt);
  EXPECT_EQ(poses[1].position, std::nullopt);
  EXPECT_EQ(poses[2].templateNumber, 1042);
  EXPECT_EQ(poses[2].position, laisse);
  EXPECT_EQ(gDialQuestion, (platform::ScreenPoint{40, 50}));
  EXPECT_EQ(dialogues.errors(), std::vector<std::string>());
  gElemListeEditLocation = {};
  gDialQuestion = {};
}

// ---------------------------------------------------------------------------------------------
// The list chunk

namespace {

class ListeFiches : public Liste {
 public:
  int16_t ReadListe(TKivFile* file) override { return LireChunk<Fiche>(file); }
};

std::vector<uint8_t> EcrireListeTag(Liste& l, uint32_t tag, uint32_t sentinelle = 0) {
  return kivtest::EcrireAvec([&](TKivFile* f) {
    const int16_t status = l.WriteListe(f, tag);
    if (sentinelle) f->Write(&sentinelle);
    return status;
  });
}

// Reads the tag then the chunk; `apres` receives the long that follows, read after the chunk.
int16_t LireListeTag(Liste& l, std::vector<uint8_t> bytes, uint32_t* apres = nullptr) {
  return kivtest::LireAvec(std::move(bytes), [&](TKivFile* f) {
    uint32_t tag = 0;
    f->Read(&tag);
    const int16_t status = l.ReadListe(f);
    if (apres) *apres = f->Read(apres) == 0 ? *apres : 0;
    return status;
  });
}

void Poser32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(ListeChunk, EmptyListWritesTagLengthFourAndCountZero) {
  Liste l;
  l.IListe(0, nullptr, 10);
  const std::vector<uint8_t> bytes = EcrireListeTag(l, FourCC("STX1"));
  const std::vector<uint8_t> expected = {'1', 'X', 'T', 'S', 4, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
  EXPECT_FALSE(l.IsLocked());
}

TEST(ListeChunk, RecordsRoundTripByteForByte) {
  ListeFiches l;
  l.IListe(FourCC("TEST"), nullptr, 10);
  AjouterFiche(l, "Porte", 7, 2);
  AjouterFiche(l, "Fenetre", -3, 0);
  static_cast<Fiche*>(l.GetElement(2))->SetCompteur(12);
  l.Unlock();
  int32_t size = 0;
  l.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 12 + 2 * 44);
  const std::vector<uint8_t> bytes = EcrireListeTag(l, FourCC("SCO1"));
  ASSERT_EQ(bytes.size(), 12u + 2 * 44);
  EXPECT_EQ(bytes[4], 4 + 2 * 44);  // length: the count and the records
  EXPECT_EQ(bytes[8], 2);
  EXPECT_EQ(std::memcmp(&bytes[12], "Porte", 6), 0);

  ListeFiches lu;
  lu.IListe(FourCC("TEST"), nullptr, 10);
  AjouterFiche(lu, "remplace");
  ASSERT_EQ(LireListeTag(lu, bytes), 0);
  ASSERT_EQ(lu.GetNbElem(), 2u);
  EXPECT_FALSE(lu.IsLocked());
  Fiche* f = Get(lu, 2);
  EXPECT_STREQ(f->nom, "Fenetre");
  EXPECT_EQ(f->valeur, -3);
  EXPECT_EQ(f->GetCompteur(), 12);
  EXPECT_EQ(f->GetID(), 2u);
  EXPECT_EQ(Get(lu, 1)->ref, 2u);
  lu.Unlock();
  EXPECT_EQ(EcrireListeTag(lu, FourCC("SCO1")), bytes);
}

// A chunk that does not add up fails, and the list holds the records read whole before the fault.
TEST(ListeChunk, ChunksThatDisagreeWithTheirBytesFailKeepingTheRecordsReadBeforeTheFault) {
  ListeFiches source;
  source.IListe(0, nullptr, 10);
  AjouterFiche(source, "a", 1);
  AjouterFiche(source, "b", 2);
  const uint32_t kSentinelle = 0xA5A5A5A5;
  const std::vector<uint8_t> bon = EcrireListeTag(source, FourCC("SCO1"), kSentinelle);
  const size_t fin = 12 + 2 * 44;  // end of the chunk; the sentinel follows

  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
    uint32_t gardes;         // records of the chunk the list holds afterwards
    bool sentinelleLisible;  // the long after the chunk is still there to be read
  };
  std::vector<Cas> cas;
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 4, 4 + 44);  // length covers one record, count says two
    cas.push_back({"count past the length", b, 1, false});
  }
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 4, 4 + 2 * 44 + 4);  // length takes the sentinel too: bytes are left unread
    cas.push_back({"length beyond the records", b, 2, false});
  }
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 4, 1000000);  // longer than the file
    cas.push_back({"length past the end of file", b, 2, false});
  }
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 4, 2);  // no room even for the count: no record can be read
    cas.push_back({"length below the count field", b, 0, false});
  }
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 8, 0xFFFFFFFF);
    cas.push_back({"huge count", b, 2, true});
  }
  {
    std::vector<uint8_t> b = bon;
    Poser32(b, 4, 4 + 2 * 44 - 3);  // the last record runs past the chunk's end
    cas.push_back({"record past the end", b, 1, false});
  }
  {
    std::vector<uint8_t> b(bon.begin(), bon.begin() + fin - 10);
    cas.push_back({"truncated file", b, 1, false});
  }
  ASSERT_EQ(cas.size(), 7u);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeFiches l;
    l.IListe(0, nullptr, 10);
    AjouterFiche(l, "remplace", 42);
    uint32_t apres = 0;
    EXPECT_NE(LireListeTag(l, c.octets, &apres), 0);
    EXPECT_FALSE(l.IsLocked());
    ASSERT_EQ(l.GetNbElem(), c.gardes);
    EXPECT_EQ(l.GetTailleData(), c.gardes * sizeof(Fiche));
    for (uint32_t id = 1; id <= c.gardes; ++id) {
      EXPECT_STREQ(Get(l, id)->nom, id == 1 ? "a" : "b");
      EXPECT_EQ(Get(l, id)->valeur, static_cast<int32_t>(id));
      EXPECT_EQ(Get(l, id)->GetID(), id);
    }
    l.Unlock();
    if (c.sentinelleLisible) {
      EXPECT_EQ(apres, kSentinelle);
    }
  }
  // The sound chunk leaves the sentinel in place for the next reader.
  ListeFiches l;
  l.IListe(0, nullptr, 10);
  uint32_t apres = 0;
  EXPECT_EQ(LireListeTag(l, bon, &apres), 0);
  EXPECT_EQ(apres, kSentinelle);
  EXPECT_EQ(l.GetNbElem(), 2u);
}

TEST(ListeChunk, ARecordThatFailsToReadIsDestroyedAndThoseBeforeItStay) {
  ListeFiches source;
  source.IListe(0, nullptr, 10);
  AjouterFiche(source, "a", 1);
  AjouterFiche(source, "b", 2);
  AjouterFiche(source, "c", 3);
  std::vector<uint8_t> b = EcrireListeTag(source, FourCC("SCO1"));
  b.resize(b.size() - 44 - 2);  // the third record is gone, the second cut short
  Poser32(b, 4, static_cast<uint32_t>(b.size() - 8));
  ListeFiches l;
  l.IListe(0, nullptr, 10);
  Fiche::gDetruits = 0;
  EXPECT_NE(LireListeTag(l, b), 0);
  EXPECT_EQ(Fiche::gDetruits, 1);  // the record that failed, destroyed where it was built
  ASSERT_EQ(l.GetNbElem(), 1u);
  EXPECT_STREQ(Get(l, 1)->nom, "a");
  l.Unlock();
  // Appending after a partial read continues the numbering.
  EXPECT_EQ(AjouterFiche(l, "d", 4), 2u);
}
