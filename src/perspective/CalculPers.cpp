// The driver of every run: the run's pools, the arena asked for and laid out, the element pass
// made again in twice the room when records were refused, the clip and the visibility pass; and
// what the runs keep for the runs after them.
//
// A run that lacks room: the records that did not fit are dropped by the groups and lists that
// refuse them, each with its anomaly. Rather than hand back a picture with holes in it, the run
// counts those refusals during its element pass; when there were any, it is made again once with
// the three areas doubled, and if room still lacks the partial result is kept and the run says so.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "database/BaseDD.h"
#include "foundation/BilanPers.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/ServicesPers.h"
#include "perspective/ParcoursInterne.h"
#include "perspective/ParcoursPers.h"
#include "perspective/Reserve.h"
#include "platform/PrepareMemory.h"

namespace {

using parcours::kCodesPlace;

// Runs under way on this thread. A run made within another (a placed drawing's view computed while
// the elements are converted) shares its pools with it.
thread_local int32_t tRunsEnCours = 0;

// A run that is no other run's part starts with the calling thread's overflow pools empty: the
// records of the runs before it are their callers' no longer, and the elements they took would
// otherwise stay taken, the tables grown for them too, until the pools are emptied by someone else
// (the program's command alone did), every run adding its own until the growth allowed is spent
// and lists are shortened.
class RunEnCours {
 public:
  RunEnCours() {
    if (tRunsEnCours++ == 0) {
      // A result whose lists are still in these pools takes them into pools of its own first.
      if (ServicesPers* s = GetServicesPers()) s->LibereMemoirePers();
      CoupSeg::RAZSurplu();
      CoupFac::RAZSurplu();
      // Its first look at the stop request is not put off to the next beat of the timer, which a
      // busy machine may hold back for longer than a small model's whole run.
      RegarderArretAuProchainAppel();
    }
  }
  ~RunEnCours() { --tRunsEnCours; }
  RunEnCours(const RunEnCours&) = delete;
  RunEnCours& operator=(const RunEnCours&) = delete;
};

int32_t NbManques() {
  int32_t n = 0;
  for (int k = 0; k < gBilanPers.GetNbType(); ++k)
    if (std::find(std::begin(kCodesPlace), std::end(kCodesPlace), gBilanPers.GetCode(k)) !=
        std::end(kCodesPlace))
      n += gBilanPers.GetNombre(k);
  return n;
}

// The masks' boxes lists, kept from run to run.
parcours::Reserve<std::vector<Envelope>> gBoites(kGardeBoites,
                                                 [](const std::vector<Envelope>& v) -> uint64_t {
                                                   return v.capacity() * sizeof(Envelope);
                                                 });

}  // namespace

void ArenePers::Rend::operator()(uint64_t* p) const { platform::unmapBlock(p); }

// A block large enough is kept: its pages are already the process's, so a run after the first
// does not pay for them again. One too small is grown in place with its pages; failing that, it
// goes back before another is taken.
bool ArenePers::Reserve(uint32_t octets) {
  // A run takes the block: the workers that were backing its pages stop first.
  fPreparation.reset();
  if (fZone != nullptr && fCapacite >= octets) {
    fTaille = octets;
    return true;
  }
  if (fZone != nullptr) {
    if (platform::growBlock(fZone.get(), octets)) {
      fCapacite = fTaille = octets;
      return true;
    }
    Libere();
  }
  fZone.reset(static_cast<uint64_t*>(platform::mapBlock(octets)));
  if (fZone == nullptr) return false;
  fCapacite = fTaille = octets;
  return true;
}

void ArenePers::Libere() {
  fPreparation.reset();
  fPools.reset();
  fZone.reset();
  fCapacite = fTaille = 0;
}

