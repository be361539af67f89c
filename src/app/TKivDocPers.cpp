// The perspective run of a document.
//
// A run (CalculPers) works on the main view's device: its clip type is put to none for the length
// of the run so that the section settings, not the view's clip, decide what is cut; the anomaly
// register is cleared; the main view's parameter block is prepared from the document's perspective
// and section settings; the result memory is replaced; then the computation on the database
// (CalculPersBase) sizes the arena from a size pass, lays it out, converts the elements and cuts
// them into visible and hidden parts. A computed result is lit when the settings ask for faces and
// a shadow mode, then traced by the run itself into a picture off the screen, the windows served
// and Escape heard as it goes, and shown whole: the view draws the held result in place of the
// wire-frame until the next command releases it (every command but 27011, 27014, page setup,
// print and the exports does). Escape stops a run between its phases and within the element walk;
// the view then shows the wire-frame at once. The register is written to its file at the end of
// every run.
#include "app/TKivDocPers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "app/BoutonImage.h"
#include "app/CommandesKiV.h"
#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/BilanPers.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TObject.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PoolsResultat.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/TableM.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "perspective/Light.h"
#include "perspective/LumiereVue.h"
#include "perspective/ParcoursPers.h"
#include "perspective/PersToBaseDD.h"
#include "perspective/PrmPersPreparation.h"
#include "platform/Memory.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Services.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"
#include "render/DessinPersDevice.h"
#include "render/Interruption.h"
#include "render/PhotoProjection.h"
#include "render/Projection.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"
#include "render/TracePartage.h"

namespace {

constexpr int16_t kMessageEtape[RapportPers::kNbTemps] = {145, 146, 147, 297, 174};
constexpr int16_t kMessageFin = 165;
// The section a run cut by, said after its summary: a named entry of the section list, or the
// document's own section settings.
constexpr int16_t kMessageCoupeNommee = 167;
constexpr int16_t kMessageCoupeReglages = 168;
constexpr int16_t kMessageProbleme = 148;
// A run that lasts longer than this shows a progress bar.
constexpr uint64_t kDureeBarre = 500000;
// Milliseconds after a run's end in which an Escape pressed is still taken as the run's: the user
// pressed it on seeing the run's last step, before its picture showed.
constexpr uint32_t kDelaiToucheFin = 500;
// Bytes of the output group header added to the arena in the failure report.
constexpr uint32_t kTailleGroupe = 184;
// Camera slots of a perspective (2), a cut (3) and a section (4).
constexpr uint32_t kSlotPers = 2;
constexpr uint32_t kSlotSection = 4;

constexpr int16_t kCommandeVueEntiere = 31022;
constexpr int16_t kCommandePagePers = 32191;
constexpr int16_t kCommandePageCoupes = 32192;
constexpr uint32_t kFlagAffichage = 0x40;
constexpr uint32_t kFlagsAffichables = 0x7E0;
constexpr const char kPrefTemporaire[] = "tempPref";

uint64_t Maintenant() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// The option key as the user set it (the preferences may invert it).
bool OptionEnfoncee() {
  return platform::keyboardState().optionDown() != (gPref != nullptr && gPref->fInverseOption != 0);
}

TDessin* Dessin(const TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

PersParam* Reglages(const TKivDoc& doc) {
  return doc.GetPrefs() != nullptr ? doc.GetPrefs()->fPersParam : nullptr;
}

// The sentence that names the section a run of the document cuts by, a blank before it; empty
// when its runs cut by none. The section is the entry of the section list the settings name,
// else the document's section settings (as the run's preparation takes them).
std::string SectionDuRun(const TKivDoc& doc, BaseDD* base) {
  const PersParam* reglages = Reglages(doc);
  if (reglages == nullptr || reglages->fEtatPers == 0 || doc.GetPrefs()->fCoupeParam == nullptr)
    return {};
  char nom[2 * ElemCoupe::kTailleNom] = {};
  CoupeListe* liste = base != nullptr ? base->GetCoupeListe() : nullptr;
  const uint32_t n = reglages->fCoupe.GetValeur();
  if (liste != nullptr && n != 0 && n <= liste->GetNbElem()) {
    if (auto* e = static_cast<ElemCoupe*>(liste->GetElement(n))) e->GetName(nom);
    liste->Unlock();
  }
  char texte[256];
  const char* format = GetKivMessage(nom[0] != 0 ? kMessageCoupeNommee : kMessageCoupeReglages);
  if (nom[0] != 0) {
    if (!ArgumentsConviennent(format, "s")) format = "Section: %s.";
    std::snprintf(texte, sizeof texte, format, nom);
  } else {
    std::snprintf(texte, sizeof texte, "%s", format);
  }
  return std::string(" ") + texte;
}

// A duration of microseconds as hours, minutes, seconds and hundredths.
std::string Duree(uint64_t us) {
  const uint64_t c = us / 10000;
  char t[32];
  std::snprintf(
      t, sizeof t, "%llu:%02llu:%02llu.%02llu", static_cast<unsigned long long>(c / 360000),
      static_cast<unsigned long long>(c / 6000 % 60), static_cast<unsigned long long>(c / 100 % 60),
      static_cast<unsigned long long>(c % 100));
  return t;
}

// The name of the named drawing last applied to the base's document, in UTF-8; empty when none is
// (or it was switched off, or erased since).
std::string NomDessinCourant(BaseDD& base) {
  const int32_t id = base.GetDrawingCourant();
  DListe* dessins = base.GetDrawingListe();
  if (id <= 0 || dessins == nullptr || static_cast<uint32_t>(id) > dessins->GetNbElem())
    return {};
  auto* d = static_cast<ElemD*>(dessins->GetElement(static_cast<uint32_t>(id)));
  char nom[ElemD::kTailleNom + 1] = {};
  if (d != nullptr && !d->EstEffacable()) d->GetName(nom);
  dessins->Unlock();
  return platform::macRomanToUtf8(nom);
}

// Whether the view's camera is one whose redraw shows the hidden-line result.
bool CameraPers(TDessin& d) {
  const uint32_t slot = d.GetIndexPhoto();
  return slot >= kSlotPers && slot <= kSlotSection;
}

// The lighting of a computed result: the sun (mode 1) or a light from the view (mode 2) splits
// the faces into lit and shadowed parts, each coloured by its rule.
void Eclairer(PrmPers& prm, const PersParam& reglages, Projection* projection) {
  if (reglages.fFaces == 0 || reglages.fModeOmbre == 0) return;
  Light lumiere;
  if (reglages.fModeOmbre == 1) {
    lumiere.InitHeliodon(reglages);
  } else if (reglages.fModeOmbre == 2 && projection != nullptr) {
    const PVec3 obs = projection->GetObs();
    const XVecteur3 v = obs.IsPoint() ? obs.GetVecteur(projection->GetCible()) : obs.GetVecteur();
    lumiere.InitInfini(DirectionLumiereVue(v), reglages);
  } else {
    return;
  }
  lumiere.Ombrer(prm);
}

// The clip-type radios of the working-plane palette show the device's clip type again.
void MontrerTypeClip(TKivDoc& doc) {
  for (uint32_t item : {FourCC("clpn"), FourCC("clpc"), FourCC("clps")})
    doc.UpdatePalKiV(TKivDoc::kPalettePlan, item);
}

// The commands of the perspective menu.
int16_t Commande(TKivDoc& doc, int16_t commande) { return doc.DoCmdPers(commande); }

// A document whose views can compute a perspective: one with a database.
bool AvecBase(TKivDoc& doc) { return doc.GetBase() != nullptr; }

// The pools of the document's kept result: none while its lists are still in the run's.
PoolsResultat* PoolsDe(const TKivDoc& doc) {
  ArenePers* a = doc.GetMemoirePers();
  return a != nullptr ? a->fPools.get() : nullptr;
}

// A held result's lists that outgrew their records copied out of the calling thread's pools,
// which a run empties, into pools of its own. When that room is refused the lists stay where they
// are.
void GarderListes(ArenePers& arene, PrmPers& prm) {
  if (prm.GetObjet() == nullptr) return;
  std::unique_ptr<PoolsResultat> pools(new (std::nothrow) PoolsResultat);
  if (pools != nullptr && pools->Prends(*prm.GetObjet())) arene.fPools = std::move(pools);
}

}  // namespace

// =============================================================================================
// RapportPers

RapportPers::RapportPers() {
  const uint64_t t = Maintenant();
  for (uint64_t& s : fTemps) s = t;
}

RapportPers::RapportPers(TKivDoc* doc) : RapportPers() {
  fDoc = doc;
  if (doc != nullptr && platform::BusyScope::active())
    platform::BusyScope::setProgress([this] {
      if (fEtape >= 1 && fEtape < kNbTemps) Montre(fFait);
    });
}

RapportPers::~RapportPers() {
  if (fDoc != nullptr) platform::BusyScope::setProgress(nullptr);
}

void RapportPers::Stamp(int32_t i) {
  if (i >= 0 && i < kNbTemps) fTemps[i] = Maintenant();
}

void RapportPers::Affiche(int32_t etape) {
  if (etape < 1 || etape > kNbTemps) return;
  fEtape = etape;
  Montre(etape < kNbTemps ? static_cast<double>(etape) : -1.0);
}

void RapportPers::Avance(double part) {
  if (fEtape < 1 || fEtape >= kNbTemps) return;
  Montre(static_cast<double>(fEtape) + std::clamp(part, 0.0, 1.0));
}

// The step's message; past half a second, a bar of the share of the steps done and the seconds
// the run has taken (none with a negative share). The line is repainted at once, and only when
// its text changes: the run keeps the event loop waiting.
void RapportPers::Montre(double fait) {
  if (fait >= 0.0) fFait = fait;
  constexpr int32_t kCases = 20;
  const uint64_t ecoule = Maintenant() - fTemps[0];
  const bool avecBarre = fait >= 0.0 && ecoule > kDureeBarre;
  const int32_t pleines =
      avecBarre ? std::clamp(static_cast<int32_t>(std::lround(fait * kCases / (kNbTemps - 1))),
                             0, kCases)
                : -1;
  const uint64_t secondes = avecBarre ? ecoule / 1000000 : 0;
  // What the text says: the line already shows it when these are those it was made of (the
  // tracing advances the bar hundreds of times a second).
  const Dit dit{fEtape, pleines, secondes};
  if (fDit && *fDit == dit) return;
  fDit = dit;
  const char* format = GetKivMessage(kMessageEtape[fEtape - 1]);
  if (!ArgumentsConviennent(format, "l")) format = "%ld";
  char texte[sizeof fTexte];
  int n = std::snprintf(texte, sizeof texte, format, static_cast<long>(fEtape));
  if (avecBarre && n >= 0 && n < static_cast<int>(sizeof texte) - (kCases + 20)) {
    char barre[kCases + 6] = "  [";
    for (int32_t k = 0; k < kCases; ++k) barre[3 + k] = k < pleines ? '#' : '.';
    barre[3 + kCases] = ']';
    barre[4 + kCases] = '\0';
    std::snprintf(texte + n, sizeof texte - static_cast<size_t>(n), "%s %llu:%02llu", barre,
                  static_cast<unsigned long long>(secondes / 60),
                  static_cast<unsigned long long>(secondes % 60));
  }
  if (std::strcmp(texte, fTexte) == 0) return;
  std::memcpy(fTexte, texte, sizeof fTexte);
  if (fDoc == nullptr) return;
  fDoc->AfficheMessage("%s", fTexte);
  if (platform::Window* w = fDoc->GetKiVWin())
    if (platform::View* ligne = w->findSubView(FourCC("mess"))) ligne->update();
}

// =============================================================================================
// The run in progress

// One run of a document, from its start to the showing of its picture: made by the run on its
// stack and handed to the functions of the run. What is entered with nothing to carry it (a view's
// drawing served during the run or showing its picture, a print or an export of a kept result, a
// run short of memory looking over the other documents' idle blocks) finds it as the run in
// progress.
struct RunPers {
  // The picture of the result, traced by the run off the screen for the view's next drawing to
  // show whole: the device it was traced for (none when no picture waits), the picture, and the
  // microseconds its tracing took.
  struct Toile {
    const TDessin* dessin = nullptr;
    std::unique_ptr<platform::gfx::Surface> image;
    platform::LongRect cadre{};
    uint64_t duree = 0;
  };
  // The summary of a computed run, said once its picture is traced: the stamps up to the
  // lighting, the entity count, and the document (none once said).
  struct Resume {
    const TKivDoc* doc = nullptr;
    uint64_t temps[RapportPers::kNbTemps] = {};
    int32_t compte = 0;
  };

