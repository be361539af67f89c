// Tests of damaged family links: small documents whose stored links name the element itself, loop,
// or leave the database open with those links repaired and a line per repair in the check's
// report; every family walk over the same links left in memory ends; families nested deeper than
// the walks go are cut by the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DocumentEssai.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/ServicesEssai.h"
#include "geometry/TMatrice4.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// One way of damaging the family 1 { 2 { 4 }, 3 } of groups, and the report its reading gives.
struct Degat {
  const char* nom;
  std::function<void(BaseDD&)> abimer;
  std::string rapport;
};

void PrintTo(const Degat& d, std::ostream* os) { *os << d.nom; }

class FamilleTest : public ::testing::TestWithParam<Degat> {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnregistrerGroupe(), 0);
    ServicesDocument::Installer(&document_);
  }
  void TearDown() override { ServicesDocument::Installer(nullptr); }

  // Groups 1 to n; each pere given (0 for none) with the chains made from them.
  static void Construire(BaseDD& b, const std::vector<uint32_t>& peres) {
    ASSERT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
    for (size_t i = 0; i < peres.size(); ++i) kivtest::AjouterElement(b, kTypeGroupe);
    for (size_t i = 0; i < peres.size(); ++i)
      b.GetElemBase(static_cast<uint32_t>(i + 1))->SetIDPere(peres[i]);
    for (uint32_t id = 1; id <= peres.size(); ++id) b.GetElemBase(id)->MiseAJourFamille(0);
    b.Unlock();
  }

  // Every walk up and down the links from every element, then the whole family killed. Last, as
  // prostheses, the elements climb to their selected pere for their colour.
  static void Parcourir(BaseDD& b) {
    const uint32_t n = b.GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
      ElemBase* e = b.GetElemBase(id);
      e->GetCalque();
      e->GetDrawingFlag();
      EXPECT_LE(e->GetNbElemFamille(), 4 * n + 17);
      e->GetLastEnfantID();
      e->CalculEncombrement();
      e->SetCalqueFamille(1);
      e->SetDrawingFlagFamille(3, true);
      TMatrice4 m;
      e->ModifierFamille(&m, 0);
      e->EffaceHist(0);
    }
    for (uint32_t id = 1; id <= n; ++id) b.GetElemBase(id)->FlagON(kElemTardif | kElemSelect);
    for (uint32_t id = 1; id <= n; ++id) {
      ElemBase* e = b.GetElemBase(id);
      e->GetCouleur(0);
      e->SetCalqueProthese(2);
    }
    for (uint32_t id = 1; id <= n; ++id) b.GetElemBase(id)->TuerFamille(b.GetNOFonc());
    b.Unlock();
  }

  std::string Rapport() const { return kivtest::FileText(home_ / "CleanUp.txt"); }

  kivtest::TempHome temp_{"famille"};
  const fs::path home_ = temp_.root();
  DocumentEssai document_;
  TKivDoc doc_;
};