// The block's pages backed a huge page at a time, each step taken by the first worker free, from
// the block's start (where the objects area lies, which the run's threads write first). Two
// workers at most, at a low priority: the opening and the drawing go on beside them.
struct ArenePers::Preparation {
  static constexpr uint64_t kTranche = uint64_t{2} << 20;
  volatile char* debut = nullptr;
  uint64_t taille = 0;
  std::atomic<bool> arret{false};
  std::atomic<uint64_t> suivante{0};
  std::atomic<int32_t> actifs{0};
  std::vector<std::thread> fils;
  std::function<void(const std::atomic<bool>&)> aussi;

  void Travaille(bool premier) {
    platform::yieldToOthers();
    if (premier && aussi) aussi(arret);
    for (;;) {
      if (arret.load(std::memory_order_relaxed)) break;
      const uint64_t i = suivante.fetch_add(kTranche, std::memory_order_relaxed);
      if (i >= taille) break;
      // Written a byte a page: no run writes the block while the workers do (a run that takes
      // it stops them first), and a fault on a page holds the map of that block alone.
      const uint64_t fin = std::min(taille, i + kTranche);
      for (uint64_t j = i; j < fin; j += 4096) debut[j] = 0;
    }
    actifs.fetch_sub(1, std::memory_order_release);
  }
};

void ArenePers::Arrete::operator()(Preparation* p) const {
  p->arret.store(true, std::memory_order_relaxed);
  for (std::thread& t : p->fils) t.join();
  delete p;
}

bool ArenePers::Prepare(uint32_t octets, uint32_t ecrits,
                        std::function<void(const std::atomic<bool>& arret)> aussi) {
  fPreparation.reset();
  if (!Reserve(octets)) return false;
  auto p = std::unique_ptr<Preparation, Arrete>(new Preparation);
  p->debut = GetPlace();
  p->taille = std::min(ecrits, octets);
  p->aussi = std::move(aussi);
  // Clearing fresh pages is the system's work, on the thread that asks for them.
  const unsigned coeurs = std::max(1u, std::thread::hardware_concurrency());
  const unsigned nb = std::clamp(coeurs / 4, 1u, 2u);
  p->actifs.store(static_cast<int32_t>(nb), std::memory_order_relaxed);
  for (unsigned k = 0; k < nb; ++k) {
    try {
      p->fils.emplace_back([q = p.get(), k] { q->Travaille(k == 0); });
    } catch (const std::system_error&) {
      // No thread to be had: the run backs the pages itself.
      p->actifs.fetch_sub(static_cast<int32_t>(nb - k), std::memory_order_relaxed);
      break;
    }
  }
  fPreparation = std::move(p);
  return true;
}

bool ArenePers::EnPreparation() const {
  return fPreparation != nullptr && fPreparation->actifs.load(std::memory_order_acquire) > 0;
}

namespace {

// The object and mask totals brought down in their ratio so that the arena holds in `octets`
// (the volume total and the reserve as they are); false when even that cannot be.
bool RameneDans(PrmPers& prm, uint64_t octets) {
  const uint64_t fixe = uint64_t{prm.GetTailleVolume()} + PrmPers::kTailleReserve;
  const uint64_t variable = uint64_t{prm.GetTailleObjet()} + prm.GetTailleMasque();
  if (octets <= fixe || variable == 0) return false;
  const double part = static_cast<double>(octets - fixe) / static_cast<double>(variable);
  const auto objets = static_cast<uint32_t>(prm.GetTailleObjet() * part);
  const auto masques = static_cast<uint32_t>(prm.GetTailleMasque() * part);
  const uint32_t volumes = prm.GetTailleVolume();
  prm.RAZTailles();
  prm.AjusterTaiVol(volumes);
  prm.AjusterTaiObj(objets);
  prm.AjusterTaiMasque(masques);
  return prm.GetTaillePlace() <= octets;
}

}  // namespace

