// The view commands and the viewpoint tools: the presets and the slots they show, the observer's
// turns, tilts, slides and advances (and the arrow keys that give them), re-centring and aiming
// the camera, and the perspective, axonometric and projection-picker tools driven by clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "DocumentEssai.h"
#include "app/PreparationPalette.h"
#include "foundation/FourCC.h"
#include "interaction/FoncPointDeVue.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Resources.h"

namespace {

using essai::Proche;

const XPoint3 kCible(0, 0, 100000);

class VueTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    essai::DocumentInteraction::SetUp();
    if (HasFatalFailure()) return;
    doc_->GetPrefs()->fTrame->fActive = 0;
  }

  Photo Camera(uint32_t slot) const {
    Photo p;
    Dessin()->GetPhoto(slot, &p);
    return p;
  }
  // The slot's camera aimed from obs at cible, then shown.
  void Montrer(uint32_t slot, const XPoint3& cible, const XPoint3& obs) {
    Photo p = Camera(slot);
    p.fCible = cible;
    p.fObservateur = obs;
    ASSERT_EQ(Dessin()->SelectPhoto(slot, p), 0);
  }
  int16_t Commande(int16_t c) { return doc_->DoMenuChoice(c); }
  ProjParam& Proj() { return *doc_->GetPrefs()->fProjParam; }
  // A press and a release of the active tool on a model point, as the pointer tracking gives them.
  void Cliquer(const XPoint3& p) {
    Fonction* outil = doc_->FonctionActive();
    ASSERT_NE(outil, nullptr);
    outil->SetLastPntS(Dessin()->Projette(p), p, doc_->GetBase(), Dessin()->GetProj());
    doc_->DoTrackMouse(p, 0);
    doc_->DoTrackMouse(p, 2);
  }
  // The model point under a pixel of the plan, where a click there lands.
  XPoint3 SousPixel(platform::Point p) const {
    const XPoint2 u = vue_->ViewToUserCoord(p.x, p.y);
    return XPoint3(u.x, u.y, 0);
  }
  // Whether the drawing view was drawn since the record was cleared.
  bool VueDessinee() const { return !host_.drawnAreas(FourCC("VKIV")).empty(); }
  void Touche(uint8_t c) {
    const uint8_t tape[3] = {1, c, 0};
    doc_->BDoKeyDown(tape);
  }
};

