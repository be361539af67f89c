// A context's objects cut on the calling thread (a section domain's clip of one element) give the
// pieces the visibility pass gives: the same objects, nested or not, cut by the same lists
// (a clip that leaves all, hides all, or crosses them; a slab of two planes), short pieces
// dropped alike.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "MoteurTest.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"

namespace {

class CoupeIciTest : public MoteurTest {};

// The objects of one element: its own segments, then a sub-group as a block's opening gives, then
// a segment a clip near its end leaves shorter than a length unit.
PersGroupe* Objets(std::vector<uint64_t>& zone) {
  zone.assign(4096, 0);
  auto* g = new (zone.data()) PersGroupe;
  g->Init(32 * 1024);
  Attribut a;
  a.Init();
  a.SetCouleurSeg(0x00112233);
  g->AjouteSeg(P(-300, 0, 0), P(300, 0, 0), a);
  g->AjouteSeg(P(-300, 100, 0), P(-50, 100, 0), a);
  g->AjouteSeg(P(50, 100, 250), P(300, 100, 250), a);
  PersGroupe* s = g->GetSGroupe();
  s->AjouteSeg(P(-100, 20, 0), P(100, 20, 0), a);
  s->AjouteSeg(P(0, 20, -80), P(0, 20, 80), a);
  s->AjouteSeg(P(-150, 40, 10), P(250, 60, 90), a);
  g->AjouteLeSuivant();
  g->AjouteSeg(P(-0.6, 200, 0), P(400, 200, 0), a);
  return g;
}

// Every visible piece, in the objects' order.
std::vector<std::array<double, 6>> Pieces(PersGroupe& g) {
  std::vector<std::array<double, 6>> v;
  std::function<void(PersGroupe&)> lire = [&](PersGroupe& x) {
    PersObj* o = x.GetFirst();
    for (int32_t i = 0; i < x.GetNbElem(); ++i, o = x.GetNext(o)) {
      if (o->IsType(kTypePersGroupe)) lire(static_cast<PersGroupe&>(*o));
      if (!o->IsType(kTypePersSeg) || o->EstVide()) continue;
      auto* s = static_cast<PersSeg*>(o);
      for (int32_t k = 0; k < s->GetNbSousElement(); ++k) {
        const XPoint3 a = s->GetDebutSousElement(k), b = s->GetFinSousElement(k);
        v.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
      }
    }
  };
  lire(g);
  return v;
}

TEST_F(CoupeIciTest, GivesThePiecesOfTheVisibilityPass) {
  struct Cas {
    const char* nom;
    std::vector<XPlan> plans;
    size_t pieces;  // visible pieces expected
  };
  const std::vector<Cas> cas = {
      {"crossing", {XPlan(P(0, 0, 0), XVecteur3(-1, 0, 0))}, 4},
      {"leaving all", {XPlan(P(1000, 0, 0), XVecteur3(-1, 0, 0))}, 7},
      {"hiding all", {XPlan(P(-1000, 0, 0), XVecteur3(-1, 0, 0))}, 0},
      {"a slab",
       {XPlan(P(-60, 0, 0), XVecteur3(1, 0, 0)), XPlan(P(60, 0, 0), XVecteur3(-1, 0, 0))},
       7},
  };
  ASSERT_EQ(cas.size(), 4u);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<uint64_t> zoneListe(1024, 0);
    auto* liste = new (zoneListe.data()) EqListe;
    liste->Init(8 * 1024, kCodeCA);
    liste->AjouteFixe(kCodePA);
    std::vector<XPlan> plans = c.plans;
    for (XPlan& q : plans) q.EcarterP();
    ASSERT_TRUE(liste->AjouteClip(static_cast<int32_t>(plans.size()), plans.data()));

    std::vector<uint64_t> zonePasse, zoneIci;
    PersGroupe* parPasse = Objets(zonePasse);
    PersGroupe* ici = Objets(zoneIci);
    PrmPers prm;
    prm.SetFils(2);
    prm.SetMasque(liste);
    PrmPers a(prm), b(prm);
    a.SetObjet(parPasse);
    a.CalculVisible();
    b.SetObjet(ici);
    b.CalculVisibleIci();
    const auto attendu = Pieces(*parPasse);
    EXPECT_EQ(attendu.size(), c.pieces);
    EXPECT_EQ(Pieces(*ici), attendu);
  }
  EXPECT_EQ(Total(), 0);
}

}  // namespace
