// The view pages of the palettes: the drawing mode and a light value chosen on the OpenGL page
// reach the shaded view (through a recorded OpenGL context); the arrow icons turn the observer at
// every step of a press; a saved working environment chosen on the working-plane page restores
// the view, and chosen on the projection page shows its side box; the criteria select, add and
// remove exactly the elements that have the ticked attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "OutilsEssai.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTrv.h"
#include "foundation/Palette.h"
#include "interaction/CommandesOpenGL.h"
#include "params/PersParam.h"
#include "params/ViewParams.h"
#include "platform/gfx/GLInterface.h"
#include "platform/gfx/GLRecorder.h"
#include "render/DessinElements.h"
#include "support/DialogueScripte.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/BSmallIcon.h"
#include "ui/DialogueEditAll.h"
#include "ui/PalKiV.h"
#include "ui/UIAtLaunch.h"

using outils_essai::DocumentOutils;

namespace {

platform::gfx::GLRecordingContext* gContexteCriteres = nullptr;

std::unique_ptr<platform::gfx::GLContext> EnregistreurCriteres() {
  auto c = std::make_unique<platform::gfx::GLRecordingContext>();
  gContexteCriteres = c.get();
  return c;
}

class PagesCriteres : public DocumentOutils {
 protected:
  void SetUp() override {
    platform::gfx::setGLContextFactory(EnregistreurCriteres);
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    app_.processCommands();
  }
  void TearDown() override {
    DocumentOutils::TearDown();
    ViderDemarrages();
    platform::gfx::setGLContextFactory(nullptr);
    gContexteCriteres = nullptr;
  }
  template <class T>
  T* Item(platform::Window* p, const char* id) {
    return p != nullptr ? dynamic_cast<T*>(p->findSubView(kivtest::Code(id))) : nullptr;
  }
  void Presser(platform::Window* p, const char* id) {
    auto* v = Item<platform::View>(p, id);
    ASSERT_NE(v, nullptr) << id;
    host_.click(*v, platform::Point{4, 4});
    app_.processCommands();
  }
  bool Selectionne(uint32_t id) {
    const bool s = base_->GetElemBase(id)->Is(kElemSelect);
    base_->Unlock();
    return s;
  }
};

TEST_F(PagesCriteres, TheOpenGLPageDrivesTheShadedView) {
  ASSERT_EQ(doc_->DoMenuChoice(32126), 3);
  platform::Window* p = doc_->GetPal(1068);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isShown());
  Presser(p, "face");
  EXPECT_EQ(doc_->GetPrefs()->fGreenParam->fModeOpenGL, kOpenGLFaces);
  EXPECT_EQ(d_->GetModeOpenGL(), kOpenGLFaces);
  // A light factor typed on the page lights the next frame.
  auto* ambiant = Item<BEditVal>(p, "ambi");
  ASSERT_NE(ambiant, nullptr);
  ASSERT_NE(gContexteCriteres, nullptr);
  host_.updateAll();
  gContexteCriteres->recorder.forget();
  ambiant->becomeTarget();
  ambiant->setText("0.25");
  host_.typeKey(platform::KeyEvent::ofChar(platform::kReturnChar));
  EXPECT_EQ(doc_->GetPrefs()->fOpenGLParam->fAmbiant.Get(), 0.25);
  host_.updateAll();
  bool allume = false;
  for (const auto& c : gContexteCriteres->recorder.named("lightv"))
    if (c.args[1] == platform::gfx::gl::kAmbient && c.args[2] == 0.25) allume = true;
  EXPECT_TRUE(allume);
  // Back to the plain drawing.
  Presser(p, "nogl");
  EXPECT_EQ(d_->GetModeOpenGL(), kOpenGLAucun);
}

// The OpenGL palette opens where it covers none of the palettes shown, title bars included, and
// stays on the screen.
TEST_F(PagesCriteres, TheOpenGLPaletteOpensClearOfTheOtherPalettes) {
  host_.setScreen(platform::Rect{0, 0, 1280, 1024});
  ASSERT_EQ(doc_->DoMenuChoice(31000), 3);
  ASSERT_EQ(doc_->DoMenuChoice(32230), 3);
  ASSERT_EQ(doc_->DoMenuChoice(32126), 3);
  platform::Window* p = doc_->GetPal(1068);
  ASSERT_NE(p, nullptr);
  const auto avecTitre = [](const platform::Window& w) {
    platform::Rect r = w.frame();
    r.top -= 28;
    return r;
  };
  const platform::Rect gl = avecTitre(*p);
  EXPECT_GE(gl.left, 0);
  EXPECT_GE(gl.top, 0);
  EXPECT_LE(gl.right, 1280);
  EXPECT_LE(gl.bottom, 1024);
  int autres = 0;
  for (const platform::Window* w : doc_->windows()) {
    if (w == p || !w->isFloating() || !w->isShown()) continue;
    ++autres;
    const platform::Rect r = avecTitre(*w);
    EXPECT_TRUE(gl.right <= r.left || r.right <= gl.left || gl.bottom <= r.top ||
                r.bottom <= gl.top)
        << "over window " << w->identifier();
  }
  EXPECT_GE(autres, 2) << "the tool and working-plane palettes are not shown";
}

