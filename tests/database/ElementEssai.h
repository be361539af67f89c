// A small element for the database tests: a point with a settable type code, a box around the
// point and an optional history of one construction point that places it on another element's
// point; plus the helpers that build a database and add such elements to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "geometry/TMatrice4.h"
#include "support/TempHome.h"

namespace {

constexpr uint32_t kTypeEssai = 0x7E57;

class ElementEssai : public ElemBase {
 public:
  ElementEssai() { SetTaille(static_cast<uint32_t>(sizeof(ElementEssai))); }

  uint32_t GetType() const override { return fType; }
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElementEssai));
  }
  int16_t GetPt(XPoint3* out, uint32_t) const override {
    *out = fPos;
    return 0;
  }
  // The point follows its first construction point.
  int16_t ExecuteHisto(Historique* h) override { return h->GetPt(&fPos, 1, GetBase()); }
  bool GetEncombrement(XPoint3* min, XPoint3* max) override {
    *min = fPos;
    *max = fPos;
    return true;
  }
  int16_t ModifierElem(TMatrice4* m, uint8_t) override {
    m->Transforme(&fPos, 1);
    Modified();
    return 1;
  }

  uint32_t fType = kTypeEssai;
  XPoint3 fPos;
};

// Makes b like a document's database (layers, styles, named drawings), without undo.
inline void Initialiser(BaseDD& b) { ASSERT_EQ(b.IBaseDD(nullptr, 0, 1), 0); }

// Adds an element at p on the layer; with ref, its history places it on element ref's point.
// Returns its ID; the list is left unlocked.
inline uint32_t AjouterEssai(BaseDD& b, XPoint3 p, uint32_t ref = 0, uint16_t calque = 1,
                             uint32_t type = kTypeEssai) {
  const uint32_t taille =
      static_cast<uint32_t>(sizeof(ElementEssai)) + (ref != 0 ? Historique::GetTaille(1, 0) : 0);
  b.Unlock();
  void* place = b.GetNouveau(taille);
  EXPECT_NE(place, nullptr);
  if (place == nullptr) return 0;
  auto* e = new (place) ElementEssai;
  e->SetTaille(taille);
  e->SetTailleMax(taille);
  e->IElemBase(&b, nullptr);
  e->SetCalque(calque);
  e->fType = type;
  e->fPos = p;
  if (ref != 0) {
    Historique* h = nullptr;
    EXPECT_EQ(e->GetNewHistorique(&h, 1, 1, 0), 0);
    PntC pc;
    pc.Init(eSommet, &p, ref, 0, 0, 0);
    h->SetPntC(pc, 1);
  }
  EXPECT_EQ(b.AjouterElement(e, 0, 0), 0);
  const uint32_t id = b.GetNbElem();
  b.Unlock();
  return id;
}

inline ElementEssai* Essai(BaseDD& b, uint32_t id) {
  return static_cast<ElementEssai*>(b.GetElemBase(id));
}

inline XPoint3 Position(BaseDD& b, uint32_t id) {
  const XPoint3 p = Essai(b, id)->fPos;
  b.Unlock();
  return p;
}

// The first and second IDs of the first construction point of element id (0, 0 without history).
inline std::pair<uint32_t, uint32_t> Reference(BaseDD& b, uint32_t id) {
  Historique* h = nullptr;
  std::pair<uint32_t, uint32_t> r{0, 0};
  PntC* p = nullptr;
  if (b.GetElemBase(id)->GetHistorique(&h) == 0 && h->GetPntCPtr(&p, 1) == 0)
    r = {p->GetId1(), p->GetId2()};
  b.Unlock();
  return r;
}

inline void Selectionner(BaseDD& b, uint32_t id) {
  b.GetElemBase(id)->FlagON(kElemSelect);
  b.Unlock();
}

inline bool EstSelectionne(BaseDD& b, uint32_t id) {
  const bool s = b.GetElemBase(id)->Is(kElemSelectEditable);
  b.Unlock();
  return s;
}

// Makes child a child of pere (and of mere when given) and rebuilds the owners' chains.
inline void Lier(BaseDD& b, uint32_t child, uint32_t pere, uint32_t mere = 0) {
  ElemBase* c = b.GetElemBase(child);
  c->SetIDPere(pere);
  c->SetIDMere(mere);
  b.GetElemBase(pere)->MiseAJourFamille(0);
  if (mere != 0) b.GetElemBase(mere)->MiseAJourFamille(0);
  b.Unlock();
}

// Tests of database operations: message texts and a private folder for each test; the clone
// table and the paste buffer are made when nothing made them before, and released after the test.
class EssaiBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    gMess = new ResSTR(1999);
    if (ElemBase::gCloneTable == nullptr) {
      ASSERT_EQ(ElemBase::AtLaunch(), 0);
      fCloneTable = true;
    }
    if (gPressePapier == nullptr) {
      ASSERT_EQ(BaseDD::AtLaunch(), 0);
      fPressePapier = true;
    }
  }
  void TearDown() override {
    if (fPressePapier) BaseDD::AtExit();
    if (fCloneTable) ElemBase::AtExit();
    delete gMess;
    gMess = nullptr;
    KivPrintfFermer();
  }

 private:
  kivtest::TempHome home_{"base"};
  bool fCloneTable = false;
  bool fPressePapier = false;
};

}  // namespace
