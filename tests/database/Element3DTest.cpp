// Tests of the intermediate element classes and of the group: record parts written and read back,
// the colour answered by an element, the texture, thickness and brush change marks, the box kept
// by an element and a group's box from its members, and the line-end symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "AjoutEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Element3D.h"
#include "database/Groupe.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "support/MemoryFile.h"

namespace {

// A concrete element on each intermediate class, with an optional box.
template <class Base>
class ElemConcret : public Base {
 public:
  ElemConcret() { this->SetTaille(sizeof(ElemConcret)); }
  uint32_t GetType() const override { return 0x7B; }
  bool CalculEncombrement() override {
    if (!fAvecBoite) return false;
    this->SetEncombrement(fMin, fMax);
    return true;
  }
  double DistPtElem(XPoint3* p) override { return (*p - fMin).Norme(); }
  bool fAvecBoite = false;
  XPoint3 fMin;
  XPoint3 fMax;
};
using Essai3D = ElemConcret<Element3D>;
using EssaiTEB = ElemConcret<ElementTEB>;

std::vector<uint8_t> EcrireElem3D(ElemBase* e) {
  return kivtest::EcrireAvec([&](TKivFile* file) { return e->WriteElemBase(file); });
}

// Reads a record written by EcrireElem3D into e, after its three leading longs.
void LireElem3D(const std::vector<uint8_t>& bytes, ElemBase* e) {
  EXPECT_EQ(kivtest::LireAvec(bytes,
                              [&](TKivFile* file) {
                                EXPECT_EQ(file->SetDataMark(12, kMarkFromStart), 0);
                                return e->Read(file);
                              }),
            0);
}

class Element3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(EnregistrerGroupe(), 0);
  }
  void TearDown() override { base.Unlock(); }

  template <class C, class Init>
  uint32_t Ajouter(Init init) {
    return kivtest::AjouterConstruit<C>(base, init);
  }
  uint32_t Membre(uint32_t groupe, bool avecBoite, XPoint3 min, XPoint3 max) {
    return Ajouter<Essai3D>([&](Essai3D* e) {
      e->SetIDPere(groupe);
      e->fAvecBoite = avecBoite;
      e->fMin = min;
      e->fMax = max;
    });
  }
  ElemBase* E(uint32_t id) { return base.GetElemBase(id); }

  BaseDD base;
};

TEST_F(Element3DTest, NewElementHasAnEmptyBoxAndPaletteColourZero) {
  Essai3D e;
  EXPECT_EQ(e.GetCouleur(1), ColorFromClut(0));
  EXPECT_TRUE(e.EstVide());
  EXPECT_EQ(e.GetReserve3D(), 0);
  EssaiTEB t;
  EXPECT_EQ(t.GetBrosse(), 1u);
  EXPECT_EQ(t.GetTexture(), 0);
  EXPECT_EQ(t.GetEpaisseur(), 0);
  EXPECT_FALSE(t.IsPlan());
}

// A copy keeps the OpenGL list names; an assignment takes the header without them.
TEST_F(Element3DTest, CopyKeepsOpenGLListsAssignmentDropsThem) {
  Essai3D source;
  source.SetIndexGL(5);
  source.SetIndexGreenGL(6);
  source.SetCouleur(0x010203);
  source.SetEncombrement(XPoint3(1, 1, 1), XPoint3(2, 2, 2));
  source.SetReference(42);
  Element3D copie(source);
  EXPECT_EQ(copie.GetIndexGL(), 5u);
  EXPECT_EQ(copie.GetIndexGreenGL(), 6u);
  Essai3D cible;
  static_cast<Element3D&>(cible) = source;
  EXPECT_EQ(cible.GetIndexGL(), 0u);
  EXPECT_EQ(cible.GetIndexGreenGL(), 0u);
  EXPECT_EQ(cible.GetReference(), 42);
  EXPECT_EQ(cible.GetCouleur(1), 0x010203u);
  XPoint3 min, max;
  EXPECT_TRUE(cible.GetEncombrement(&min, &max));
  EXPECT_EQ(max, XPoint3(2, 2, 2));
  copie.SetIndexGL(0);  // the stack copies own no lists
  copie.SetIndexGreenGL(0);
  source.SetIndexGL(0);
  source.SetIndexGreenGL(0);
}

// A group without history: 84 bytes on disk, memory size 152; reading maps the colour and marks
// the box to be recomputed.
TEST_F(Element3DTest, GroupRecordIsTheElement3DPart) {
  const uint32_t g = Ajouter<Groupe>([](Groupe* e) { e->SetCouleur(0x123456); });
  ElemBase* groupe = E(g);
  groupe->FlagOFF(kElemModifie);
  std::vector<uint8_t> bytes = EcrireElem3D(groupe);
  ASSERT_EQ(bytes.size(), 84u);
  EXPECT_EQ(kivtest::A<uint32_t>(bytes, 0), kTypeGroupe);
  EXPECT_EQ(kivtest::A<uint32_t>(bytes, 4), 76u);
  EXPECT_EQ(kivtest::A<uint32_t>(bytes, 8), 152u);
  EXPECT_EQ(bytes[78] | bytes[79] << 8, 0);  // reserved short
  EXPECT_EQ(kivtest::A<uint32_t>(bytes, 80), 0x123456u);

  alignas(8) unsigned char place[512] = {};
  ElemBase* lu = ConstruireElem(place, kTypeGroupe);
  ASSERT_NE(lu, nullptr);
  LireElem3D(bytes, lu);
  EXPECT_EQ(lu->GetCouleur(1), 0x123456u);
  EXPECT_TRUE(lu->Is(kElemModifie));
  char nom[16] = {};
  lu->GetName(nom);
  EXPECT_STREQ(nom, "Groupe");
  lu->~ElemBase();
}