// Each preset writes its slot from slot 5's camera (slot 6's for the slot-6 elevations), aimed at
// one metre above the origin, and shows it; so an axonometric preset takes slot 5's scale.
TEST_F(VueTest, PresetsWriteTheirSlotAndShowIt) {
  Photo cinq = Camera(5), six = Camera(6);
  cinq.fNumerateur = 3;
  cinq.fDenominateur = 7000;
  cinq.fCentre = XPoint2(120, -340);
  six.fNumerateur = 2;
  six.fDenominateur = 9000;
  six.fCentre = XPoint2(-50, 60);
  Dessin()->SetPhoto(5, cinq);
  Dessin()->SetPhoto(6, six);
  // The axonometries look down 30 degrees from their diagonal side.
  const double h = 100000 + 1000 * std::sqrt(2.0) * std::tan(std::numbers::pi / 6);
  struct Cas {
    int16_t commande;
    uint32_t slot;
    XPoint3 obs;
  } cas[] = {
      {32205, 5, {-1000, 0, 100000}},    {32338, 5, {-1000, 0, 100000}},
      {32252, 5, {1000, 0, 100000}},     {32342, 5, {1000, 0, 100000}},
      {32206, 6, {0, -1000, 100000}},    {32340, 6, {0, -1000, 100000}},
      {32253, 6, {0, 1000, 100000}},     {32336, 6, {0, 1000, 100000}},
      {32337, 1, {-1000, 1000, h}},      {32339, 1, {-1000, -1000, h}},
      {32341, 1, {1000, -1000, h}},      {32343, 1, {1000, 1000, h}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    ASSERT_EQ(Commande(32200), 0);
    ASSERT_EQ(Commande(c.commande), 0);
    const Photo& source = c.slot == 6 ? six : cinq;
    const Photo p = Camera(c.slot);
    EXPECT_TRUE(Proche(p.fCible, kCible, 0));
    EXPECT_TRUE(Proche(p.fObservateur, c.obs, 1e-9));
    EXPECT_EQ(Dessin()->GetIndexPhoto(), c.slot);
    EXPECT_EQ(Dessin()->GetNum(), source.fNumerateur);
    EXPECT_EQ(Dessin()->GetDen(), source.fDenominateur);
    EXPECT_EQ(Dessin()->GetCentre(), source.fCentre);
    EXPECT_TRUE(Proche(Dessin()->GetObsClic(), c.obs, 1e-6)) << "the view looks from there";
    // A square metre of floor: seen edge-on in an elevation; in an axonometry from 30 degrees
    // above, shortened to half its area.
    const XPoint3 sol[4] = {{0, 0, 0}, {100000, 0, 0}, {100000, 100000, 0}, {0, 100000, 0}};
    XPoint2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = Dessin()->GetProj()->Projette(sol[i]);
    double aire = 0.0;
    for (int i = 0; i < 4; ++i) aire += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    aire = std::fabs(aire) / 2.0 / 1e10;
    EXPECT_NEAR(aire, c.slot == 1 ? 0.5 : 0.0, 1e-9);
  }
}

// 32200 and 32344 show the plan, 32201 the axonometric slot, 32202 and 32203 the perspective, each
// with its own stored scale.
TEST_F(VueTest, ShowingASlotInstallsItsCamera) {
  for (uint32_t s : {0u, 1u, 2u}) {
    Photo p = Camera(s);
    p.fDenominateur = 1000 + static_cast<int32_t>(s);
    Dessin()->SetPhoto(s, p);
  }
  struct Cas {
    int16_t commande;
    uint32_t slot;
    int32_t type;
  } cas[] = {{32201, 1, Projection::kProjectionAxo},
             {32344, 0, Projection::kProjZ},
             {32202, 2, Projection::kProjectionConique},
             {32200, 0, Projection::kProjZ},
             {32203, 2, Projection::kProjectionConique}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    host_.clearDrawn();
    ASSERT_EQ(Commande(c.commande), 0);
    EXPECT_EQ(Dessin()->GetIndexPhoto(), c.slot);
    EXPECT_EQ(Dessin()->GetTypeProj(), c.type);
    EXPECT_EQ(Dessin()->GetDen(), 1000 + static_cast<int32_t>(c.slot));
    EXPECT_TRUE(VueDessinee());
  }
}

// The left arrow's turn is clockwise seen from above by the angle step, and 24 of them come back;
// tilting up stops at 75 degrees (the step onto the vertical is refused), and down likewise.
TEST_F(VueTest, TurnsAndTiltsOfTheObserver) {
  ASSERT_EQ(Commande(32338), 0);  // from -X, level with the target
  ASSERT_EQ(Commande(32211), 0);
  const double a = 15 * std::numbers::pi / 180;
  EXPECT_TRUE(Proche(Camera(5).fObservateur,
                     XPoint3(-1000 * std::cos(a), 1000 * std::sin(a), 100000), 1e-9));
  EXPECT_TRUE(Proche(Camera(5).fCible, kCible, 0));
  for (int i = 1; i < 24; ++i) ASSERT_EQ(Commande(32211), 0);
  EXPECT_TRUE(Proche(Camera(5).fObservateur, XPoint3(-1000, 0, 100000), 1e-9));
  ASSERT_EQ(Commande(32212), 0);
  EXPECT_TRUE(Proche(Camera(5).fObservateur,
                     XPoint3(-1000 * std::cos(a), -1000 * std::sin(a), 100000), 1e-9));
  ASSERT_EQ(Commande(32211), 0);

  for (int16_t commande : {32213, 32214}) {
    SCOPED_TRACE(commande);
    ASSERT_EQ(Commande(32338), 0);
    const double sens = commande == 32213 ? 1 : -1;
    for (int i = 1; i <= 8; ++i) {
      host_.clearDrawn();
      ASSERT_EQ(Commande(commande), 0);
      const int attendu = std::min(i, 5) * 15;
      const double b = attendu * std::numbers::pi / 180;
      EXPECT_TRUE(Proche(Camera(5).fObservateur,
                         XPoint3(-1000 * std::cos(b), 0, 100000 + sens * 1000 * std::sin(b)), 1e-9))
          << i;
      EXPECT_EQ(!VueDessinee(), i > 5) << "a refused step is not drawn";
    }
  }
}

// Advances and slides move target and observer together by the step, as the view sees them; the
// 3000-range numbers do the same; in plan, and sideways in a view looking straight down, nothing
// moves.
TEST_F(VueTest, AdvancesAndSlidesMoveTheCamera) {
  Proj().fPas.Set(20000);
  struct Cas {
    int16_t commande;
    XVecteur3 deplacement;
  } cas[] = {
      {32215, {20000, 0, 0}},  {32216, {-20000, 0, 0}}, {32231, {0, 20000, 0}},
      {32232, {0, -20000, 0}}, {32233, {0, 0, 20000}},  {32234, {0, 0, -20000}},
      {3022, {20000, 0, 0}},   {3021, {-20000, 0, 0}},  {3014, {0, 20000, 0}},
      {3011, {0, 0, 20000}},   {3000, {0, 0, 0}},       {3010, {0, 0, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    ASSERT_EQ(Commande(32338), 0);  // from -X: left is +Y
    ASSERT_EQ(Commande(c.commande), 0);
    EXPECT_TRUE(Proche(Camera(5).fCible, kCible + c.deplacement, 1e-6));
    EXPECT_TRUE(Proche(Camera(5).fObservateur, XPoint3(-1000, 0, 100000) + c.deplacement, 1e-6));

    ASSERT_EQ(Commande(32200), 0);
    const Photo plan = Camera(0);
    ASSERT_EQ(Commande(c.commande), 0);
    EXPECT_EQ(Camera(0), plan);
  }
  Montrer(1, XPoint3(0, 0, 0), XPoint3(0, 0, 5000));
  for (int16_t c : {32231, 32232, 32233, 32234}) {
    ASSERT_EQ(Commande(c), 0);
    EXPECT_TRUE(Proche(Camera(1).fObservateur, XPoint3(0, 0, 5000), 0)) << c;
  }
  // The other numbers below the view commands are not this family's.
  for (int16_t c : {3005, 3009, 3015, 3019}) EXPECT_EQ(Commande(c), 2) << c;
}

// The first key-down of an arrow turns the camera without drawing; a held key's repeat draws;
// Option with Shift on the up arrow advances.
TEST_F(VueTest, ArrowKeysMoveTheCameraAndDrawOnRepeat) {
  ASSERT_EQ(Commande(32338), 0);
  host_.clearDrawn();
  Touche(0x1C);
  EXPECT_GT(Camera(5).fObservateur.y, 0) << "turned clockwise";
  EXPECT_FALSE(VueDessinee()) << "the key-up redraws";
  const double y1 = Camera(5).fObservateur.y;
  Touche(0x1C);
  EXPECT_GT(Camera(5).fObservateur.y, y1);
  EXPECT_TRUE(VueDessinee()) << "a repeat draws";
  const uint8_t haut[3] = {1, 0x1C, 0};
  doc_->BDoKeyUp(haut);

  ASSERT_EQ(Commande(32338), 0);
  platform::keyboardState().setModifiers(platform::kOptionKey | platform::kShiftKey);
  Touche(0x1E);
  platform::keyboardState().setModifiers(platform::kNoModifier);
  doc_->BDoKeyUp(haut);
  EXPECT_TRUE(Proche(Camera(5).fCible, XPoint3(50000, 0, 100000), 1e-6));
}

// 32217 takes the middle of the view down its line of sight onto the working plane as the target:
// the view shows the model where it was. 32244 aims at the pointer's point, put in the middle;
// in plan it only re-centres the plan on the pointer.
TEST_F(VueTest, RecentringAndAimingTheCamera) {
  Montrer(1, XPoint3(100, 200, 300), XPoint3(5100, -4800, 5300));
  const XPoint3 temoin(3000, 4000, 0);
  const platform::Point avant = Pixel(temoin);
  ASSERT_EQ(Commande(32217), 0);
  const Photo p = Camera(1);
  EXPECT_NEAR(p.fCible.z, 0, 1e-6) << "on the working plane";
  EXPECT_TRUE(
      Proche(XPoint3(0, 0, 0) + (p.fObservateur - p.fCible), XPoint3(5000, -5000, 5000), 1e-6));
  EXPECT_EQ(Pixel(temoin), avant);

  Fonction* outil = doc_->FonctionRepetitive();
  const XPoint3 pointe(-20000, 7000, 0);
  outil->SetLastPntS(XPoint2(0, 0), pointe, doc_->GetBase(), Dessin()->GetProj());
  outil->fLastPt = pointe;
  ASSERT_EQ(Commande(32244), 0);
  EXPECT_TRUE(Proche(Camera(1).fCible, pointe, 1e-9));
  EXPECT_TRUE(Proche(Camera(1).fObservateur, pointe + XVecteur3(5000, -5000, 5000), 1e-6));
  const Rect2& r = Dessin()->GetUserRect();
  EXPECT_NEAR((r.xmin + r.xmax) / 2, 0, 1e-6);
  EXPECT_NEAR((r.ymin + r.ymax) / 2, 0, 1e-6);

  ASSERT_EQ(Commande(32200), 0);
  const Photo plan = Camera(0);
  ASSERT_EQ(Commande(32244), 0);
  EXPECT_EQ(Dessin()->GetCentre(), XPoint2(-20000, 7000));
  EXPECT_TRUE(Proche(Camera(0).fCible, plan.fCible, 0));
  EXPECT_TRUE(Proche(Camera(0).fObservateur, plan.fObservateur, 0));
}

// 27000 in plan: the point looked at and the eye are the clicks raised 1.68 m; the camera goes to
// slot 2 with the view's scale, then slot 2 is shown and the picker takes over.
TEST_F(VueTest, PerspectiveViewpointByTwoClicks) {
  const XPoint2 centre(0, 0);
  ASSERT_EQ(Dessin()->SetScale(&centre, 1, 100, 1), 0);
  ASSERT_EQ(Commande(FoncPers::kCommande2Clics), 0);
  const platform::Point a{300, 200}, b{500, 420};
  host_.click(*vue_, a);
  host_.click(*vue_, b);
  const Photo p = Camera(2);
  EXPECT_TRUE(Proche(p.fCible, SousPixel(a) + XVecteur3(0, 0, 168000), 1e-6));
  EXPECT_TRUE(Proche(p.fObservateur, SousPixel(b) + XVecteur3(0, 0, 168000), 1e-6));
  EXPECT_EQ(p.fDenominateur, 100);
  app_.processCommands();
  EXPECT_EQ(Dessin()->GetIndexPhoto(), 2u);
  EXPECT_TRUE(Proche(Dessin()->GetObsClic(), p.fObservateur, 1e-6));
  EXPECT_NE(dynamic_cast<FoncChoixProj*>(doc_->FonctionActive()), nullptr);
  EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
}

// 27012 in plan: a third click down and to the left of the second lowers both points by its
// distance from the second; up or to the right raises them.
TEST_F(VueTest, PerspectiveViewpointByThreeClicks) {
  const XPoint3 c1(1000, 2000, 0), c2(-30000, 5000, 0);
  struct Cas {
    XVecteur3 vers;
    double hauteur;
  } cas[] = {
      {{-3000, -4000, 0}, -5000},
      {{3000, 4000, 0}, 5000},
      {{6000, -1000, 0}, std::hypot(6000, 1000)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.hauteur);
    ASSERT_EQ(Commande(FoncPers::kCommande3Clics), 0);
    Cliquer(c1);
    Cliquer(c2);
    Cliquer(c2 + c.vers);
    EXPECT_TRUE(Proche(Camera(2).fCible, c1 + XVecteur3(0, 0, c.hauteur), 1e-6));
    EXPECT_TRUE(Proche(Camera(2).fObservateur, c2 + XVecteur3(0, 0, c.hauteur), 1e-6));
    app_.processCommands();
    ASSERT_EQ(Commande(32200), 0);
  }
}

// 27013: the target, the observer's foot, its height by a drag; the axonometric slot is then
// shown. A third click on the second gives an observer at its foot; three clicks on one point
// change no camera.
TEST_F(VueTest, AxonometricViewpoint) {
  const XPoint3 c1(1000, 2000, 0), c2(-30000, 5000, 0);
  ASSERT_EQ(Commande(FoncAxo::kCommande), 0);
  Cliquer(c1);
  Cliquer(c2);
  Cliquer(c2 + XVecteur3(0, 7000, 0));
  EXPECT_TRUE(Proche(Camera(1).fCible, c1, 0));
  EXPECT_TRUE(Proche(Camera(1).fObservateur, c2 + XVecteur3(0, 0, 7000), 1e-6));
  app_.processCommands();
  EXPECT_EQ(Dessin()->GetIndexPhoto(), 1u);
  EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());

  ASSERT_EQ(Commande(32200), 0);
  ASSERT_EQ(Commande(FoncAxo::kCommande), 0);
  Cliquer(c1);
  Cliquer(c2);
  Cliquer(c2);
  EXPECT_TRUE(Proche(Camera(1).fObservateur, c2, 0));

  const Photo avant = Camera(1);
  ASSERT_EQ(Commande(FoncAxo::kCommande), 0);
  for (int i = 0; i < 3; ++i) Cliquer(c1);
  app_.processCommands();
  EXPECT_EQ(Camera(1), avant);
}

// The picker, from an eye 5 m before a target both at 1.68 m: the observer moves by the step
// towards the clicked point (level), or back, or not at all with Option; the target is put back 5
// m along that direction, unless kept. A step of 0 only turns the view.
TEST_F(VueTest, ProjectionPickerTurnsAndMovesTheCamera) {
  const XPoint3 o(-500000, 0, 168000), t(0, 0, 168000);
  // A clicked point of the projection plane (x = 0), above the eye's level.
  const XPoint3 m(0, 300000, 368000);
  const XVecteur3 vers = m - o;
  XVecteur3 pas = vers;
  pas.Normer(50000);
  pas.z = 0;
  XVecteur3 loin = pas;
  loin.Normer(500000);
  XVecteur3 direct = vers;
  direct.Normer(500000);
  struct Cas {
    const char* nom;
    double pas;
    uint8_t avance, garder;
    bool option;
    XPoint3 obs, cible;
  } cas[] = {
      {"defaults", 50000, 1, 0, false, o + pas, o + pas + loin},
      {"Option", 50000, 1, 0, true, o, o + loin},
      {"backwards", 50000, 0, 0, false, o - pas, o - pas + loin},
      {"target kept", 50000, 1, 1, false, o + pas, t},
      {"target kept, Option", 50000, 1, 1, true, o, t},
      {"step 0", 0, 1, 0, false, o, o + direct},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Montrer(2, t, o);
    Proj().fPas.Set(c.pas);
    Proj().fNavigation = c.avance;
    Proj().fOption4 = c.garder;
    ASSERT_EQ(Commande(FoncChoixProj::kCommande), 0);
    ASSERT_NE(dynamic_cast<FoncChoixProj*>(doc_->FonctionActive()), nullptr);
    platform::keyboardState().setModifiers(c.option ? platform::kOptionKey : platform::kNoModifier);
    host_.clearDrawn();
    Cliquer(m);
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_TRUE(Proche(Camera(2).fObservateur, c.obs, 1e-6));
    EXPECT_TRUE(Proche(Camera(2).fCible, c.cible, 1e-6));
    host_.updateAll();
    EXPECT_TRUE(VueDessinee());
    EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive()) << "it stays active";
  }
  Proj().fPas.Set(50000);
  ASSERT_EQ(Commande(32200), 0);
  const Photo plan = Camera(0);
  Cliquer(XPoint3(7000, 8000, 0));
  EXPECT_EQ(Camera(0), plan);
}

// A layout sheet takes none of the view commands but the clip items' refresh.
TEST_F(VueTest, ALayoutSheetRefusesTheViewCommands) {
  ASSERT_TRUE(host_.chooseCommand(TApplicationKiV::kCommandeLayout));
  auto* feuille = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_TRUE(feuille != nullptr && feuille->IsLayout());
  app_.processCommands();
  EXPECT_EQ(feuille->DoMenuChoice(32243), 0);
  for (int16_t c : {32200, 32201, 32338, 32211, 32219, 3001})
    EXPECT_EQ(feuille->DoMenuChoice(c), c == 3001 ? 0 : 2) << c;
}

// The View menu holds the view commands and the viewpoint tools, each with a prompt.
TEST_F(VueTest, TheViewAndPerspectiveMenusHoldTheViewCommands) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  // The viewpoint tools head the Perspective menu.
  std::set<int32_t> commandes;
  for (int16_t numero : {4, 13}) {
    const platform::Menu* menu = bundle.findMenu(numero);
    ASSERT_NE(menu, nullptr) << numero;
    for (const platform::MenuItem& item : menu->items) commandes.insert(item.command);
  }
  for (int16_t c : {32200, 32201, 32202, 32336, 32337, 32338, 32339, 32340, 32341, 32342, 32343,
                    27000, 27012, 27013, 32219}) {
    EXPECT_TRUE(commandes.count(c)) << c;
    EXPECT_STRNE(Fonction::GetTexte(static_cast<uint32_t>(c), 0), "?") << c;
  }
}

}  // namespace

namespace {

struct OuverturePostee {
  TKivDoc* doc = nullptr;
  uint32_t id = 0;
  platform::Point position;
  uint8_t mode = 255;
};
OuverturePostee gOuverture;

}  // namespace

// Key 8 opens the views palette up and to the left of the pointer, at full size only with Option.
TEST_F(VueTest, KeyEightOpensTheViewsPaletteAtThePointer) {
  InstallerOuverturePalette([](TKivDoc& doc, uint32_t id, const platform::Point& p, uint8_t mode) {
    gOuverture = OuverturePostee{&doc, id, p, mode};
  });
  const platform::Point ici{320, 240};
  host_.moveMouse(*vue_, ici);
  ASSERT_EQ(vue_->PositionPointeur(), ici);
  Touche('8');
  InstallerOuverturePalette(nullptr);
  EXPECT_EQ(gOuverture.doc, doc_);
  EXPECT_EQ(gOuverture.id, 1077u);
  EXPECT_EQ(gOuverture.mode, 2);
  EXPECT_EQ(gOuverture.position, (vue_->localToGlobal(ici) - platform::Point{54, 43}));
}
