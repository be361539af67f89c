// The plain scene: volumes and masks of every block, then the visibility pass over its edges.
#include "hiddenline/ScenePers.h"

#include <chrono>
#include <new>

#include "geometry/PVec3.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolTrou.h"

namespace {

// The run with the perspective command's own mask mode: a point eye, what lies inside the volumes
// hidden, every gap kind 0 (the planes stay where the volumes put them: pulling the openings'
// side planes back would hide every edge seen through an opening behind its front outline). With
// a section: two domains, 0 on the plane's hidden side (opaque), 1 on its visible side (seen
// through).
class PrmScene final : public PrmMasque {
 public:
  PVec3 GetObs() override { return fObs; }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return true; }
  bool IsCacheCoupe() override { return fCoupe; }
  void GetPlanPrincipal(XPlan& p) override { p = fPlan; }
  int32_t GetNbInterPlan() override { return 2; }
  bool IsOpaque(int32_t d) override { return d == 0; }
  // The hidden side of the plane is the opaque domain 0: the side answers for it.
  CodeVue IsOpaque(const Envelope& e) override { return e.VisibleGlobal(fPlan); }
  CodeVue IsOpaque(const XPoint3* t, int32_t n) override { return fPlan.Voir(n, t); }
  CodeVue IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) override {
    return Dans(fPlan.Voir(n, t), d);
  }
  CodeVue IsInInterPlan(const Envelope& e, int32_t d) override {
    return Dans(e.VisibleGlobal(fPlan), d);
  }
  int32_t GetInterPlan(XPlan* plans, int32_t d) override {
    plans[0] = fPlan;
    if (d == 1) plans[0].Inverser();
    return 1;
  }
  int32_t GetPlanOpaque(XPlan* plans, int32_t d) override {
    return d == 0 ? GetInterPlan(plans, 0) : 0;
  }

  PVec3 fObs;
  EqListe* fListe = nullptr;
  bool fCoupe = false;
  XPlan fPlan;

 private:
  static CodeVue Dans(CodeVue cote, int32_t d) {
    if (cote == kCodePA) return kCodePA;
    return (cote == kCodeCA) == (d == 0) ? kCodeCA : kCodeVI;
  }
};

double Secondes(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void ScenePers::AjouteBloc(const XPoint3* bas, const XPoint3* haut) {
  Bloc b;
  for (int32_t i = 0; i < 4; ++i) {
    b.bas[i] = bas[i];
    b.haut[i] = haut[i];
  }
  fBlocs.push_back(b);
}

void ScenePers::AjouteTrou(const XPoint3* debuts, const XPoint3* fins) {
  if (fBlocs.empty()) return;
  Trou t;
  for (int32_t i = 0; i < 4; ++i) {
    t.debuts[i] = debuts[i];
    t.fins[i] = fins[i];
  }
  fBlocs.back().trous.push_back(t);
}

std::vector<ScenePers::Piece> ScenePers::GetAretes() const {
  std::vector<Piece> a;
  for (const Bloc& b : fBlocs) {
    for (int32_t i = 0; i < 4; ++i) {
      a.push_back({b.bas[i], b.bas[(i + 1) % 4]});
      a.push_back({b.haut[i], b.haut[(i + 1) % 4]});
      a.push_back({b.bas[i], b.haut[i]});
    }
    for (const Trou& t : b.trous)
      for (int32_t i = 0; i < 4; ++i) {
        a.push_back({t.debuts[i], t.debuts[(i + 1) % 4]});
        a.push_back({t.fins[i], t.fins[(i + 1) % 4]});
        a.push_back({t.debuts[i], t.fins[i]});
      }
  }
  return a;
}

std::vector<ScenePers::Piece> ScenePers::Calcule(const XPoint3& oeil, Bilan* bilan) const {
  Bilan b;
  const auto t0 = std::chrono::steady_clock::now();

  // One volume record at a time (the block and its holes), the masks into the main list.
  std::vector<uint64_t> zoneVol(1024, 0);
  uint32_t taille = 65536;
  for (const Bloc& bl : fBlocs) taille += 4u * (1876u + 3224u * uint32_t(bl.trous.size()));
  std::vector<uint64_t> zoneMasque(taille / 8 + 1, 0);
  EqListe* liste = new (zoneMasque.data()) EqListe;
  liste->Init(taille, kCodeCA);
  liste->AjouteFixe(kCodePA);
  PrmScene prm;
  prm.fObs.Init(oeil);
  prm.fListe = liste;
  prm.fPlan = fPlan;
  // The face-based masks and the cut faces cut faces while they are built.
  std::vector<uint64_t> surpluFac(1 << 16, 0);
  CoupFac::InitSurplu(surpluFac.data(), static_cast<uint32_t>(surpluFac.size() * 8));
  for (const Bloc& bl : fBlocs) {
    VolBloc* v = new (zoneVol.data()) VolBloc;
    v->Init(bl.bas.data(), bl.haut.data());
    v->SetTaille(static_cast<uint32_t>(zoneVol.size() * 8));
    for (const Trou& t : bl.trous) {
      BipO cotes[4];
      for (int32_t i = 0; i < 4; ++i) cotes[i].Init(t.debuts[i], t.fins[i]);
      v->Ajoute(cotes, 4);
    }
    const int32_t avant = liste->GetNbElem();
    // With the section, a block wholly in the opaque domain gets its masks without the section,
    // one across the plane its masks for the opaque domain, one beyond it none.
    const CodeVue cote = fCoupe ? v->GetVolume().VisibleGlobal(fPlan) : kCodeCA;
    prm.fCoupe = fCoupe && cote == kCodePA;
    if (cote == kCodePA && fCoupe)
      v->CalculMasqueInterCoupe(prm, 0);
    else if (cote == kCodeCA && fMasque2)
      v->CalculMasque2(prm);
    else if (cote == kCodeCA)
      v->CalculMasque(prm);
    b.masques += liste->GetNbElem() - avant;
    b.volumes += 1;
    b.faces += 6 + 4 * static_cast<int32_t>(bl.trous.size());
    v->~VolBloc();
  }
  CoupFac::FinSurplu();
  b.octets = liste->GetTaille();
  b.tMasques = Secondes(t0);

  const auto t1 = std::chrono::steady_clock::now();
  std::vector<uint64_t> surplu(1 << 17, 0);
  CoupSeg::InitSurplu(surplu.data(), static_cast<uint32_t>(surplu.size() * 8));
  std::vector<Piece> vus;
  EqPers::RAZCompteurs();
  for (const Piece& a : GetAretes()) {
    ++b.aretes;
    PersSeg s;
    s.Init(a[0], a[1]);
    liste->PartVisible(s);
    if (s.EstVide()) continue;
    for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
      vus.push_back({s.GetDebutSousElement(i), s.GetFinSousElement(i)});
  }
  CoupSeg::FinSurplu();
  b.tVisibilite = Secondes(t1);
  b.rapides = EqPers::fNbTestRapide;
  b.coupes = EqPers::fNbCoupe;
  b.pieces = static_cast<int32_t>(vus.size());
  if (bilan != nullptr) *bilan = b;
  return vus;
}
