// The element pass on the context's threads: the run's three areas, the boxes of the masks and
// the pieces are those of one thread, whatever the number of threads, every byte a run writes
// compared (the arena filled with another byte before each run, the chunks' kept areas given back
// between runs): with faces (whose records point into themselves and are moved with the chunks),
// with a hiding section, with element kinds that
// the calling thread converts between the workers' runs, with elements that build more than their
// estimates (their chunks stop short), and with enough elements for their estimates to be made on
// the threads. And the whole run, its visibility pass on the threads too: the objects' area and
// the pieces of one thread; its result traced on the threads, the device's calls of one thread,
// and into a picture the pixels of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "foundation/BilanPers.h"
#include "database/StyleHachure.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Drafting.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PoolsResultat.h"
#include "hiddenline/VolPers.h"
#include "foundation/Palette.h"
#include "perspective/ServicesPersResultats.h"
#include "platform/gfx/Recorder.h"
#include "platform/qt/QtSurface.h"
#include "render/DessinPersDevice.h"
#include "render/TDessin.h"
#include "render/TracePartage.h"
#include "support/PersEssai.h"

namespace {

using namespace pers_essai;

class ElementsThreadsTest : public DocumentPers {
 protected:
  // The fixture's building; with `mailles`, a small free mesh after every fortieth wall (the walls
  // between go to the threads in runs, the meshes to the calling thread).
  void BatimentMailles(int n, bool mailles) {
    int32_t murs = 0;
    Batiment(n, [&](double x, double y) {
      if (mailles && ++murs % 40 == 0) Maille(x * kM, y * kM);
    });
  }
  // A table top of 1 m by 1 m at 0.9 m, a metre into the room.
  void Maille(double x, double y) {
    Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 0, 0, 1), [&](ElemBase* e) {
      auto* mf = static_cast<MultiFace*>(e);
      mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
      const double h = 0.9 * kM;
      mf->AjouterFacette4(XPoint3(x + kM, y + kM, h), XPoint3(x + 2 * kM, y + kM, h),
                          XPoint3(x + 2 * kM, y + 2 * kM, h), XPoint3(x + kM, y + 2 * kM, h));
    });
  }
  XPoint3 Oeil(int n) const {
    if (n == 0) return fOeil;
    const double c = 2.5 * n;
    return XPoint3((c - 6.0 * n - 10.0) * kM, (c - 7.5 * n - 10.0) * kM, (5.0 * n + 10.0) * kM);
  }

  // Each object record's place in the objects' area, its kind and its size, in the area's order.
  struct Record {
    size_t place;
    int32_t type;
    uint32_t taille;
    bool operator==(const Record&) const = default;
  };
  using Records = std::vector<Record>;
  static Records Releve(PersGroupe& objets) {
    Records r;
    const char* const zone = reinterpret_cast<const char*>(&objets);
    Parcourt(objets, [&](PersObj& o, int32_t) {
      r.push_back({static_cast<size_t>(reinterpret_cast<const char*>(&o) - zone), o.GetType(),
                   o.GetTaille()});
    });
    return r;
  }
  // The objects' area as the run wrote it: the room a chunk left unused is spanned by a record of
  // the plain kind that writes its header only; its inside is left out (its place, kind and size
  // are among the records).
  static std::vector<unsigned char> Ecrits(PersGroupe& objets) {
    std::vector<unsigned char> v = Octets(&objets, objets.GetTaille());
    const char* const zone = reinterpret_cast<const char*>(&objets);
    Parcourt(objets, [&](PersObj& o, int32_t) {
      if (o.GetType() != kTypePersObj) return;
      const size_t debut = static_cast<size_t>(reinterpret_cast<const char*>(&o) - zone);
      std::fill(v.begin() + static_cast<std::ptrdiff_t>(debut),
                v.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(debut + o.GetTaille(), v.size())),
                0);
    });
    return v;
  }
  // The first byte where two objects' areas differ: its record's kind and place in the record.
  static std::string Ecart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                           const Records& records) {
    const size_t n = std::min(a.size(), b.size());
    const size_t i = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    std::string s = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                    ", first byte apart " + std::to_string(i);
    const auto r = std::upper_bound(records.begin(), records.end(), i,
                                    [](size_t x, const Record& y) { return x < y.place; });
    if (r != records.begin())
      s += ": byte " + std::to_string(i - std::prev(r)->place) + " of a record of kind " +
           std::to_string(std::prev(r)->type);
    if (i + 4 <= n) {
      int32_t x, y;
      std::memcpy(&x, &a[i & ~size_t{3}], 4);
      std::memcpy(&y, &b[i & ~size_t{3}], 4);
      s += ", its word " + std::to_string(x) + " against " + std::to_string(y);
    }
    return s;
  }
  // The objects whose records lie in a pool.
  static int32_t NbEnPool(PersGroupe& objets) {
    int32_t n = 0;
    Parcourt(objets, [&](PersObj& o, int32_t) { n += EnPool(o) ? 1 : 0; });
    return n;
  }

  struct Etat {
    std::vector<unsigned char> objets, masques, volumes, boites;
    std::vector<Piece> pieces;
    Records records;
    int32_t nbMasques = 0;
    int32_t enPool = 0;  // objects whose records lie in a pool after the element pass
    bool pierre = false;
  };
  static std::vector<unsigned char> Octets(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(c, c + n);
  }

  // The element pass on `fils` threads in the fixture's arena (the same block every run, so that
  // the records' own addresses agree), filled with `octet` first, then the visibility pass on
  // one thread.
  Etat Run(int n, int32_t fils, unsigned char octet, bool visibilite = true) {
    PrmPers prm = Contexte(Oeil(n), fFaces);
    if (fCoupe) prm.SetCoupe(XPlan(XPoint3(2.5 * n * kM, 0, 0), XVecteur3(1, 0, 0)));
    prm.SetFils(fils);
    std::vector<Envelope> boites;
    prm.SetBoitesMasque(&boites);
    RAZBufPers();
    gBilanPers.RAZGenerale();
    GetTaillePers(base, prm);
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    std::memset(fArene.fZone.get(), octet, fArene.fTaille);
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    GetEltPers(base, prm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    Etat e;
    e.objets = Ecrits(*prm.GetObjet());
    e.records = Releve(*prm.GetObjet());
    e.enPool = NbEnPool(*prm.GetObjet());
    e.masques = Octets(prm.GetMasque(), prm.GetMasque()->GetTaille());
    e.volumes = Octets(prm.GetVolume(), prm.GetVolume()->GetTaille());
    e.boites = Octets(boites.data(), boites.size() * sizeof(Envelope));
    e.nbMasques = prm.GetMasque()->GetNbElem();
    e.pierre = prm.IsObsInStone();
    prm.SetFils(1);
    if (visibilite) prm.CalculVisible();
    e.pieces = Pieces(*prm.GetObjet());
    prm.SetBoitesMasque(nullptr);
    return e;
  }

  // The whole run on `fils` threads: its objects' area and the visible pieces of its segments and
  // faces (each visible sub-facet's corners).
  struct Resultat {
    std::vector<unsigned char> objets;
    std::vector<Piece> pieces;
    std::vector<std::array<XPoint3, 4>> facettes;
    Records records;
  };
  // The whole run on `fils` threads in the fixture's arena, filled with `octet` first.
  PrmPers Calculer(int n, int32_t fils, unsigned char octet) {
    PrmPers prm = Contexte(Oeil(n), fFaces);
    if (fCoupe) prm.SetCoupe(XPlan(XPoint3(2.5 * n * kM, 0, 0), fNormaleCoupe));
    prm.SetFils(fils);
    EXPECT_EQ(CalculPersDocument(
                  base, prm,
                  [&](uint32_t octets) -> char* {
                    if (!fArene.Reserve(octets)) return nullptr;
                    std::memset(fArene.fZone.get(), octet, fArene.fTaille);
                    return reinterpret_cast<char*>(fArene.fZone.get());
                  },
                  {}, nullptr, true),
              kPersFait);
    return prm;
  }
  Resultat Calcul(int n, int32_t fils, unsigned char octet) {
    PrmPers prm = Calculer(n, fils, octet);
    Resultat r;
    r.objets = Ecrits(*prm.GetObjet());
    r.records = Releve(*prm.GetObjet());
    r.pieces = Pieces(*prm.GetObjet());
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersFac) && !o.IsType(kTypePersFace)) return;
      auto& f = static_cast<PersSur&>(o);
      if (f.EstVide()) return;
      int32_t bas, haut;
      for (int32_t i = f.GetCoupure().GetFirstSousFacetteVI(bas, haut); i != -1;
           i = f.GetCoupure().GetNextSousFacetteVI(bas, haut, i)) {
        std::array<XPoint3, 4> q;
        f.GetSousFacette(q.data(), bas, haut, i);
        r.facettes.push_back(q);
      }
    });
    return r;
  }

  ArenePers fArene;
  XPoint3 fOeil;  // the eye of the runs of n = 0
  bool fFaces = false;
  bool fCoupe = false;
  XVecteur3 fNormaleCoupe{1, 0, 0};  // of the section's plane (the side kept)
};