  RunPers() = default;
  explicit RunPers(bool demandeParVue) : parVue(demandeParVue) {}
  RunPers(const RunPers&) = delete;
  RunPers& operator=(const RunPers&) = delete;

  // The document whose run it is.
  const TKivDoc* doc = nullptr;
  // Asked for by a view's drawing, which then traces the result and says the summary itself.
  bool parVue = false;
  // The computation is on: a second run is refused, and a repaint meanwhile neither draws a
  // result nor starts one.
  bool calcul = false;
  // The run's own tracing of its result: the report whose bar it advances (none outside it, and
  // once stopped) and the device it traces on.
  RapportPers* trace = nullptr;
  const TDessin* traceDessin = nullptr;
  Toile toile;
  Resume resume;
};

namespace {

// The run in progress, up to the showing of its picture; none between runs.
RunPers* gRun = nullptr;

// The run whose computation is on; none.
RunPers* RunEnCalcul() { return gRun != nullptr && gRun->calcul ? gRun : nullptr; }

// The document whose run is on (none between runs).
const TKivDoc* DocEnCalcul() {
  const RunPers* run = RunEnCalcul();
  return run != nullptr ? run->doc : nullptr;
}

// The run in progress for the time of a scope, the one it may have interrupted afterwards.
class RunEnPlace {
 public:
  explicit RunEnPlace(RunPers& run) : fPrecedent(gRun) { gRun = &run; }
  ~RunEnPlace() { gRun = fPrecedent; }
  RunEnPlace(const RunEnPlace&) = delete;
  RunEnPlace& operator=(const RunEnPlace&) = delete;

 private:
  RunPers* fPrecedent;
};

// The computation of the run on, for the time of a scope.
class EnCalcul {
 public:
  explicit EnCalcul(RunPers& run) : fRun(run) { fRun.calcul = true; }
  ~EnCalcul() { fRun.calcul = false; }
  EnCalcul(const EnCalcul&) = delete;
  EnCalcul& operator=(const EnCalcul&) = delete;

