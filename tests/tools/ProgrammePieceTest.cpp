// A room in the real program on a display: four walls drawn by clicks, the room they close found
// by a click inside them and labelled with its area, a chain of dimensions along one wall and a
// text; the plan's picture shows each, and the saved room's area is the floor's between the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgrammeEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/Texte.h"
#include "foundation/Messages.h"
#include "params/ContourParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::Image;

// The general message list, which the program builds at launch, while it lives.
struct ListeMessages {
  ResSTR liste{1999};
  ResSTR* avant = gMess;
  ListeMessages() { gMess = &liste; }
  ~ListeMessages() { gMess = avant; }
};

// New documents write texts 50 cm high (10 pixels of the plan), whatever their style.
void TextesLisibles() {
  // The defaults that come from the message list, as the program sees them.
  ListeMessages messages;
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  ASSERT_STREQ(prefs.fContourParam->fNomPiece.GetPtr(), "Room ^S");
  prefs.fTexteParam->fAvecHauteur = 1;
  prefs.fTexteParam->fHauteur.Set(50000.0);
  ASSERT_EQ(prefs.SaveDocumentPrefs(kNomPrefDoc), 0);
}

// What the saved plan holds: the floor between the walls' faces around a point, the room's
// outline and area, the texts.
struct Plan {
  double gauche = -1e300, droite = 1e300, bas = -1e300, haut = 1e300;
  int32_t murs = 0, cotes = 0;
  std::vector<XPoint3> contour;
  double surface = 0;
  std::string surfaceTexte;
  std::vector<std::string> textes;
};

void LirePlan(const fs::path& fichier, const XPoint3& interieur, Plan* plan) {
  ASSERT_EQ(BaseDD::AtLaunch(), 0);
  ASSERT_EQ(ElemBase::AtLaunch(), 0);
  ASSERT_EQ(BuildingAtLaunch(), 0);
  ASSERT_EQ(DraftingAtLaunch(), 0);
  ServicesDessin services;
  ServicesElements::Installer(&services);
  {
    ListeMessages messages;
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(LireDocumentKiV(base, fichier, nullptr), 0);
    base.Unlock();
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      if (e == nullptr || e->Is(kElemTue)) continue;
      if (e->GetType() == kTypeBloc) {
        ++plan->murs;
        for (uint32_t i = 0; i < 4; ++i) {
          const XPoint3 c = static_cast<Bloc*>(e)->GetPtBas(i);
          if (c.x < interieur.x) plan->gauche = std::max(plan->gauche, c.x);
          if (c.x > interieur.x) plan->droite = std::min(plan->droite, c.x);
          if (c.y < interieur.y) plan->bas = std::max(plan->bas, c.y);
          if (c.y > interieur.y) plan->haut = std::min(plan->haut, c.y);
        }
      } else if (e->GetType() == kTypeContourPiece) {
        auto* piece = static_cast<ContourPiece*>(e);
        XPoint3 p;
        for (uint32_t i = 0; piece->GetPt(&p, i) == 0; ++i) plan->contour.push_back(p);
        plan->surface = piece->GetSurface(nullptr);
        char texte[kTailleTextePiece];
        piece->GetTexteSurface(texte);
        plan->surfaceTexte = texte;
      } else if (e->GetType() == kTypeTexte) {
        plan->textes.push_back(platform::utf16ToMacRoman(static_cast<Texte*>(e)->GetTexte()));
      } else if (e->GetType() == kTypeCotationL) {
        ++plan->cotes;
      }
    }
    base.Unlock();
  }
  ServicesElements::Installer(nullptr);
  ElemBase::AtExit();
  BaseDD::AtExit();
}

// The dark pixels in a box of the picture.
int EncreDansBoite(const Image& vue, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += vue.Sombre(x, y) ? 1 : 0;
  return n;
}

TEST(ProgrammePieceTest, FourWallsARoomWithItsAreaADimensionChainAndAText) {
  KIV_SEANCE_PROGRAMME(seance, "programme-piece");
  const fs::path plan = seance.Racine() / "plan.kiv";
  const fs::path image = seance.Racine() / "plan.ppm";
  TextesLisibles();
  if (HasFatalFailure()) return;

  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284).
  // Walls 40 cm (8 pixels) thick cross on the lines x = 280 and 440, y = 200 and 300; the room is
  // found from a click inside them, the search area's corner beyond them, and labelled at
  // (300, 230); the chain of dimensions measures the top wall's axis at x = 280, 360 and 440, its
  // line placed at y = 160; the text is the last click, at (300, 360).
  ASSERT_TRUE(
      seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                      "1000; VKIV:260,200; VKIV:460,200; VKIV:260,300; VKIV:460,300; VKIV:280,180; "
                      "VKIV:280,320; VKIV:440,180; VKIV:440,320; "
                      "1608; VKIV:360,250; VKIV:600,450; VKIV:300,230; "
                      "1502; VKIV:280,200; VKIV:360,200; VKIV:440,200; VKIV:440,200; VKIV:440,160; "
                      "1400; VKIV:300,360; shot:VKIV:" +
                          image.string() + "; 32; 36"},
                     {"KIV_AUTOMATION_FILES", plan.string()}}));
  seance.Muette();

  // The saved room is the floor between the walls' inner faces, to the unit.
  Plan lu;
  LirePlan(plan, XPoint3((360 - 392) * 5000.0, (284 - 250) * 5000.0, 0), &lu);
  if (HasFatalFailure()) return;
  EXPECT_EQ(lu.murs, 4);
  ASSERT_GE(lu.contour.size(), 4u);
  const double largeur = lu.droite - lu.gauche, hauteur = lu.haut - lu.bas;
  EXPECT_NEAR(largeur, 152 * 5000.0, 5000.0);
  EXPECT_NEAR(hauteur, 92 * 5000.0, 5000.0);
  for (const XPoint3& p : lu.contour) {
    const double bord = std::min({std::fabs(p.x - lu.gauche), std::fabs(p.x - lu.droite),
                                  std::fabs(p.y - lu.bas), std::fabs(p.y - lu.haut)});
    EXPECT_LE(bord, 1.0) << p.x << ", " << p.y;
  }
  EXPECT_NEAR(lu.surface * 1e10, largeur * hauteur, (largeur + hauteur) * 2.0);
  // The label shows that area; the text is the input text.
  EXPECT_NE(std::find(lu.textes.begin(), lu.textes.end(), "Room " + lu.surfaceTexte),
            lu.textes.end())
      << lu.surfaceTexte;
  EXPECT_EQ(lu.textes.size(), 2u);
  EXPECT_GE(lu.cotes, 1);

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The walls' outer faces.
  for (int i = 300; i <= 420; i += 20) {
    EXPECT_TRUE(vue.SombrePres(i, 196, true)) << i;
    EXPECT_TRUE(vue.SombrePres(i, 304, true)) << i;
  }
  for (int i = 220; i <= 280; i += 20) {
    EXPECT_TRUE(vue.SombrePres(276, i, false)) << i;
    EXPECT_TRUE(vue.SombrePres(444, i, false)) << i;
  }
  // The label on the right of its click, and the empty floor under it.
  EXPECT_GT(EncreDansBoite(vue, 301, 212, 400, 229), 40);
  EXPECT_EQ(EncreDansBoite(vue, 320, 245, 420, 285), 0);
  // The dimension line and its texts above the wall.
  EXPECT_GT(EncreDansBoite(vue, 285, 140, 435, 175), 80);
  // The text on the right of the last click (whose cross is left out).
  EXPECT_GT(EncreDansBoite(vue, 301, 345, 360, 359), 15);
}

}  // namespace