// Runs on one thread and on eight, each in an arena filled with another byte, the chunks' kept
// areas given back before one of them so that they are taken afresh.
TEST_F(ElementsThreadsTest, AreasBoxesAndPiecesAreTheSameOnEveryThreadCount) {
  struct Cas {
    const char* nom;
    bool faces, coupe, mailles, courts;
  };
  const Cas cas[] = {{"segments", false, false, false, false},
                     {"faces", true, false, false, false},
                     {"section", true, true, false, false},
                     {"meshes between the walls", true, false, true, false},
                     {"elements beyond their estimates", true, false, false, true}};
  for (int n : {8, 16}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", " << c.nom);
      base.Vider();
      BatimentMailles(n, c.mailles);
      fFaces = c.faces;
      fCoupe = c.coupe;
      const Etat juste = Run(n, 1, 0);
      // From the middle of the second chunk on, the chunks' rooms are too small: the first
      // chunk that finds it out stops short and the calling thread converts the rest.
      if (c.courts) EstimesCourtsEssai(24);
      const Etat un = Run(n, 1, 0);
      ASSERT_FALSE(un.pieces.empty());
      ASSERT_GT(un.nbMasques, 1);
      ASSERT_FALSE(un.boites.empty());
      EXPECT_TRUE(un.pieces == juste.pieces);
      for (int k = 0; k < 2; ++k) {
        if (k == 1) LibereGardePers();
        const Etat tous = Run(n, 8, k == 0 ? 0xFF : 0xA5);
        // Every element within its room: the threads convert them all (a section's plane along
        // walls' faces makes those walls build their cut as well).
        if (!c.courts) {
          EXPECT_EQ(LaissesAppelantEssai(), 0u);
        }
        EXPECT_TRUE(tous.records == un.records);
        EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
        EXPECT_TRUE(tous.masques == un.masques);
        EXPECT_TRUE(tous.volumes == un.volumes);
        EXPECT_TRUE(tous.boites == un.boites);
        EXPECT_EQ(tous.enPool, un.enPool);
        EXPECT_EQ(tous.pierre, un.pierre);
        EXPECT_TRUE(tous.pieces == un.pieces) << tous.pieces.size() << " pieces against "
                                             << un.pieces.size();
      }
      EstimesCourtsEssai(SIZE_MAX);
    }
  }
}

