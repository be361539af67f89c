// The plain scene: volumes and masks of every block, then the visibility pass over its edges.
#include "support/ScenePers.h"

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
// The main list's own room beyond its members' aliases.
constexpr uint32_t kTailleListe = 65536;
// Edges per chunk of the pass.
constexpr size_t kTranche = 64;
// Blocks per chunk of the mask build. A chunk list takes the free room of its thread's current
// reserve block, a fresh block when less than an eighth of one is left; a chunk that still runs
// out of room is built again in a block of twice the room.
constexpr size_t kTrancheBlocs = 16;
constexpr size_t kOctetsReserve = size_t{8} << 20;
constexpr int32_t kEssaisTranche = 4;
// The face pool of the mask build, in 8-byte words.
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

// A thread's room for the lists of the chunks it builds: large blocks taken in turn, each list
// built at the free end of the current block and kept there, at its own size, for the run. Only
// the room the lists take is ever touched.
class Reserve {
 public:
  Reserve() = default;
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;
  Reserve(Reserve&&) = default;
  Reserve& operator=(Reserve&&) = default;

  // The free end of the current block and its room in bytes (0 before the first block).
  void* Place() const { return fBlocs.empty() ? nullptr : fBlocs.back().get() + fPris; }
  uint32_t Libre() const { return static_cast<uint32_t>((fMots - fPris) * 8u); }
  // A new block of at least `octets` (within what a list may hold); its room.
  uint32_t Ouvre(size_t octets) {
    octets = std::min<size_t>(std::max(octets, kOctetsReserve), size_t{1} << 30);
    fBlocs.emplace_back(static_cast<uint64_t*>(PrendGrande(octets)), Rend{octets});
    fMots = octets / 8;
    fPris = 0;
    return Libre();
  }
  // The list at the free end keeps `octets`.
  void Garde(uint32_t octets) { fPris += (octets + 7u) / 8u; }

