// The pool tables: taking and giving back elements along the chain, growth of the chain when it is
// exhausted, and the resets between calculations.
#include "hiddenline/TableM.h"

#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/GrandesPages.h"

std::atomic<int32_t> PersIncomplet::fNb{0};

uint64_t TableM::fCroissanceMax = TableM::kCroissanceDefaut;
std::atomic<uint64_t> TableM::fCroissanceUtilisee{0};
std::atomic<int32_t> TableM::fNbCroissance{0};

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersCoup";

// A grown table of half a huge page or more lies in whole huge pages straight from the system: the
// tables of a long run are many, and their fresh pages cost more than the records written in them.
uint64_t OctetsPris(uint64_t octets) {
  return octets < kPageGrande / 2 ? octets : (octets + kPageGrande - 1) / kPageGrande * kPageGrande;
}

void* PrendTable(uint64_t octets) {
  if (octets < kPageGrande / 2) return ::operator new(static_cast<std::size_t>(octets), std::nothrow);
  try {
    return PrendGrande(static_cast<std::size_t>(OctetsPris(octets)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void RendTable(void* p, uint64_t octets) {
  if (octets < kPageGrande / 2)
    ::operator delete(p);
  else
    RendGrande(p, static_cast<std::size_t>(OctetsPris(octets)));
}
}  // namespace

void TableM::Signale(int32_t code, int32_t ligne) const {
  gBilanPers.SetBug(code, ligne, kFichier, fClasse);
}

uint32_t TableM::EvalueTaille(int32_t n) const {
  return static_cast<uint32_t>(sizeof(TableM)) +
         GetOctetsElt() * static_cast<uint32_t>(n > 1 ? n : 1);
}

int32_t TableM::GetNbTab(uint32_t octets) const {
  if (octets < sizeof(TableM)) return 0;
  return static_cast<int32_t>((octets - sizeof(TableM)) / GetOctetsElt());
}

void TableM::Init(int32_t n) {
  fMaxTab = n < 0 ? 0 : n;
  Init();
}

void TableM::Init() {
  fBase = 0;
  fSuite = nullptr;
  fNbTab = 0;
  fLibre = 0;
  RAZStatistique();
}

void TableM::RAZStatistique() {
  fNbAppel = 0;
  fAppelMax = 0;
  fAppelExces = 0;
  fLgMax = 0;
}

// Taking in this table, then along the chain:
// 1. a new element while some remain (constant time);
// 2. else the lowest given-back element at or above the hint, the hint following the scan;
// 3. else the next table's answer, shifted by this capacity;
// 4. else, at the chain's end, a grown table able to hold n values;
// 5. else a failure: 229 from the last table, 0 from each table before it.
int32_t TableM::ChercheIci(int32_t n) {
  ++fNbAppel;
  if (fNbTab < fMaxTab) {
    ++fNbTab;
    if (fNbTab > fAppelMax) fAppelMax = fNbTab;
    // A new element is made empty as it is taken: placing a pool touches none of its room.
    InitElement(fNbTab - 1);
    MarquePris(fNbTab - 1);
    return fNbTab - 1;
  }
  for (int32_t i = fLibre; i < fNbTab; ++i) {
    fLibre = i + 1;
    if (IsDisponible(i)) {
      MarquePris(i);
      return i;
    }
  }
  if (fSuite == nullptr) Agrandit(n);
  if (fSuite != nullptr) {
    const int32_t r = fSuite->ChercheIci(n);
    if (r != -1) return r + fMaxTab;
    Signale(0, __LINE__);
  } else {
    Signale(229, __LINE__);
    PersIncomplet::Signale();
  }
  ++fAppelExces;
  return -1;
}

// A list longer than this table's elements first tries the tables after it, growing one at the
// chain's end when needed; only when that fails does an element of this table take it (shortened).
int32_t TableM::Cherche(int32_t n) {
  if (fTailleElt < n) {
    if (fSuite == nullptr) Agrandit(n);
    if (fSuite == nullptr) return ChercheIci(n);
    const int32_t r = fSuite->Cherche(n);
    if (r != -1) return r + fMaxTab;
  }
  return ChercheIci(n);
}

// A grown table has elements of at least this table's values and n, and as many elements as the
// chain up to it (16 at least), halved until the memory is granted within the growth budget: a long
// run's chain stays short, and its tables soon lie in huge pages.
TableM* TableM::Agrandit(int32_t n) {
  const int32_t v = n > fTailleElt ? n : fTailleElt;
  const int32_t chaine = fBase + fMaxTab;
  int32_t nb = chaine > 16 ? chaine : 16;
  const uint64_t octetsElt = GetEnteteElt() + 4ull * static_cast<uint64_t>(v);
  for (; nb > 0; nb /= 2) {
    const uint64_t octets = sizeof(TableM) + octetsElt * static_cast<uint64_t>(nb);
    // The budget is shared by the pools of every thread of a pass: taken first, given back when
    // it is exceeded or the memory refused.
    if (fCroissanceUtilisee.fetch_add(octets) + octets > fCroissanceMax) {
      fCroissanceUtilisee.fetch_sub(octets);
      continue;
    }
    void* place = PrendTable(octets);
    if (place == nullptr) {
      fCroissanceUtilisee.fetch_sub(octets);
      continue;
    }
    TableM* t = Construit(place, v);
    t->fCroissance = 1;
    t->Init(nb);
    ++fNbCroissance;
    SetChainageSuivant(t);
    return t;
  }
  return nullptr;
}

void TableM::UnSet(int32_t i) {
  TableM* t = this;
  while (t != nullptr && i >= t->fMaxTab) {
    i -= t->fMaxTab;
    t = t->fSuite;
  }
  if (t == nullptr || i < 0) {
    Signale(0, __LINE__);
    return;
  }
  t->MarqueLibre(i);
  if (i < t->fLibre) t->fLibre = i;
  if (i == t->fNbTab - 1) {
    int32_t k = i;
    while (k >= 0 && t->IsDisponible(k)) --k;
    t->fNbTab = k + 1;
    if (t->fLibre > t->fNbTab) t->fLibre = t->fNbTab;
  }
}

void* TableM::GetElt(int32_t i) {
  TableM* t = this;
  while (t != nullptr && i >= t->fMaxTab) {
    i -= t->fMaxTab;
    t = t->fSuite;
  }
  if (t == nullptr || i < 0) return nullptr;
  return t->Elt(i);
}

void TableM::PrepareNouveaux(int32_t n) {
  const int32_t fin = n > fMaxTab - fNbTab ? fMaxTab : fNbTab + n;
  if (fin > fNbTab)
    platform::prepareForWriting(Elt(fNbTab),
                                static_cast<int64_t>(fin - fNbTab) * GetOctetsElt());
}

void TableM::UnSetAll() {
  for (TableM* t = this; t != nullptr; t = t->fSuite) {
    t->fNbTab = 0;
    t->fLibre = 0;
  }
}

void TableM::SuprimeChainageSuivant(TableM* t) {
  for (TableM* c = this; c != nullptr; c = c->fSuite)
    if (c->fSuite == t) {
      c->fSuite = nullptr;
      return;
    }
}

void TableM::SetChainageSuivant(TableM* t) {
  TableM* c = this;
  while (c->fSuite != nullptr) c = c->fSuite;
  t->fBase = c->fBase + c->fMaxTab;
  c->fSuite = t;
}

void TableM::LibereCroissance() {
  TableM* c = this;
  while (c->fSuite != nullptr && !c->fSuite->EstCroissance()) c = c->fSuite;
  TableM* g = c->fSuite;
  c->fSuite = nullptr;
  while (g != nullptr) {
    TableM* suite = g->fSuite;
    const uint64_t octets = g->EvalueTaille(g->fMaxTab);
    uint64_t u = fCroissanceUtilisee.load();
    while (!fCroissanceUtilisee.compare_exchange_weak(u, octets > u ? 0 : u - octets)) {
    }
    g->~TableM();
    RendTable(static_cast<void*>(g), octets);
    g = suite;
  }
}

void TableM::RAZChaine() {
  LibereCroissance();
  UnSetAll();
}