int16_t parcours::AvecReprise(PrmPers& prm, const std::function<char*(uint32_t)>& reserve,
                              const std::function<void()>& passe,
                              const std::function<uint64_t()>& disponible) {
  if (disponible) {
    const uint64_t permis = disponible();
    if (prm.GetTaillePlace() > permis && !RameneDans(prm, permis)) return kPersSansMemoire;
  }
  int16_t resultat = kPersFait;
  for (int32_t essai = 0; essai < 2; ++essai) {
    if (essai == 1) {
      prm.DoubleTailles();
      if (tRunsEnCours == 1) {
        CoupSeg::RAZSurplu();
        CoupFac::RAZSurplu();
      }
    }
    const uint32_t taille = prm.GetTaillePlace();
    char* const place = reserve(taille);
    if (place == nullptr) return kPersSansMemoire;
    prm.SetPlace(place, taille);
    const int32_t manques = NbManques();
    passe();
    if (KbArret()) return kPersArret;
    if (NbManques() == manques) return kPersFait;
    resultat = kPersTropPetit;
  }
  return resultat;
}

int16_t CalculPers(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre, bool visible) {
  return CalculPersDocument(
      base, prm,
      [&](uint32_t octets) {
        return arene.Reserve(octets) ? arene.GetPlace() : nullptr;
      },
      {}, nombre, visible);
}

int16_t CalculPersDocument(BaseDD& base, PrmPers& prm, const std::function<char*(uint32_t)>& arene,
                           const std::function<void(int32_t, double)>& etape, int32_t* nombre,
                           bool visible, const std::function<uint64_t()>& disponible) {
  const RunEnCours enCours;
  // The lists this run shortens for lack of pool room (counted from here: a placed drawing computed
  // inside a run shares its pools and the count).
  const int32_t raccourcis = PersIncomplet::GetNb();
  // The masks' boxes, in a list kept from run to run (a large model's is tens of megabytes, whose
  // pages a run would take again); a run made within a run takes another.
  std::unique_ptr<std::vector<Envelope>> boites = gBoites.Prends();
  boites->clear();
  // The element pass advances step 1, the visibility pass step 2.
  int32_t courante = 1;
  const std::function<void(double)> suivi = [&](double part) {
    if (etape && part > 0.0) etape(courante, part);
  };
  // The context keeps neither once the run is over.
  struct Rend {
    PrmPers& prm;
    std::unique_ptr<std::vector<Envelope>>& boites;
    ~Rend() {
      prm.SetBoitesMasque(nullptr);
      prm.SetSuivi(nullptr);
      gBoites.Rends(std::move(boites));
    }
  } rend{prm, boites};
  prm.SetBoitesMasque(boites.get());
  prm.SetSuivi(&suivi);
  const int32_t compte = GetTaillePers(base, prm);
  if (nombre != nullptr) *nombre = compte;
  if (KbArret()) return kPersArret;
  // Records refused for lack of room: the element pass made again once in twice the room; still
  // short, the picture is partial and the run says so.
  const int16_t elements = parcours::AvecReprise(prm, arene, [&] { GetEltPers(base, prm); }, disponible);
  if (elements == kPersSansMemoire || elements == kPersArret) return elements;
  prm.AppliqueClippingConique();
  if (KbArret()) return kPersArret;
  courante = 2;
  if (etape) etape(2, 0.0);
  if (visible) prm.CalculVisible();
  // A pass stopped says nothing of a visibility done.
  if (KbArret()) return kPersArret;
  if (etape) etape(3, 0.0);
  if (KbArret()) return kPersArret;
  return elements == kPersTropPetit || PersIncomplet::GetNb() != raccourcis
             ? static_cast<int16_t>(kPersTropPetit)
             : static_cast<int16_t>(kPersFait);
}

GardePers GetGardePers() {
  GardePers g;
  g.pieces = parcours::GardePieces();
  g.brouillons = parcours::GardeBrouillons();
  g.boites = gBoites.GetOctets();
  return g;
}

void LibereGardePers() {
  parcours::LibereGardeFils();
  gBoites.Vide();
}
