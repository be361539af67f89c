// Picking in a parallel view of the real program: a circle and a contour standing 5 m above the
// working plane, shown in an axonometric view; with the snap along the line of sight on, a click
// of the selection tool on the line of either selects it (it turns the selection's colour).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgrammeEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Building.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Drafting.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kCouleurSelection = 0xbb0000;
constexpr double kHaut = 500000;  // 5 m

// Adds a full circle, or a square contour, 5 m above the plane, to the document.
void Ajouter(const fs::path& plan, bool cercle) {
  ASSERT_EQ(BaseDD::AtLaunch(), 0);
  ASSERT_EQ(ElemBase::AtLaunch(), 0);
  ASSERT_EQ(BuildingAtLaunch(), 0);
  ASSERT_EQ(DraftingAtLaunch(), 0);
  ServicesDessin services;
  ServicesElements::Installer(&services);
  {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(LireDocumentKiV(base, plan, nullptr), 0);
    base.Unlock();
    const uint32_t place = (cercle ? sizeof(Cercle) : sizeof(Contour)) + 4 + 24 * 4;
    void* lieu = base.GetNouveau(place);
    ASSERT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, cercle ? kTypeCercle : kTypeContour);
    e->IElemBase(&base, nullptr);
    e->SetTailleMax(place);
    if (cercle) {
      auto* c = static_cast<Cercle*>(e);
      const XPoint3 d(300000, 0, kHaut), f(-300000, 0, kHaut), i(0, 300000, kHaut);
      c->SetPDep(&d);
      c->SetPFin(&f);
      c->SetPInter(&i);
      c->FlagON(kCercleEntier);
    } else {
      auto* c = static_cast<Contour*>(e);
      const XPoint3 pts[4] = {XPoint3(-300000, -300000, kHaut), XPoint3(300000, -300000, kHaut),
                              XPoint3(300000, 300000, kHaut), XPoint3(-300000, 300000, kHaut)};
      ASSERT_EQ(c->AddNewType(kSousElPolyligne, 4), 0);
      for (const XPoint3& p : pts) ASSERT_EQ(c->AddPt(&p), 0);
      c->SetTaille(c->CalculTailleSansHist());
      c->FlagON(kContourFerme | kContourTrace);
    }
    e->FlagON(kElemDessinable);
    e->CalculEncombrement();
    e->SetTailleMax(e->GetTaille());
    ASSERT_EQ(base.AjouterElement(e, 0, 0), 0);
    base.Unlock();
    base.Modified(1);
    ASSERT_EQ(SauverDocumentKiV(base, plan, gPrefDataHead), 0);
  }
  ServicesElements::Installer(nullptr);
  ElemBase::AtExit();
  BaseDD::AtExit();
}

// A dark pixel of the element's line: the leftmost of the picture (the view shows nothing else).
bool PointDuTrait(const programme_essai::Image& vue, int* x, int* y) {
  for (int i = 0; i < vue.largeur; ++i)
    for (int j = 0; j < vue.hauteur; ++j)
      if (vue.Sombre(i, j)) {
        *x = i;
        *y = j;
        return true;
      }
  return false;
}

int Selectionnes(const programme_essai::Image& vue) {
  int n = 0;
  for (int j = 0; j < vue.hauteur; ++j)
    for (int i = 0; i < vue.largeur; ++i) n += vue.Couleur(i, j) == kCouleurSelection;
  return n;
}

TEST(ProgrammeViseeTest, ACircleAndAContourAboveThePlaneArePickedInAnAxonometricView) {
  KIV_SEANCE_PROGRAMME(seance, "programme-visee");
  for (const bool cercle : {true, false}) {
    const std::string nom = cercle ? "circle" : "contour";
    const fs::path plan = seance.Racine() / (nom + ".kiv");
    const fs::path vue = seance.Racine() / (nom + "-axo.ppm");
    const fs::path pique = seance.Racine() / (nom + "-pique.ppm");
    ASSERT_TRUE(seance.Lancer(
        {{"KIV_AUTOMATION_SCRIPT", "32; 36"}, {"KIV_AUTOMATION_FILES", plan.string()}}));
    Ajouter(plan, cercle);
    if (HasFatalFailure()) return;
    // Opened (20) and seen in the axonometry from +X -Y (32341).
    ASSERT_TRUE(
        seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; 32341; shot:VKIV:" + vue.string() + "; 36"},
                       {"KIV_AUTOMATION_FILES", plan.string()}}));
    programme_essai::Image avant;
    ASSERT_TRUE(avant.Lire(vue)) << nom;
    int x = 0, y = 0;
    ASSERT_TRUE(PointDuTrait(avant, &x, &y)) << nom << ": nothing in the view";
    EXPECT_EQ(Selectionnes(avant), 0) << nom;
    // The snap (31026) and its line of sight (31049) on, the selection tool (9997), a click on
    // the line; then both off, the mode first (it is greyed once the snap is off).
    const std::string clic = "VKIV:" + std::to_string(x) + "," + std::to_string(y);
    ASSERT_TRUE(seance.Lancer(
        {{"KIV_AUTOMATION_SCRIPT", "20; 32341; 31026; 31049; 9997; " + clic +
                                       "; shot:VKIV:" + pique.string() + "; 31049; 31026; 36"},
         {"KIV_AUTOMATION_FILES", plan.string()}}));
    // Closing after the view's change asks about saving; nothing else is said.
    seance.Muette("kiv: dialog 150 (\"Save the changes to \"" + nom +
                  ".kiv\" before closing?\") answered 'nsav' without being shown");
    programme_essai::Image apres;
    ASSERT_TRUE(apres.Lire(pique)) << nom;
    EXPECT_GT(Selectionnes(apres), 50) << nom << " not selected by a click at " << x << ", " << y;
  }
}

}  // namespace
