// Helpers of the dimension tests: a database of drafting elements with linear and angular
// dimensions added with or without a history (replayed as the database replays, on a copy of the
// history), a sink that records what an explosion sends, and an element kind whose crossings
// with a measuring segment are those of its segment in the plane.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DessinEssai.h"
#include "database/StyleCotation.h"
#include "database/StyleTexte.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "foundation/Messages.h"
#include "render/ProcAction.h"
#include "support/HistoriqueEssai.h"

namespace cotation_essai {

using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

// Everything an explosion sends, in order.
struct Enregistreur : ProcAction {
  struct Texte {
    XPoint3 origine;
    XVecteur3 hauteur, largeur;
    std::string texte;
  };
  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override { suite += 'P'; }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    segs.push_back({a, b});
    suite += 'S';
    return 0;
  }
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override {
    suite += 'C';
    ++cercles;
    return 0;
  }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& m) override {
    arcs.push_back({a, b, m});
    suite += 'A';
    return 0;
  }
  int16_t ActionStyleTxt(StyleTexte&) override {
    suite += 'Y';
    return 0;
  }
  int16_t ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, double,
                    const char* t) override {
    textes.push_back({o, h, w, t});
    suite += 'T';
    return 0;
  }
  std::vector<std::vector<XPoint3>> segs, arcs;
  std::vector<Texte> textes;
  int32_t cercles = 0;
  std::string suite;
};

// A segment whose crossings with a measuring segment a-b (in the plane z = 0) are reported as
// distances from a, as the perspective services report them.
class Traverse : public Segment3 {
 public:
  static constexpr uint32_t kType = 0x7E57;
  uint32_t GetType() const override { return kType; }
  int32_t InterBip(const XPoint3& a, const XPoint3& b, double* out, int32_t max) override {
    if (max < 1) return 0;
    const XPoint3 c = GetPt1(), d = GetPt2();
    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (den == 0.0) return 0;
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
    const double s = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
    if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0) return 0;
    out[0] = t * Distance(a, b);
    return 1;
  }
};

class BaseCotation : public dessin_essai::BaseDessin {
 protected:
  void SetUp() override {
    BaseDessin::SetUp();
    ASSERT_EQ(EnregistrerTypeElem<Traverse>(Traverse::kType, kTailleOrigineSegment3), 0);
  }

  // A linear dimension of n parts without history: origin, direction point, the parts' values and
  // extension lengths, the style.
  uint32_t AjouterCotL(const XPoint3& o, const XPoint3& e, const std::vector<double>& valeurs,
                       int16_t style, double lrap = 0.0, const char* modele = "^0") {
    const uint32_t n = static_cast<uint32_t>(valeurs.size());
    return Ajouter(kTypeCotationL, sizeof(CotationL) + 64 * n, [&](ElemBase* e0) {
      auto* c = static_cast<CotationL*>(e0);
      c->ICotationL(&base, nullptr, n);
      c->SetCotation(o, e, XVecteur3(0, 0, 1000), style);
      c->Init2(lrap);
      for (uint32_t i = 1; i <= n; ++i) c->Init3(i, valeurs[i - 1], lrap, nullptr, modele);
    });
  }

  // A dimension of the kind with n parts (linear) and a history of function fn, replayed once
  // through the history's copy, with `place` bytes of room; the replay's answer in *resultat.
  uint32_t AjouterHistoCot(uint32_t code, uint32_t n, uint32_t fn, const std::vector<PntC>& points,
                           int16_t* resultat = nullptr, uint32_t place = 20000,
                           const char* modele = "^0") {
    int16_t r = 0;
    const uint32_t id = Ajouter(code, place, [&](ElemBase* e) {
      uint32_t fixe = sizeof(CotationA);
      if (code == kTypeCotationL) {
        static_cast<CotationL*>(e)->ICotationL(&base, nullptr, n);
        static_cast<CotationL*>(e)->SetTexte(0, modele);
        fixe = sizeof(CotationL) + 64 * n;
      } else {
        static_cast<CotationA*>(e)->SetTexte(modele);
      }
      e->SetTaille(fixe + kivtest::PlaceHistorique(points));
      kivtest::EcrireHistorique(e, fn, points);
      r = e->ExecuteHistos();
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  CotationL* CotL(uint32_t id) { return static_cast<CotationL*>(base.GetElemBase(id)); }
  CotationA* CotA(uint32_t id) { return static_cast<CotationA*>(base.GetElemBase(id)); }

  // The value as the database's unit writes it.
  std::string Unite(double v) {
    char t[256];
    base.GetUniteLongeur()->NumToPouce(v, t, sizeof t);
    return t;
  }

  template <class C>
  Enregistreur Exploser(C* c) {
    Enregistreur r;
    c->DoExplosion(r);
    return r;
  }
};

}  // namespace cotation_essai