TEST_F(Element3DTest, TextureThicknessAndBrushRoundTrip) {
  EssaiTEB e;
  e.SetTexture(3);
  e.SetEpaisseur(2);
  e.SetBrosse(7);
  e.SetCouleur(0xABCDEF);
  int32_t taille = 0;
  e.DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 92);
  std::vector<uint8_t> bytes = EcrireElem3D(&e);
  ASSERT_EQ(bytes.size(), 92u);
  EssaiTEB lu;
  LireElem3D(bytes, &lu);
  EXPECT_EQ(lu.GetTexture(), 3);
  EXPECT_EQ(lu.GetEpaisseur(), 2);
  EXPECT_EQ(lu.GetBrosse(), 7u);
  EXPECT_EQ(lu.GetCouleur(1), 0xABCDEFu);
}

// The OpenGL list is marked for recompiling only when a value changes.
TEST_F(Element3DTest, SettersMarkTheListOnlyOnChange) {
  struct Cas {
    const char* nom;
    void (*regler)(EssaiTEB&, uint32_t);
    uint32_t courant;
  };
  const Cas cas[] = {
      {"texture", [](EssaiTEB& e, uint32_t v) { e.SetTexture(v); }, 0},
      {"thickness", [](EssaiTEB& e, uint32_t v) { e.SetEpaisseur(v); }, 0},
      {"brush", [](EssaiTEB& e, uint32_t v) { e.SetBrosse(v); }, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EssaiTEB e;
    e.FlagOFF(kElemListeGL);
    c.regler(e, c.courant);
    EXPECT_FALSE(e.Is(kElemListeGL));
    c.regler(e, c.courant + 4);
    EXPECT_TRUE(e.Is(kElemListeGL));
  }
}

TEST_F(Element3DTest, ColourFollowsSelectionOverrideAndSelectedParent) {
  const uint32_t pere = Ajouter<Essai3D>([](Essai3D* e) { e->SetCouleur(0x0000FF); });
  const uint32_t tardif = Ajouter<Essai3D>([&](Essai3D* e) {
    e->SetCouleur(0x00FF00);
    e->SetIDPere(pere);
    e->FlagON(kElemTardif);
  });
  ElemBase* t = E(tardif);
  EXPECT_EQ(t->GetCouleur(0), 0x00FF00u);
  base.SetCouleurForcee(1, 0x777777);
  EXPECT_EQ(t->GetCouleur(0), 0x777777u);
  EXPECT_EQ(t->GetCouleur(1), 0x00FF00u);
  E(pere)->FlagON(kElemSelect);
  EXPECT_EQ(t->GetCouleur(0), CouleurSelection());  // the selected parent's colour
  E(pere)->FlagOFF(kElemSelect);
  t->FlagON(kElemSelect);
  EXPECT_EQ(t->GetCouleur(0), CouleurSelection());
  EXPECT_EQ(t->GetCouleur(1), 0x00FF00u);
}

TEST_F(Element3DTest, StoredBoxIsAnsweredUnlessItMustBeRecomputed) {
  Essai3D e;
  XPoint3 min, max;
  e.FlagON(kElemEncombrement);
  EXPECT_FALSE(e.GetEncombrement(&min, &max));
  e.SetEncombrement(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
  EXPECT_FALSE(e.Is(kElemEncombrement));
  EXPECT_TRUE(e.GetEncombrement(&min, &max));
  EXPECT_EQ(max, XPoint3(4, 5, 6));
  EXPECT_FALSE(e.EstVide());
  e.FlagON(kElemEncombrement);
  e.fAvecBoite = true;
  e.fMin = XPoint3(-1, -1, -1);
  EXPECT_TRUE(e.GetEncombrement(&min, &max));
  EXPECT_EQ(min, XPoint3(-1, -1, -1));
  EXPECT_EQ(e.ModifierElem(nullptr, 0), 1);
  EXPECT_TRUE(e.Is(kElemModifie));
}

TEST_F(Element3DTest, GroupBoxIsTheUnionOfItsMembersBoxes) {
  const uint32_t g = Ajouter<Groupe>([](Groupe*) {});
  Membre(g, true, XPoint3(0, 5, -2), XPoint3(1, 6, 0));
  Membre(g, false, XPoint3(-100, -100, -100), XPoint3(100, 100, 100));
  Membre(g, true, XPoint3(-3, 7, 1), XPoint3(-1, 8, 4));
  ElemBase* groupe = E(g);
  groupe->FlagON(kElemEncombrement);
  XPoint3 min, max;
  EXPECT_TRUE(groupe->GetEncombrement(&min, &max));
  EXPECT_EQ(min, XPoint3(-3, 5, -2));
  EXPECT_EQ(max, XPoint3(1, 8, 4));
  EXPECT_TRUE(groupe->IsChefDeFamille());
  XPoint3 p(0, 5, -1);
  EXPECT_DOUBLE_EQ(groupe->DistPtElem(&p), 1.0);
}

TEST_F(Element3DTest, GroupWhoseOnlyMemberHasNoBoxAnswersNoBox) {
  const uint32_t g = Ajouter<Groupe>([](Groupe*) {});
  const uint32_t vide = Ajouter<Groupe>([](Groupe*) {});
  Membre(g, false, XPoint3(1, 1, 1), XPoint3(2, 2, 2));
  Groupe* groupe = static_cast<Groupe*>(E(g));
  groupe->SetEncombrement(XPoint3(9, 9, 9), XPoint3(10, 10, 10));
  groupe->FlagON(kElemEncombrement);
  EXPECT_FALSE(groupe->CalculEncombrement());
  EXPECT_FALSE(groupe->Is(kElemEncombrement));
  groupe->FlagOFF(kElemEncombrement);
  XPoint3 min(5, 5, 5), max(5, 5, 5);
  EXPECT_TRUE(groupe->GetEncombrement(&min, &max));
  EXPECT_EQ(min, XPoint3());
  EXPECT_EQ(max, XPoint3());
  EXPECT_FALSE(groupe->IsChefDeFamille());  // one member only
  XPoint3 p;
  EXPECT_EQ(E(vide)->DistPtElem(&p), 2147483647.0);
}

// A sink that records the segments and circles of a line-end symbol.
struct Trace {
  std::vector<std::pair<XPoint3, XPoint3>> segs;
  std::vector<XPoint3> cercle;
  void ActionSeg(XPoint3& a, XPoint3& b) { segs.emplace_back(a, b); }
  void ActionCer(XPoint3& a, XPoint3& b, XPoint3& c) { cercle = {a, b, c}; }
};

Trace Symbole(int16_t kind) {
  Trace t;
  XPoint3 end(10, 0, 0);
  XVecteur3 dir(-2, 0, 0);
  XVecteur3 normal(0, 0, 5);
  EXPECT_EQ(ElementPlat::DoExtremite(end, dir, normal, kind, t), 0);
  return t;
}

bool ProcheStrict(const XPoint3& a, const XPoint3& b) { return (a - b).Norme() < 1e-12; }

TEST(ElementPlatExtremite, SymbolsByKind) {
  // Kind 1: open arrow at 30 degrees; the side vector is normal ^ dir = (0, -2, 0).
  Trace t = Symbole(1);
  ASSERT_EQ(t.segs.size(), 2u);
  const double c = std::cos(M_PI / 6) * 2, s = std::sin(M_PI / 6) * 2;
  EXPECT_TRUE(ProcheStrict(t.segs[0].first, XPoint3(10 - c, -s, 0)));
  EXPECT_TRUE(ProcheStrict(t.segs[0].second, XPoint3(10, 0, 0)));
  EXPECT_TRUE(ProcheStrict(t.segs[1].second, XPoint3(10 - c, s, 0)));
  // Kind 2 points the other way.
  EXPECT_TRUE(ProcheStrict(Symbole(2).segs[0].first, XPoint3(10 + c, s, 0)));

  // The sign of the kind is ignored; 0 and kinds above 8 draw nothing.
  Trace moins = Symbole(-3), plus = Symbole(3);
  ASSERT_EQ(moins.segs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(ProcheStrict(moins.segs[i].first, plus.segs[i].first));
    EXPECT_TRUE(ProcheStrict(moins.segs[i].second, plus.segs[i].second));
  }
  EXPECT_TRUE(Symbole(0).segs.empty());
  EXPECT_TRUE(Symbole(9).segs.empty());
  EXPECT_TRUE(Symbole(9).cercle.empty());

  // Kind 5: a tick across; 7 and 8: a slash and a tick.
  Trace tick = Symbole(5);
  ASSERT_EQ(tick.segs.size(), 1u);
  EXPECT_TRUE(ProcheStrict(tick.segs[0].first, XPoint3(10, -2, 0)));
  EXPECT_EQ(Symbole(7).segs.size(), 2u);
  EXPECT_FALSE(ProcheStrict(Symbole(7).segs[0].first, Symbole(8).segs[0].first));

  // Kind 6: three points of the circle of diameter |dir| centred at the end.
  Trace rond = Symbole(6);
  ASSERT_EQ(rond.cercle.size(), 3u);
  for (const XPoint3& p : rond.cercle) EXPECT_NEAR((p - XPoint3(10, 0, 0)).Norme(), 1.0, 1e-12);
}

}  // namespace
