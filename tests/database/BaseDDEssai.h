// A small element kind for the database's tests: a point with an optional payload whose length a
// history parameter sets, so that a replay can grow or shrink the record, and a history whose
// first construction point follows a vertex of another element.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "geometry/TMatrice4.h"

namespace basedd_essai {

// PrintTo for the test messages.
inline void PrintTo(const XPoint3& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// Identifiers of the elements replayed, in replay order.
inline std::vector<uint32_t> gRejoues;

class ElemEssai : public ElemBase {
 public:
  ElemEssai() { SetTaille(sizeof(ElemEssai)); }

  uint32_t GetType() const override { return fType; }

  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElemEssai) +
                                         8u * fNbDonnees);
  }

  // Position = vertex of construction point 1; payload length = parameter 1 (when present); a
  // negative parameter makes the replay fail.
  int16_t ExecuteHisto(Historique* h) override {
    gRejoues.push_back(GetID());
    if (h->GetNbPntC() >= 1) {
      XPoint3 p;
      h->GetPt(&p, 1, GetBase());
      fPos = p;
    }
    if (h->GetNbParam() >= 1) {
      double v = 0;
      h->GetParam(&v, 1);
      if (v < 0) return -1;
      const uint32_t n = static_cast<uint32_t>(v);
      const uint32_t taille = sizeof(ElemEssai) + 8u * n + h->GetTaille();
      if (taille > GetTailleMax()) return -1;
      fNbDonnees = n;
      for (uint32_t i = 0; i < n; ++i) {
        const double d = 1000.0 + i;
        std::memcpy(reinterpret_cast<char*>(this) + sizeof(ElemEssai) + 8u * i, &d, 8);
      }
      SetTaille(taille);
    }
    return 0;
  }

  int16_t GetPt(XPoint3* out, uint32_t) const override {
    *out = fPos;
    return 0;
  }

  int16_t ModifierElem(TMatrice4* m, uint8_t) override {
    m->Transforme(&fPos, 1);
    return 0;
  }

  bool GetEncombrement(XPoint3* min, XPoint3* max) override {
    if (!fAvecBoite) return false;
    *min = fPos;
    *max = fPos;
    return true;
  }

  uint32_t fType = 0x7E;
  uint8_t fAvecBoite = 1;
  uint32_t fNbDonnees = 0;
  XPoint3 fPos;
};

// One construction point of a history: a vertex of element id1 (and id2 when given).
struct Ref {
  uint32_t id1;
  uint32_t id2 = 0;
};

struct Nouveau {
  XPoint3 pos{};
  std::vector<Ref> refs{};
  std::vector<double> params{};
  uint32_t type = 0x7E;
  uint32_t flagsEnPlus = 0;  // e.g. 0x800 for a late element
  uint32_t donnees = 0;      // initial payload length, in doubles
};

// Builds and adds one element; returns its identifier (0 when it was not added) and the status.
inline uint32_t Ajouter(BaseDD& base, const Nouveau& n, uint8_t snapshot = 0, uint8_t hold = 0,
                        int16_t* status = nullptr) {
  const bool avecHist = !n.refs.empty() || !n.params.empty();
  const uint32_t hist = avecHist ? Historique::GetTaille(static_cast<uint32_t>(n.refs.size()),
                                                         static_cast<uint32_t>(n.params.size()))
                                 : 0;
  const uint32_t taille = static_cast<uint32_t>(sizeof(ElemEssai)) + 8u * n.donnees + hist;
  void* place = base.GetNouveau(taille);
  if (place == nullptr) return 0;
  auto* e = new (place) ElemEssai;
  e->SetTaille(taille);
  e->SetTailleMax(taille);
  e->IElemBase(&base, nullptr);
  e->fType = n.type;
  e->fPos = n.pos;
  e->fNbDonnees = n.donnees;
  e->FlagON(n.flagsEnPlus);
  if (avecHist) {
    Historique* h = nullptr;
    e->GetNewHistorique(&h, 1, static_cast<uint32_t>(n.refs.size()),
                        static_cast<uint32_t>(n.params.size()));
    for (uint32_t i = 0; i < n.refs.size(); ++i) {
      PntC p;
      p.Init(eSommet, &n.pos, n.refs[i].id1, 1, n.refs[i].id2, 0);
      h->SetPntC(p, i + 1);
    }
    for (uint32_t j = 0; j < n.params.size(); ++j) h->SetParam(n.params[j], j + 1);
  }
  const int16_t st = base.AjouterElement(e, snapshot, hold);
  if (status != nullptr) *status = st;
  const uint32_t id = st == -1 ? 0 : e->GetID();
  base.Unlock();
  return id;
}

inline ElemEssai* Elem(BaseDD& base, uint32_t id) {
  return static_cast<ElemEssai*>(base.GetElemBase(id));
}

// A database made as a document's: full, with undo; no owner document.
class BaseDDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::OpenBuffer(), 0);
    ASSERT_EQ(base.IBaseDD(nullptr, 1, 1), 0);
    gRejoues.clear();
  }
  void TearDown() override { BaseDD::CloseBuffer(); }

  BaseDD base;
};

}  // namespace basedd_essai
