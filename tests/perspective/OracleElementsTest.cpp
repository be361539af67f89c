// The ray-casting oracle of the engine's tests run on documents built as elements: walls with
// windows and doors, a slab under them, an accessory of boxes, an opaque contour, a circle, a group
// with a killed member, converted by the database walk and cut by the visibility pass. Every
// visible piece is checked against the rays, and every clearly unobstructed point of the walls'
// edges, of their openings' outlines and of the circles must lie on a visible piece; eyes from
// fixed seeds, in perspective and with a hiding section.
#include <gtest/gtest.h>

#include <random>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "database/Groupe.h"
#include "database/StyleHachure.h"
#include "elements/building/AccessoireEssai.h"
#include "elements/building/Bloc.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Drafting.h"
#include "hiddenline/OracleRayons.h"
#include "hiddenline/PersCer.h"

namespace {

using namespace pers_essai;
using BoiteO = oracle::Boite;
using oracle::Mur;
using oracle::V3;

V3 En(const XPoint3& p) { return {p.x, p.y, p.z}; }
XPoint3 X(const V3& v) { return XPoint3(v[0], v[1], v[2]); }

class OracleElementsTest : public DocumentPersSur<accessoire_essai::BaseAccessoires> {
 protected:
  void SetUp() override {
    DocumentPersSur::SetUp();
    ASSERT_EQ(DraftingAtLaunch(), 0);
  }

  struct Trou {
    double u0, u1, z0, z1;
  };

