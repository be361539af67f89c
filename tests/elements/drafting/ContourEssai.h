// Helpers of the contour and room tests: contours added from their points, from a stored block of
// sub-elements, or from a construction history replayed through the element's own replay (on a
// copy of the history, as the database does), and a sink that records what an explosion sends.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DessinEssai.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "render/ProcAction.h"
#include "support/HistoriqueEssai.h"

namespace dessin_essai {

// Records every primitive.
struct Enregistreur : ProcAction {
  std::vector<XPoint3> segA, segB;
  std::vector<std::vector<XPoint3>> faces3, faces4;
  int32_t arcs = 0, cercles = 0, plumes = 0;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    segA.push_back(a);
    segB.push_back(b);
    return 0;
  }
  int16_t ActionArc(const XPoint3&, const XPoint3& b, const XPoint3&) override {
    ++arcs;
    currentPoint = b;
    return 0;
  }
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override {
    ++cercles;
    return 0;
  }
  int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    faces3.push_back({a, b, c});
    return 0;
  }
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override {
    faces4.push_back({a, b, c, d});
    return 0;
  }
  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override { ++plumes; }
  size_t NbSeg() const { return segA.size(); }
};

class BaseContour : public BaseDessin {
 protected:
  // A contour (or room) built by replaying a history with room for `points` points; its ID, the
  // replay's result in *resultat.
  uint32_t AjouterContourHisto(uint32_t code, uint32_t fn, const std::vector<PntC>& pcs,
                               const std::vector<double>& params, int16_t* resultat,
                               uint32_t points = 200,
                               uint32_t flags = kContourFerme | kContourTrace) {
    const uint32_t fixe = code == kTypeContour ? sizeof(Contour) : sizeof(ContourPiece);
    const uint32_t total = fixe + 4 + 24 * points + kivtest::PlaceHistorique(pcs, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(
        code, total,
        [&](ElemBase* e) {
          e->FlagON(flags);
          const Historique* h = kivtest::EcrireHistorique(e, fn, pcs, params);
          e->SetTaille(static_cast<Contour*>(e)->CalculTailleSansHist() + h->GetTaille());
          r = e->ExecuteHistos();
        },
        true);
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  Contour* C(uint32_t id) { return static_cast<Contour*>(base.GetElemBase(id)); }
  ContourPiece* P(uint32_t id) { return static_cast<ContourPiece*>(base.GetElemBase(id)); }

 public:
  static std::vector<XPoint3> Points(const Contour* c) {
    std::vector<XPoint3> v;
    XPoint3 p;
    for (uint32_t i = 0; c->GetPt(&p, i) == 0; ++i) v.push_back(p);
    return v;
  }
  static std::vector<XPoint3> Carre(double x, double y, double cote) {
    return {XPoint3(x, y, 0), XPoint3(x + cote, y, 0), XPoint3(x + cote, y + cote, 0),
            XPoint3(x, y + cote, 0)};
  }
};

}  // namespace dessin_essai
