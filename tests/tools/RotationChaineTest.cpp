// The chained rotation (11014, 11018): the copies turned and raised one from the other about the
// centre clicked first, the centre kept for the next block, the refusals (no block, a block with
// an opening), the faces that 11018 joins by the sign of the angle, and the undo of each chain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "ProgrammeEssai.h"
#include "database/ElemTypes.h"
#include "database/Raccord.h"
#include "elements/building/Ouv.h"
#include "tools/FoncRaccord.h"
#include "tools/FoncRotationChaine.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

std::string LireRotation(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The centre of the chains: beside the wall (0, 0)-(500000, 0), between its end planes.
const XPoint3 kCentre(250000, 1000000, 0);

class RotationChaineTest : public DocumentOutils {
 protected:
  void Regler(double angle, uint32_t nombre, double leve, double surhauteur) {
    RotParam& r = *doc_->GetPrefs()->fRotParam;
    r.fAngle.SetAngleDegres(angle);
    r.fNombre.Set(nombre);
    r.fBase.Set(leve);
    r.fHaut.Set(surhauteur);
  }
  // The centre, then the block near (x, y): whether the tool refused.
  bool Refuse(double x, double y, const XPoint3& centre = kCentre) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(centre.x, centre.y);
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
  std::string Enregistrer(const char* nom) {
    const std::filesystem::path f = temp_.root() / nom;
    host_.dialogs().answerFile(f);
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
    return LireRotation(f);
  }
  // Corner i of the wall turned by k steps of `angle` degrees about the centre and raised.
  static XPoint3 Attendu(const XPoint3& p, int k, double angle, double leve, double surhauteur,
                         bool haut) {
    const double a = k * angle * M_PI / 180.0;
    const double dx = p.x - kCentre.x, dy = p.y - kCentre.y;
    return XPoint3(kCentre.x + dx * std::cos(a) - dy * std::sin(a),
                   kCentre.y + dx * std::sin(a) + dy * std::cos(a),
                   p.z + k * leve + (haut ? k * surhauteur : 0.0));
  }
};

TEST_F(RotationChaineTest, CopiesTurnAndRiseOneFromTheOtherAboutAKeptCentre) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  XPoint3 coins[8];
  for (uint32_t i = 0; i < 8; ++i) coins[i] = Coin(mur, i);
  Regler(15, 4, 10000, 5000);
  ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaine));
  const std::string avant = Enregistrer("avant.kiv");

  EXPECT_FALSE(Refuse(250000, 0));
  std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 4u);
  EXPECT_EQ(blocs[0], mur);
  for (int k = 1; k <= 3; ++k)
    for (uint32_t i = 0; i < 8; ++i)
      EXPECT_TRUE(Proche(Coin(blocs[k], i), Attendu(coins[i], k, 15, 10000, 5000, i >= 4), 1e-3))
          << k << " " << i;
  EXPECT_TRUE(Vivants(kTypeRaccordL).empty());
  // The centre stays: the next click chains the wall again about it.
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
  Clic(250000, 0);
  EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 7u);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_TRUE(Proche(Coin(blocs[4], i), Coin(blocs[1], i), 1e-6));

  // One undo per chain.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc).size(), 4u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeBloc).size(), 1u);
  EXPECT_TRUE(Enregistrer("apres.kiv") == avant) << "the undone chains were written differently";
}

TEST_F(RotationChaineTest, CopiesKeepAHistoryThatRebuildsThemWhenTheDocumentKeepsHistories) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  XPoint3 coins[8];
  for (uint32_t i = 0; i < 8; ++i) coins[i] = Coin(mur, i);
  Regler(-30, 3, 20000, 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaine));
  EXPECT_FALSE(Refuse(250000, 0));
  const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 3u);
  ASSERT_EQ(base_->ExecuteAllHistorique(1), 0);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(base_->GetElemBase(blocs[k])->HasHistorique());
    base_->Unlock();
    for (uint32_t i = 0; i < 8; ++i)
      EXPECT_TRUE(Proche(Coin(blocs[k], i), Attendu(coins[i], k, -30, 20000, 0, i >= 4), 1e-3))
          << k << " " << i;
  }
}

// What keeps a block from being copied is said on the message line, and the centre is asked
// again: no block near the click, an opening in the wall, a joint to another wall.
TEST_F(RotationChaineTest, RefusalsSayWhatKeepsTheBlockFromBeingCopied) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  Regler(15, 3, 0, 0);
  // The message is read after the clicks: the texts share one buffer.
  auto refus = [&](double x, double y, int16_t message) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    const size_t blocs = Vivants(kTypeBloc).size();
    Clic(kCentre.x, kCentre.y);
    Clic(x, y);
    EXPECT_EQ(Ligne(), std::string(GetKivMessage(message)));
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    EXPECT_EQ(Vivants(kTypeBloc).size(), blocs) << "a refused block is not copied";
  };
  ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaine));
  refus(250000, 500000, kMessageRotationSansBloc);

  // A second wall joined to the first: each of them is refused as joined.
  ASSERT_NE(Mur(500000, -200000, 500000, 200000), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccord0));
  Clic(450000, 0);
  Clic(500000, 100000);
  ASSERT_EQ(Vivants(kTypeRaccord0).size(), 1u) << Ligne();
  ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaine));
  refus(250000, 0, kMessageRotationRaccord);
  refus(500000, 150000, kMessageRotationRaccord);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  ASSERT_TRUE(Vivants(kTypeRaccord0).empty());

  const XPoint3 bas[4] = {
      {100000, 20000, 0}, {200000, 20000, 0}, {200000, -20000, 0}, {100000, -20000, 0}};
  const XPoint3 haut[4] = {{100000, 20000, 200000},
                           {200000, 20000, 200000},
                           {200000, -20000, 200000},
                           {100000, -20000, 200000}};
  void* lieu = base_->GetNouveau(sizeof(Ouv));
  ASSERT_NE(lieu, nullptr);
  auto* o = static_cast<Ouv*>(ConstruireElem(lieu, kTypeOuverture));
  o->IOuv(bas, haut, base_, nullptr, 0, mur);
  o->SetTailleMax(sizeof(Ouv));
  ASSERT_EQ(base_->AjouterElement(o, 1, 0), 0);
  o->ClnMajFrere();
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaine));
  refus(250000, 0, kMessageRotationOuverture);
}