// A section whose plane runs along a row of walls' faces, seen from far enough for those walls to
// build their cut beside their edges: each element's room holds what it builds, and the threads
// convert every element (none is left to the calling thread after a chunk found its room short).
TEST_F(ElementsThreadsTest, ASectionAlongWallsFacesLeavesNoElementToTheCallingThread) {
  const int n = 56;
  base.Vider();
  BatimentMailles(n, false);
  fCoupe = true;
  const Etat e = Run(n, 8, 0, false);
  EXPECT_EQ(LaissesAppelantEssai(), 0u);
  EXPECT_FALSE(e.records.empty());
}

// Enough elements for their estimates to be made on the threads: a field of small boxes.
TEST_F(ElementsThreadsTest, ManyElementsHaveTheirEstimatesMadeOnTheThreads) {
  base.Vider();
  constexpr int kCote = 129;  // 129 x 128 boxes: more than 16,384
  for (int i = 0; i < kCote; ++i)
    for (int j = 0; j < kCote - 1; ++j)
      Bloc3D(XPoint3(2 * i * kM, 2 * j * kM, 0), XPoint3((2 * i + 1) * kM, (2 * j + 1) * kM, kM));
  fOeil = XPoint3(-40 * kM, -60 * kM, 50 * kM);
  const Etat un = Run(0, 1, 0, false);
  ASSERT_GT(un.records.size(), 16384u);
  const Etat tous = Run(0, 8, 0xFF, false);
  EXPECT_TRUE(tous.records == un.records);
  EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
  EXPECT_TRUE(tous.masques == un.masques);
  EXPECT_TRUE(tous.volumes == un.volumes);
  EXPECT_TRUE(tous.boites == un.boites);
}