 private:
  RunPers& fRun;
};

}  // namespace

// =============================================================================================
// The computation on a database

namespace {

// The block of the last document closed with one, kept for the first run of a document that has
// none of its own (the next building opened, or the same opened again): its pages are the
// program's already. The larger is kept when two are; a run short of memory gives it back first.
ArenePers* gAreneLibre = nullptr;
// From the program's end on, a closed document's block is given back at once.
bool gFinProgramme = false;
// The share of its mask area's estimate the last run wrote; before any run, a third (each block's
// masks are estimated by the larger of their two recipes).
double gPartMasques = 1.0 / 3.0;
void NoterPartMasques(int16_t resultat, const PrmPers& prm) {
  if (resultat == kCalculPersFait && prm.GetTailleMasque() > 0)
    gPartMasques = std::min(1.0, static_cast<double>(prm.GetTailleActuelleM()) /
                                     static_cast<double>(prm.GetTailleMasque()));
}

// The idle blocks the documents keep for their next run, but that of the document whose run is
// on: each document's own block serves its own run first.
template <class F>
void PourChaqueAreneGardee(F f) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  for (const auto& d : app->documents()) {
    auto* doc = dynamic_cast<TKivDoc*>(d.get());
    if (doc != nullptr && doc != DocEnCalcul() && doc->GetAreneGardee() != nullptr) f(*doc);
  }
}

// Bytes of those blocks.
int64_t OctetsGardes() {
  int64_t n = gAreneLibre != nullptr ? gAreneLibre->fCapacite : 0;
  PourChaqueAreneGardee([&](TKivDoc& doc) { n += doc.GetAreneGardee()->fCapacite; });
  return n;
}

// Those blocks given back to the system: a run short of memory takes their room first. The bytes
// given back.
int64_t LibererArenesGardees() {
  int64_t n = gAreneLibre != nullptr ? gAreneLibre->fCapacite : 0;
  LibererAreneLibre();
  PourChaqueAreneGardee([&](TKivDoc& doc) {
    n += doc.GetAreneGardee()->fCapacite;
    doc.LibereAreneGardee();
  });
  return n;
}

// What the system can still give, bounded by the allocation limit when one is set.
int64_t MemoireSysteme() {
  int64_t disponible = std::numeric_limits<int64_t>::max();
  std::ifstream f("/proc/meminfo");
  std::string nom;
  int64_t valeur = 0;
  std::string unite;
  while (f >> nom >> valeur) {
    std::getline(f, unite);
    if (nom == "MemAvailable:") {
      disponible = valeur * 1024;
      break;
    }
  }
  return std::min<int64_t>(disponible, platform::largestFreeBlock());
}

}  // namespace

void GarderAreneLibre(ArenePers* arene) {
  if (arene == nullptr) return;
  arene->fPools.reset();
  if (arene->fZone == nullptr || gFinProgramme ||
      (gAreneLibre != nullptr && gAreneLibre->fCapacite >= arene->fCapacite)) {
    delete arene;
    return;
  }
  delete std::exchange(gAreneLibre, arene);
}

void LibererAreneLibre(bool fin) {
  delete gAreneLibre;
  gAreneLibre = nullptr;
  gFinProgramme = fin;
}

namespace {

// The block of a document's run: the one it kept from its last run, else the one a document closed
// left, else a new one.
ArenePers* AreneDuRun(ArenePers*& gardee) {
  if (gardee != nullptr) return std::exchange(gardee, nullptr);
  if (gAreneLibre != nullptr) return std::exchange(gAreneLibre, nullptr);
  return new ArenePers;
}

}  // namespace

void TKivDoc::PreparerAreneGardee() {
  // Under this a run's first pages cost a few tens of milliseconds at most.
  constexpr uint64_t kPreparationMini = uint64_t{16} << 20;
  if (fBase == nullptr || fMemoirePers != nullptr || fAreneGardee != nullptr) return;
  PrmPers prm;
  const PersParam* reglages = Reglages(*this);
  prm.SetFiltre(true, reglages != nullptr && reglages->fFaces != 0, false, false);
  int32_t admis = 0;
  {
    // No key stops this pass: the user's Escape is for the run.
    const std::atomic<bool> jamais{false};
    SetArretRelais(&jamais);
    admis = GetTaillePers(*fBase, prm);
    SetArretRelais(nullptr);
  }
  fBase->Unlock();
  const uint64_t octets = prm.GetTaillePlace();
  if (admis <= 0 || octets < kPreparationMini || octets > UINT32_MAX) return;
  // The block of a document closed, large enough, has its pages already.
  if (gAreneLibre != nullptr && gAreneLibre->fCapacite >= octets) {
    fAreneGardee = std::exchange(gAreneLibre, nullptr);
    return;
  }
  // Only what the system can spare twice over: a run short of memory gives the block back first.
  if (static_cast<int64_t>(2 * octets) > MemoireSysteme()) return;
  // The objects area whole (the element pass lays its chunks' rooms out over all of it), then
  // the share of the mask area the runs write.
  const uint64_t ecrits =
      prm.GetTailleObjet() + static_cast<uint64_t>(gPartMasques * prm.GetTailleMasque());
  // And the areas the element pass's threads take for their chunks.
  const GardeAPreparer garde = GardeDuRun(*fBase, prm, admis);
  fBase->Unlock();
  auto* a = new ArenePers;
  if (!a->Prepare(static_cast<uint32_t>(octets), static_cast<uint32_t>(std::min(ecrits, octets)),
                  [garde](const std::atomic<bool>& arret) { PreparerGarde(garde, arret); })) {
    delete a;
    return;
  }
  fAreneGardee = a;
}

int64_t MemoireDisponible() {
  const int64_t systeme = MemoireSysteme();
  const int64_t gardes = OctetsGardes();
  return systeme > std::numeric_limits<int64_t>::max() - gardes
             ? std::numeric_limits<int64_t>::max()
             : systeme + gardes;
}