TEST_F(PagesCriteres, ASavedEnvironmentIsRestoredFromTheWorkingPlanePage) {
  XPoint3 t;
  XVecteur3 plan;
  d_->GetPlanProj(t, plan);
  EnvironnementTrv e;
  ASSERT_EQ(InitVueDepuisDessin(e, d_, "Plan"), 0);
  EnvListe* liste = base_->GetListeEnvTrv();
  const uint32_t id = liste->Ajouter(&e);
  liste->Unlock();
  ASSERT_NE(id, 0u);
  ASSERT_EQ(doc_->DoMenuChoice(32201), 0);
  XVecteur3 axo;
  d_->GetPlanProj(t, axo);
  ASSERT_GT((axo - plan).Norme(), 1e-3);
  const auto choisir = [&](platform::Window* p, const char* id_pop) {
    auto* pop = Item<BPopMenu>(p, id_pop);
    ASSERT_NE(pop, nullptr) << id_pop;
    pop->RestoreValue();
    for (int16_t i = 1; i <= pop->NbItems(); ++i)
      if (pop->IdentifiantItem(i) == id) pop->SetItemCourant(i, false);
    pop->doEvent(platform::kPopupHit, pop);
  };
  for (uint32_t palette : {1015u, 1019u})
    app_.postCommand(std::make_unique<TCmdOpenPalette>(32236, doc_, palette,
                                                       platform::Point{40, 600}, kTaillePleine));
  app_.processCommands();
  GreenParam& g = *doc_->GetPrefs()->fGreenParam;
  g.fUplp = g.fUplt = g.fZoom = 1;
  choisir(doc_->GetPal(1015), "popg");
  XVecteur3 apres;
  d_->GetPlanProj(t, apres);
  EXPECT_LT((apres - plan).Norme(), 1e-9);
  // Once the working plane moves, the pop-up no longer names the saved view: it goes back to its
  // first item.
  auto* popg = Item<BPopMenu>(doc_->GetPal(1015), "popg");
  ASSERT_NE(popg->ItemCourant(), 1);
  ASSERT_EQ(doc_->DoMenuChoice(32220), 0);
  EXPECT_EQ(popg->ItemCourant(), 1);
  // On the projection page the environment shows the side box.
  platform::Window* projection = doc_->GetPal(1019);
  EXPECT_FALSE(Item<platform::View>(projection, "sens")->isShown());
  choisir(projection, "plan");
  EXPECT_EQ(doc_->GetPrefs()->fPersParam->fEnvironnement.GetValeur(), id);
  EXPECT_TRUE(Item<platform::View>(projection, "sens")->isShown());
}

TEST_F(PagesCriteres, CriteriaSelectAddAndRemoveTheElementsThatMatch) {
  const uint32_t rouge = ColorFromClut(5), bleu = ColorFromClut(6);
  Blocs().fCouleur.Set(rouge);
  const uint32_t a = Mur(0, 0, 300000, 0);
  Blocs().fCouleur.Set(bleu);
  const uint32_t b = Mur(0, 200000, 300000, 200000);
  Blocs().fCouleur.Set(rouge);
  const uint32_t c = Mur(0, 400000, 300000, 400000);
  ASSERT_TRUE(a != 0 && b != 0 && c != 0);
  base_->DeselectAll(doc_, 0);
  ASSERT_EQ(doc_->DoMenuChoice(320), 0);
  platform::Window* p = doc_->GetPal(1065);
  ASSERT_NE(p, nullptr);
  SelectParam& s = *doc_->GetPrefs()->fSelectParam;
  // A colour chosen ticks its box.
  s.fCritCouleur.Set(rouge);
  auto* coul = Item<platform::View>(p, "coul");
  ASSERT_NE(coul, nullptr);
  ActionAutoCheck(coul);
  EXPECT_EQ(s.fCritere[SelectParam::kCritereCouleur], 1);
  Presser(p, "only");
  EXPECT_TRUE(Selectionne(a));
  EXPECT_FALSE(Selectionne(b));
  EXPECT_TRUE(Selectionne(c));
  Presser(p, "subs");
  EXPECT_FALSE(Selectionne(a));
  EXPECT_FALSE(Selectionne(c));
  // Blue added by hand, then 'only' with the text-style box ticked: no wall is a text.
  s.fCritCouleur.Set(bleu);
  Presser(p, "adds");
  EXPECT_TRUE(Selectionne(b));
  EXPECT_FALSE(Selectionne(a));
  Presser(p, "btxt");
  EXPECT_EQ(s.fCritere[SelectParam::kCritereTexte], 1);
  Presser(p, "only");
  EXPECT_FALSE(Selectionne(b));
  // The wanted drawings decide for themselves when nothing else is ticked.
  s.fCritere[SelectParam::kCritereTexte] = 0;
  s.fCritere[SelectParam::kCritereCouleur] = 0;
  s.fCritDessins2.SetOFF(1);
  s.fCritDessins.SetOFF(1);
  base_->GetElemBase(b)->GetDrawingFlagPtr()->SetOFF(1);
  base_->Unlock();
  Presser(p, "only");
  EXPECT_TRUE(Selectionne(b));
  EXPECT_FALSE(Selectionne(a));
}

