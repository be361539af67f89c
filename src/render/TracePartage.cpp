// The shared tracing: the chunks' lists, their filling on the threads and their drawing in order.
#include "render/TracePartage.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "hiddenline/Attribut.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/Equipe.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersObj.h"
#include "render/DessinPersDevice.h"
#include "render/TDessin.h"

namespace {

// The members of a chunk: enough for a thread to take a chunk seldom, few enough for the last
// chunks to end together.
constexpr int32_t kTrancheDefaut = 256;

// What one chunk asked of the device, in order, and where each of its steps begins. On a grid
// (the device's port writing its lines into its pixels) the segments' lines are turned into their
// pixels as well, for the device to write them in their turn. Each list on cache lines of its
// own: lists side by side are filled by different threads, and their vectors' ends move at every
// call.
class alignas(64) ListeTrace final : public DessinPers {
 public:
  explicit ListeTrace(const TDessin& d) : fD(&d) {}

  void Vider(const TDessin& d, const platform::gfx::PixelGrid* grille) {
    fD = &d;
    fGrille = grille;
    fGestes.clear();
    fPoints.clear();
    fLignes.clear();
    fSegments.clear();
    fFins.clear();
    fPixels.clear();
    fPoints3.clear();
    fDifferes.clear();
    fEtapes.clear();
    fPlumeSure = false;
  }
  // The next step begins here.
  void Etape() { fEtapes.push_back(static_cast<uint32_t>(fGestes.size())); }
  int32_t GetNbEtapes() const { return static_cast<int32_t>(fEtapes.size()); }

  // Step k drawn on the device behind sortie.
  void Rejouer(int32_t k, DessinPersDevice& sortie) const;