int16_t CalculPersBase(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre,
                       RapportPers* rapport, bool visible) {
  // The stretch of the stop keys ends however the run does.
  struct Stretch {
    Stretch() { KbArretStart(0); }
    ~Stretch() { KbArretEnd(); }
  } stretch;
  if (rapport != nullptr) {
    rapport->Stamp(0);
    rapport->Affiche(1);
  }
  base.ExecuteAllHistorique(1);
  // The windows are served (and Escape heard) between the long stretches before the element pass
  // too: the histories, the size pass, the arena.
  platform::BusyScope::serve();
  // The block the arena holds serves whenever it is large enough, a smaller run's too: its pages
  // are the process's already, and giving it back would make the next large run take them again.
  // One too small is grown in place with its pages (a section after a perspective, which asks for
  // a little more, works in the perspective's pages), refused before it is asked for when the
  // system cannot give a block of that size (the block is then given back).
  auto reserve = [&](uint32_t taille) -> char* {
    platform::BusyScope::serve();
    if (arene.fZone == nullptr || arene.fCapacite < taille) {
      // Short of memory: the other documents' idle blocks go first, and their room is the run's.
      int64_t libre = MemoireSysteme();
      if (static_cast<int64_t>(taille) > libre) libre += LibererArenesGardees();
      if (static_cast<int64_t>(taille) > libre) {
        arene.Libere();
        return nullptr;
      }
    }
    return arene.Reserve(taille) ? arene.GetPlace() : nullptr;
  };
  // What an arena may have at most: the block held, or what the system can still give. Only what
  // a run writes of its arena takes memory, so the run's estimates are not refused on their own.
  auto disponible = [&]() -> uint64_t {
    const int64_t libre = std::max<int64_t>(MemoireDisponible(), 0);
    return std::max<uint64_t>(arene.fZone != nullptr ? arene.fCapacite : 0,
                              static_cast<uint64_t>(libre));
  };
  auto etape = [&](int32_t n, double part) {
    // The windows are served between the steps (in a run that serves them).
    platform::BusyScope::serve();
    if (rapport == nullptr) return;
    if (part > 0.0) {
      rapport->Avance(part);
      return;
    }
    rapport->Stamp(n - 1);
    if (n == 3) rapport->Stamp(3);
    rapport->Affiche(n);
  };
  int16_t r = kPersSansMemoire;
  try {
    r = CalculPersDocument(base, prm, reserve, etape, nombre, visible, disponible);
  } catch (const std::bad_alloc&) {
    // Refused to one of the visibility pass's threads: the run ends as without memory.
  }
  switch (r) {
    case kPersFait: return kCalculPersFait;
    case kPersArret: return kCalculPersArret;
    case kPersTropPetit: return kCalculPersIncomplet;
    default: return kCalculPersSansMemoire;
  }
}

// =============================================================================================
// The document's run

PrmPers* TKivDoc::GetPrmPers() const { return fMemoirePers != nullptr ? fPrmPers : nullptr; }

bool TKivDoc::ResultatPourVue(const TDessin& d) const {
  Photo camera;
  d.GetCurrentPhoto(&camera);
  return d.GetIndexPhoto() == fSlotPers && camera == fCameraPers && d.GetUserRect() == fRectPers;
}

namespace {

// The view as a run takes it, once any automatic centring is done.
void NoterVuePers(const TDessin* d, uint32_t& slot, Photo& camera, Rect2& rect) {
  if (d == nullptr) return;
  slot = d->GetIndexPhoto();
  d->GetCurrentPhoto(&camera);
  rect = d->GetUserRect();
}

}  // namespace

PrmPers* TKivDoc::MakeNewPrmPers(bool entier) {
  TDessin* d = Dessin(*this);
  PersParam* reglages = Reglages(*this);
  if (d == nullptr || d->GetProj() == nullptr || fBase == nullptr || reglages == nullptr)
    return nullptr;
  CoupeParam* coupe = fPrefs->fCoupeParam;
  if (fPrmPers == nullptr) fPrmPers = new PrmPers;
  PreparerPrmPers(*fPrmPers, fBase, d->GetProj(), entier ? nullptr : d->GetClipVue(), reglages,
                  coupe);
  return fPrmPers;
}

namespace {

// The summary said, the tracing having taken `trace` microseconds.
void DireResume(TKivDoc& doc, RunPers::Resume& resume, uint64_t trace) {
  resume.doc = nullptr;
  resume.temps[4] = resume.temps[3] + trace;
  doc.PrintMessageFinPers(resume.temps, resume.compte);
}

// The document's main view drawn again once the current long run is over (the document still
// open then).
void RedessinerApresRun(TKivDoc& doc) {
  TKivDoc* d = &doc;
  platform::BusyScope::atEnd([d] {
    platform::Application* app = platform::Application::current();
    if (app == nullptr) return;
    for (const auto& ouvert : app->documents())
      if (ouvert.get() == d) {
        if (auto* vue = dynamic_cast<TKiVView*>(d->GetKiVView())) vue->InvalidateAll();
        return;
      }
  });
}

void TenirVues(platform::View& v) {
  if (dynamic_cast<TKiVView*>(&v) != nullptr) platform::BusyScope::hold(&v);
  for (const auto& sous : v.subViews())
    if (sous != nullptr) TenirVues(*sous);
}

// A reading of the document's result, the only way its readers below reach its objects: while
// it lasts the calling thread's pools are the kept result's own, where its lists that outgrew
// their records lie (a result still in its run reads the run's pools, which it leaves as they are).
// Read without it, a kept result would find another run's lists in their place.
class ResultatLu {
 public:
  explicit ResultatLu(TKivDoc& doc) : fLecture(PoolsDe(doc)), fPrm(doc.GetPrmPers()) {}
  ResultatLu(const ResultatLu&) = delete;
  ResultatLu& operator=(const ResultatLu&) = delete;
  PrmPers& Prm() const { return *fPrm; }
  PersGroupe& Objets() const { return *fPrm->GetObjet(); }

 private:
  const PoolsResultat::Lecture fLecture;
  PrmPers* fPrm;
};

// The held result traced on a device in black, lit as the settings say: surfaces first, then
// lines, object after object. With a report (the run's own tracing), the stop request is asked
// and the bar advanced between the objects, the windows served there; false when stopped.
bool TracerResultat(const ResultatLu& lu, TKivDoc& doc, TDessin& d, RapportPers* rapport = nullptr) {
  const PersParam* reglages = Reglages(doc);
  const uint8_t eclaire = reglages != nullptr ? reglages->fModeOmbre : 0;
  // The device's port current (a window drawn while the clip was cut may have taken it).
  if (rapport != nullptr) d.GetDrawPort(d.GetGrafPort(), 0);
  d.SetWrMode(1);
  d.SelectPen(0, 0, ColorFromClut(0));
  DessinPersDevice sortie(d);
  PersGroupe& objets = lu.Objets();
  const int32_t n = objets.GetNbElem();
  // Between two objects: the stop request (the windows served with it), then the device's port
  // made current again, a window drawn meanwhile having taken it.
  auto suite = [&](int32_t fait) {
    if (KbArretClavier() != 0) return false;
    d.GetDrawPort(d.GetGrafPort(), 0);
    if (fait % 32 == 0) rapport->Avance(static_cast<double>(fait) / (2.0 * n));
    return true;
  };
  // The objects' segments are projected on the engine's threads, the picture drawn here.
  const bool fini = rapport == nullptr ? TracerPartage(objets, sortie, eclaire)
                                       : TracerPartage(objets, sortie, eclaire, suite);
  if (doc.GetBase() != nullptr) doc.GetBase()->Unlock();
  return fini;
}

// The run's result traced as the view's drawing traces it, into a picture off the screen that the
// view's next drawing shows whole (the run's Toile), the windows served and Escape heard between
// the objects, the bar advancing. False when stopped. A view that cannot have such a picture
// (drawn through OpenGL, drawing now, or without a picture of its own yet to make one like it) is
// left to trace the result when it is drawn.
bool TracerHorsEcran(TKivDoc& doc, RunPers& run, RapportPers& rapport) {
  run.toile = RunPers::Toile{};
  TDessin* d = Dessin(doc);
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  if (d == nullptr || vue == nullptr || d->UseOpenGL() || d->GetGrafPort() != nullptr) return true;
  platform::gfx::Surface* modele = vue->ImageModele();
  if (modele == nullptr) return true;
  const platform::Rect e = vue->extent();
  const platform::LongRect cadre{0, 0, e.width(), e.height()};
  std::unique_ptr<platform::gfx::Surface> image = modele->newOffscreen(cadre);
  if (image == nullptr) return true;
  const uint64_t debut = Maintenant();
  struct Stretch {
    Stretch() { KbArretStart(0); }
    ~Stretch() { KbArretEnd(); }
  } stretch;
  // The view's whole drawing, as when it is drawn, the result traced through the run's report.
  d->SetPers(1);
  d->GetDrawPort(image.get(), 0);
  run.trace = &rapport;
  run.traceDessin = d;
  try {
    doc.Tracer(*vue);
  } catch (...) {
    run.trace = nullptr;
    run.traceDessin = nullptr;
    d->ReleaseDrawPort(image.get(), 0);
    throw;
  }
  const bool fini = run.trace != nullptr;
  run.trace = nullptr;
  run.traceDessin = nullptr;
  d->ReleaseDrawPort(image.get(), 0);
  if (!fini || KbArretClavier() != 0) return false;
  run.toile.dessin = d;
  run.toile.image = std::move(image);
  run.toile.cadre = cadre;
  run.toile.duree = Maintenant() - debut;
  return true;
}

}  // namespace

