// Sorted record lists: a Liste with a sort index mapping display positions to record IDs, for the
// dialog lists of layers, styles, units, drawings, views, sections and library entries. The record
// IDs never change when the user re-sorts.
#pragma once

#include "foundation/Liste.h"

// Sort orders of Trier and GetOrdre.
enum : int16_t {
  kTriAucun = 0,  // displayable records in ID order
  kTriNomCroissant = 1,
  kTriNomDecroissant = 2,
  kTriCourant = 3,  // argument only: sort again with the stored order
  kTriCompteurCroissant = 4,
  kTriCompteurDecroissant = 5,
};

class ListeTrier : public Liste {
 public:
  ListeTrier();
  ~ListeTrier() override;

  // Drops erased records from the end of the list only; no ID changes; returns 0.
  int32_t Compacter() override;
  void Trier(int16_t order) override;
  ElemListe* GetElementTrier(uint32_t position) override;
  int16_t GetOrdre() override { return fOrdre; }
  uint32_t GetIDRef(uint32_t position) override;

  // The sort index, or null when there is none.
  Table* GetIndexTri() const { return fTri; }

 private:
  Table* fTri;  // entry k: ID of the record shown at position k
  int16_t fOrdre;
};