  void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) override {
    // The pen the device already has, only segments drawn since: nothing to ask again.
    if (fPlumeSure && fPlume.a == texture && fPlume.b == epais && fPlume.c == couleur) return;
    Geste& g = Ajouter(Genre::kPlume);
    g.a = texture;
    g.b = epais;
    g.c = couleur;
    fPlume = g;
    fPlumeSure = true;
  }
  void SelectBrush(uint32_t brosse, uint32_t couleur) override {
    Geste& g = Ajouter(Genre::kBrosse);
    g.a = static_cast<int32_t>(brosse);
    g.c = couleur;
  }
  void DrawSegSansClip(const XPoint3& p, const XPoint3& q) override {
    XPoint2* const points = fPointsSegment;
    TDessin::LignePreparee* const lignes = fLignesSegment;
    const int32_t n = fD->ProjetterSegment(p, q, points);
    fD->PreparerLignes(points, n, lignes);
    if (fGrille != nullptr && EnPixels(p, q, points, n, lignes)) return;
    Geste& g = Ajouter(Genre::kSegment);
    g.debut = static_cast<uint32_t>(fPoints.size());
    g.n = n;
    g.c = static_cast<uint32_t>(fLignes.size());
    fPoints.insert(fPoints.end(), points, points + n);
    if (n > 1) fLignes.insert(fLignes.end(), lignes, lignes + n - 1);
  }
  void FillArea(const XPoint3* t, int32_t n) override {
    Geste& g = Ajouter(Genre::kSurface);
    g.debut = static_cast<uint32_t>(fPoints.size());
    g.n = n;
    for (int32_t i = 0; i < n; ++i) fPoints.push_back(fD->Projette(t[i]));
  }
  void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c, uint8_t entier) override {
    Geste& g = Ajouter(Genre::kArc);
    g.debut = static_cast<uint32_t>(fPoints3.size());
    g.drapeau = entier;
    fPoints3.insert(fPoints3.end(), {a, b, c});
  }
  void DrawPntB(const XPoint3& p, double taille, const Attribut& a) override {
    a.SelectPen(this);
    Geste& g = Ajouter(Genre::kMarque);
    g.debut = static_cast<uint32_t>(fPoints3.size());
    g.taille = taille;
    fPoints3.push_back(p);
  }
  XPoint2 Projette(const XPoint3& p) override { return fD->Projette(p); }
  XPoint2 UserToDeviceCoord(const XPoint2& p) override {
    XPoint2 r;
    fD->UserToDeviceCoord(p.x, p.y, &r.x, &r.y);
    return r;
  }
  void StartPath() override { Ajouter(Genre::kDebutChemin); }
  void DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n, uint8_t flag) override {
    Geste& g = Ajouter(Genre::kSegmentsRc);
    g.debut = static_cast<uint32_t>(fPoints.size());
    g.n = n;
    g.drapeau = flag;
    fPoints.insert(fPoints.end(), debuts, debuts + n);
    fPoints.insert(fPoints.end(), fins, fins + n);
  }
  void EndPath() override { Ajouter(Genre::kFinChemin); }
  bool Differer(const std::function<void(DessinPers&)>& trace) override {
    Ajouter(Genre::kDiffere).debut = static_cast<uint32_t>(fDifferes.size());
    fDifferes.push_back(trace);
    return true;
  }

 private:
  enum class Genre : uint8_t {
    kPlume,
    kBrosse,
    kSegment,
    kSurface,
    kArc,
    kMarque,
    kDebutChemin,
    kSegmentsRc,
    kFinChemin,
    kDiffere,
    kPixels  // segments of a step one after the other, turned into pixels
  };
  struct Geste {
    Genre genre;
    uint8_t drapeau = 0;
    int32_t n = 0;
    uint32_t debut = 0;  // the first of its points, or its deferred call
    int32_t a = 0, b = 0;
    uint32_t c = 0;  // a pen's colour, a segment's first line, or a kPixels call's end
    double taille = 0.0;
  };
  Geste& Ajouter(Genre genre) {
    if (genre != Genre::kSegment && genre != Genre::kPixels) fPlumeSure = false;
    fGestes.push_back(Geste{genre});
    return fGestes.back();
  }
  // A segment of kPixels: its ends, for the device to draw it itself when it no longer takes the
  // pixels (its projection is made again then, as a tracing on one thread makes it).
  struct Segment {
    XPoint3 p, q;
  };
  // Where a kPixels call leaves the pen: the end of its last shown line, and its last point.
  struct Fin {
    platform::gfx::IntPoint pixel;
    XPoint2 point;
  };
  // The segment's shown lines turned into pixels, the segment kept in a kPixels call of its own or
  // added to the one just before it in the same step; false, nothing kept, when it shows no line or
  // a line leaves the picture.
  bool EnPixels(const XPoint3& p, const XPoint3& q, const XPoint2* points, int32_t n,
                const TDessin::LignePreparee* lignes) {
    const size_t avant = fPixels.size();
    platform::gfx::IntPoint fin;
    bool montree = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
      if (!lignes[i].montree) continue;
      const LigneDevice& l = lignes[i].device;
      if (!fGrille->portLine(l.x0, l.y0, l.x1, l.y1, fPixels)) {
        fPixels.resize(avant);
        return false;
      }
      fin = {l.x1, l.y1};
      montree = true;
    }
    if (!montree) return false;
    fSegments.push_back({p, q});
    const Fin apres{fin, points[n - 1]};
    const auto ajoutes = static_cast<int32_t>(fPixels.size() - avant);
    if (!fGestes.empty() && fGestes.back().genre == Genre::kPixels && !fEtapes.empty() &&
        fGestes.size() > fEtapes.back()) {
      fGestes.back().n += ajoutes;
      ++fGestes.back().b;
      fFins[fGestes.back().c] = apres;
      return true;
    }
    Geste& g = Ajouter(Genre::kPixels);
    g.debut = static_cast<uint32_t>(avant);
    g.n = ajoutes;
    g.a = static_cast<int32_t>(fSegments.size() - 1);
    g.b = 1;
    g.c = static_cast<uint32_t>(fFins.size());
    fFins.push_back(apres);
    return true;
  }

  const TDessin* fD;
  const platform::gfx::PixelGrid* fGrille = nullptr;
  std::vector<Geste> fGestes;
  std::vector<XPoint2> fPoints;
  std::vector<TDessin::LignePreparee> fLignes;  // a segment's lines, prepared
  std::vector<Segment> fSegments;
  std::vector<Fin> fFins;
  std::vector<uint32_t> fPixels;  // the kPixels steps' pixels, offsets in the picture
  std::vector<XPoint3> fPoints3;
  std::vector<std::function<void(DessinPers&)>> fDifferes;
  std::vector<uint32_t> fEtapes;
  // The last pen asked, and whether the device has it still (only segments drawn since).
  Geste fPlume{Genre::kPlume};
  bool fPlumeSure = false;
  // Where each segment is projected and its lines prepared: the list's own, so that they are not
  // cleared again for every segment (a line not shown leaves what was there unread).
  XPoint2 fPointsSegment[TDessin::kPointsSegment + 2];
  TDessin::LignePreparee fLignesSegment[TDessin::kPointsSegment + 1];
};

