// The plain scene: volumes and masks of every block, then the visibility pass over its edges.
#include "hiddenline/ScenePers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "foundation/BilanPers.h"
#include "geometry/PVec3.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/IndexMasque.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolTrou.h"

namespace {

// The room of one volume record (a block and its holes), in 8-byte words.
constexpr uint32_t kMotsVolume = 1024;
// The main list's own room beyond its members' estimates.
constexpr uint32_t kTailleListe = 65536;
// A section or face-based masks: a block's entries may take this many times its estimate.
constexpr uint32_t kFacteurCoupe = 4;
// Edges per chunk of the pass; the face pool of the mask build, in 8-byte words.
constexpr size_t kTranche = 64;
// Blocks per chunk of the mask build. A chunk list has twice its blocks' estimates (a block's
// masks may outgrow its estimate by half) and room of its own for the members being built; a
// chunk that still runs out of room is built again in twice the room.
constexpr size_t kTrancheBlocs = 16;
constexpr uint32_t kTailleTranche = 65536;
constexpr int32_t kEssaisTranche = 4;
constexpr uint32_t kMotsSurpluFac = 1u << 16;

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

// Ends a pass's own overflow pools on its thread (their growth released) and gives the thread's
// own back (a calculation's work buffer on the calling thread), however the pass ends. Made after
// the room of the pass's pools, so that it is done before that room goes.
class RendPools {
 public:
  RendPools(TabFacM* fac, CoupSegM* seg) : fFac(fac), fSeg(seg) {}
  RendPools(const RendPools&) = delete;
  RendPools& operator=(const RendPools&) = delete;
  ~RendPools() {
    if (CoupFac::fSurplu != fFac) CoupFac::FinSurplu();
    if (CoupSeg::fSurplu != fSeg) CoupSeg::FinSurplu();
    CoupFac::fSurplu = fFac;
    CoupSeg::fSurplu = fSeg;
  }

