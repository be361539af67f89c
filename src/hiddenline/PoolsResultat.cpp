// A kept result's own pools: the lists of a finished run that outgrew their records are copied out
// of the calling thread's overflow pools into two blocks sized for them (segment lists, face
// lists), each list into the smallest table whose elements hold it, and the records pointed at the
// copies; while a `Lecture` lasts, the calling thread reads and cuts through these pools in place of
// its own.
#include "hiddenline/PoolsResultat.h"

#include <array>
#include <new>
#include <vector>

#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

// The element rooms of the tables, smallest first: a list goes to the first table whose elements
// hold it, and a table found full passes the list on to the next, larger one.
constexpr std::array<int32_t, 3> kRoomsSeg = {CoupSegM::kTailleElt, 1000, CoupSeg::kListeMax};
constexpr std::array<int32_t, 4> kRoomsFac = {200, 500, 4000, CoupFac::kListeMax};

template <size_t N>
size_t Classe(const std::array<int32_t, N>& rooms, int32_t n) {
  for (size_t k = 0; k < N; ++k)
    if (n <= rooms[k]) return k;
  return N - 1;
}

uint64_t Aligne(uint64_t octets) { return (octets + 7) & ~uint64_t{7}; }

// One table per room that some list needs (the first always, empty or not), in one block.
template <size_t N, class Fabrique>
TableM* Chaine(const std::array<int32_t, N>& rooms, const std::array<int32_t, N>& nombres,
               std::unique_ptr<uint64_t[]>& bloc, uint64_t& octets, Fabrique fabrique) {
  uint64_t total = 0;
  for (size_t k = 0; k < N; ++k)
    if (k == 0 || nombres[k] > 0)
      total += Aligne(sizeof(TableM) + (4u * static_cast<uint64_t>(rooms[k]) + 16u) *
                                           static_cast<uint64_t>(nombres[k]));
  bloc.reset(new (std::nothrow) uint64_t[total / 8]);
  if (bloc == nullptr) return nullptr;
  octets += total;
  char* p = reinterpret_cast<char*>(bloc.get());
  TableM* tete = nullptr;
  for (size_t k = 0; k < N; ++k) {
    if (k != 0 && nombres[k] == 0) continue;
    TableM* t = fabrique(p, k);
    t->Init(nombres[k]);
    if (tete == nullptr)
      tete = t;
    else
      tete->SetChainageSuivant(t);
    p += Aligne(t->EvalueTaille(nombres[k]) - (nombres[k] == 0 ? t->GetOctetsElt() : 0));
  }
  return tete;
}

// The records of the group whose lists lie in a pool, in the group's order: its members shared out
// among the threads in runs, each thread noting its own, the runs joined in order.
std::vector<PersObj*> NotesEnPool(PersGroupe& objets) {
  std::vector<PersObj*> membres(static_cast<size_t>(objets.GetNbElem()));
  PersObj* m = objets.GetFirst();
  for (PersObj*& x : membres) {
    x = m;
    m = objets.GetNext(m);
  }
  constexpr size_t kParFil = 64;  // members enough to be worth a thread
  const int32_t fils = NbFils(0, membres.size() / kParFil + 1);
  std::vector<ParFil<std::vector<PersObj*>>> notes(static_cast<size_t>(fils));
  const auto note = [&](int32_t f) {
    const size_t debut = membres.size() * static_cast<size_t>(f) / static_cast<size_t>(fils);
    const size_t fin = membres.size() * static_cast<size_t>(f + 1) / static_cast<size_t>(fils);
    std::vector<PersObj*>& v = notes[static_cast<size_t>(f)].v;
    v.clear();
    for (size_t i = debut; i < fin; ++i) NoteEnPool(*membres[i], v);
  };
  std::vector<PersObj*> enPool;
  if (!EnParallele(fils, note, {}, true)) {
    NoteEnPool(objets, enPool);
    return enPool;
  }
  size_t total = 0;
  for (const auto& p : notes) total += p.v.size();
  enPool.reserve(total);
  for (const auto& p : notes) enPool.insert(enPool.end(), p.v.begin(), p.v.end());
  return enPool;
}

uint64_t OctetsCroissance(TableM* t) {
  uint64_t n = 0;
  for (; t != nullptr; t = t->GetSuiteChainage())
    if (t->EstCroissance()) n += t->EvalueTaille(t->GetMaxTab());
  return n;
}

}  // namespace