void ListeTrace::Rejouer(int32_t k, DessinPersDevice& sortie) const {
  TDessin& d = sortie.GetDessin();
  const auto etape = static_cast<size_t>(k);
  const size_t fin = etape + 1 < fEtapes.size() ? fEtapes[etape + 1] : fGestes.size();
  for (size_t i = fEtapes[etape]; i < fin; ++i) {
    const Geste& g = fGestes[i];
    const auto points = [&] { return fPoints.data() + g.debut; };
    switch (g.genre) {
      case Genre::kPlume: sortie.SelectPen(g.a, g.b, g.c); break;
      case Genre::kBrosse: sortie.SelectBrush(static_cast<uint32_t>(g.a), g.c); break;
      case Genre::kSegment: d.DrawSegPrepare(points(), g.n, fLignes.data() + g.c); break;
      case Genre::kSurface: d.FillAreaProjetee(points(), g.n); break;
      case Genre::kArc: {
        const XPoint3* t = fPoints3.data() + g.debut;
        sortie.DrawArc(t[0], t[1], t[2], g.drapeau);
        break;
      }
      case Genre::kMarque: d.DrawMarquePoint(fPoints3[g.debut], g.taille); break;
      case Genre::kDebutChemin: sortie.StartPath(); break;
      case Genre::kSegmentsRc: sortie.DrawSegRc(points(), points() + g.n, g.n, g.drapeau); break;
      case Genre::kFinChemin: sortie.EndPath(); break;
      case Genre::kDiffere: fDifferes[g.debut](sortie); break;
      case Genre::kPixels: {
        const Fin& fin = fFins[g.c];
        if (d.TracerPixelsPrepares(*fGrille, fPixels.data() + g.debut, static_cast<size_t>(g.n),
                                   fin.pixel, fin.point))
          break;
        for (const Segment* seg = fSegments.data() + g.a, *f = seg + g.b; seg < f; ++seg)
          sortie.DrawSegSansClip(seg->p, seg->q);
        break;
      }
    }
  }
}

// The chunks' lists, kept from one tracing to the next: their room is the process's already, where
// fresh room would cost its pages again at every tracing. One tracing holds them at a time; a
// tracing asked for while they are held (a window drawn between two steps) traces on one thread.
struct Reserve {
  std::vector<std::unique_ptr<ListeTrace>> listes;
  bool tenue = false;
};
Reserve& LaReserve() {
  static Reserve r;
  return r;
}

class PriseReserve {
 public:
  PriseReserve() : fTenue(!LaReserve().tenue) { LaReserve().tenue = true; }
  ~PriseReserve() {
    if (fTenue) LaReserve().tenue = false;
  }
  PriseReserve(const PriseReserve&) = delete;
  PriseReserve& operator=(const PriseReserve&) = delete;
  bool Tenue() const { return fTenue; }

 private:
  bool fTenue;
};

// For its life, the calling thread reads the records' lists that outgrew them where the thread
// that asked for the tracing reads them.
class PoolsDuDemandeur {
 public:
  PoolsDuDemandeur(CoupSegM* seg, TabFacM* fac) : fSeg(CoupSeg::fSurplu), fFac(CoupFac::fSurplu) {
    CoupSeg::fSurplu = seg;
    CoupFac::fSurplu = fac;
  }
  ~PoolsDuDemandeur() {
    CoupSeg::fSurplu = fSeg;
    CoupFac::fSurplu = fFac;
  }
  PoolsDuDemandeur(const PoolsDuDemandeur&) = delete;
  PoolsDuDemandeur& operator=(const PoolsDuDemandeur&) = delete;

 private:
  CoupSegM* fSeg;
  TabFacM* fFac;
};

// Step s of the tracing (the surfaces of member s, then the lines of member s - n) on d.
void Pas(PersObj& m, int32_t s, int32_t n, DessinPers& d, uint8_t eclaire) {
  if (s < n)
    m.TraceSur(&d, eclaire);
  else
    m.TraceLin(&d);
}

}  // namespace

