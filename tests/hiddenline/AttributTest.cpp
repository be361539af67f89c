// Attributes and overrides of output objects, and the colouring rules of lights.
#include <gtest/gtest.h>

#include <cstdint>

#include "MoteurTest.h"
#include "foundation/Palette.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/ServicesPers.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

using AttributTest = MoteurTest;

TEST_F(AttributTest, EmptyAttributes) {
  Attribut a;
  a.Init();
  EXPECT_FALSE(a.EstVide());
  a.SetTexture(-1);
  EXPECT_TRUE(a.EstVide());
  a.SetTexture(0);
  a.SetEpais(-1);
  EXPECT_TRUE(a.EstVide());
  a.SetEpais(1);
  a.SetCouleurSeg(ColorFromClut(15));
  a.SetCouleurFac(ColorFromClut(15) ^ 1u);
  EXPECT_TRUE(a.EstVideSeg());
  EXPECT_FALSE(a.EstVideFac());
  a.SetId(12);
  EXPECT_FALSE(a.EstVideSeg());
}

// The source element is asked of the installed services with the attribute's database and id.
TEST_F(AttributTest, SourceElementThroughTheServices) {
  struct Services : ServicesPers {
    bool KbArret() override { return false; }
    ElemBase* GetElemOrigine(BaseDD* b, uint32_t id) override {
      fBase = b;
      fId = id;
      return reinterpret_cast<ElemBase*>(this);
    }
    BaseDD* fBase = nullptr;
    uint32_t fId = 0;
  } services;
  Attribut a;
  a.Init();
  a.SetId(31);
  InstalleServicesPers(&services);
  EXPECT_EQ(a.GetElemOrigine(), nullptr);
  EXPECT_EQ(Nb(143), 1);
  BaseDD* base = reinterpret_cast<BaseDD*>(&a);
  a.SetBase(base);
  EXPECT_EQ(a.GetElemOrigine(), reinterpret_cast<ElemBase*>(&services));
  EXPECT_EQ(services.fBase, base);
  EXPECT_EQ(services.fId, 31u);
  InstalleServicesPers(nullptr);
}

// Texture, thickness and brush are shared by lines and fills; Init leaves the drawing flags.
TEST_F(AttributTest, SharedFieldsAndDrawingFlagsKeptByInit) {
  Attribut a;
  a.SetTextureSeg(3);
  EXPECT_EQ(a.GetTextureFac(), 3);
  a.SetEpaisFac(4);
  EXPECT_EQ(a.GetEpaisSeg(), 4);
  a.SetBrosseSeg(5);
  EXPECT_EQ(a.GetBrosseFac(), 5u);
  DFlag d;
  d.SetON(7);
  a.SetLayerD(d);
  a.SetLayer(9);
  a.Init();
  EXPECT_TRUE(a.GetLayerD().IsOn(7));
  EXPECT_EQ(a.GetLayer(), 1u);
  EXPECT_EQ(a.GetTexture(), 0);
  Attribut b;
  b.Init(a);
  EXPECT_FALSE(b.GetLayerD().IsOn(7));
}

// A fresh override fixes every field; a single fixed colour counts as empty yet still applies.
TEST_F(AttributTest, OverridesFixedAndVariableFields) {
  ModifAttribut m;
  m.Init();
  EXPECT_TRUE(m.IsTextureFixe() && m.IsEpaisFixe() && m.IsCouleurFixe() && m.IsLayerFixe() &&
              m.IsBrosseFixe() && m.IsHachureFixe());
  EXPECT_FALSE(m.EstVide());
  m.SetFlagsVariable();
  EXPECT_TRUE(m.EstVide());
  m.SetCouleurFacFixe(Rgb(1, 2, 3));
  m.CouleurFacVariable();
  m.CouleurSegFixe();
  EXPECT_TRUE(m.EstVide());
  Attribut a;
  a.Init();
  a.SetCouleur(Rgb(9, 9, 9));
  m.Modifier(a);
  EXPECT_EQ(a.GetCouleurSeg(), 0u);  // the override's stored segment colour
  EXPECT_EQ(a.GetCouleurFac(), Rgb(9, 9, 9));
  // After SetCouleurSegFixe the fill colour applies too, with the value stored before.
  m.SetCouleurSegFixe(Rgb(200, 0, 0));
  m.Modifier(a);
  EXPECT_EQ(a.GetCouleurSeg(), Rgb(200, 0, 0));
  EXPECT_EQ(a.GetCouleurFac(), Rgb(1, 2, 3));
  // A fixed layer replaces the layer and keeps the drawings, id and base.
  DFlag d;
  d.SetON(5);
  a.SetLayerD(d);
  a.SetId(44);
  m.SetLayerFixe(8);
  m.Modifier(a);
  EXPECT_EQ(a.GetLayer(), 8u);
  EXPECT_TRUE(a.GetLayerD().IsOn(5));
  EXPECT_EQ(a.GetId(), 44u);
  EXPECT_EQ(m.GetLayer(3), 8u);
  m.LayerVariable();
  EXPECT_EQ(m.GetLayer(3), 3u);
  EXPECT_FALSE(m.CacheTout());
  m.SetEpaisFixe(-1);
  EXPECT_TRUE(m.CacheTout());
}

