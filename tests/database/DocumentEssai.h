// Surroundings shared by the tests of the native document: a header record with fixed contents, an
// element of a registered code added with its history, and a database written to bytes and read
// back through the chunk stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceApp.h"
#include "support/DocumentMemoire.h"

namespace kivtest {

// An element of a registered code, with a history of n references to `ref` and m parameters when
// n + m > 0; its ID.
inline uint32_t AjouterElement(BaseDD& b, uint32_t code, uint32_t n = 0, uint32_t m = 0,
                               uint32_t ref = 0) {
  b.Unlock();
  const TypeElem* t = TrouverTypeElem(code);
  EXPECT_NE(t, nullptr);
  const uint32_t hist = n + m > 0 ? Historique::GetTaille(n, m) : 0;
  void* place = b.GetNouveau(t->fTailleClasse + hist);
  ElemBase* e = ConstruireElem(place, code);
  const uint32_t offset = static_cast<uint32_t>(reinterpret_cast<char*>(e->GetHistoriquePos()) -
                                                reinterpret_cast<char*>(e));
  e->IElemBase(&b, nullptr);
  e->SetTaille(offset + hist);
  e->SetTailleMax(offset + hist);
  if (n + m > 0) {
    Historique* h = nullptr;
    EXPECT_EQ(e->GetNewHistorique(&h, 3, n, m), 0);
    for (uint32_t i = 1; i <= n; ++i) {
      XPoint3 p(100.0 * i, 0, 0);
      PntC pc;
      pc.Init(eSommet, &p, ref, 1, 0, 0);
      h->SetPntC(pc, i);
    }
    for (uint32_t j = 1; j <= m; ++j) h->SetParam(0.5 * j, j);
  }
  b.AjouterElement(e, 0, 0);
  const uint32_t id = b.GetNbElem();
  b.Unlock();
  return id;
}

// A small set of elements: groups holding joins, histories, an action, a killed element.
inline void RemplirElements(BaseDD& b) {
  const uint32_t g = AjouterElement(b, kTypeGroupe);
  AjouterElement(b, kTypeGroupe, 2, 3, g);
  AjouterElement(b, kTypeRaccordL, 1, 0, g);
  AjouterElement(b, kTypeRaccordT);
  AjouterElement(b, kTypeAction, 0, 2);
  const uint32_t tue = AjouterElement(b, kTypeGroupe);
  ElemBase* e = b.GetElemBase(tue);
  e->FlagON(kElemTue);
  e->SetDeces(41);
  b.Unlock();
}

// The whole file as the program saves it: the 32-byte file header, then the chunks.
inline std::vector<uint8_t> EcrireDocument(BaseDD& b) {
  EnteteFixe();
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(gPrefDataHead.Write(&f), 0);
  EXPECT_EQ(WriteKiVFile(b, &f), 0);
  EXPECT_EQ(f.CloseDataFork(), 0);
  return octets;
}

// Reads the chunk stream that follows the 32-byte file header; the reader's status.
inline int16_t LireDocument(BaseDD& b, std::vector<uint8_t> octets, TKivDoc* doc = nullptr) {
  TKivFile f;
  f.SpecifyMemory(&octets);
  EXPECT_EQ(f.OpenDataFork(kPermRead), 0);
  FileHead h;
  h.Read(&f);
  const int16_t status = ReadKiVFile(b, &f, doc);
  f.CloseDataFork();
  return status;
}

}  // namespace kivtest