TEST_F(RotationChaineTest, JoinedFacesFollowTheSignOfTheAngle) {
  // Beside the wall its ends are joined; beyond an end, on its axis, its long sides (with the
  // side byte 1).
  struct Cas {
    XPoint3 centre;
    double angle;
    int16_t facePrecedent, faceSuivant;
  };
  const XPoint3 axe(700000, 0, 0);
  int rang = 0;
  for (const Cas& c : {Cas{kCentre, 15, 1, 3}, Cas{kCentre, -15, 3, 1}, Cas{axe, 15, 0x102, 0x100},
                       Cas{axe, -15, 0x100, 0x102}}) {
    SCOPED_TRACE(testing::Message() << c.centre.x << " " << c.angle);
    // Each case's document has files of its own: the earlier cases' stay open.
    const std::string avantNom = "avant" + std::to_string(++rang) + ".kiv";
    const std::string apresNom = "apres" + std::to_string(rang) + ".kiv";
    Ouvrir();
    const uint32_t mur = Mur(0, 0, 500000, 0);
    ASSERT_NE(mur, 0u);
    Regler(c.angle, 2, 0, 0);
    ASSERT_TRUE(host_.chooseCommand(kCmdRotationChaineRaccord));
    const std::string avant = Enregistrer(avantNom.c_str());
    EXPECT_FALSE(Refuse(250000, 0, c.centre));
    const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
    ASSERT_EQ(blocs.size(), 2u);
    const std::vector<uint32_t> joints = Vivants(kTypeRaccordL);
    ASSERT_EQ(joints.size(), 1u);
    auto* j = static_cast<ElemRelation*>(base_->GetElemBase(joints[0]));
    EXPECT_EQ(j->GetIDPere(), mur);
    EXPECT_EQ(j->GetIDMere(), blocs[1]);
    EXPECT_EQ(j->GetFace1(), c.facePrecedent);
    EXPECT_EQ(j->GetFace2(), c.faceSuivant);
    base_->Unlock();
    // The copy and its joint are one step.
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    EXPECT_TRUE(Enregistrer(apresNom.c_str()) == avant)
        << "the undone chain was written differently";
  }
}

// The real program: a wall by two clicks, then 11014 about a centre 10 m beside its middle (the
// defaults: one copy turned 15 degrees), saved; the picture shows the copy where the reopened
// document has it.
TEST_F(RotationChaineTest, TheRealProgramChainsAWallAndSavesTheCopy) {
  KIV_SEANCE_PROGRAMME(seance, "rotation-chaine");
  const std::filesystem::path image = seance.Racine() / "plan.ppm";
  const std::filesystem::path plan = seance.Racine() / "plan.kiv";
  // 1 pixel for 5 cm: the wall runs from column 200 to 600 along row 292.
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "1000; VKIV:200,292; VKIV:600,292; 11014; VKIV:400,92; "
                              "VKIV:400,292; shot:VKIV:" +
                                  image.string() + "; 32; 36"},
                             {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  const std::vector<uint32_t> blocs = Vivants(kTypeBloc);
  ASSERT_EQ(blocs.size(), 2u);
  const XPoint3 a = Coin(blocs[0], 0), b = Coin(blocs[0], 3);
  const double x0 = a.x, yAxe = (a.y + b.y) / 2, echelle = (Coin(blocs[0], 1).x - x0) / 400.0;
  ASSERT_NEAR(echelle, 5000.0, 1e-6);
  // Turned 15 degrees about the centre 200 pixels above the wall's middle.
  const XPoint3 centre(x0 + 200 * echelle, yAxe + 200 * echelle, 0);
  for (uint32_t i = 0; i < 8; ++i) {
    const XPoint3 p = Coin(blocs[0], i);
    const double c = std::cos(M_PI / 12), s = std::sin(M_PI / 12);
    const XPoint3 attendu(centre.x + (p.x - centre.x) * c - (p.y - centre.y) * s,
                          centre.y + (p.x - centre.x) * s + (p.y - centre.y) * c, p.z);
    EXPECT_TRUE(Proche(Coin(blocs[1], i), attendu, 1e-3)) << i;
  }

  programme_essai::Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The copy's long sides drawn, away from the pointer's cross (row 292, column 400).
  for (uint32_t f : {0u, 2u}) {
    const XPoint3 p = Coin(blocs[1], f == 0 ? 0 : 2), q = Coin(blocs[1], f == 0 ? 1 : 3);
    for (double t : {0.2, 0.35, 0.65, 0.8}) {
      const double x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
      const int px = static_cast<int>(std::lround(200 + (x - x0) / echelle));
      const int py = static_cast<int>(std::lround(292 - (y - yAxe) / echelle));
      EXPECT_TRUE(vue.SombrePres(px, py, true)) << f << " " << t << " " << px << "," << py;
    }
  }
}

}  // namespace