// Outline: the members are numbered first (the group links each to the next only). A chunk is a
// run of members, and two lists: their surfaces' and their lines'. The threads take the chunks in
// turn through a shared counter, each filling the lists of its chunk's number, so that which thread
// filled a list changes nothing; each member's lines are asked first and its surfaces after, while
// the member is still in the cache (the surfaces' walk alone mostly waits for the memory). The
// calling thread draws the lists in the steps' order (every chunk's surfaces, then every chunk's
// lines) as they are filled. A chunk a thread could not fill (its room refused) is traced on the
// device directly in its turn. On a port that writes its lines into its picture's pixels, the
// threads turn the lines into pixels too (the port's grid, read here): the calling thread only
// writes them, or draws the lines when the port no longer takes them so.
bool TracerPartage(PersGroupe& objets, DessinPersDevice& sortie, uint8_t eclaire,
                   const std::function<bool(int32_t)>& suite, int32_t fils, int32_t tranche) {
  const int32_t n = objets.GetNbElem();
  std::vector<PersObj*> membres(static_cast<size_t>(n));
  PersObj* m = objets.GetFirst();
  for (int32_t i = 0; i < n; ++i, m = objets.GetNext(m)) membres[static_cast<size_t>(i)] = m;
  const int32_t etapes = 2 * n;
  if (tranche <= 0) tranche = kTrancheDefaut;
  const int32_t nbTranches = (n + tranche - 1) / tranche;
  const PriseReserve prise;
  const int32_t nbFils = prise.Tenue() ? NbFils(fils, static_cast<size_t>(nbTranches)) : 1;
  auto membre = [&](int32_t s) -> PersObj& { return *membres[static_cast<size_t>(s % n)]; };
  if (nbFils <= 1) {
    for (int32_t s = 0; s < etapes; ++s) {
      if (suite && !suite(s)) return false;
      Pas(membre(s), s, n, sortie, eclaire);
    }
    return true;
  }

  const TDessin& d = sortie.GetDessin();
  const std::optional<platform::gfx::PixelGrid> grille = d.GrilleLignes();
  const platform::gfx::PixelGrid* const g = grille ? &*grille : nullptr;
  // List r (0 .. 2 * nbTranches - 1), in the steps' order: chunk r's surfaces, then, from
  // nbTranches on, chunk r - nbTranches's lines.
  std::vector<std::unique_ptr<ListeTrace>>& listes = LaReserve().listes;
  while (listes.size() < static_cast<size_t>(2 * nbTranches))
    listes.push_back(std::make_unique<ListeTrace>(d));
  const auto premiere = [&](int32_t r) {
    return r < nbTranches ? r * tranche : n + (r - nbTranches) * tranche;
  };
  const auto derniere = [&](int32_t r) {
    return r < nbTranches ? std::min(n, (r + 1) * tranche)
                          : n + std::min(n, (r - nbTranches + 1) * tranche);
  };
  // Each chunk's state: 0 while it is being filled, 1 filled, -1 not filled (drawn directly).
  std::unique_ptr<std::atomic<int8_t>[]> etats(new std::atomic<int8_t>[nbTranches]);
  for (int32_t t = 0; t < nbTranches; ++t) etats[t].store(0, std::memory_order_relaxed);
  std::atomic<int32_t> prochaine{0};
  CoupSegM* const seg = CoupSeg::fSurplu;
  TabFacM* const fac = CoupFac::fSurplu;
  const auto remplir = [&](int32_t t) {
    ListeTrace& surfaces = *listes[static_cast<size_t>(t)];
    ListeTrace& lignes = *listes[static_cast<size_t>(nbTranches + t)];
    int8_t etat = 1;
    try {
      surfaces.Vider(d, g);
      lignes.Vider(d, g);
      for (int32_t s = premiere(t), fin = derniere(t); s < fin; ++s) {
        PersObj& o = membre(s);
        lignes.Etape();
        o.TraceLin(&lignes);
        surfaces.Etape();
        o.TraceSur(&surfaces, eclaire);
      }
    } catch (...) {
      surfaces.Vider(d, nullptr);
      lignes.Vider(d, nullptr);
      etat = -1;
    }
    etats[t].store(etat, std::memory_order_release);
  };
  const std::function<void(int32_t)> autres = [&](int32_t) {
    const PoolsDuDemandeur pools(seg, fac);
    for (int32_t t; (t = prochaine.fetch_add(1, std::memory_order_relaxed)) < nbTranches;)
      remplir(t);
  };
  // List r drawn, its steps one after the other; false when stopped.
  const auto dessiner = [&](int32_t r) {
    const ListeTrace& l = *listes[static_cast<size_t>(r)];
    const bool remplie = etats[r % nbTranches].load(std::memory_order_acquire) == 1;
    for (int32_t s = premiere(r), fin = derniere(r), k = 0; s < fin; ++s, ++k) {
      if (suite && !suite(s)) return false;
      if (remplie)
        l.Rejouer(k, sortie);
      else
        Pas(membre(s), s, n, sortie, eclaire);
    }
    return true;
  };
  const auto prete = [&](int32_t r) {
    return etats[r % nbTranches].load(std::memory_order_acquire) != 0;
  };
  // The calling thread fills chunks as the others do and, after each, draws the lists filled since
  // in their order; once none is left to fill it draws the rest as they come. The team is waited
  // for whichever way this ends.
  PriseEquipe equipe;
  equipe.Lance(nbFils - 1, autres);
  const int32_t nbListes = 2 * nbTranches;
  int32_t suivante = 0;
  {
    const PoolsDuDemandeur pools(seg, fac);
    for (int32_t t; (t = prochaine.fetch_add(1, std::memory_order_relaxed)) < nbTranches;) {
      remplir(t);
      for (; suivante < nbListes && prete(suivante); ++suivante)
        if (!dessiner(suivante)) return false;
    }
  }
  for (; suivante < nbListes; ++suivante) {
    while (!prete(suivante)) std::this_thread::yield();
    if (!dessiner(suivante)) return false;
  }
  return true;
}