void GarderResultatsTenus() {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  for (const auto& d : app->documents()) {
    auto* doc = dynamic_cast<TKivDoc*>(d.get());
    if (doc == nullptr || doc == DocEnCalcul() || doc->GetMemoirePers() == nullptr ||
        PoolsDe(*doc) != nullptr)
      continue;
    const int16_t resultat = doc->GetResultatPers();
    if ((resultat == kCalculPersFait || resultat == kCalculPersIncomplet) &&
        doc->GetPrmPers() != nullptr) {
      GarderListes(*doc->GetMemoirePers(), *doc->GetPrmPers());
      if (PoolsDe(*doc) != nullptr) continue;
    }
    doc->LibereMemoirePers();
    for (platform::Window* w : doc->windows())
      if (w != nullptr) w->invalidateWindow(w->extent());
  }
}

void TenirVuesDocument(TKivDoc& doc) {
  for (platform::Window* w : doc.windows())
    if (w != nullptr) TenirVues(*w);
}

void TKivDoc::CalculPers() {
  RunPers run;
  CalculPers(run);
}

void TKivDoc::CalculPers(RunPers& run) {
  if (RunEnCalcul() != nullptr) return;
  run.doc = this;
  const RunEnPlace enCours(run);
  int16_t resultat = kCalculPersFait;
  TDessin* d = Dessin(*this);
  {
    const EnCalcul enCalcul(run);
    // The windows stay drawn while the run goes, the views of the document as they were; no
    // command reaches the document and Escape stops the run.
    platform::BusyScope occupe;
    TenirVuesDocument(*this);
    // The view's clip type, put back whichever way the run ends (a failure that leaves it
    // included).
    struct RendClip {
      TKivDoc& doc;
      TDessin* d;
      int16_t clip = 0;
      bool rendu = false;
      void Rends() {
        if (rendu || d == nullptr) return;
        rendu = true;
        d->SetTypeClip(clip);
        MontrerTypeClip(doc);
        d->MiseAJourClipVol();
      }
      ~RendClip() { Rends(); }
    } rendClip{*this, d};
    if (d != nullptr) {
      rendClip.clip = d->GetTypeClip();
      d->SetTypeClip(kClipAucun);
      MontrerTypeClip(*this);
      d->MiseAJourClipVol();
    }
    gBilanPers.RAZGenerale();
    RAZBufPers();
    int32_t compte = 0;
    uint32_t taille = 0;
    PrmPers* prm = MakeNewPrmPers();
    PersParam* reglages = Reglages(*this);
    if (prm != nullptr) {
      // The library documents take part whole, whatever a drawing of them left outside its view.
      fBase->SetAccListeVisibleClip();
      if (reglages != nullptr) UpdateScreenClipping(*fBase, d, reglages->fCentrageAuto);
      NoterVuePers(d, fSlotPers, fCameraPers, fRectPers);
      LibereMemoirePers();
      // The block of the last result, kept, is the arena's first choice.
      fMemoirePers = AreneDuRun(fAreneGardee);
      if (fMemoirePers == nullptr) {
        resultat = kCalculPersSansResultat;
      } else {
        RapportPers rapport(this);
        resultat = CalculPersBase(*fBase, *prm, *fMemoirePers, &compte, &rapport, true);
        NoterPartMasques(resultat, *prm);
        const bool eclairage = reglages != nullptr && reglages->fFaces != 0 &&
                               reglages->fModeOmbre != 0;
        if (resultat == kCalculPersFait || resultat == kCalculPersIncomplet) {
          if (eclairage) {
            rapport.Affiche(4);
            Eclairer(*prm, *reglages, d != nullptr ? d->GetProj() : nullptr);
          }
          // Escape pressed since the visibility was done stops the run as well, up to the
          // tracing.
          platform::BusyScope::serveNow();
          if (platform::BusyScope::stopRequested()) resultat = kCalculPersArret;
        }
        if (resultat == kCalculPersFait || resultat == kCalculPersIncomplet) {
          rapport.Stamp(3);
          // The picture traced within the run, the view's clip back as its drawing has it:
          // the windows served, Escape heard and the bar advancing as it goes.
          rendClip.Rends();
          if (!TracerHorsEcran(*this, run, rapport)) resultat = kCalculPersArret;
        }
        // The Escape that stopped the run is the run's until it is let go, whether it came as an
        // event or was seen on the keyboard first (the key poll and the serving see to it).
        if (resultat == kCalculPersArret) rapport.Affiche(5);
        if (resultat == kCalculPersFait || resultat == kCalculPersIncomplet) {
          // Said once the picture is shown, with the time its tracing took.
          run.resume.doc = this;
          std::memcpy(run.resume.temps, rapport.GetTemps(), sizeof run.resume.temps);
          run.resume.compte = compte;
        }
      }
      taille = prm->GetTaillePlace() + kTailleGroupe;
    }
    rendClip.Rends();
    fResultatPers = resultat;
    if (prm != nullptr) ProblemeFinPers(resultat, taille, compte);
    // A run that did not end well leaves the view to the wire-frame; an incomplete one is shown.
    if (resultat != kCalculPersFait && resultat != kCalculPersIncomplet && d != nullptr) {
      d->SetPers(0);
      if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView())) vue->InvalidateAll();
    }
  }
  if (run.resume.doc == this) {
    // The picture is traced now, the last step of the run (by the view's drawing that asked for
    // the run, once it is back, when one did); then the keys pressed while it was (an Escape too
    // late to stop anything) are taken as the run's, as during the run, and the line keeps the
    // summary.
    TracerResultatPers(!run.parVue);
    if (run.resume.doc == this && !run.parVue) DireResume(*this, run.resume, run.toile.duree);
    platform::BusyScope apres;
    platform::BusyScope::serveNow();
    // An Escape that comes just after, pressed while the end was reaching the screen, is the
    // run's too.
    platform::keyboardState().takeByWork(
        platform::kEscapeKeyCode, platform::keyboardState().eventTimeNow() + kDelaiToucheFin);
  }
  // The run's picture is for its own showing only: a later drawing traces the result again.
  run.toile = RunPers::Toile{};
  gBilanPers.WriteFile();
}