 private:
  TabFacM* const fFac;
  CoupSegM* const fSeg;
};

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
  size_t n = 0;
  for (const Bloc& b : fBlocs) n += 12 * (1 + b.trous.size());
  a.reserve(n);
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

// Outline: the masks of the blocks, built a chunk of blocks at a time by the threads, each chunk
// into a list of its own, then copied into the main list in the blocks' order, each block's entries
// remembered with its volume's box; the culling index over them; then the edges, in chunks taken
// in turn by the pass's threads, each thread with its own segment pool, query scratch and counts.
// A chunk's pieces stay in its own slot, so the pieces come out in the edges' order whatever the
// threads did. The calling thread asks the services for a stop request while the others work and
// passes it on.
std::vector<ScenePers::Piece> ScenePers::Calcule(const XPoint3& oeil, Bilan* bilan) const {
  Bilan b;
  const auto t0 = std::chrono::steady_clock::now();
  const uint32_t facteur = fCoupe || fMasque2 ? kFacteurCoupe : 1u;

  // Each block's volume record (the block and its holes) built in a room of its own.
  auto initVolume = [](VolBloc* v, const Bloc& bl) {
    v->Init(bl.bas.data(), bl.haut.data());
    v->SetTaille(kMotsVolume * 8u);
    for (const Trou& t : bl.trous) {
      BipO cotes[4];
      for (int32_t i = 0; i < 4; ++i) cotes[i].Init(t.debuts[i], t.fins[i]);
      v->Ajoute(cotes, 4);
    }
  };

  // The blocks' own estimates size the chunk lists. Records initialise themselves: no room is
  // cleared.
  std::unique_ptr<uint64_t[]> zoneVol(new uint64_t[kMotsVolume]);
  std::vector<uint32_t> estimes(fBlocs.size());
  {
    VolBloc* v = new (zoneVol.get()) VolBloc;
    for (size_t i = 0; i < fBlocs.size(); ++i) {
      initVolume(v, fBlocs[i]);
      estimes[i] = facteur * v->GetTailleMasque();
    }
    v->~VolBloc();
  }

  // A chunk of blocks: their entries after a fixed global entry, how many each block added and
  // each block's volume box.
  struct TrancheMasques {
    std::unique_ptr<uint64_t[]> zone;
    std::vector<int32_t> entrees;
    std::vector<Envelope> volumes;
    EqListe* Liste() { return reinterpret_cast<EqListe*>(zone.get()); }
  };
  uint32_t taille = 0;
  const size_t nbTranchesBlocs = (fBlocs.size() + kTrancheBlocs - 1) / kTrancheBlocs;
  std::vector<TrancheMasques> tranchesBlocs(nbTranchesBlocs);
  std::atomic<size_t> suivanteBloc{0};
  auto construit = [&](int32_t) {
    std::unique_ptr<uint64_t[]> zone(new uint64_t[kMotsVolume]);
    // The face-based masks and the cut faces cut faces while they are built.
    // The thread's own pool (a calculation's work buffer on the calling thread) is set aside while
    // the scene's is in use and given back after.
    TabFacM* const sien = CoupFac::fSurplu;
    CoupFac::fSurplu = nullptr;  // set aside, not released: its records stay where they are
    std::unique_ptr<uint64_t[]> surpluFac(new uint64_t[kMotsSurpluFac]);
    const RendPools rend(sien, CoupSeg::fSurplu);
    CoupFac::InitSurplu(surpluFac.get(), kMotsSurpluFac * 8u);
    PrmScene prm;
    prm.fObs.Init(oeil);
    prm.fPlan = fPlan;
    // The chunk's blocks into a list of `room` bytes; false when something did not fit.
    auto essaie = [&](TrancheMasques& tr, size_t debut, size_t fin, uint32_t room) {
      const int32_t signales = BilanPers::NbSignalesFil();
      tr.entrees.clear();
      tr.volumes.clear();
      tr.zone.reset(new uint64_t[room / 8 + 1]);
      EqListe* liste = new (tr.zone.get()) EqListe;
      liste->Init(room, kCodeCA);
      liste->AjouteFixe(kCodePA);
      prm.fListe = liste;
      for (size_t i = debut; i < fin; ++i) {
        VolBloc* v = new (zone.get()) VolBloc;
        initVolume(v, fBlocs[i]);
        const int32_t avant = liste->GetNbElem();
        // With the section, a block wholly in the opaque domain gets its masks without the
        // section, one across the plane its masks for the opaque domain, one beyond it none.
        const CodeVue cote = fCoupe ? v->GetVolume().VisibleGlobal(fPlan) : kCodeCA;
        prm.fCoupe = fCoupe && cote == kCodePA;
        if (cote == kCodePA && fCoupe)
          v->CalculMasqueInterCoupe(prm, 0);
        else if (cote == kCodeCA && fMasque2)
          v->CalculMasque2(prm);
        else if (cote == kCodeCA)
          v->CalculMasque(prm);
        tr.entrees.push_back(liste->GetNbElem() - avant);
        tr.volumes.push_back(v->GetVolume());
        v->~VolBloc();
      }
      return BilanPers::NbSignalesFil() == signales;
    };
    for (size_t k = suivanteBloc++; k < nbTranchesBlocs; k = suivanteBloc++) {
      const size_t debut = k * kTrancheBlocs;
      const size_t fin = std::min(fBlocs.size(), debut + kTrancheBlocs);
      uint32_t room = kTailleTranche;
      for (size_t i = debut; i < fin; ++i) room += 2 * estimes[i];
      for (int32_t essai = 1; !essaie(tranchesBlocs[k], debut, fin, room) &&
                              essai < kEssaisTranche && room < (1u << 30);
           ++essai)
        room *= 2;
    }
  };
  if (!EnParallele(NbFils(fFils, nbTranchesBlocs), construit)) {
    b.sansMemoire = true;
    if (bilan != nullptr) *bilan = b;
    return {};
  }

  // The main list holds the chunks' members as they were built.
  taille = kTailleListe;
  for (TrancheMasques& tr : tranchesBlocs) taille += tr.Liste()->GetTaille();
  std::unique_ptr<uint64_t[]> zoneMasque(new uint64_t[taille / 8 + 1]);
  EqListe* liste = new (zoneMasque.get()) EqListe;
  liste->Init(taille, kCodeCA);
  liste->AjouteFixe(kCodePA);
  std::vector<Envelope> boites(1);
  boites[0].InitPleine();
  for (TrancheMasques& tr : tranchesBlocs) {
    EqListe* l = tr.Liste();
    EqPers* m = l->GetFirst();
    for (size_t j = 0; j < tr.entrees.size(); ++j) {
      for (int32_t e = 0; e < tr.entrees[j]; ++e, m = l->GetNext(m)) liste->Ajoute(*m);
      boites.resize(static_cast<size_t>(liste->GetNbElem()), tr.volumes[j]);
    }
    tr.zone.reset();
  }
  for (size_t i = 0; i < fBlocs.size(); ++i) {
    b.volumes += 1;
    b.faces += 6 + 4 * static_cast<int32_t>(fBlocs[i].trous.size());
  }
  b.masques = liste->GetNbElem() - 1;
  b.octets = liste->GetTaille();
  b.tMasques = Secondes(t0);

  const auto t1 = std::chrono::steady_clock::now();
  IndexMasque index;
  index.Init(oeil, *liste, boites);
  b.tIndex = Secondes(t1);

  const auto t2 = std::chrono::steady_clock::now();
  const std::vector<Piece> aretes = GetAretes();
  b.aretes = static_cast<int32_t>(aretes.size());
  const size_t nbTranches = (aretes.size() + kTranche - 1) / kTranche;
  std::vector<std::vector<Piece>> tranches(nbTranches);
  PasseVisible passe;
  passe.SetFils(fFils);
  try {
    passe.Execute(aretes.size(), kTranche,
                [&](size_t k, size_t debut, size_t fin, PasseVisible::Fil& f) {
                  std::vector<Piece>& vus = tranches[k];
                  for (size_t i = debut; i < fin; ++i) {
                    PersSeg s;
                    s.Init(aretes[i][0], aretes[i][1]);
                    index.PartVisible(*liste, s, 2, aretes[i].data(), f.requete);
                    if (s.EstVide()) continue;
                    for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
                      vus.push_back({s.GetDebutSousElement(j), s.GetFinSousElement(j)});
                  }
                });
  } catch (const std::bad_alloc&) {
    // Refused to one of the workers: the run ends without pieces.
    b.sansMemoire = true;
    if (bilan != nullptr) *bilan = b;
    return {};
  }
  b.fils = passe.GetFils();
  std::vector<Piece> vus;
  for (const std::vector<Piece>& t : tranches) vus.insert(vus.end(), t.begin(), t.end());
  b.rapides = passe.GetRapides();
  b.coupes = passe.GetCoupes();
  b.cpuVisibilite = passe.GetCpu();
  b.tVisibilite = Secondes(t2);
  b.pieces = static_cast<int32_t>(vus.size());
  if (bilan != nullptr) *bilan = b;
  return vus;
}