// The reference field ticks its criterion as a key changes it, not when it is only passed
// through: a click in it, then the keys going elsewhere, leave the box as it was.
TEST_F(PagesCriteres, TheReferenceTicksItsCriterionAsItIsTyped) {
  ASSERT_EQ(doc_->DoMenuChoice(320), 0);
  platform::Window* p = doc_->GetPal(1065);
  ASSERT_NE(p, nullptr);
  SelectParam& s = *doc_->GetPrefs()->fSelectParam;
  s.fCritere[SelectParam::kCritereReference] = 0;
  auto* refe = Item<BEditVal>(p, "refe");
  auto* bref = Item<BCheckBox>(p, "bref");
  ASSERT_TRUE(refe != nullptr && bref != nullptr);
  bref->RestoreValue();
  Presser(p, "refe");
  ASSERT_TRUE(refe->isTarget());
  p->becomeTarget();
  ASSERT_FALSE(refe->isTarget());
  EXPECT_EQ(bref->value(), 0);
  EXPECT_EQ(s.fCritere[SelectParam::kCritereReference], 0);
  Presser(p, "refe");
  ASSERT_TRUE(refe->isTarget());
  app_.keyDown(platform::KeyEvent::ofChar('7'));
  EXPECT_EQ(bref->value(), 1);
  EXPECT_EQ(s.fCritere[SelectParam::kCritereReference], 1);
}

TEST_F(PagesCriteres, AHeldArrowIconTurnsTheObserverAtEveryStep) {
  ASSERT_EQ(doc_->DoMenuChoice(32201), 0);
  app_.postCommand(std::make_unique<TCmdOpenPalette>(32236, doc_, 1019, platform::Point{40, 600},
                                                     kTaillePleine));
  app_.processCommands();
  platform::Window* p = doc_->GetPal(1019);
  ASSERT_NE(p, nullptr);
  BSmallIcon* icone = nullptr;
  for (const auto& v : p->subViews())
    if (auto* i = dynamic_cast<BSmallIcon*>(v.get()); i != nullptr && i->GetIcon() == 2001)
      icone = i;
  ASSERT_NE(icone, nullptr);
  EXPECT_EQ(icone->GetCommande(), 32212);
  const auto angle = [&] {
    XPoint3 t;
    XVecteur3 n;
    d_->GetPlanProj(t, n);
    return std::atan2(n.y, n.x);
  };
  const platform::Point milieu{8, 8};
  const double a0 = angle();
  host_.pressMouse(*icone, milieu);
  host_.releaseMouse(*icone, milieu);
  const double a1 = angle();
  host_.pressMouse(*icone, milieu);
  host_.moveMouse(*icone, milieu);
  host_.moveMouse(*icone, milieu);
  host_.releaseMouse(*icone, milieu);
  const double a2 = angle();
  EXPECT_GT(std::fabs(a1 - a0), 1e-6);
  EXPECT_NEAR(a2 - a1, 3 * (a1 - a0), 1e-9);
  // With the Control key the icon shows its variant, which moves the observer instead.
  platform::keyboardState().setModifiers(platform::kControlKey);
  static_cast<PalKiV*>(p)->doIdle(platform::IdlePhase::Continue);
  platform::keyboardState().setModifiers(platform::kNoModifier);
  EXPECT_EQ(icone->GetIcon(), 2007);
  EXPECT_EQ(icone->GetCommande(), 32232);
  static_cast<PalKiV*>(p)->doIdle(platform::IdlePhase::Continue);
  EXPECT_EQ(icone->GetIcon(), 2001);
}

}  // namespace
