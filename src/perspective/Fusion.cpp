// The merge of the chunks into the run's areas (see Fusion.h).
#include "perspective/Fusion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hiddenline/PrmPers.h"
#include "perspective/ParcoursInterne.h"
#include "platform/PrepareMemory.h"

namespace parcours {

namespace {

// Copies n bytes to an area's end: whole 16-byte lines go straight to memory, past the caches
// (the run's areas are far larger than they are, and the lines are read again only by the
// visibility pass), so that no line is read before it is written.
void CopieLoin(char* dest, const char* source, size_t n) {
#if defined(__SSE2__)
  // Streaming stores need a 16-byte aligned destination, so an ordinary copy first goes up to the
  // next boundary: an address ending in hexadecimal 5 takes 11 bytes, an aligned one none. Of 200
  // bytes sent there, 128 are then streamed and the last 61 copied normally.
  const size_t tete =
      std::min(n, static_cast<size_t>((16 - (reinterpret_cast<uintptr_t>(dest) & 15)) & 15));
  std::memcpy(dest, source, tete);
  dest += tete, source += tete, n -= tete;
  for (; n >= 64; n -= 64, dest += 64, source += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dest + 48), d);
  }
  std::memcpy(dest, source, n);
  // Streaming stores are weakly ordered; the fence makes them visible before any later store, such
  // as one telling another thread that the copy is done.
  _mm_sfence();
#else
  std::memcpy(dest, source, n);
#endif
}

}  // namespace

Fusion::Fusion(PrmPers& prm)
    : fPrm(prm),
      fObjets(prm.GetObjet()),
      fMasques(prm.GetMasque()),
      fVolumes(prm.GardeVolumes() ? prm.GetVolume() : nullptr) {
  // Index 0 stands for the masks and 1 for the volumes throughout. These ends start at the
  // committed ends, then run ahead as Reserve hands out room that Engage commits later, so chunks
  // must be engaged in the order they were reserved.
  fFin[0] = fMasques != nullptr ? static_cast<char*>(fMasques->GetSuivant()) : nullptr;
  fFin[1] = fVolumes != nullptr ? static_cast<char*>(fVolumes->GetSuivant()) : nullptr;
}

// Returns the pages still to prepare for n bytes at dest, or an empty pair, and moves pret on. It
// looks 8 MB ahead so that most calls find nothing to do: a first megabyte at offset 0 gives 0 to
// 9 MB, and later room ending by 9 MB gives nothing. Near the area's end the range stops at
// limite.
std::pair<char*, char*> Fusion::Pages(char*& pret, char* dest, uint32_t n, char* limite) {
  constexpr std::ptrdiff_t kPas = std::ptrdiff_t{8} << 20;
  char* const bout = dest + n;
  if (bout <= pret) return {nullptr, nullptr};
  char* const debut = pret != nullptr && pret > dest ? pret : dest;
  char* const fin = limite - bout > kPas ? bout + kPas : limite;
  pret = std::max(fin, bout);
  return {debut, fin};
}

// Covers the gap between the committed objects and jusque with one filler record, so that the list
// stays continuous. A gap too small for a Bouche, or a negative one, is reported and left as it
// is.
void Fusion::Comble(char* jusque) {
  char* const fin = static_cast<char*>(fObjets->GetSuivant());
  if (fin == jusque) return;
  if (jusque - fin < static_cast<std::ptrdiff_t>(sizeof(Bouche))) {
    Bug(0, __LINE__);
    return;
  }
  auto* b = new (fin) Bouche(static_cast<uint32_t>(jusque - fin));
  fObjets->AjouteLeSuivant();
  b->Ferme();
}

template <class Zone, class Membre>
bool Fusion::Place(Tranche& t, Zone& zone, Membre* m, int32_t a, int32_t code) {
  // For a reserved chunk Copie has already put the record at its final address, and the caller
  // only has to commit it. Otherwise the record is copied here to the area's end, where the
  // caller's AjouteLeSuivant expects it.
  if (t.reservee) return true;
  const uint32_t n = m->GetTaille();
  if (zone.GetTailleDispo() < n) {
    Bug(code, __LINE__);
    return false;
  }
  char* dest = static_cast<char*>(zone.GetSuivant());
  const auto [debut, fin] = Pages(fPrets[a], dest, n, Limite(&zone));
  if (fin > debut) platform::prepareForWriting(debut, fin - debut);
  std::memcpy(dest, static_cast<void*>(m), n);
  return true;
}

