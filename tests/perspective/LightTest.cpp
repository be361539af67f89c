// Light sources and shadows: a flat roof shadowing a segment under it from the sun overhead and
// from an angle, objects lit when nothing stands in the way, the clip's parts kept out of the
// shadow test, the light set-ups (sun below the horizon, spot cone, copies), the simple
// lighting when the shadow work gets no room, and the shadows of a whole run, of faces or of
// lines only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "elements/drafting/DessinEssai.h"
#include "foundation/BilanPers.h"
#include "foundation/TAngle.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolPers.h"
#include "params/PersParam.h"
#include "perspective/Heliodon.h"
#include "perspective/Light.h"

namespace {

constexpr uint32_t kCouleur = 0x00123456;

// A visible piece of a segment of the result and its colour.
struct Morceau {
  double x0, x1;
  uint32_t couleur;
};

class LightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PVX::InitEpsilon(2.0);
    XPlan::InitEcart(0.1);
    ASSERT_EQ(InitBufferPers(), 0);
    gBilanPers.RAZGenerale();
    fAttr.Init();
    fAttr.SetCouleurSeg(kCouleur);
    fAttr.SetCouleurFac(kCouleur);
    Vider();
  }
  void Vider() {
    fResultat = new (fZoneResultat.data()) PersGroupe;
    fResultat->Init(kOctets);
    fVolumes = new (fZoneVolumes.data()) VolGroupe;
    fVolumes->Init(kOctets);
  }
  void TearDown() override {
    DeleteBufPers();
    PVX::InitEpsilon(1.0);
    XPlan::InitEcart(0.0);
  }

  // A flat roof of 10 m by 10 m, 10 m above the ground, over x and y in 0..1000000.
  void Toit() {
    const XPoint3 t[4] = {P(0, 0, 1000000), P(1000000, 0, 1000000), P(1000000, 1000000, 1000000),
                          P(0, 1000000, 1000000)};
    ASSERT_TRUE(fVolumes->AjouteFac4(t));
  }
  // A segment on the ground along y = 500000 from x = -1000000 to 2000000, and posts far away
  // beside it.
  void Sol() {
    ASSERT_TRUE(fResultat->AjouteSeg(P(-1000000, 500000), P(2000000, 500000), fAttr));
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(
          fResultat->AjouteSeg(P(-9000000, i * 100000, 0), P(-9000000, i * 100000, 1000), fAttr));
  }

  // The visible pieces of every segment of the result, in x.
  std::vector<Morceau> Morceaux() {
    std::vector<Morceau> out;
    Parcourir(*fResultat, out);
    return out;
  }
  static void Parcourir(PersGroupe& g, std::vector<Morceau>& out) {
    PersObj* m = g.GetFirst();
    for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
      if (m->IsType(kTypePersGroupe)) Parcourir(*static_cast<PersGroupe*>(m), out);
      if (!m->IsType(kTypePersSeg)) continue;
      auto* s = static_cast<PersSeg*>(m);
      for (int32_t k = 0; k < s->GetNbSousElement(); ++k)
        out.push_back(
            {s->GetDebutSousElement(k).x, s->GetFinSousElement(k).x, s->GetCouleurDebut()});
    }
  }
  // The length of the pieces of a colour.
  double Longueur(const std::vector<Morceau>& t, uint32_t couleur) {
    double l = 0;
    for (const Morceau& m : t)
      if (m.couleur == couleur) l += std::fabs(m.x1 - m.x0);
    return l;
  }

  static constexpr uint32_t kOctets = 200000;
  std::vector<uint64_t> fZoneResultat = std::vector<uint64_t>(kOctets / 8);
  std::vector<uint64_t> fZoneVolumes = std::vector<uint64_t>(kOctets / 8);
  PersGroupe* fResultat = nullptr;
  VolGroupe* fVolumes = nullptr;
  Attribut fAttr;
};

TEST_F(LightTest, WithoutVolumesEverythingIsLit) {
  Sol();
  Light l;
  l.InitTest();
  std::vector<uint64_t> zone(4000 / 8);
  EqListe* masque = l.CalculMasqueOmbre(*fVolumes, reinterpret_cast<char*>(zone.data()), 4000);
  ASSERT_NE(masque, nullptr);
  EXPECT_EQ(masque->GetNbElem(), 1);  // the fixed '__PA' entry alone

  l.Ombrer(*fVolumes, *fResultat);
  const std::vector<Morceau> m = Morceaux();
  EXPECT_NEAR(Longueur(m, kCouleur), 3000000, 1);
  EXPECT_EQ(Longueur(m, l.GetCouleurOmbre().GetCouleurPropre()), 0);
}