 private:
  struct Rend {
    size_t octets;
    void operator()(uint64_t* p) const { RendGrande(p, octets); }
  };
  std::vector<std::unique_ptr<uint64_t, Rend>> fBlocs;
  size_t fMots = 0;
  size_t fPris = 0;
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

// Edge j of a block: its twelve edges (bottom, top and upright side by side), then twelve for each
// hole in the same order over its two outlines.
ScenePers::Piece ScenePers::Arete(const Bloc& b, size_t j) {
  const std::array<XPoint3, 4>* bas = &b.bas;
  const std::array<XPoint3, 4>* haut = &b.haut;
  if (j >= 12) {
    const Trou& t = b.trous[j / 12 - 1];
    bas = &t.debuts;
    haut = &t.fins;
    j %= 12;
  }
  const size_t i = j / 3;
  const size_t s = (i + 1) % 4;
  switch (j % 3) {
    case 0: return {(*bas)[i], (*bas)[s]};
    case 1: return {(*haut)[i], (*haut)[s]};
    default: return {(*bas)[i], (*haut)[i]};
  }
}

std::vector<ScenePers::Piece> ScenePers::GetAretes() const {
  std::vector<Piece> a;
  size_t n = 0;
  for (const Bloc& b : fBlocs) n += 12 * (1 + b.trous.size());
  a.reserve(n);
  for (const Bloc& b : fBlocs)
    for (size_t j = 0; j < 12 * (1 + b.trous.size()); ++j) a.push_back(Arete(b, j));
  return a;
}

// Outline: the masks of the blocks, built a chunk of blocks at a time by the threads, each chunk
// into a list of its own, then copied into the main list in the blocks' order, each block's entries
// remembered with its volume's box; the culling index over them; then the edges, in chunks taken
// in turn by the pass's threads, each thread with its own segment pool, query scratch and counts.
// A chunk's pieces stay in its own slot, so the pieces come out in the edges' order whatever the
// threads did. The calling thread asks the services for a stop request while the others work and
// passes it on.
ScenePers::Pieces ScenePers::Calcule(const XPoint3& oeil, Bilan* bilan) const {
  Bilan b;
  const auto t0 = std::chrono::steady_clock::now();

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

  // A chunk of blocks: its list (in its thread's reserve), how many entries each block added
  // after the list's fixed global entry and each block's volume box. On cache lines of its own:
  // the next chunk is another thread's, written at the same time.
  struct alignas(64) TrancheMasques {
    EqListe* liste = nullptr;
    std::vector<int32_t> entrees;
    std::vector<Envelope> volumes;
  };
  const size_t nbTranchesBlocs = (fBlocs.size() + kTrancheBlocs - 1) / kTrancheBlocs;
  std::vector<TrancheMasques> tranchesBlocs(nbTranchesBlocs);
  const int32_t filsMasques = NbFils(fFils, nbTranchesBlocs);
  std::vector<Reserve> reserves(static_cast<size_t>(filsMasques));
  std::atomic<size_t> suivanteBloc{0};
  auto construit = [&](int32_t f) {
    Reserve& reserve = reserves[static_cast<size_t>(f)];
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
    // The chunk's blocks into a list of `room` bytes at `place`; false when something did not fit.
    auto essaie = [&](TrancheMasques& tr, size_t debut, size_t fin, void* place, uint32_t room) {
      const int32_t signales = BilanPers::NbSignalesFil();
      tr.entrees.clear();
      tr.volumes.clear();
      EqListe* liste = new (place) EqListe;
      liste->Init(room, kCodeCA);
      liste->AjouteFixe(kCodePA);
      tr.liste = liste;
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
    // A chunk's list takes the free room of the thread's current block; one that did not fit is
    // built again in a new block twice the room.
    for (size_t k = suivanteBloc++; k < nbTranchesBlocs; k = suivanteBloc++) {
      const size_t debut = k * kTrancheBlocs;
      const size_t fin = std::min(fBlocs.size(), debut + kTrancheBlocs);
      TrancheMasques& tr = tranchesBlocs[k];
      uint32_t room = reserve.Libre();
      if (room < kOctetsReserve / 8) room = reserve.Ouvre(kOctetsReserve);
      for (int32_t essai = 1;
           !essaie(tr, debut, fin, reserve.Place(), room) && essai < kEssaisTranche; ++essai)
        room = reserve.Ouvre(2 * static_cast<size_t>(room));
      reserve.Garde(tr.liste->GetTaille());
    }
  };
  if (!EnParallele(filsMasques, construit, {}, true)) {
    b.sansMemoire = true;
    if (bilan != nullptr) *bilan = b;
    return {};
  }

  // The main list stands for the chunks' members in the blocks' order, each by an alias; the
  // index takes the members themselves, each with its block's volume box.
  size_t nbMembres = 1;
  for (const TrancheMasques& tr : tranchesBlocs)
    for (int32_t e : tr.entrees) nbMembres += static_cast<size_t>(e);
  std::vector<EqPers*> membres;
  membres.reserve(nbMembres);
  membres.push_back(nullptr);
  std::vector<Envelope> boites;
  boites.reserve(nbMembres);
  boites.emplace_back();
  boites[0].InitPleine();
  for (TrancheMasques& tr : tranchesBlocs) {
    EqListe* l = tr.liste;
    EqPers* m = l->GetFirst();
    for (size_t j = 0; j < tr.entrees.size(); ++j)
      for (int32_t e = 0; e < tr.entrees[j]; ++e, m = l->GetNext(m)) {
        membres.push_back(m);
        boites.push_back(tr.volumes[j]);
      }
  }
  const uint32_t taille = kTailleListe + static_cast<uint32_t>(nbMembres) * EqAlias::EvalueTaille();
  std::unique_ptr<uint64_t[]> zoneMasque(new uint64_t[taille / 8 + 1]);
  EqListe* liste = new (zoneMasque.get()) EqListe;
  liste->Init(taille, kCodeCA);
  liste->AjouteFixe(kCodePA);
  for (size_t i = 1; i < membres.size(); ++i) liste->AjouteAlias(*membres[i]);
  for (size_t i = 0; i < fBlocs.size(); ++i) {
    b.volumes += 1;
    b.faces += 6 + 4 * static_cast<int32_t>(fBlocs[i].trous.size());
  }
  b.masques = liste->GetNbElem() - 1;
  for (const TrancheMasques& tr : tranchesBlocs) b.octets += tr.liste->GetTaille();
  b.tMasques = Secondes(t0);

  const auto t1 = std::chrono::steady_clock::now();
  IndexMasque index;
  index.Init(oeil, membres, boites);
  b.tIndex = Secondes(t1);

  const auto t2 = std::chrono::steady_clock::now();
  // The edges are made as the chunks need them: the first edge of each block.
  std::vector<size_t> premieres(fBlocs.size() + 1, 0);
  for (size_t i = 0; i < fBlocs.size(); ++i)
    premieres[i + 1] = premieres[i] + 12 * (1 + fBlocs[i].trous.size());
  const size_t nbAretes = premieres.back();
  b.aretes = static_cast<int32_t>(nbAretes);
  const size_t nbTranches = (nbAretes + kTranche - 1) / kTranche;
  // Each thread writes its pieces after its earlier ones; each chunk remembers where its own went.
  struct Ecrites {
    int32_t fil = 0;
    size_t debut = 0, fin = 0;
  };
  std::vector<Ecrites> tranches(nbTranches);
  // Each thread's pieces on cache lines of their own, written at every piece.
  struct alignas(64) PiecesFil {
    Pieces v;
  };
  std::vector<PiecesFil> parFil(static_cast<size_t>(NbFils(fFils, nbTranches)));
  // Room for two pieces an edge from the start, a huge page at least: no growth in most runs.
  for (auto& p : parFil)
    p.v.reserve(std::max(2 * nbAretes / parFil.size(), kPageGrande / sizeof(Piece)));
  PasseVisible passe;
  passe.SetFils(fFils);
  passe.SetAppelant(true);
  try {
    passe.Execute(
        nbAretes, kTranche, [&](size_t k, size_t debut, size_t fin, PasseVisible::Fil& f) {
          auto& vus = parFil[static_cast<size_t>(f.numero)].v;
          tranches[k] = {f.numero, vus.size(), vus.size()};
          size_t bloc = static_cast<size_t>(
              std::upper_bound(premieres.begin(), premieres.end(), debut) - premieres.begin() - 1);
          for (size_t i = debut; i < fin; ++i) {
            while (i >= premieres[bloc + 1]) ++bloc;
            const Piece arete = Arete(fBlocs[bloc], i - premieres[bloc]);
            PersSeg s;
            s.Init(arete[0], arete[1]);
            index.PartVisible(*liste, s, 2, arete.data(), f.requete);
            if (s.EstVide()) continue;
            for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
              vus.push_back({s.GetDebutSousElement(j), s.GetFinSousElement(j)});
          }
          tranches[k].fin = vus.size();
        });
  } catch (const std::bad_alloc&) {
    // Refused to one of the workers: the run ends without pieces.
    b.sansMemoire = true;
    if (bilan != nullptr) *bilan = b;
    return {};
  }
  b.fils = passe.GetFils();
  // One thread wrote its pieces in order; several are merged in the chunks' order.
  Pieces vus;
  if (parFil.size() == 1) {
    vus = std::move(parFil[0].v);
  } else {
    size_t nbVus = 0;
    for (const PiecesFil& p : parFil) nbVus += p.v.size();
    vus.reserve(nbVus);
    for (const Ecrites& e : tranches) {
      const Pieces& v = parFil[static_cast<size_t>(e.fil)].v;
      vus.insert(vus.end(), v.begin() + static_cast<std::ptrdiff_t>(e.debut),
                 v.begin() + static_cast<std::ptrdiff_t>(e.fin));
    }
  }
  b.rapides = passe.GetRapides();
  b.coupes = passe.GetCoupes();
  b.cpuVisibilite = passe.GetCpu();
  b.tVisibilite = Secondes(t2);
  b.pieces = static_cast<int32_t>(vus.size());
  if (bilan != nullptr) *bilan = b;
  return vus;
}