void Fusion::Reserve(Tranche& t) {
  Piece& p = *t.piece;
  t.octets[0] = p.masques == nullptr ? 0 : Octets(t.fins.masques, p.premierMasque);
  t.octets[1] =
      p.volumes == nullptr || fVolumes == nullptr ? 0 : Octets(t.fins.volumes, p.volumes->GetFirst());
  char* limites[2] = {Limite(fMasques), Limite(fVolumes)};
  // Both areas are tested before either end moves, so a chunk gets room in both or in neither.
  for (int32_t a = 0; a < 2 && !fPlein; ++a)
    if (t.octets[a] > 0 && limites[a] - fFin[a] < static_cast<std::ptrdiff_t>(t.octets[a]))
      fPlein = true;
  // Once set, fPlein refuses every later reservation as well: the records now go in one by one at
  // the committed end, and room given out beyond them would no longer match it.
  if (fPlein || t.lent) {
    fPlein = true;
    return;
  }
  for (int32_t a = 0; a < 2; ++a) {
    t.dest[a] = fFin[a];
    if (t.octets[a] == 0) continue;
    fFin[a] += t.octets[a];
    t.pages[a] = Pages(fPrets[a], t.dest[a], t.octets[a], limites[a]);
  }
  t.reservee = true;
}

void Fusion::Copie(Tranche& t) {
  // An unreserved chunk has no destination yet; Engage places its records one by one.
  if (!t.reservee) return;
  for (const auto& [debut, fin] : t.pages)
    if (fin > debut) platform::prepareForWriting(debut, fin - debut);
  Piece& p = *t.piece;
  const void* sources[2] = {p.premierMasque,
                            p.volumes != nullptr ? p.volumes->GetFirst() : nullptr};
  for (int32_t a = 0; a < 2; ++a)
    if (t.octets[a] > 0) CopieLoin(t.dest[a], static_cast<const char*>(sources[a]), t.octets[a]);
}

void Fusion::Engage(Tranche& t) {
  Piece& p = *t.piece;
  EqPers* m = p.masques != nullptr ? p.masques->GetFirst() : nullptr;
  VolPers* v = p.volumes != nullptr ? p.volumes->GetFirst() : nullptr;
  PersObj* o = reinterpret_cast<PersObj*>(t.premier);
  std::vector<Envelope>* boites = fPrm.GetBoitesMasque();
  bool objets = false;
  for (const Part& part : t.parts) objets = objets || part.objets > 0;
  if (objets) Comble(t.premier);
  // The cursors m, v and o run on from part to part, so the counts in the parts must follow the
  // order of the records in the chunk. Objects are not copied: they already lie in the area and
  // are only committed.
  for (const Part& part : t.parts) {
    for (int32_t k = 0; k < part.volumes; ++k, v = p.volumes->GetNext(v))
      if (fVolumes != nullptr && Place(t, *fVolumes, v, 1, 329)) fVolumes->AjouteLeSuivant();
    const int32_t avant = fMasques != nullptr ? fMasques->GetNbElem() : 0;
    for (int32_t k = 0; k < part.masques; ++k, m = p.masques->GetNext(m))
      if (Place(t, *fMasques, m, 0, 19)) fMasques->AjouteLeSuivant();
    if (boites != nullptr && fMasques != nullptr && fMasques->GetNbElem() > avant) {
      // Keeps one box per mask at the same index. With 10 masks before this part, 8 boxes listed
      // and 3 masks added, the first call pads to 10 with default boxes and the second gives masks
      // 10 to 12 the part's box. Refused masks get none.
      boites->resize(static_cast<size_t>(avant), Envelope());
      boites->resize(static_cast<size_t>(fMasques->GetNbElem()), part.boite);
    }
    for (int32_t k = 0; k < part.objets; ++k, o = fObjets->GetNext(o)) {
      if (static_cast<void*>(o) != fObjets->GetSuivant()) Bug(0, __LINE__);
      fObjets->AjouteLeSuivant();
    }
  }
  // Each area ends where the chunk's room did: every record was committed where it lies.
  if ((objets && fObjets->GetSuivant() != t.fin) ||
      (t.reservee &&
       ((fMasques != nullptr && fMasques->GetSuivant() != t.dest[0] + t.octets[0]) ||
        (fVolumes != nullptr && fVolumes->GetSuivant() != t.dest[1] + t.octets[1]))))
    Bug(0, __LINE__);
  // One marked chunk is enough to mark the whole merge, and later chunks cannot clear it.
  fPierre = fPierre || t.pierre;
}

}  // namespace parcours