int16_t TKivDoc::CalculPersEntier() {
  TDessin* d = Dessin(*this);
  PersParam* reglages = Reglages(*this);
  if (RunEnCalcul() != nullptr || d == nullptr || fBase == nullptr || reglages == nullptr)
    return kCalculPersSansResultat;
  int16_t resultat = kCalculPersSansResultat;
  RunPers run;
  run.doc = this;
  const RunEnPlace enCours(run);
  {
    const EnCalcul enCalcul(run);
    // The section settings, not the view's clip, decide what is cut, as in the view's own run.
    struct RendClip {
      TDessin* d;
      int16_t clip;
      ~RendClip() {
        d->SetTypeClip(clip);
        d->MiseAJourClipVol();
      }
    } rendClip{d, d->GetTypeClip()};
    d->SetTypeClip(kClipAucun);
    d->MiseAJourClipVol();
    gBilanPers.RAZGenerale();
    RAZBufPers();
    int32_t compte = 0;
    PrmPers* prm = MakeNewPrmPers(true);
    // Every displayable element takes part, on the screen or not; the marks of those the view's
    // window holds come back after the run.
    UpdateScreenClipping(*fBase, nullptr, 0);
    if (prm == nullptr) {
      fResultatPers = resultat;
      UpdateScreenClipping(*fBase, d, 0);
      return resultat;
    }
    NoterVuePers(d, fSlotPers, fCameraPers, fRectPers);
    LibereMemoirePers();
    fMemoirePers = AreneDuRun(fAreneGardee);
    RapportPers rapport(this);
    resultat = CalculPersBase(*fBase, *prm, *fMemoirePers, &compte, &rapport, true);
    NoterPartMasques(resultat, *prm);
    if (resultat == kCalculPersFait || resultat == kCalculPersIncomplet) {
      Eclairer(*prm, *reglages, d->GetProj());
      platform::BusyScope::serveNow();
      if (platform::BusyScope::stopRequested()) resultat = kCalculPersArret;
    }
    if (resultat == kCalculPersArret) rapport.Affiche(5);
    fResultatPers = resultat;
    ProblemeFinPers(resultat, prm->GetTaillePlace() + kTailleGroupe, compte);
  }
  UpdateScreenClipping(*fBase, d, 0);
  if (resultat != kCalculPersFait && resultat != kCalculPersIncomplet) {
    d->SetPers(0);
    if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView())) vue->InvalidateAll();
  }
  gBilanPers.WriteFile();
  return resultat;
}

void TKivDoc::TracerResultatPers(bool aussitot) {
  TDessin* d = Dessin(*this);
  if (d == nullptr) return;
  d->SetPers(1);
  auto* vue = dynamic_cast<TKiVView*>(GetKiVView());
  if (vue == nullptr) return;
  vue->InvalidateAll();
  if (aussitot) vue->update();
}

bool TracerVuePers(TKivDoc& doc, TDessin& d) {
  if (d.UseOpenGL() || Dessin(doc) != &d) return false;
  if (RunPers* run = RunEnCalcul()) {
    // The run's own tracing, off the screen: its report is taken back when it is stopped. Any
    // other view drawn meanwhile (another document's, served) shows its wire-frame.
    PrmPers* prm = doc.GetPrmPers();
    if (run->trace == nullptr || run->traceDessin != &d || prm == nullptr ||
        prm->GetObjet() == nullptr)
      return false;
    const ResultatLu lu(doc);
    if (EqListe* clip = d.GetClipVue(); clip != nullptr && !CouperParClip(lu.Objets(), *clip))
      run->trace = nullptr;
    else if (!TracerResultat(lu, doc, d, run->trace))
      run->trace = nullptr;
    else
      d.VisualiseCible();
    return true;
  }
  // The run whose picture is being shown, if any; the one this drawing asks for, if it does: the
  // view then traces its result and says its summary.
  RunPers* run = gRun;
  RunPers demandee(true);
  PrmPers* prm = doc.GetPrmPers();
  // A view whose settings show the hidden-line result computes it when none is held; not while
  // another long run serves the windows (a print, a shaded view being built): the view shows the
  // wire-frame until that run is over, then is drawn again and computes.
  const PersParam* reglages = Reglages(doc);
  // A result computed for another view (zoomed, scrolled, turned or resized since) is not this
  // view's picture: a view whose settings show the result computes its own, any other shows its
  // wire-frame.
  const bool autreVue = prm != nullptr && !doc.ResultatPourVue(d);
  if ((prm == nullptr || autreVue) && reglages != nullptr && reglages->fPersAffichee != 0 &&
      CameraPers(d)) {
    if (platform::BusyScope::active()) {
      RedessinerApresRun(doc);
      return false;
    }
    doc.CalculPers(demandee);
    run = &demandee;
    prm = doc.GetPrmPers();
  } else if (autreVue) {
    return false;
  }
  if (prm == nullptr || !d.IsPers() || prm->GetObjet() == nullptr) return false;
  // The picture the run traced, shown whole when the view still has its size.
  const auto* vue = dynamic_cast<const TKiVView*>(doc.GetKiVView());
  if (run != nullptr && run->toile.dessin == &d && d.GetGrafPort() != nullptr && vue != nullptr &&
      vue->extent().width() == run->toile.cadre.width() &&
      vue->extent().height() == run->toile.cadre.height()) {
    RunPers::Toile& toile = run->toile;
    d.GetGrafPort()->copyBits(*toile.image, toile.cadre, toile.cadre);
    const uint64_t duree = toile.duree;
    toile = RunPers::Toile{};
    if (run->resume.doc == &doc) DireResume(doc, run->resume, duree);
    return true;
  }
  const uint64_t debut = Maintenant();
  const ResultatLu lu(doc);
  // Cut by the view's own volume, so that nothing is traced outside the view.
  if (EqListe* clip = d.GetClipVue()) lu.Objets().PartVisible(*clip);
  TracerResultat(lu, doc, d);
  d.VisualiseCible();
  if (run != nullptr && run->resume.doc == &doc) DireResume(doc, run->resume, Maintenant() - debut);
  return true;
}

bool TracerVuePersSur(TKivDoc& doc, TDessin& d) {
  TDessin* vue = Dessin(doc);
  if (RunEnCalcul() != nullptr || vue == nullptr || vue == &d || vue->UseOpenGL() ||
      !vue->IsPers())
    return false;
  PrmPers* prm = doc.GetPrmPers();
  if (prm == nullptr || prm->GetObjet() == nullptr) return false;
  // The result is left whole: a page beside the view's area shows its own part of it, the page's
  // bounds cutting what lies beyond them.
  const ResultatLu lu(doc);
  TracerResultat(lu, doc, d);
  return true;
}

bool TracerVuePersPar(TKivDoc& doc, DessinPers& sortie) {
  TDessin* vue = Dessin(doc);
  if (RunEnCalcul() != nullptr || vue == nullptr || vue->UseOpenGL() || !vue->IsPers())
    return false;
  PrmPers* prm = doc.GetPrmPers();
  if (prm == nullptr || prm->GetObjet() == nullptr) return false;
  // In black, lit as the view is, the result whole: what lies beyond the view goes too.
  const PersParam* reglages = Reglages(doc);
  sortie.SelectPen(0, 0, ColorFromClut(0));
  const ResultatLu lu(doc);
  lu.Objets().TraceOrdre(&sortie, reglages != nullptr ? reglages->fModeOmbre : 0);
  if (doc.GetBase() != nullptr) doc.GetBase()->Unlock();
  return true;
}