// The roof's shadow on the ground: straight under it with the sun overhead, 10 m towards -x with
// the sun at 45 degrees in the east.
TEST_F(LightTest, TheRoofShadowsTheGroundUnderIt) {
  struct Cas {
    XVecteur3 soleil;
    double debut, fin;
  } cas[] = {{XVecteur3(0, 0, 1), 0, 1000000}, {XVecteur3(1, 0, 1), -1000000, 0}};
  for (const Cas& c : cas) {
    Vider();
    Toit();
    Sol();
    Light l;
    l.InitTest();
    l.SetSource(c.soleil);
    l.Ombrer(*fVolumes, *fResultat);
    const std::vector<Morceau> m = Morceaux();
    const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
    ASSERT_NE(noir, kCouleur);
    EXPECT_NEAR(Longueur(m, noir), 1000000, 10) << c.soleil.x;
    EXPECT_NEAR(Longueur(m, kCouleur), 2000000, 10) << c.soleil.x;
    for (const Morceau& k : m) {
      const double milieu = (k.x0 + k.x1) / 2;
      const bool dansOmbre = milieu > c.debut && milieu < c.fin;
      EXPECT_EQ(k.couleur, dansOmbre ? noir : kCouleur) << c.soleil.x << " " << milieu;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
  }
}

// Two roofs at the same height, 10 m apart: the volumes' box is flat, and each roof still casts
// its own shadow, the ground between them lit, from the sun and from a lamp above the gap.
TEST_F(LightTest, TwoRoofsAtOneHeightEachCastTheirShadow) {
  struct Cas {
    PVec3 source;
    double ombres[2][2];  // the shadowed stretches of the ground segment, in x
  } cas[] = {{PVec3().Init(XVecteur3(0, 0, 1)), {{0, 1000000}, {2000000, 3000000}}},
             {PVec3().Init(P(1500000, 500000, 2000000)), {{-1000000, 500000}, {2500000, 4000000}}}};
  for (const Cas& c : cas) {
    Vider();
    Toit();
    const XPoint3 t[4] = {P(2000000, 0, 1000000), P(3000000, 0, 1000000),
                          P(3000000, 1000000, 1000000), P(2000000, 1000000, 1000000)};
    ASSERT_TRUE(fVolumes->AjouteFac4(t));
    ASSERT_TRUE(fResultat->AjouteSeg(P(-1000000, 500000), P(4000000, 500000), fAttr));
    Light l;
    l.InitTest();
    l.SetSource(c.source);
    l.Ombrer(*fVolumes, *fResultat);
    const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
    const std::vector<Morceau> m = Morceaux();
    EXPECT_NEAR(Longueur(m, noir), 3000000 - 1000000 * c.source.IsVecteur(), 10);
    for (const Morceau& k : m) {
      const double milieu = (k.x0 + k.x1) / 2;
      bool dansOmbre = false;
      for (const auto& o : c.ombres) dansOmbre = dansOmbre || (milieu > o[0] && milieu < o[1]);
      EXPECT_EQ(k.couleur, dansOmbre ? noir : kCouleur) << milieu;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
  }
}

// A block in the sun from the east: its top and its east face are lit, its west face is in its
// own shadow.
TEST_F(LightTest, ABlockShadowsItsOwnFacesAwayFromTheSun) {
  const double h = 1000000;
  const XPoint3 bas[4] = {P(0, 0), P(h, 0), P(h, h), P(0, h)};
  const XPoint3 haut[4] = {P(0, 0, h), P(h, 0, h), P(h, h, h), P(0, h, h)};
  auto* v = new (fVolumes->GetSuivant()) VolBloc;
  v->Init(bas, haut);
  ASSERT_TRUE(fVolumes->AjouteLeSuivant());
  const XPoint3 faces[3][4] = {{haut[0], haut[1], haut[2], haut[3]},
                               {bas[1], bas[2], haut[2], haut[1]},
                               {bas[3], bas[0], haut[0], haut[3]}};
  for (const auto& q : faces) {
    PersFac f;
    f.Init(q, fAttr);
    ASSERT_TRUE(fResultat->Ajoute(f));
  }
  Sol();
  Light l;
  l.InitTest();
  l.SetSource(XVecteur3(1, 0, 1));
  l.Ombrer(*fVolumes, *fResultat);
  const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
  // The faces' visible area lit and in shadow: the top and the east face, which start at x + z =
  // h, and the west face, which starts at x + z = 0.
  double eclaire[2] = {0, 0}, ombre[2] = {0, 0};
  std::function<void(PersGroupe&)> visiter = [&](PersGroupe& g) {
    PersObj* m = g.GetFirst();
    for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
      if (m->IsType(kTypePersGroupe)) visiter(*static_cast<PersGroupe*>(m));
      if (!m->IsType(kTypePersFac)) continue;
      auto* f = static_cast<PersFac*>(m);
      const int k = f->GetCoin(0).x + f->GetCoin(0).z > h / 2 ? 0 : 1;
      (f->GetLum(0) == noir ? ombre : eclaire)[k] += f->GetAire();
      EXPECT_TRUE(f->GetLum(0) == noir || f->GetLum(0) == kCouleur);
    }
  };
  visiter(*fResultat);
  EXPECT_NEAR(eclaire[0], 2 * h * h, 1e6);
  EXPECT_NEAR(ombre[0], 0, 1e6);
  EXPECT_NEAR(eclaire[1], 0, 1e6);
  EXPECT_NEAR(ombre[1], h * h, 1e6);
}

// What the clip leaves visible takes the clip colour and escapes the shadow test: with the clip of
// a wall across the middle of the roof (the side of its plane the face shows), half the segment
// is grey, and of the other half, the part under the roof is in shadow.
TEST_F(LightTest, TheClipsPartIsNotShadowed) {
  Toit();
  Sol();
  Light l;
  l.InitTest();
  l.SetSource(XVecteur3(0, 0, 1));
  PFace4 f;
  f.Init(P(500000, 0, 0), P(500000, 1000000, 0), P(500000, 1000000, 1000000),
         P(500000, 0, 1000000));
  l.SetClip(f);
  ASSERT_FALSE(l.GetClip()->EstVide());
  l.Ombrer(*fVolumes, *fResultat);
  const std::vector<Morceau> m = Morceaux();
  const uint32_t gris = l.GetCouleurClip().GetCouleurPropre();
  const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
  ASSERT_NE(gris, noir);
  EXPECT_NEAR(Longueur(m, gris), 1500000, 10);
  EXPECT_NEAR(Longueur(m, noir), 500000, 10);
  EXPECT_NEAR(Longueur(m, kCouleur), 1000000, 10);

  // A copy keeps the clip in its own room.
  Light copie;
  copie.Init(l);
  ASSERT_NE(copie.GetClip(), l.GetClip());
  EXPECT_EQ(copie.GetClip()->GetNbElem(), l.GetClip()->GetNbElem());
  EXPECT_EQ(copie.GetClip()->ExactVoirP(P(250000, 500000)),
            l.GetClip()->ExactVoirP(P(250000, 500000)));
}

TEST_F(LightTest, SunAndViewLightSetUps) {
  PersParam p;
  p.fAttenuationOmbre.Set(30);
  p.fAttenuationLumiere.Set(20);
  // Noon and midnight of the parameters' date: above and below the horizon.
  for (int16_t heure : {12, 0}) {
    p.fHeure.Set(static_cast<int16_t>(heure + 1));
    p.fMinute.Set(1);
    Light l;
    l.InitHeliodon(p);
    Heliodon h;
    h.Init(p);
    const XVecteur3 d = h.GetDirSoleil();
    ASSERT_TRUE(l.GetSource().IsVecteur());
    EXPECT_NEAR(l.GetSource().GetXVecteur().z, d.z, 1e-12);
    EXPECT_TRUE(l.GetCouleurOmbre().IsType(kLumAttenue));
    EXPECT_EQ(l.GetCouleurOmbre().GetCoeff(), 30);
    EXPECT_TRUE(l.GetCouleurClip().IsType(kLumFixe));
    EXPECT_TRUE(l.GetClip()->EstVide());
    if (d.z >= 0) {
      EXPECT_TRUE(l.GetCouleurClaire().IsType(kLumAmplifie)) << heure;
      EXPECT_EQ(l.GetCouleurClaire().GetCoeff(), 20);
    } else {
      EXPECT_TRUE(l.GetCouleurClaire().IsType(kLumAttenue)) << heure;
      EXPECT_EQ(l.GetCouleurClaire().GetCoeff(), 30);
    }
  }
  Light vue;
  vue.InitInfini(XVecteur3(1, 0, -1), p);
  EXPECT_TRUE(vue.GetCouleurClaire().IsType(kLumAttenue));
  vue.InitInfini(XVecteur3(1, 0, 1), p);
  EXPECT_TRUE(vue.GetCouleurClaire().IsType(kLumAmplifie));

  // The whole-number latitude is taken in radians.
  Light entier;
  entier.InitHeliodon(BDate(2026, 3, 21, 12, 0, 0), 1, 40, 10);
  Heliodon un;
  un.Init(BDate(2026, 3, 21, 12, 0, 0), 1.0, 40, 10);
  EXPECT_NEAR(entier.GetSource().GetXVecteur().y, un.GetDirSoleil().y, 1e-12);
}

// A point light keeps the clear rule inactive: what it lights keeps its own colour, what the roof
// hides from it goes black. The point 20 m above the roof's centre throws the roof's shadow twice
// as wide on the ground.
TEST_F(LightTest, LitPiecesKeepTheirColourUnderAnInactiveClearRule) {
  Toit();
  Sol();
  Light l;
  l.InitPonctuelle(P(500000, 500000, 2000000));
  ASSERT_TRUE(l.GetCouleurClaire().IsInactive());
  l.Ombrer(*fVolumes, *fResultat);
  const std::vector<Morceau> m = Morceaux();
  const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
  EXPECT_NEAR(Longueur(m, noir), 2000000, 10);
  EXPECT_NEAR(Longueur(m, kCouleur), 1000000, 10);
}

TEST_F(LightTest, SpotLightsThroughItsCone) {
  Light l;
  l.InitSpot(P(0, 0, 1000000), XVecteur3(0, 0, -1));
  ASSERT_TRUE(l.GetSource().IsPoint());
  ASSERT_FALSE(l.GetClip()->EstVide());
  // One set of planes after the clip's fixed entry: the cone is asked for ten faces and, as
  // every cone, keeps nine lateral planes at most.
  ASSERT_EQ(l.GetClip()->GetNbElem(), 2);
  auto* cone = static_cast<Faclip*>(l.GetClip()->GetFirst());
  EXPECT_EQ(Light::kFacesSpot, 10);
  EXPECT_EQ(cone->GetNbEq(), 9);
  // A cone of 60 degrees: the ground within tan(60) x 10 m of the axis is in it.
  EXPECT_EQ(l.GetClip()->ExactVoirP(P(1000000, 0)), kCodeVI);
  EXPECT_EQ(l.GetClip()->ExactVoirP(P(3000000, 0)), kCodeCA);
  // Without a point source the cone clip is only an empty clip.
  l.SetSource(XVecteur3(0, 0, 1));
  l.SetClip(XVecteur3(0, 0, -1), Light::kAngleSpot, 10);
  EXPECT_TRUE(l.GetClip()->EstVide());
}

TEST_F(LightTest, NoRoomMeansSimpleLighting) {
  Light l;
  l.InitTest();
  std::vector<uint64_t> zone(1024 / 8);
  EXPECT_EQ(l.CalculMasqueOmbre(*fVolumes, reinterpret_cast<char*>(zone.data()), 1024), nullptr);
  EXPECT_EQ(l.CalculClipOmbre(*fResultat, *fResultat, reinterpret_cast<char*>(zone.data()), 1024),
            nullptr);
  EXPECT_EQ(gBilanPers.GetNbBug(), 2);
  // A result group without room for the shadow work is only lit.
  gBilanPers.RAZGenerale();
  alignas(8) unsigned char zonePetite[1024];
  auto* petit = new (zonePetite) PersGroupe;
  petit->Init(sizeof zonePetite);
  ASSERT_TRUE(petit->AjoutePnt(P(0, 0)));
  l.Ombrer(*fVolumes, *petit);
  ASSERT_GE(gBilanPers.GetNbType(), 1);
  EXPECT_EQ(gBilanPers.GetCode(0), 735);
  EXPECT_EQ(petit->GetNbElem(), 1);
}

// A result of a few records in a roomy group is shadowed as any other: the slab's shadow lies on
// the one ground segment under it.
TEST_F(LightTest, ASmallResultIsShadowedToo) {
  Toit();
  ASSERT_TRUE(fResultat->AjouteSeg(P(-1000000, 500000), P(2000000, 500000), fAttr));
  ASSERT_LT(fResultat->GetTaille(), 1024u);
  Light l;
  l.InitTest();
  l.SetSource(XVecteur3(0, 0, 1));
  l.Ombrer(*fVolumes, *fResultat);
  const std::vector<Morceau> m = Morceaux();
  const uint32_t noir = l.GetCouleurOmbre().GetCouleurPropre();
  EXPECT_NEAR(Longueur(m, noir), 1000000, 10);
  EXPECT_NEAR(Longueur(m, kCouleur), 2000000, 10);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace

namespace {

// A whole run and its shadows: a slab 0.1 m thick standing 2 m above a red segment on the ground,
// seen from 10 m away and 5 m up, lit from infinity.
class OmbrePorteeTest : public pers_essai::DocumentPersSur<dessin_essai::BaseDessin> {
 protected:
  static constexpr double kM = 100000.0;
  static constexpr uint32_t kRouge = 0xFF0000;
  static constexpr uint32_t kGris = 0x808080;

  void SetUp() override {
    DocumentPersSur::SetUp();
    Ajouter(kTypeBloc, sizeof(Bloc), [](ElemBase* e) {
      e->SetCouleur(kGris);
      const Bloc dalle(XPoint3(0, 0, 2 * kM), XPoint3(1 * kM, 1 * kM, 2.1 * kM));
      XPoint3 bas[4], haut[4];
      dalle.GetCoins(bas, haut);
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    });
    const uint32_t sol =
        AjouterSegment(XPoint3(-3 * kM, 0.5 * kM, 0), XPoint3(2 * kM, 0.5 * kM, 0));
    base.GetElemBase(sol)->SetCouleur(kRouge);
    base.Unlock();
  }

  // The ground segment's visible pieces (x from and to, in metres) by colour after the shadows.
  std::vector<Morceau> Ombrer(const XVecteur3& lumiere, bool faces) {
    PrmPers prm = pers_essai::Contexte(XPoint3(0, -10 * kM, 5 * kM), faces);
    prm.SetOmbrage();
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    Light l;
    l.InitTest();
    l.SetSource(lumiere);
    l.Ombrer(prm);
    fNoir = l.GetCouleurOmbre().GetCouleurPropre();
    std::vector<Morceau> sol;
    fDessusEclaire = fDessusOmbre = 0;
    pers_essai::Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (o.IsType(kTypePersFac) || o.IsType(kTypePersFace)) {
        auto& f = static_cast<PersSur&>(o);
        bool dessus = true;
        for (int i = 0; i < 4; ++i) dessus = dessus && std::fabs(f.GetCoin(i).z - 2.1 * kM) < 1;
        if (dessus) (f.GetLum(0) == fNoir ? fDessusOmbre : fDessusEclaire) += f.GetAire();
      }
      if (!o.IsType(kTypePersSeg)) return;
      auto& s = static_cast<PersSeg&>(o);
      for (int32_t k = 0; k < s.GetNbSousElement(); ++k) {
        const XPoint3 a = s.GetDebutSousElement(k), b = s.GetFinSousElement(k);
        if (std::fabs(a.z) < 1 && std::fabs(b.z) < 1 && std::fabs(a.y - 0.5 * kM) < 1)
          sol.push_back({std::min(a.x, b.x) / kM, std::max(a.x, b.x) / kM, s.GetCouleurDebut()});
      }
    });
    return sol;
  }

  uint32_t fNoir = 0;
  double fDessusEclaire = 0, fDessusOmbre = 0;  // the slab's top, visible area by colour
};

// Light from (1, 0, 1): the ground is in the slab's shadow from x = -2.1 to -1.0 m; light from
// overhead: under it. The same with lines only, the run keeping its volumes for the light.
TEST_F(OmbrePorteeTest, TheSlabCastsItsShadowOnTheGroundSegment) {
  struct Cas {
    XVecteur3 lumiere;
    double debut, fin;  // of the shadow, in metres
  } cas[] = {{XVecteur3(1, 0, 1), -2.1, -1.0}, {XVecteur3(0, 0, 1), 0.0, 1.0}};
  for (bool faces : {true, false}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << "faces " << faces << " light x " << c.lumiere.x);
      const std::vector<Morceau> sol = Ombrer(c.lumiere, faces);
      ASSERT_FALSE(sol.empty());
      double ombre = 0, eclaire = 0;
      for (const Morceau& m : sol) {
        const double milieu = (m.x0 + m.x1) / 2;
        const bool dedans = milieu > c.debut && milieu < c.fin;
        EXPECT_EQ(m.couleur, dedans ? fNoir : kRouge) << m.x0 << " .. " << m.x1;
        (m.couleur == kRouge ? eclaire : ombre) += m.x1 - m.x0;
      }
      EXPECT_NEAR(ombre, c.fin - c.debut, 1e-3);
      EXPECT_NEAR(eclaire, 5 - (c.fin - c.debut), 1e-3);
      // The slab's top faces the light: lit, none of it in shadow.
      if (faces) {
        EXPECT_GT(fDessusEclaire, 0);
        EXPECT_EQ(fDessusOmbre, 0);
      }
    }
  }
}

}  // namespace