// The whole run, the visibility pass included, on one thread and on eight: the same objects' area
// (records kept in a pool brought home to the same elements) and the same pieces.
TEST_F(ElementsThreadsTest, TheRunIsTheSameOnEveryThreadCount) {
  struct Cas {
    const char* nom;
    bool faces, coupe;
  };
  const Cas cas[] = {{"segments", false, false}, {"faces", true, false}, {"section", true, true}};
  for (int n : {8, 16}) {
    base.Vider();
    BatimentMailles(n, false);
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", " << c.nom);
      fFaces = c.faces;
      fCoupe = c.coupe;
      const Resultat un = Calcul(n, 1, 0);
      ASSERT_FALSE(un.pieces.empty());
      ASSERT_EQ(un.facettes.empty(), !c.faces);
      for (int k = 0; k < 3; ++k) {
        if (k == 2) LibereGardePers();
        const Resultat tous = Calcul(n, 8, static_cast<unsigned char>(0x55 * (k + 1)));
        EXPECT_TRUE(tous.records == un.records);
        EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
        EXPECT_TRUE(tous.pieces == un.pieces);
        EXPECT_TRUE(tous.facettes == un.facettes);
      }
    }
  }
}

// An objects area that holds the result but not every chunk's room ahead: the chunks whose rooms
// would leave too little for the rest are converted by the calling thread, their records packed.
// The run needs no second, larger arena, and gives the pieces of a roomy run on every thread count.
TEST_F(ElementsThreadsTest, AnAreaTooSmallForTheRoomsLeavesTheLastChunksToTheCallingThread) {
  const int n = 16;
  base.Vider();
  BatimentMailles(n, false);
  fFaces = true;
  const Etat large = Run(n, 1, 0);
  PrmPers mesure = Contexte(Oeil(n), true);
  GetTaillePers(base, mesure);
  ASSERT_EQ(CalculAvecReprise(mesure, fArene, [&] { GetEltPers(base, mesure); }), kPersFait);
  // What the roomy run took, the room between its chunks included: nine tenths of it still hold
  // the records packed.
  const uint32_t pris = mesure.GetObjet()->GetTaille();
  const uint32_t volume = mesure.GetTailleVolume(), masque = mesure.GetTailleMasque();
  for (int32_t fils : {1, 8}) {
    SCOPED_TRACE(testing::Message() << fils << " threads");
    gBilanPers.RAZGenerale();
    PrmPers prm = Contexte(Oeil(n), true);
    prm.SetFils(fils);
    GetTaillePers(base, prm);
    prm.RAZTailles();
    prm.MAJTailles(volume, masque, pris - pris / 10);
    const uint32_t objets = prm.GetTailleObjet();
    EXPECT_EQ(CalculAvecReprise(prm, fArene, [&] { GetEltPers(base, prm); }), kPersFait);
    EXPECT_EQ(prm.GetTailleObjet(), objets) << "the run was made again in a larger arena";
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    prm.SetFils(1);
    prm.CalculVisible();
    EXPECT_TRUE(Pieces(*prm.GetObjet()) == large.pieces);
  }
}