  // A wall box with its openings, into the database and into the oracle's boxes; its edges and
  // its openings' outlines go to the list of edges to find.
  void AjouteMur(const V3& min, const V3& max, bool selonX, const std::vector<Trou>& trous) {
    const uint32_t mur = Bloc3D(X(min), X(max));
    Mur m{{min, max}, {}, selonX ? 1 : 0};
    const int e = selonX ? 1 : 0, u = selonX ? 0 : 1;
    for (const Trou& t : trous) {
      Ouverture(mur, selonX, min[e], max[e], t.u0, t.u1, t.z0, t.z1);
      BoiteO b = m.matiere;
      b.min[u] = t.u0, b.max[u] = t.u1, b.min[2] = t.z0, b.max[2] = t.z1;
      m.trous.push_back(b);
      // Both outlines (their sides on the wall's bottom or top lie in no material edge) and the
      // four edges through the wall.
      V3 c[2][4];
      const double lu[4] = {t.u0, t.u1, t.u1, t.u0}, lz[4] = {t.z0, t.z0, t.z1, t.z1};
      for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) {
          c[k][i] = {0, 0, lz[i]};
          c[k][i][u] = lu[i];
          c[k][i][e] = k == 0 ? min[e] : max[e];
        }
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const bool auBord = (c[0][i][2] == min[2] && c[0][j][2] == min[2]) ||
                            (c[0][i][2] == max[2] && c[0][j][2] == max[2]);
        if (!auBord) fAretes.push_back({c[0][i], c[0][j]}), fAretes.push_back({c[1][i], c[1][j]});
        fAretes.push_back({c[0][i], c[1][i]});
      }
    }
    AjouteAretesBoite(m.matiere);
    fMurs.push_back(m);
  }

  void AjouteDalle(const V3& min, const V3& max) {
    Bloc3D(X(min), X(max));
    fMurs.push_back(Mur{{min, max}, {}, 0});
    AjouteAretesBoite(fMurs.back().matiere);
  }

  // An accessory whose library holds one box from the origin to taille, placed at origine and
  // repeated nx by ny times at the steps px along X and py along Y: every placement's box goes
  // to the oracle.
  void AjouteAccessoire(const V3& origine, const V3& taille, uint32_t nx, uint32_t ny, double px,
                        double py) {
    const std::filesystem::path f = root_ / "Libs" / "Caisse.kiv";
    Librairie(f, XPoint3(0, 0, 0), X(taille));
    const uint32_t lib = Nommer(f);
    AjouterAcc(lib, X(origine), [&](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(px, 0, 0));
      a->SetPasY(XVecteur3(0, py, 0));
      a->SetNbRep(nx, ny);
    });
    base.Unlock();
    for (uint32_t i = 0; i < nx; ++i)
      for (uint32_t j = 0; j < ny; ++j) {
        const V3 min = {origine[0] + i * px, origine[1] + j * py, origine[2]};
        const V3 max = {min[0] + taille[0], min[1] + taille[1], min[2] + taille[2]};
        fMurs.push_back(Mur{{min, max}, {}, 0});
        AjouteAretesBoite(fMurs.back().matiere);
      }
  }

  // A horizontal rectangle filled with a pattern, from min to max at height min[2]: it hides like
  // a box without thickness.
  void AjouteContourOpaque(const V3& min, const V3& max) {
    SHachureListe* l = base.GetListeHachure();
    const uint32_t style = l->AddStyleHachure(0, kHachureMotifBitmap, "Motif", 0, 1000, 0, 0, 0, 0,
                                              0, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    l->Unlock();
    const double z = min[2];
    const XPoint3 pts[4] = {XPoint3(min[0], min[1], z), XPoint3(max[0], min[1], z),
                            XPoint3(max[0], max[1], z), XPoint3(min[0], max[1], z)};
    Ajouter(kTypeContour, sizeof(Contour) + 4 + 24 * 4, [&](ElemBase* e) {
      auto* k = static_cast<Contour*>(e);
      EXPECT_EQ(k->AddNewType(kSousElPolyligne, 4), 0);
      for (const XPoint3& p : pts) EXPECT_EQ(k->AddPt(&p), 0);
      k->SetTaille(k->CalculTailleSansHist());
      k->FlagON(kContourFerme | kContourRempli);
      k->SetBrosse(style);
      k->CalculEncombrement();
    });
    base.Unlock();
    fMurs.push_back(Mur{{min, {max[0], max[1], z}}, {}, 0});
  }

  // A whole circle of radius r round c in the vertical plane y = c[1]: it hides nothing, and the
  // run is then asked for circles too.
  void AjouteCercle(const V3& c, double r) {
    const XPoint3 dep(c[0] + r, c[1], c[2]), fin(c[0] - r, c[1], c[2]), inter(c[0], c[1], c[2] + r);
    Ajouter(kTypeCercle, sizeof(Cercle), [&](ElemBase* e) {
      auto* k = static_cast<Cercle*>(e);
      k->SetPDep(&dep);
      k->SetPFin(&fin);
      k->SetPInter(&inter);
      k->FlagON(kCercleEntier);
      k->CalculEncombrement();
    });
    base.Unlock();
    fCercles.push_back({c, r});
  }

  // A box block that is a child of the element `pere`.
  uint32_t BoiteEnfant(uint32_t pere, const V3& min, const V3& max) {
    return Ajouter(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      const Bloc boite(X(min), X(max));
      XPoint3 bas[4], haut[4];
      boite.GetCoins(bas, haut);
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
      e->SetIDPere(pere);
    });
  }

  // The circles' visible arcs: every point drawn is seen, and every point of a circle that nothing
  // comes near on its way to the eye is drawn.
  void VerifieCercles(PersGroupe& g, const V3& oeil, const std::vector<Mur>& murs) {
    struct Arc {
      PersCer* cercle;
      int32_t deb, fin;
    };
    std::vector<Arc> arcs;
    Parcourt(g, [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersCer) || o.EstVide()) return;
      auto& c = static_cast<PersCer&>(o);
      for (int32_t j = 0; j < c.GetNbSousElement(); ++j)
        arcs.push_back({&c, c.GetCoefDebutSousElement(j), c.GetCoefFinSousElement(j)});
    });
    for (const Arc& a : arcs) {
      const double l = static_cast<double>(a.fin) - a.deb;
      for (int k = 1; k < 8; ++k) {
        const V3 p = En(a.cercle->GetPoint(a.deb + static_cast<int32_t>(l * k / 8)));
        EXPECT_FALSE(oracle::Touche(murs, oeil, p, -oracle::kBande))
            << "visible arc hidden at " << p[0] << " " << p[1] << " " << p[2];
      }
    }
    int32_t juges = 0;
    for (const auto& [c, r] : fCercles) {
      // The band round a point, along the turn: pieces that meet at a cut plane may leave a gap
      // far below it.
      const int32_t marge = static_cast<int32_t>(oracle::kBande / r * PersCer::kTour / (2 * M_PI));
      for (int k = 0; k < 64; ++k) {
        const double t = 2 * M_PI * k / 64;
        const V3 p = {c[0] + r * std::cos(t), c[1], c[2] + r * std::sin(t)};
        if (oracle::Touche(murs, oeil, p, oracle::kBande)) continue;
        ++juges;
        bool vu = false;
        for (const Arc& a : arcs) {
          const int32_t pos = a.cercle->GetPos(X(p));
          const int64_t d = static_cast<int64_t>(a.deb) - marge,
                        f = static_cast<int64_t>(a.fin) + marge;
          vu = vu || (a.deb <= a.fin ? pos >= d && pos <= f : pos >= d || pos <= f);
        }
        EXPECT_TRUE(vu) << "unobstructed circle point missing at " << p[0] << " " << p[1] << " "
                        << p[2];
      }
    }
    fJugesCercles += juges;
  }

  void AjouteAretesBoite(const BoiteO& b) {
    V3 c[8];
    for (int k = 0; k < 8; ++k)
      c[k] = {(k & 1) ? b.max[0] : b.min[0], (k & 2) ? b.max[1] : b.min[1],
              (k & 4) ? b.max[2] : b.min[2]};
    for (int k = 0; k < 8; ++k)
      for (int bit : {1, 2, 4})
        if ((k & bit) == 0) fAretesBoites.push_back({c[k], c[k | bit]});
  }

  // The pieces the run finds from the eye, checked against the rays.
  std::vector<Piece> Verifie(const XPoint3& oeilP, const std::vector<Mur>& murs) {
    SCOPED_TRACE(testing::Message() << "eye " << oeilP.x << " " << oeilP.y << " " << oeilP.z);
    PrmPers prm = Contexte(oeilP);
    if (!fCercles.empty()) prm.SetFiltre(true, false, true, false);
    if (fCoupe) prm.SetCoupe(fPlan);
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    const std::vector<Piece> vus = Pieces(*prm.GetObjet());
    const V3 oeil = En(oeilP);
    int32_t juges = 0;
    for (const Piece& v : vus) {
      const V3 a = En(v[0]), b = En(v[1]);
      const double l = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      if (l <= 1.0 + 2 * oracle::kBande) continue;
      for (int k = 1; k < 8; ++k) {
        const double f = oracle::kBande / l + (1.0 - 2 * oracle::kBande / l) * k / 8.0;
        const V3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        ++juges;
        EXPECT_FALSE(oracle::Touche(murs, oeil, p, -oracle::kBande))
            << "visible piece hidden at " << p[0] << " " << p[1] << " " << p[2];
      }
    }
    // The material edges are not drawn across an opening (the bottom edge under a door).
    auto dansUnTrou = [&](const V3& p) {
      for (const Mur& m : fMurs)
        for (const BoiteO& t : m.trous) {
          const BoiteO g = t.Gonfle(oracle::kBande);
          if (p[0] > g.min[0] && p[0] < g.max[0] && p[1] > g.min[1] && p[1] < g.max[1] &&
              p[2] > g.min[2] && p[2] < g.max[2])
            return true;
        }
      return false;
    };
    auto cherche = [&](const std::vector<std::array<V3, 2>>& aretes, bool horsTrous) {
      for (const auto& e : aretes) {
        const V3& a = e[0];
        const V3& b = e[1];
        const double l = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        const int n = std::max(2, static_cast<int>(l / 150.0));
        for (int k = 1; k < n; ++k) {
          const double f = double(k) / n;
          const V3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]),
                        a[2] + f * (b[2] - a[2])};
          if (horsTrous && dansUnTrou(p)) continue;
          if (oracle::Touche(murs, oeil, p, oracle::kBande)) continue;
          ++juges;
          EXPECT_TRUE(oracle::Couvert(vus, p, En))
              << "unobstructed point missing at " << p[0] << " " << p[1] << " " << p[2];
        }
      }
    };
    cherche(fAretesBoites, true);
    cherche(fAretes, false);
    EXPECT_GT(juges, 0);
    if (!fCercles.empty()) VerifieCercles(*prm.GetObjet(), oeil, murs);
    return vus;
  }

  std::vector<Mur> fMurs;
  std::vector<std::array<V3, 2>> fAretes;       // openings' outlines and edges through the wall
  std::vector<std::array<V3, 2>> fAretesBoites; // the walls' and slab's own edges
  std::vector<std::pair<V3, double>> fCercles;  // centre and radius, in planes y = constant
  int32_t fJugesCercles = 0;
  bool fCoupe = false;
  XPlan fPlan;
};