void TKivDoc::PrintMessageFinPers(const uint64_t stamps[5], int32_t count) {
  const std::string d1 = Duree(stamps[1] - stamps[0]), d2 = Duree(stamps[2] - stamps[1]),
                    d3 = Duree(stamps[3] - stamps[2]), d4 = Duree(stamps[4] - stamps[3]),
                    total = Duree(stamps[4] - stamps[0]);
  const char* format = GetKivMessage(kMessageFin);
  if (!ArgumentsConviennent(format, "llsssss")) format = "%ld %ld %s %s %s %s %s";
  const long elements = fBase != nullptr ? static_cast<long>(fBase->GetNbElem()) : 0;
  char resume[512];
  std::snprintf(resume, sizeof resume, format, static_cast<long>(count), elements, d1.c_str(),
                d2.c_str(), d3.c_str(), d4.c_str(), total.c_str());
  // A section stays on from run to run until it is switched off: the summary says it cut.
  const std::string coupe = SectionDuRun(*this, fBase);
  AfficheMessage("%s%s", resume, coupe.c_str());
}

void TKivDoc::ProblemeFinPers(int16_t result, uint32_t arenaBytes, int32_t count) {
  // A run stopped by Escape is told too, after the progress line's own word (Pb=1).
  if (result == kCalculPersFait) return;
  char pb[96];
  std::snprintf(pb, sizeof pb, " for %ld entities Pb=%d", static_cast<long>(count),
                static_cast<int>(result));
  const double libre = static_cast<double>(MemoireDisponible()) / 1048576.0;
  const char* format = GetKivMessage(kMessageProbleme);
  if (!ArgumentsConviennent(format, "dds")) format = "%f %f %s";
  char texte[256];
  std::snprintf(texte, sizeof texte, format, static_cast<double>(arenaBytes) / 1048576.0, libre,
                pb);
  PostAlerteStrCommand(texte);
}

// =============================================================================================
// Commands

int16_t TKivDoc::DoCmdPers(int16_t command) {
  PersParam* reglages = Reglages(*this);
  switch (command) {
    case 27001: CalculPers(); return 3;
    case 27002:
    case 27003:
      if (OptionEnfoncee()) {
        doMenuCommand(command == 27002 ? kCommandePagePers : kCommandePageCoupes);
        return 3;
      }
      if (reglages != nullptr) reglages->fEtatPers = command == 27003 ? 1 : 0;
      CalculPers();
      return 3;
    case kCommandeDocPers: CreateNewDocForPers(); return 3;
    case kCommandeDessinPers: CreateNewDrawing(); return 3;
    default: return 2;
  }
}

namespace {

bool gOffscreenActivation = false;

// 31041, 31042, 31057: the views' display mode, redrawn.
int16_t AffichagePers(TKivDoc& doc, int16_t commande) {
  UpdatePersOnOff(doc, commande);
  return 0;
}

// 32225: the offscreen buffer of the screen's passes on or off, said on the message line.
int16_t BasculerOffscreen(TKivDoc& doc, int16_t) {
  gOffscreenActivation = !gOffscreenActivation;
  doc.AfficheMessage("Screen Buffer : %s", gOffscreenActivation ? "enabled" : "disabled");
  // The message stays on the line in place of the prompt.
  return 3;
}

}  // namespace

bool OffscreenActivation() { return gOffscreenActivation; }

void UpdatePersOnOff(TKivDoc& doc, int16_t commande) {
  PreferenceDoc* prefs = doc.GetPrefs();
  PersParam* pers = prefs != nullptr ? prefs->fPersParam : nullptr;
  if (pers == nullptr) return;
  int16_t suivante = kCommandeAffichePlan;
  if (commande == kCommandeAffichePlan) {
    pers->fPersAffichee = 1;
    pers->fEtatPers = 0;
    suivante = kCommandeAffichePers;
  } else if (commande == kCommandeAffichePers) {
    pers->fPersAffichee = 1;
    pers->fEtatPers = 1;
    suivante = kCommandeAfficheCoupe;
  } else {
    pers->fPersAffichee = 0;
  }
  platform::Window* w = doc.GetKiVWin();
  if (w == nullptr) return;
  if (auto* b = dynamic_cast<BoutonImage*>(w->findSubView(FourCC("PERS"))))
    b->SetPictureRsrcID(suivante, true);
}

int16_t PersAtLaunch() {
  gOffscreenActivation = false;
  gFinProgramme = false;
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c : {kCommandeAffichePers, kCommandeAffichePlan, kCommandeAfficheCoupe})
    registre.Commande(c, AffichagePers);
  registre.Commande(32225, BasculerOffscreen);
  for (int16_t c : {int16_t{27001}, int16_t{27002}, int16_t{27003}, TKivDoc::kCommandeDocPers,
                    TKivDoc::kCommandeDessinPers}) {
    registre.Commande(c, Commande, RegistreCommandes::Documents::kDessins);
    registre.Possible(c, AvecBase);
  }
  Accessoire2D::InstallerCalculVue(CalculVueAccessoire2D);
  return 0;
}

// =============================================================================================
// The computed view of a placed drawing

namespace {

// Texts and dimensions of the base left out of the drawing.
void CacherTextes(BaseDD& base) {
  constexpr uint32_t kDessinable = 0x20, kSimplifie = 0x2000, kListeGLPerimee = 0x20000;
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    ElemBase* e = base.GetElemBase(id);
    const uint32_t genre = e != nullptr ? (e->GetType() & 0xFF) : 0;
    if (genre != (kTypeTexte & 0xFF) && genre != (kTypeCotationL & 0xFF)) continue;
    e->SetFlag(kSimplifie, false);
    e->SetFlag(kDessinable, false);
    e->FlagON(kListeGLPerimee);
  }
  base.Unlock();
}

// Entry n (from 1) of the base's section list into `coupe`; false without it.
bool SectionDuDessin(BaseDD& base, uint32_t n, CoupeParam& coupe) {
  CoupeListe* liste = base.GetCoupeListe();
  if (liste == nullptr || n == 0 || n > liste->GetNbElem()) return false;
  auto* e = static_cast<ElemCoupe*>(liste->GetElement(n));
  const bool ok = e != nullptr && e->GetCoupeParam() != nullptr;
  if (ok) coupe = *e->GetCoupeParam();
  liste->Unlock();
  return ok;
}

}  // namespace