TEST_F(AttributTest, GreyShadingFixesAllButTheLayer) {
  ModifAttribut::GrisailleStandard();
  ModifAttribut m;
  m.Init();
  m.HachureVariable();
  m.InitGrisaille();
  EXPECT_EQ(m.GetTexture(), 1);
  EXPECT_EQ(m.GetEpais(), 5);
  EXPECT_EQ(m.GetCouleurFac(), ColorFromClut(4));
  EXPECT_FALSE(m.IsLayerFixe());
  EXPECT_FALSE(m.IsHachureFixe());
  EXPECT_TRUE(m.IsCouleurFixe());
}

// Channels as bytes: attenuation 75 and amplification 50, the mean of white and black.
TEST_F(AttributTest, AmbientColourRules) {
  ColorLight l;
  l.InitAttenue(75);
  EXPECT_EQ(l.GetCouleur(P(0, 0), 0, Rgb(255, 128, 0)), Rgb(191, 96, 0));
  l.InitAmplifie(50);
  EXPECT_EQ(l.GetCouleur(P(0, 0), 0, Rgb(0, 0, 0)), Rgb(127, 127, 127));
  l.InitFixe(Rgb(255, 255, 255));
  l.SetType(kLumMoyenne);
  EXPECT_EQ(l.GetCouleur(P(0, 0), 0, 0), Rgb(127, 127, 127));
  l.InitObjetFixe();
  EXPECT_EQ(l.GetCouleur(P(0, 0), 5, 6), 6u);
  EXPECT_EQ(l.GetCouleur(P(0, 0), 5), ColorFromClut(3));
  l.Init();
  EXPECT_TRUE(l.IsInactive());
  EXPECT_EQ(l.GetCouleur(P(0, 0), 5, 6), 5u);
  // An attenuation asked of an amplifying rule is reported and turns it into one.
  l.InitAmplifie(10);
  l.SetAttenuation(40);
  EXPECT_EQ(Nb(696), 1);
  EXPECT_TRUE(l.IsType(kLumAttenue));
  l.SetType(static_cast<TypeColorLight>(12));
  EXPECT_EQ(l.GetCouleur(P(0, 0), 1, 2), ColorFromClut(2));
  EXPECT_EQ(Nb(727), 1);
  EXPECT_TRUE(l.IsAmbiante());
  EXPECT_EQ(Nb(698), 1);
}

// Within the radius the rule's own colour; beyond, own x (d / r) + the object's, each channel
// clamped to its range; a direction has no distance.
TEST_F(AttributTest, DistanceRules) {
  ColorLight l;
  l.InitFixe(Rgb(100, 0, 0));
  l.SetType(kLumDistance);
  l.SetPosition(P(0, 0, 0), 10.0);
  EXPECT_EQ(l.GetCouleur(P(10, 0, 0), Rgb(0, 50, 0), 0), Rgb(100, 0, 0));
  EXPECT_EQ(l.GetCouleur(P(20, 0, 0), Rgb(0, 50, 0), 0), Rgb(200, 50, 0));
  EXPECT_EQ(l.GetCouleur(P(1000, 0, 0), Rgb(0, 50, 0), 0), Rgb(255, 50, 0));
  l.SetType(kLumDistance2);
  EXPECT_EQ(l.GetCouleur(P(200, 0, 0), Rgb(0, 0, 0), 0), Rgb(200, 0, 0));
  EXPECT_EQ(l.GetCouleur(P(200, 0, 0)), Rgb(200, 0, 0));
  l.SetType(kLumDistance);
  l.SetPosition(XVecteur3(0, 0, 1));
  EXPECT_EQ(l.GetCouleur(P(1e6, 0, 0), Rgb(0, 50, 0), 0), Rgb(100, 0, 0));
  EXPECT_EQ(l.GetCouleur(Rgb(1, 1, 1), 0), ColorFromClut(3));
  EXPECT_FALSE(l.IsAmbiante());
}

}  // namespace