// Four walls round a room on a slab: two windows, a door, and a wall behind to be seen through
// them. Eyes outside from seeded draws, one inside the room and one in the door.
TEST_F(OracleElementsTest, RoomWithWindowsAndADoorOnASlab) {
  AjouteDalle({-1 * kM, -1 * kM, -0.3 * kM}, {6 * kM, 6 * kM, 0});
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{0.5 * kM, 1.9 * kM, 0.8 * kM, 2.0 * kM}, {2.9 * kM, 3.8 * kM, 0, 2.1 * kM}});
  AjouteMur({0, 4.8 * kM, 0}, {4.8 * kM, 5 * kM, 2.5 * kM}, true,
            {{1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM}});
  AjouteMur({0, 0.2 * kM, 0}, {0.2 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  AjouteMur({4.6 * kM, 0.2 * kM, 0}, {4.8 * kM, 4.8 * kM, 2.5 * kM}, false,
            {{1.6 * kM, 3.0 * kM, 0.8 * kM, 2.0 * kM}});
  std::mt19937 alea(49);
  std::uniform_real_distribution<double> x(-3 * kM, 8 * kM);
  std::uniform_real_distribution<double> y(-9 * kM, -1.5 * kM);
  std::uniform_real_distribution<double> z(0.2 * kM, 4 * kM);
  for (int k = 0; k < 4; ++k) Verifie(XPoint3(x(alea), y(alea), z(alea)), fMurs);
  Verifie(XPoint3(2.4 * kM, 2.6 * kM, 1.6 * kM), fMurs);   // in the room
  Verifie(XPoint3(3.35 * kM, 0.1 * kM, 1.5 * kM), fMurs);  // in the door
}

// The room furnished with an accessory of boxes repeated 2 x 2 times: every placement hides and
// is hidden like a block of its own, in perspective and cut by a hiding section.
TEST_F(OracleElementsTest, RoomWithAnAccessoryOfBoxes) {
  AjouteDalle({-1 * kM, -1 * kM, -0.3 * kM}, {6 * kM, 6 * kM, 0});
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{0.5 * kM, 1.9 * kM, 0.8 * kM, 2.0 * kM}, {2.9 * kM, 3.8 * kM, 0, 2.1 * kM}});
  AjouteMur({0, 0.2 * kM, 0}, {0.2 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  AjouteAccessoire({1.0 * kM, 1.5 * kM, 0}, {0.5 * kM, 0.4 * kM, 0.9 * kM}, 2, 2, 1.2 * kM,
                   1.5 * kM);
  std::mt19937 alea(52);
  std::uniform_real_distribution<double> x(-3 * kM, 8 * kM);
  std::uniform_real_distribution<double> y(-9 * kM, -1.5 * kM);
  std::uniform_real_distribution<double> z(0.2 * kM, 4 * kM);
  for (int k = 0; k < 3; ++k) Verifie(XPoint3(x(alea), y(alea), z(alea)), fMurs);
  Verifie(XPoint3(3.35 * kM, 0.1 * kM, 1.5 * kM), fMurs);  // in the door
  Verifie(XPoint3(4 * kM, 6 * kM, 3 * kM), fMurs);         // behind, above the boxes
  // A hiding section at x = 2 m, between the two columns: what lies beyond hides nothing.
  constexpr double kX = 2.0 * kM;
  fCoupe = true;
  fPlan = XPlan(XPoint3(kX, 0, 0), XVecteur3(1, 0, 0));
  std::vector<Mur> gardes;
  for (Mur m : fMurs) {
    if (m.matiere.min[0] >= kX) continue;
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  Verifie(XPoint3(-3 * kM, y(alea), z(alea)), gardes);
}

// Two walls and a slab behind a horizontal opaque contour (a pattern-filled rectangle at 1.8 m):
// from eyes above it, no visible piece lies behind it.
TEST_F(OracleElementsTest, OpaqueContourHidesWallsBehindIt) {
  AjouteDalle({-1 * kM, -1 * kM, -0.3 * kM}, {6 * kM, 6 * kM, 0});
  AjouteMur({0, 4.8 * kM, 0}, {4.8 * kM, 5 * kM, 2.5 * kM}, true,
            {{1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM}});
  AjouteMur({0, 0.2 * kM, 0}, {0.2 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  AjouteContourOpaque({0.5 * kM, 0.5 * kM, 1.8 * kM}, {4.5 * kM, 4.5 * kM, 1.8 * kM});
  std::mt19937 alea(53);
  std::uniform_real_distribution<double> x(0.5 * kM, 4.5 * kM);
  std::uniform_real_distribution<double> y(-3 * kM, 0);
  std::uniform_real_distribution<double> z(2.5 * kM, 4 * kM);
  for (int k = 0; k < 4; ++k) Verifie(XPoint3(x(alea), y(alea), z(alea)), fMurs);
}

// The same room cut by a hiding section at x = 2.4 m: the material beyond the plane hides
// nothing, every edge stays in the picture.
TEST_F(OracleElementsTest, RoomCutByASection) {
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{0.5 * kM, 1.9 * kM, 0.8 * kM, 2.0 * kM}, {2.9 * kM, 3.8 * kM, 0, 2.1 * kM}});
  AjouteMur({0, 4.8 * kM, 0}, {4.8 * kM, 5 * kM, 2.5 * kM}, true,
            {{1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM}});
  AjouteMur({0, 0.2 * kM, 0}, {0.2 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  AjouteMur({4.6 * kM, 0.2 * kM, 0}, {4.8 * kM, 4.8 * kM, 2.5 * kM}, false,
            {{1.6 * kM, 3.0 * kM, 0.8 * kM, 2.0 * kM}});
  constexpr double kX = 2.4 * kM;
  fCoupe = true;
  fPlan = XPlan(XPoint3(kX, 0, 0), XVecteur3(1, 0, 0));
  std::vector<Mur> gardes;
  for (Mur m : fMurs) {
    if (m.matiere.min[0] >= kX) continue;
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  std::mt19937 alea(50);
  std::uniform_real_distribution<double> y(-9 * kM, -2 * kM);
  std::uniform_real_distribution<double> z(0.5 * kM, 5 * kM);
  Verifie(XPoint3(9 * kM, y(alea), z(alea)), gardes);
  Verifie(XPoint3(8 * kM, 2.5 * kM, 1.6 * kM), gardes);
  Verifie(XPoint3(-3 * kM, y(alea), z(alea)), gardes);
}

// A wall with a window cut by a hiding section through the window: the cut face is the wall's
// section with the window's hole left open, so its outline runs round both the wall's section
// and the hole, and nothing of it lies across the hole.
TEST_F(OracleElementsTest, SectionThroughAWallWithAWindow) {
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM}});
  constexpr double kX = 2.4 * kM;
  fCoupe = true;
  fPlan = XPlan(XPoint3(kX, 0, 0), XVecteur3(1, 0, 0));
  // The cut outline: the section's sides on both faces below and above the window, its bottom
  // and top, and the hole's sill and head across the wall.
  const std::vector<std::array<V3, 2>> coupe = {
      {V3{kX, 0, 0}, V3{kX, 0, 0.8 * kM}},          {V3{kX, 0, 2.0 * kM}, V3{kX, 0, 2.5 * kM}},
      {V3{kX, 0.2 * kM, 0}, V3{kX, 0.2 * kM, 0.8 * kM}},
      {V3{kX, 0.2 * kM, 2.0 * kM}, V3{kX, 0.2 * kM, 2.5 * kM}},
      {V3{kX, 0, 0}, V3{kX, 0.2 * kM, 0}},          {V3{kX, 0, 2.5 * kM}, V3{kX, 0.2 * kM, 2.5 * kM}},
      {V3{kX, 0, 0.8 * kM}, V3{kX, 0.2 * kM, 0.8 * kM}},
      {V3{kX, 0, 2.0 * kM}, V3{kX, 0.2 * kM, 2.0 * kM}}};
  for (const auto& e : coupe) fAretes.push_back(e);
  std::vector<Mur> gardes;
  for (Mur m : fMurs) {
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  std::mt19937 alea(51);
  std::uniform_real_distribution<double> y(-9 * kM, -2 * kM);
  std::uniform_real_distribution<double> z(0.5 * kM, 4 * kM);
  for (const XPoint3& oeil : {XPoint3(9 * kM, y(alea), z(alea)), XPoint3(8 * kM, y(alea), z(alea)),
                              XPoint3(7 * kM, 0.1 * kM, 1.4 * kM)}) {
    const std::vector<Piece> vus = Verifie(oeil, gardes);
    // Nothing is drawn across the window's hole in the plane of the cut.
    for (double zz : {1.0 * kM, 1.4 * kM, 1.8 * kM})
      EXPECT_FALSE(oracle::Couvert(vus, V3{kX, 0.1 * kM, zz}, En)) << "across the hole at " << zz;
  }
}

// The reveals: the rays skim them, so the checks above seldom judge their points. Seen head-on
// through a window, from outside and from inside the opening, nothing stands between the eye and
// the window's twelve edges (both outlines and the edges through the wall): every one is wholly
// visible, the back outline behind the front one included.
TEST_F(OracleElementsTest, WindowEdgesSeenHeadOnThroughIt) {
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{0.5 * kM, 1.9 * kM, 0.8 * kM, 2.0 * kM}});
  const std::vector<std::array<V3, 2>> fenetre = fAretes;
  ASSERT_EQ(fenetre.size(), 12u);
  AjouteMur({-1 * kM, 3 * kM, 0}, {6 * kM, 3.2 * kM, 2.5 * kM}, true, {});
  for (const XPoint3& oeil : {XPoint3(1.2 * kM, -6 * kM, 1.4 * kM),
                              XPoint3(1.2 * kM, 0.1 * kM, 1.4 * kM),
                              XPoint3(0.9 * kM, 0.06 * kM, 1.1 * kM)}) {
    const std::vector<Piece> vus = Verifie(oeil, fMurs);
    for (const auto& e : fenetre)
      for (int k = 1; k < 16; ++k) {
        const double f = k / 16.0;
        const V3 p = {e[0][0] + f * (e[1][0] - e[0][0]), e[0][1] + f * (e[1][1] - e[0][1]),
                      e[0][2] + f * (e[1][2] - e[0][2])};
        EXPECT_TRUE(oracle::Couvert(vus, p, En))
            << "window edge hidden at " << p[0] << " " << p[1] << " " << p[2];
      }
  }
}

// A circle standing across the cut of a hiding section, in the room: on both sides of the plane it
// is drawn where it is seen, through the window and past the walls' parts beyond the plane, which
// hide nothing; from behind the kept wall it is hidden.
TEST_F(OracleElementsTest, SectionThroughACircle) {
  AjouteMur({0, 0, 0}, {4.8 * kM, 0.2 * kM, 2.5 * kM}, true,
            {{1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM}});
  AjouteMur({0, 0.2 * kM, 0}, {0.2 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  AjouteMur({4.6 * kM, 0.2 * kM, 0}, {4.8 * kM, 4.8 * kM, 2.5 * kM}, false, {});
  constexpr double kX = 2.4 * kM;
  AjouteCercle({kX, 2.5 * kM, 1.2 * kM}, 0.8 * kM);
  fCoupe = true;
  fPlan = XPlan(XPoint3(kX, 0, 0), XVecteur3(1, 0, 0));
  std::vector<Mur> gardes;
  for (Mur m : fMurs) {
    if (m.matiere.min[0] >= kX) continue;
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  std::mt19937 alea(54);
  std::uniform_real_distribution<double> y(-9 * kM, -2 * kM);
  std::uniform_real_distribution<double> z(0.5 * kM, 4 * kM);
  for (const XPoint3& oeil : {XPoint3(9 * kM, 2.5 * kM, 1.4 * kM), XPoint3(8 * kM, y(alea), z(alea)),
                              XPoint3(2.3 * kM, y(alea), 1.4 * kM),
                              XPoint3(-3 * kM, 2.5 * kM, 1.2 * kM)})
    Verifie(oeil, gardes);
  EXPECT_GT(fJugesCercles, 0);
}

// A group holding a wall with a window and a box that was killed but is still in the group's
// chain (as a file holds it): the wall is drawn as the rays see it, and nothing of the box, in
// perspective and in a section.
TEST_F(OracleElementsTest, KilledChildOfAGroupIsNotDrawn) {
  AjouteDalle({-1 * kM, -1 * kM, -0.3 * kM}, {6 * kM, 6 * kM, 0});
  const uint32_t groupe = Ajouter(kTypeGroupe, sizeof(Groupe), [](ElemBase*) {});
  const V3 min = {0, 0, 0}, max = {4.8 * kM, 0.2 * kM, 2.5 * kM};
  const uint32_t mur = BoiteEnfant(groupe, min, max);
  Ouverture(mur, true, 0, 0.2 * kM, 1.5 * kM, 3.1 * kM, 0.8 * kM, 2.0 * kM);
  fMurs.push_back(Mur{{min, max}, {{{1.5 * kM, 0, 0.8 * kM}, {3.1 * kM, 0.2 * kM, 2.0 * kM}}}, 1});
  AjouteAretesBoite(fMurs.back().matiere);
  const oracle::Boite tue{{1 * kM, -2 * kM, 0}, {2 * kM, -1.5 * kM, 1 * kM}};
  const uint32_t boite = BoiteEnfant(groupe, tue.min, tue.max);
  base.GetElemBase(boite)->FlagON(kElemTue);
  base.GetElemBase(groupe)->CalculEncombrement();
  base.Unlock();
  ASSERT_TRUE(base.GetElemBase(groupe)->IsChefDeFamille());
  base.Unlock();
  const oracle::Boite g = tue.Gonfle(oracle::kBande);
  // In perspective, then with a hiding section at x = 2.4 m through the window.
  constexpr double kX = 2.4 * kM;
  std::vector<Mur> gardes;
  for (Mur m : fMurs) {
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  for (const XPoint3& oeil : {XPoint3(2.4 * kM, -8 * kM, 1.5 * kM), XPoint3(-3 * kM, -6 * kM, 3 * kM),
                              XPoint3(6 * kM, -5 * kM, 0.5 * kM), XPoint3(8 * kM, -6 * kM, 2 * kM)}) {
    fCoupe = oeil.x > 7 * kM;
    if (fCoupe) fPlan = XPlan(XPoint3(kX, 0, 0), XVecteur3(1, 0, 0));
    const std::vector<Piece> vus = Verifie(oeil, fCoupe ? gardes : fMurs);
    for (const Piece& v : vus)
      for (int k = 0; k <= 8; ++k) {
        const V3 a = En(v[0]), b = En(v[1]);
        const V3 p = {a[0] + (b[0] - a[0]) * k / 8, a[1] + (b[1] - a[1]) * k / 8,
                      a[2] + (b[2] - a[2]) * k / 8};
        EXPECT_FALSE(p[0] > g.min[0] && p[0] < g.max[0] && p[1] > g.min[1] && p[1] < g.max[1] &&
                     p[2] > g.min[2] && p[2] < g.max[2])
            << "the killed box drawn at " << p[0] << " " << p[1] << " " << p[2];
      }
  }
}

}  // namespace