PoolsResultat::~PoolsResultat() {
  if (fSeg != nullptr) fSeg->LibereCroissance();
  if (fFac != nullptr) fFac->LibereCroissance();
}

bool PoolsResultat::Prends(PersGroupe& objets) {
  // Taken once: the records index these pools already.
  if (fSeg != nullptr) return true;
  CoupSegM* const segSien = CoupSeg::fSurplu;
  TabFacM* const facSien = CoupFac::fSurplu;
  const std::vector<PersObj*> enPool = NotesEnPool(objets);
  // The lists that will not fit their records' own room, by the room of the element they need.
  std::array<int32_t, kRoomsSeg.size()> nbSeg{};
  std::array<int32_t, kRoomsFac.size()> nbFac{};
  for (PersObj* x : enPool) {
    switch (x->GetType()) {
      case kTypePersSeg:
      case kTypePersCer: {
        CoupSeg& c = x->GetType() == kTypePersSeg ? static_cast<PersSeg*>(x)->GetCoupe()
                                                  : static_cast<PersCer*>(x)->GetCoupe();
        const int32_t n = c.GetNbCoupure();
        if (n > c.GetMaxCoupure()) ++nbSeg[Classe(kRoomsSeg, n)];
        break;
      }
      case kTypePersFac:
      case kTypePersFace: {
        CoupFac& c = static_cast<PersSur*>(x)->GetCoupure();
        const int32_t n = c.GetNbCoupure();
        if (n > c.GetMaxCoupure()) ++nbFac[Classe(kRoomsFac, n)];
        break;
      }
      default: break;
    }
  }
  uint64_t octets = 0;
  std::unique_ptr<uint64_t[]> blocSeg, blocFac;
  TableM* seg = Chaine(kRoomsSeg, nbSeg, blocSeg, octets, [](char* p, size_t k) -> TableM* {
    return new (p) CoupSegM(kRoomsSeg[k]);
  });
  TableM* fac = seg == nullptr ? nullptr
                               : Chaine(kRoomsFac, nbFac, blocFac, octets,
                                        [](char* p, size_t k) -> TableM* {
                                          if (k == 0) return new (p) CoupFacM1(kRoomsFac[k]);
                                          if (k == 1) return new (p) CoupFacM2(kRoomsFac[k]);
                                          return new (p) CoupFacM3(kRoomsFac[k]);
                                        });
  if (seg == nullptr || fac == nullptr) return false;
  // The lists copied from the calling thread's pools into these, which the records then index.
  CoupSeg::fSurplu = static_cast<CoupSegM*>(seg);
  CoupFac::fSurplu = static_cast<TabFacM*>(fac);
  for (PersObj* x : enPool) {
    switch (x->GetType()) {
      case kTypePersSeg:
        if (segSien != nullptr) static_cast<PersSeg*>(x)->GetCoupe().Rapatrie(*segSien);
        break;
      case kTypePersCer:
        if (segSien != nullptr) static_cast<PersCer*>(x)->GetCoupe().Rapatrie(*segSien);
        break;
      case kTypePersFac:
      case kTypePersFace:
        if (facSien != nullptr) static_cast<PersSur*>(x)->GetCoupure().Rapatrie(*facSien);
        break;
      default: break;
    }
  }
  CoupSeg::fSurplu = segSien;
  CoupFac::fSurplu = facSien;
  fBlocSeg = std::move(blocSeg);
  fBlocFac = std::move(blocFac);
  fSeg = static_cast<CoupSegM*>(seg);
  fFac = static_cast<TabFacM*>(fac);
  fOctets = octets;
  return true;
}

uint64_t PoolsResultat::GetOctets() const {
  return fOctets + OctetsCroissance(fSeg) + OctetsCroissance(fFac);
}

PoolsResultat::Lecture::Lecture(PoolsResultat* pools) {
  if (pools == nullptr || pools->fSeg == nullptr) return;
  fActive = true;
  fSeg = CoupSeg::fSurplu;
  fFac = CoupFac::fSurplu;
  CoupSeg::fSurplu = pools->fSeg;
  CoupFac::fSurplu = pools->fFac;
}

PoolsResultat::Lecture::~Lecture() {
  if (!fActive) return;
  CoupSeg::fSurplu = fSeg;
  CoupFac::fSurplu = fFac;
}
