// A text in the real program: a plan saved by the program, given a text by the libraries, opened
// again by the program on a display; the plan's picture shows the text's glyphs where the text
// stands, as high as its height and as long as its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgrammeEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/Texte.h"

namespace fs = std::filesystem;

namespace {

// The dark pixels of a binary PPM picture (P6, 8 bits a channel) and the box around them.
struct EncreImage {
  int largeur = 0, hauteur = 0, n = 0;
  int xmin = 1 << 20, ymin = 1 << 20, xmax = -1, ymax = -1;
  bool Lire(const fs::path& file) {
    programme_essai::Image image;
    if (!image.Lire(file)) return false;
    largeur = image.largeur;
    hauteur = image.hauteur;
    for (int y = 0; y < hauteur; ++y)
      for (int x = 0; x < largeur; ++x) {
        if (!image.Sombre(x, y)) continue;
        ++n;
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
      }
    return true;
  }
};

// Adds "HHHH" 150000 units (30 pixels of the plan) high with its base line from (-200000, 300000)
// to the document.
void AjouterTexte(const fs::path& plan) {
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
    const uint32_t place = sizeof(Texte) + 64;
    void* lieu = base.GetNouveau(place);
    ASSERT_NE(lieu, nullptr);
    auto* t = static_cast<Texte*>(ConstruireElem(lieu, kTypeTexte));
    t->IElemBase(&base, nullptr);
    t->SetTailleMax(place);
    const XPoint3 o(-200000, 300000, 0);
    const XVecteur3 h(0, 150000, 0), l(1000, 0, 0);
    t->SetOrigine(&o);
    t->SetVecHauteur(&h);
    t->SetVecLargeur(&l);
    t->SetStyleIndex(1);
    t->SetAttachPt(0);
    t->SetTexte(u"HHHH");
    t->FlagON(kElemDessinable | kTexteHauteurPropre);
    t->SetTailleMax(t->GetTaille());
    ASSERT_EQ(base.AjouterElement(t, 0, 0), 0);
    base.Unlock();
    base.Modified(1);
    ASSERT_EQ(SauverDocumentKiV(base, plan, gPrefDataHead), 0);
  }
  ServicesElements::Installer(nullptr);
  ElemBase::AtExit();
  BaseDD::AtExit();
}

TEST(ProgrammeTexteTest, ATextShowsItsGlyphsInThePlanOfTheRealProgram) {
  KIV_SEANCE_PROGRAMME(seance, "programme-texte");
  const fs::path plan = seance.Racine() / "plan.kiv";
  const fs::path image = seance.Racine() / "plan.ppm";

  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "32; 36"}, {"KIV_AUTOMATION_FILES", plan.string()}}));
  AjouterTexte(plan);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image.string() + "; 36"},
                             {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

  EncreImage vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284):
  // the base line starts at (352, 224); capitals reach about two thirds of the 30 pixels above it
  // and the four of them run over about 80 pixels.
  ASSERT_GT(vue.n, 200) << "no text in the plan";
  EXPECT_GE(vue.xmin, 352 - 3);
  EXPECT_LE(vue.xmin, 352 + 6);
  EXPECT_GE(vue.xmax, 352 + 60);
  EXPECT_LE(vue.xmax, 352 + 100);
  EXPECT_LE(vue.ymax, 224 + 2);
  EXPECT_GE(vue.ymax, 224 - 2);
  EXPECT_LE(vue.ymin, 224 - 16);
  EXPECT_GE(vue.ymin, 224 - 30);
}

}  // namespace
