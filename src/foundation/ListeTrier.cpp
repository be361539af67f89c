// Sorted record lists: building the sort index by name or by use counter, reading through it, and
// the trailing-record compaction of the dialog lists.
#include "foundation/ListeTrier.h"

#include <cctype>
#include <cstring>

namespace {

constexpr uint32_t kTailleCle = 256;

void EnMajuscules(char* texte) {
  for (unsigned char* c = reinterpret_cast<unsigned char*>(texte); *c; ++c)
    *c = static_cast<unsigned char>(std::toupper(*c));
}

}  // namespace

ListeTrier::ListeTrier() : fTri(nullptr), fOrdre(kTriAucun) {}

ListeTrier::~ListeTrier() { delete fTri; }

int32_t ListeTrier::Compacter() {
  uint32_t nb = GetNbElem();
  while (nb > 0 && GetElement(nb)->EstEffacable()) --nb;
  GetIndex().SetNbElem(nb);
  Unlock();
  return 0;
}

// Sort outline:
//  1. the index lists the displayable records in ID order;
//  2. unless the order is 0, an exchange sort over positions 1..n compares the upper-cased keys of
//     positions i and j (read through the partly sorted index) and exchanges them when they are out
//     of order. The sort is not stable: for keys B, B, A ascending the result is A, B(2nd), B(1st).
void ListeTrier::Trier(int16_t order) {
  if (order != kTriCourant) fOrdre = order;
  if (fTri == nullptr) {
    Table* tri = new Table;
    if (tri == nullptr) return;
    if (tri->ITable(sizeof(uint32_t)) != 0) {
      delete tri;
      return;
    }
    fTri = tri;
  }
  fTri->Vider();
  const uint32_t nb = GetNbElem();
  uint32_t n = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    if (!GetElement(id)->EstAffichable()) continue;
    if (fTri->Ajouter(&id) == 0) {
      Unlock();
      fTri->UnlockAll();
      delete fTri;
      fTri = nullptr;
      return;
    }
    ++n;
  }
  fTri->UnlockAll();
  Unlock();
  if (fOrdre == kTriAucun) return;

  const bool croissant = fOrdre == kTriNomCroissant || fOrdre == kTriCompteurCroissant;
  const bool decroissant = fOrdre == kTriNomDecroissant || fOrdre == kTriCompteurDecroissant;
  if (!croissant && !decroissant) return;
  uint32_t* ids = static_cast<uint32_t*>(fTri->GetElementFast(1));
  for (uint32_t i = 1; i < n; ++i) {
    for (uint32_t j = i + 1; j <= n; ++j) {
      char cleI[kTailleCle] = {};
      char cleJ[kTailleCle] = {};
      GetElement(ids[i - 1])->GetNameForTri(cleI, fOrdre);
      GetElement(ids[j - 1])->GetNameForTri(cleJ, fOrdre);
      EnMajuscules(cleI);
      EnMajuscules(cleJ);
      const int c = std::strcmp(cleI, cleJ);
      if ((c > 0 && croissant) || (c < 0 && decroissant)) {
        const uint32_t t = ids[i - 1];
        ids[i - 1] = ids[j - 1];
        ids[j - 1] = t;
      }
    }
    Unlock();
  }
  Unlock();
}

ElemListe* ListeTrier::GetElementTrier(uint32_t position) {
  if (fTri == nullptr) Trier(kTriCourant);
  if (fTri == nullptr) return GetElement(position);
  return GetElement(GetIDRef(position));
}

uint32_t ListeTrier::GetIDRef(uint32_t position) {
  if (fTri == nullptr || position == 0 || position > fTri->GetNbElem()) return position;
  return *static_cast<const uint32_t*>(fTri->GetElementFast(position));
}