// A document's run as the program makes it, on one thread and on eight: walls with their windows,
// free faces, a hiding section, and drafting elements (a filled contour on the floor of every
// fifth room, a circle before every seventh wall), which the calling thread converts between the
// workers' runs. The same objects and pieces; under the thread checker, no race.
class DocumentThreadsTest : public ElementsThreadsTest {
 protected:
  void SetUp() override {
    ElementsThreadsTest::SetUp();
    ASSERT_EQ(DraftingAtLaunch(), 0);
  }
  void Contour(double x, double y, uint32_t style) {
    const double z = 0.05 * kM;
    const XPoint3 pts[4] = {XPoint3(x + 0.5 * kM, y + 0.5 * kM, z), XPoint3(x + 4 * kM, y + 0.5 * kM, z),
                            XPoint3(x + 4 * kM, y + 4 * kM, z), XPoint3(x + 0.5 * kM, y + 4 * kM, z)};
    Ajouter(kTypeContour, sizeof(::Contour) + 4 + 24 * 4, [&](ElemBase* e) {
      auto* k = static_cast<::Contour*>(e);
      EXPECT_EQ(k->AddNewType(kSousElPolyligne, 4), 0);
      for (const XPoint3& p : pts) EXPECT_EQ(k->AddPt(&p), 0);
      k->SetTaille(k->CalculTailleSansHist());
      k->FlagON(kContourFerme | kContourRempli);
      k->SetBrosse(style);
      k->CalculEncombrement();
    });
    base.Unlock();
  }
  void Cercle(double x, double y) {
    const double r = 0.4 * kM;
    const XPoint3 c(x + 2 * kM, y - 0.5 * kM, 1.2 * kM);
    const XPoint3 dep(c.x + r, c.y, c.z), fin(c.x - r, c.y, c.z), inter(c.x, c.y, c.z + r);
    Ajouter(kTypeCercle, sizeof(::Cercle), [&](ElemBase* e) {
      auto* k = static_cast<::Cercle*>(e);
      k->SetPDep(&dep);
      k->SetPFin(&fin);
      k->SetPInter(&inter);
      k->FlagON(kCercleEntier);
      k->CalculEncombrement();
    });
    base.Unlock();
  }

  // The building of n x n rooms with every kind, seen with its faces and cut by the section.
  void ToutesSortes(int n) {
    SHachureListe* l = base.GetListeHachure();
    const uint32_t style = l->AddStyleHachure(0, kHachureMotifBitmap, "Motif", 0, 1000, 0, 0, 0,
                                              0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    l->Unlock();
    int32_t murs = 0;
    Batiment(n, [&](double x, double y) {
      ++murs;
      if (murs % 5 == 0) Contour(x * kM, y * kM, style);
      if (murs % 7 == 0) Cercle(x * kM, y * kM);
      if (murs % 11 == 0) Maille(x * kM, y * kM);
    });
    fFaces = true;
    fCoupe = true;
  }
};

TEST_F(DocumentThreadsTest, ABuildingWithEveryKindIsTheSameOnEveryThreadCount) {
  constexpr int n = 6;
  ToutesSortes(n);
  const Resultat un = Calcul(n, 1, 0);
  ASSERT_FALSE(un.pieces.empty());
  ASSERT_FALSE(un.facettes.empty());
  const Resultat tous = Calcul(n, 8, 0xFF);
  EXPECT_TRUE(tous.records == un.records);
  EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
  EXPECT_TRUE(tous.pieces == un.pieces);
  EXPECT_TRUE(tous.facettes == un.facettes);
}

// A result kept: its lists that outgrew their records, noted on the threads (the top-level objects
// shared out among them), copied into pools of its own; read through those, every piece is the one
// the run left.
TEST_F(DocumentThreadsTest, AKeptResultReadsEveryListThatOutgrewItsRecord) {
  constexpr int n = 8;
  ToutesSortes(n);
  PrmPers prm = Calculer(n, 8, 0);
  PersGroupe& objets = *prm.GetObjet();
  int32_t enPool = 0;
  Parcourt(objets, [&](PersObj& o, int32_t) { enPool += EnPool(o) ? 1 : 0; });
  ASSERT_GT(objets.GetNbElem(), 2 * 64) << "too few objects for several threads";
  ASSERT_GT(enPool, 100);
  const std::vector<Piece> vus = Pieces(objets);
  PoolsResultat pools;
  ASSERT_TRUE(pools.Prends(objets));
  const PoolsResultat::Lecture lecture(&pools);
  EXPECT_TRUE(Pieces(objets) == vus);
}

// The calls a recorder was given, one a line: the call, its arguments and the pen, colours and
// pattern it was made with, every number written whole.
std::vector<std::string> AppelsPort(const platform::gfx::Recorder& port) {
  std::vector<std::string> v;
  char t[256];
  for (const platform::gfx::Record& r : port.log()) {
    std::string s = r.op;
    for (double a : r.args) {
      std::snprintf(t, sizeof t, " %.17g", a);
      s += t;
    }
    std::snprintf(t, sizeof t, " | %u %u %u / %u %u %u pen %d %d mode %d pattern", r.fore.red,
                  r.fore.green, r.fore.blue, r.back.red, r.back.green, r.back.blue, r.penSize.h,
                  r.penSize.v, static_cast<int>(r.mode));
    s += t;
    for (uint8_t o : r.pattern.rows) s += " " + std::to_string(o);
    std::snprintf(t, sizeof t, " width %.17g stroke %.17g %.17g %.17g fill %.17g %.17g %.17g",
                  r.lineWidth, r.stroke[0], r.stroke[1], r.stroke[2], r.fill[0], r.fill[1],
                  r.fill[2]);
    s += t;
    for (double l : r.dash) s += " " + std::to_string(l);
    for (char16_t c : r.text) s += " " + std::to_string(static_cast<int>(c));
    v.push_back(std::move(s));
  }
  return v;
}

// Where two tracings' calls part, if they do.
std::string EcartAppels(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const size_t n = std::min(a.size(), b.size());
  const size_t i = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()).first - a.begin();
  std::string s = std::to_string(a.size()) + " and " + std::to_string(b.size()) + " calls";
  if (i < n) s += "; call " + std::to_string(i) + ":\n  " + a[i] + "\n  " + b[i];
  return s;
}