int16_t CalculVueAccessoire2D(const Accessoire2D& acc, BaseDD& bibliotheque, const ElemD& dessin,
                              BaseDD& sousBase) {
  PersParam reglages;
  EcrireReglagesPers(dessin.GetReglagesPers(), reglages);
  if (acc.Is(kAcc2TraitsSeuls)) {
    reglages.fSegments = reglages.fMonochrome = 1;
    reglages.fCouleurTrait.Set(ColorFromClut(0));
    reglages.fFaces = reglages.fModeOmbre = 0;
  }
  if (acc.Is(kAcc2SansTextes)) CacherTextes(bibliotheque);
  // The drawing's own section (the first one when it names none) and its own saved view, whose
  // plane the section is built on.
  CoupeParam coupe;
  const uint32_t numero = dessin.GetCoupe() > 0 ? static_cast<uint32_t>(dessin.GetCoupe()) : 1;
  const bool section =
      dessin.GetMode() == kDessinCoupe && SectionDuDessin(bibliotheque, numero, coupe);
  reglages.fEtatPers = section ? 1 : 0;
  reglages.fCoupe.Set(static_cast<uint16_t>(numero));
  reglages.fEnvironnement.Set(static_cast<uint16_t>(dessin.GetEnv() > 0 ? dessin.GetEnv() : 0));
  reglages.fSensCoupe = dessin.GetSens();
  std::unique_ptr<Projection> projection(InitProjection(
      dessin.GetPhoto(), static_cast<int16_t>(dessin.GetIndexPhoto()), dessin.GetPlan()));
  if (projection == nullptr) return kCalculPersSansResultat;
  PrmPers prm;
  PreparerPrmPers(prm, &bibliotheque, projection.get(), nullptr, &reglages,
                  section ? &coupe : nullptr);
  ArenePers arene;
  int32_t compte = 0;
  const bool visible = dessin.GetMode() == kDessinPers || dessin.GetMode() == kDessinCoupe;
  int16_t r = CalculPersBase(bibliotheque, prm, arene, &compte, nullptr, visible);
  if (r == kCalculPersFait || r == kCalculPersIncomplet) {
    Eclairer(prm, reglages, projection.get());
    // The view goes into the new base it is given, never into the sub-base in use: a result that
    // cannot be written is said like an arena refused, and the placed drawing keeps its content.
    if (PersToBaseDD(bibliotheque, &sousBase, &prm, &reglages, projection.get()) != 0)
      r = kCalculPersSansMemoire;
    sousBase.DeselectAll(nullptr, 0);
  }
  return r;
}

// =============================================================================================
// The result as a new document, as a named drawing

void TKivDoc::CreateNewDocForPers() {
  if (GetPrmPers() == nullptr) CalculPers();
  TDessin* d = Dessin(*this);
  PrmPers* prm = GetPrmPers();
  if (d == nullptr || prm == nullptr) return;
  PersGroupe* groupe = prm->GetObjet();
  platform::Application* app = platform::Application::current();
  TKivDoc* nouveau = nullptr;
  if (groupe != nullptr && app != nullptr)
    nouveau = dynamic_cast<TKivDoc*>(app->openNew(platform::kCommandNew));
  if (nouveau == nullptr || nouveau->GetBase() == nullptr) {
    LibereMemoirePers();
    return;
  }
  if (fPrefs != nullptr && nouveau->GetPrefs() != nullptr &&
      fPrefs->SaveDocumentPrefs(kPrefTemporaire) == 0)
    nouveau->GetPrefs()->RestoreDocumentPrefs(kPrefTemporaire);
  BaseDD* cible = nouveau->GetBase();
  // A refused room is said, not passed over: the new document stays empty.
  bool ecrit = false;
  {
    const ResultatLu lu(*this);
    ecrit = PersToBaseDD(*fBase, cible, &lu.Prm(), Reglages(*this), d->GetProj()) == 0;
  }
  if (!ecrit) ProblemeFinPers(kCalculPersSansMemoire, groupe->GetTailleBDDSeg(), 0);
  if (LCalque* calques = cible->GetListeCalque()) {
    for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
      if (auto* c = static_cast<ECalque*>(calques->GetElement(i));
          c != nullptr && !c->EstEffacable())
        c->SetState(1);
    calques->Unlock();
  }
  for (uint32_t i = 1; i <= cible->GetNbElem(); ++i)
    if (ElemBase* e = cible->GetElemBase(i)) e->SetFlag(kFlagAffichage, true);
  cible->Unlock();
  if (app != nullptr) app->postCommand(std::make_unique<TCommandKiV>(kCommandeVueEntiere, nouveau));
  // With Option, a document showing one of its named drawings names the new one after it and
  // saves it at once.
  const std::string nom = NomDessinCourant(*fBase);
  if (!nom.empty() && OptionEnfoncee()) {
    nouveau->setTitle(nom);
    for (platform::Window* w : nouveau->windows()) w->setTitle(nom);
    if (app != nullptr)
      app->postCommand(std::make_unique<TCommandKiV>(platform::kCommandSave, nouveau));
  }
  LibereMemoirePers();
}

void TKivDoc::CreateNewDrawing() {
  TDessin* d = Dessin(*this);
  const PersParam* reglages = Reglages(*this);
  if (d == nullptr || fBase == nullptr || reglages == nullptr) return;
  ElemD dessin;
  dessin.SetIndexPhoto(static_cast<int32_t>(d->GetIndexPhoto()));
  Photo camera;
  d->GetCurrentPhoto(&camera);
  dessin.SetPhoto(camera);
  XPlan plan;
  d->GetPlanTravail(plan);
  dessin.SetPlan(plan);
  dessin.SetEnv(static_cast<int16_t>(reglages->fEnvironnement.GetValeur()));
  dessin.SetSens(reglages->fSensCoupe);
  dessin.SetCoupe(static_cast<int16_t>(reglages->fCoupe.GetValeur()));
  dessin.SetMode(GetPrmPers() == nullptr ? kDessinPlan
                                         : (reglages->fEtatPers != 0 ? kDessinCoupe : kDessinPers));
  ReglagesPers r;
  r.fLong = reglages->fOptionDessin;
  r.fOctet[0] = reglages->fSegments;
  r.fOctet[1] = reglages->fMonochrome;
  r.fCouleur[0] = reglages->fCouleurTrait.GetValeur();
  r.fCouleur[1] = reglages->fCouleurOmbrage.GetValeur();
  r.fOption[0] = reglages->fFaces;
  r.fOption[1] = reglages->fModeOmbre;
  r.fOption[2] = reglages->fOption3;
  r.fOption[3] = reglages->fOption4;
  r.fShort[0] = reglages->fJour.GetValeur();
  r.fShort[1] = reglages->fMois.GetValeur();
  r.fShort[2] = reglages->fAnnee.GetValeur();
  r.fShort[3] = reglages->fHeure.GetValeur();
  r.fShort[4] = reglages->fMinute.GetValeur();
  EAngle latitude = reglages->fLatitude, nord = reglages->fNord, vision = reglages->fAngleVision;
  r.fLatitude = latitude.GetAngleDegres();
  r.fAttenuation[0] = reglages->fAttenuationOmbre.GetValeur();
  r.fAttenuation[1] = reglages->fAttenuationLumiere.GetValeur();
  r.fAngle[0] = static_cast<double>(nord);
  r.fAngle[1] = static_cast<double>(vision);
  r.fFin[0] = reglages->fEtatPers;
  r.fFin[1] = reglages->fOption7;
  dessin.SetReglagesPers(r);
  DListe* liste = fBase->GetDrawingListe();
  if (liste == nullptr) return;
  const uint32_t numero = liste->DialAdd2(this, &dessin);
  if (numero == 0) return;
  for (uint32_t i = 1; i <= fBase->GetNbElem(); ++i) {
    ElemBase* e = fBase->GetElemBase(i);
    if (e != nullptr && e->Is(kFlagsAffichables)) e->SetDrawingFlag(numero, true);
  }
  fBase->Unlock();
  fBase->Modified(1);
  // The open drawings page lists the new drawing at once.
  UpdatePalPref(FourCC("LIST"));
}