TEST_P(FamilleTest, DamagedDocumentOpensRepairedWalksAndSaves) {
  BaseDD base;
  Construire(base, {0, 1, 1, 2});
  GetParam().abimer(base);
  base.Unlock();
  const std::vector<uint8_t> abime = kivtest::EcrireDocument(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(kivtest::LireDocument(lue, abime, &doc_), 0);
  EXPECT_EQ(lue.GetNbElem(), 4u);
  EXPECT_EQ(Rapport(), GetParam().rapport);
  // What was read is sound: written and read again, it needs no repair.
  const std::vector<uint8_t> repare = kivtest::EcrireDocument(lue);
  fs::remove(home_ / "CleanUp.txt");
  BaseDD relue;
  ASSERT_EQ(relue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(kivtest::LireDocument(relue, repare, &doc_), 0);
  EXPECT_FALSE(fs::exists(home_ / "CleanUp.txt"));
  EXPECT_EQ(relue.ReparerLiensDeFamille(), 0);
  Parcourir(lue);
  kivtest::EcrireDocument(lue);
}

// The same links left in memory, where no reader repairs them: every walk still ends.
TEST_P(FamilleTest, WalksOverDamagedLinksEnd) {
  BaseDD base;
  Construire(base, {0, 1, 1, 2});
  GetParam().abimer(base);
  base.Unlock();
  Parcourir(base);
}

void Lien(BaseDD& b, uint32_t id, void (ElemBase::*poser)(uint32_t), uint32_t valeur) {
  (b.GetElemBase(id)->*poser)(valeur);
}

INSTANTIATE_TEST_SUITE_P(
    Liens, FamilleTest,
    ::testing::Values(
        Degat{"PereDeLuiMeme", [](BaseDD& b) { Lien(b, 2, &ElemBase::SetIDPere, 2); },
              "Object (2) link father (2) to itself -> removed\n"
              "Children of (1) chain broken at (2) -> rebuilt\n"},
        Degat{"CycleDePeres", [](BaseDD& b) { Lien(b, 1, &ElemBase::SetIDPere, 2); },
              "Object (2) link father (1) in a cycle -> removed\n"
              "Children of (1) chain broken at (2) -> rebuilt\n"},
        Degat{"FrereDeLuiMeme", [](BaseDD& b) { Lien(b, 2, &ElemBase::SetIDFrereP, 2); },
              "Object (2) link brother by father (2) to itself -> removed\n"},
        Degat{"FilsQuiNeLeNommePas", [](BaseDD& b) { Lien(b, 4, &ElemBase::SetIDFils, 1); },
              "Children of (4) chain broken at (1) -> rebuilt\n"},
        Degat{"CycleParLePremierFils",
              [](BaseDD& b) {
                Lien(b, 4, &ElemBase::SetIDFils, 1);
                Lien(b, 1, &ElemBase::SetIDPere, 4);
              },
              "Object (2) link father (1) in a cycle -> removed\n"
              "Children of (1) chain broken at (2) -> rebuilt\n"},
        Degat{"FrereEnBoucle", [](BaseDD& b) { Lien(b, 3, &ElemBase::SetIDFrereP, 2); },
              "Children of (1) chain broken at (2) -> rebuilt\n"},
        Degat{"HorsDeLaBase",
              [](BaseDD& b) {
                Lien(b, 3, &ElemBase::SetIDPere, 99);
                Lien(b, 2, &ElemBase::SetIDFrereP, 1000);
                Lien(b, 4, &ElemBase::SetIDFils, 5);
              },
              "Object (2) link brother by father (1000) outside the base -> removed\n"
              "Object (3) link father (99) outside the base -> removed\n"
              "Object (4) link child (5) outside the base -> removed\n"}),
    [](const ::testing::TestParamInfo<Degat>& info) { return std::string(info.param.nom); });

// A family nested deeper than the walks go is cut by the reader where it passes that depth; the
// same family left in memory is walked down to that depth and no further.
TEST_F(FamilleTest, FamilyDeeperThanTheWalksGoIsCutByTheReader) {
  const uint32_t n = kProfondeurMaxFamille + 100;
  std::vector<uint32_t> peres(n);
  for (uint32_t i = 1; i < n; ++i) peres[i] = i;  // element i + 1 is a child of element i
  BaseDD base;
  Construire(base, peres);
  const uint32_t coupe = kProfondeurMaxFamille + 2;
  EXPECT_EQ(base.GetElemBase(1)->GetNbElemFamille(), coupe - 1);
  base.Unlock();

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(kivtest::LireDocument(lue, kivtest::EcrireDocument(base), &doc_), 0);
  const std::string c = std::to_string(coupe);
  const std::string p = std::to_string(coupe - 1);
  EXPECT_EQ(Rapport(), "Object (" + c + ") link father (" + p + ") family too deep -> removed\n" +
                           "Children of (" + p + ") chain broken at (" + c + ") -> rebuilt\n");
  EXPECT_EQ(lue.GetElemBase(coupe)->GetIDPere(), 0u);
  EXPECT_EQ(lue.GetElemBase(coupe - 1)->GetIDFils(), 0u);
  EXPECT_EQ(lue.GetElemBase(1)->GetNbElemFamille(), coupe - 1);
  EXPECT_EQ(lue.GetElemBase(coupe)->GetNbElemFamille(), n - coupe + 1);
  lue.Unlock();
}

}  // namespace