// The result of a building with every kind (segments, faces lit or not, circles, cut faces that
// draw as elements) traced in perspective on a model device drawing on a recorder: on the
// threads, in chunks of every size, the device is given the very calls of one thread's tracing,
// each with the same pen; and a tracing stopped between two objects stops at the same call.
TEST_F(DocumentThreadsTest, TheResultTracedOnTheThreadsGivesTheDeviceTheCallsOfOneThread) {
  constexpr int n = 6;
  ToutesSortes(n);
  fNormaleCoupe = XVecteur3(-1, 0, 0);  // facing the eye, the cut faces seen
  // A box across the section's plane in each room of the first row, hatched by lines or by a
  // pattern by turns: their cut faces draw as elements, in the line pass and the surface pass.
  SHachureListe* l = base.GetListeHachure();
  const uint32_t styles[2] = {
      l->AddStyleHachure(0, kHachureLignes, "Lignes", 0.7853981633974483, 0.2 * kM, 0, 0, 0, 0, 0,
                         "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr),
      l->AddStyleHachure(0, kHachureMotifBitmap, "Motif2", 0, 1000, 0, 0, 0, 0, 0, "", 0, 0, 0, 0,
                         0, 0, 0, 0, nullptr)};
  l->Unlock();
  for (int j = 0; j < n; ++j) {
    const double x = 2.5 * n, y = 5.0 * j;
    const uint32_t id = Bloc3D(XPoint3((x - 1) * kM, (y + 1) * kM, 0), XPoint3((x + 1) * kM, (y + 2) * kM, kM));
    static_cast<Bloc*>(base.GetElemBase(id))->SetHachure(styles[j % 2]);
    base.Unlock();
  }
  PrmPers prm = Calculer(n, 8, 0);
  PersGroupe& objets = *prm.GetObjet();
  int32_t coupes = 0;
  Parcourt(objets, [&](PersObj& o, int32_t) {
    if (o.IsType(kTypePersFace) && !o.EstVide() && static_cast<PersFace&>(o).IsFaceCoupe()) ++coupes;
  });
  ASSERT_GT(coupes, 0) << "no face drawn as an element";
  // Some lines in pens of other colours, the same colour running on over several.
  int32_t segments = 0;
  Parcourt(objets, [&](PersObj& o, int32_t) {
    if (!o.IsType(kTypePersSeg) || ++segments % 7 > 2) return;
    Attribut a = o.GetAttribut();
    a.SetCouleurSeg(segments % 7 == 0 ? 0x00FF0000 : 0x000000FF);
    o.SetAttribut(a);
  });
  ServicesPers* avant = GetServicesPers();
  ServicesPersResultats services;
  InstalleServicesPers(&services);
  // One device in perspective from the run's eye; a fresh recorder for each tracing, the device
  // taking it as a new port, with no pen applied to it yet.
  TDessin d;
  ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
  ASSERT_EQ(d.InitDessinSystem(), 0);  // the polygons' buffers, as the program makes at its start
  {
    platform::gfx::Recorder port{800, 600};
    d.GetDrawPort(&port, 0);
    d.SetDrawArea(800, 600);
    ASSERT_EQ(d.MiseAJourClipVol(), 0);
    ASSERT_EQ(d.SelectPhoto(2), 0);
    d.ResetPhoto(XPoint3(2.5 * n * kM, 2.5 * n * kM, 1.25 * kM), Oeil(n));
    d.SetAutoScale(&base);
    d.ReleaseDrawPort(&port, 0);
  }
  const auto tracer = [&](const std::function<bool(DessinPersDevice&)>& trace, bool attendu) {
    platform::gfx::Recorder port{800, 600};
    d.GetDrawPort(&port, 0);
    d.SetWrMode(1);
    d.SelectPen(0, 0, ColorFromClut(0));
    DessinPersDevice sortie(d);
    EXPECT_EQ(trace(sortie), attendu);
    d.ReleaseDrawPort(&port, 0);
    return AppelsPort(port);
  };
  for (const uint8_t eclaire : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(eclaire != 0 ? "lit" : "unlit");
    const std::vector<std::string> un = tracer(
        [&](DessinPersDevice& sortie) {
          objets.TraceOrdre(&sortie, eclaire);
          return true;
        },
        true);
    const auto nombre = [&](const char* op) {
      return std::count_if(un.begin(), un.end(),
                           [&](const std::string& a) { return a.rfind(op, 0) == 0; });
    };
    ASSERT_GT(nombre("lineTo "), 100);

    ASSERT_GT(nombre("fillPoly "), 10);
    for (const int32_t tranche : {0, 1, 7, 100}) {
      SCOPED_TRACE("chunks of " + std::to_string(tranche));
      const std::vector<std::string> tous = tracer(
          [&](DessinPersDevice& sortie) {
            return TracerPartage(objets, sortie, eclaire, {}, 8, tranche);
          },
          true);
      EXPECT_TRUE(tous == un) << EcartAppels(un, tous);
    }
    // Stopped before the lines of the third member.
    const int32_t arret = objets.GetNbElem() + 2;
    const auto suite = [&](int32_t fait) { return fait < arret; };
    const std::vector<std::string> arrete1 = tracer(
        [&](DessinPersDevice& sortie) { return TracerPartage(objets, sortie, eclaire, suite, 1); },
        false);
    const std::vector<std::string> arrete8 = tracer(
        [&](DessinPersDevice& sortie) {
          return TracerPartage(objets, sortie, eclaire, suite, 8, 7);
        },
        false);
    EXPECT_LT(arrete1.size(), un.size());
    EXPECT_TRUE(arrete8 == arrete1) << EcartAppels(arrete1, arrete8);

    // Into a picture, where the lines are turned into pixels on the threads: the same pixels.
    const auto peindre = [&](const std::function<bool(DessinPersDevice&)>& trace) {
      platform::QtSurface image{800, 600};
      d.GetDrawPort(&image, 0);
      d.SetWrMode(1);
      d.SelectPen(0, 0, ColorFromClut(0));
      DessinPersDevice sortie(d);
      EXPECT_TRUE(trace(sortie));
      d.ReleaseDrawPort(&image, 0);
      return image.image().copy();
    };
    const QImage seul = peindre([&](DessinPersDevice& sortie) {
      objets.TraceOrdre(&sortie, eclaire);
      return true;
    });
    int64_t peints = 0;
    for (int y = 0; y < seul.height(); ++y)
      for (int x = 0; x < seul.width(); ++x) peints += seul.pixel(x, y) != qRgb(255, 255, 255);
    ASSERT_GT(peints, 5000);
    for (const int32_t tranche : {0, 1, 7, 100}) {
      SCOPED_TRACE("chunks of " + std::to_string(tranche));
      const QImage partage = peindre([&](DessinPersDevice& sortie) {
        return TracerPartage(objets, sortie, eclaire, {}, 8, tranche);
      });
      EXPECT_TRUE(partage == seul);
    }
  }
  d.ReleaseDessinSystem();
  InstalleServicesPers(avant);
}

}  // namespace
