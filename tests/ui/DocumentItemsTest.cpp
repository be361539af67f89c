// Items in a window of a drawing document: Return and Enter in a palette field end the typing by
// giving the drawing view the focus (the field stores as it resigns), the clip-type radio
// buttons set the clip type of the document's drawing, and the drawings page's list shows a
// drawing's saved view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemD.h"
#include "foundation/EValue.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "render/TDessin.h"
#include "support/DialogueScripte.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/Binders.h"
#include "ui/TKiVDrawingFlagList.h"

namespace {

// Fixture for tests on items in a document window: a running application with one new document,
// its drawing view, and an empty floating palette that each test fills through Ajouter. host_ is
// built from app_, so app_ must stay declared before it.
class ItemsDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services are in place before the menu bar and the document are created, and TearDown
    // withdraws them only after the application has ended, because services_ is a member that dies
    // with the fixture.
    ServicesDocument::Installer(&services_);
    std::string erreur;
    ASSERT_TRUE(app_.buildMenuBar(128, &erreur)) << erreur;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    // The New command is carried through here; the document list is read only afterwards.
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue_, nullptr);
    // A palette of the document, made by code.
    auto fenetre = std::make_unique<platform::Window>();
    fenetre->setFloating(true);
    fenetre->setFrame(platform::Rect{0, 0, 200, 100});
    // Ownership of the window moves to the application; palette_ is only a borrowed pointer.
    palette_ = app_.adoptWindow(std::move(fenetre), doc_);
    palette_->open();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }
  // Builds an item, hands it to the palette and returns a borrowed pointer, valid until
  // removeSubView or the end of the palette. Items share the same small frame, so a test that
  // needs more room, as the list below does, sets its own.
  template <class T>
  T* Ajouter(const char* id, uint32_t signature) {
    auto item = std::make_unique<T>();
    item->setIdentifier(kivtest::Code(id));
    item->setSignature(signature);
    item->setFrame(platform::Rect{10, 10, 110, 30});
    return static_cast<T*>(palette_->addSubView(std::move(item)));
  }

  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  platform::Window* palette_ = nullptr;
};

TEST_F(ItemsDocument, ReturnAndEnterInAPaletteGiveTheDrawingViewTheFocus) {
  for (uint8_t touche : {platform::kReturnChar, platform::kEnterChar}) {
    // Declared before the field because Init receives its address; the field is removed at the end
    // of the turn, before this value goes out of scope.
    EReel reel(1.0);
    BEditVal* champ = Ajouter<BEditVal>("larg", kSignatureBEditVal);
    champ->Init(&reel, nullptr);
    champ->becomeTarget();
    champ->setText("8");
    // The test never calls StoreValue, so the change from 1.0 to 8.0 has to come from the key
    // ending the typing.
    host_.typeKey(platform::KeyEvent::ofChar(touche));
    EXPECT_TRUE(vue_->isTarget()) << int(touche);
    EXPECT_EQ(reel.Get(), 8.0) << int(touche);
    palette_->removeSubView(champ);
  }
}

TEST_F(ItemsDocument, TheClipRadioButtonsSetTheDrawingsClipType) {
  TDessin* dessin = vue_->GetDessin();
  ASSERT_NE(dessin, nullptr);
  // A known start: with type 0, RestoreValue must leave 'clpc' off and 'clpn' on.
  dessin->SetTypeClip(0);
  BRadio1* coupe = Ajouter<BRadio1>("clpc", kSignatureBRadio1);
  BRadio1* aucun = Ajouter<BRadio1>("clpn", kSignatureBRadio1);
  coupe->RestoreValue();
  aucun->RestoreValue();
  EXPECT_EQ(coupe->value(), 0);
  EXPECT_EQ(aucun->value(), 1);
  // Only 'clpc' is hit, yet 'clpn' must go off as well: the buttons have to stay exclusive.
  coupe->hit();
  EXPECT_EQ(dessin->GetTypeClip(), 2);
  EXPECT_EQ(aucun->value(), 0);
  // Turned off, a button writes nothing.
  coupe->setValue(0);
  EXPECT_TRUE(coupe->StoreValue());
  EXPECT_EQ(dessin->GetTypeClip(), 2);
}

// A Control-click on a drawing of the drawings page applies its saved view to the drawing device
// and shows it alone; with the page's automatic flag the views also show the drawing's kind.
TEST_F(ItemsDocument, AControlClickOnADrawingShowsItsViewAndItsKind) {
  std::vector<int16_t> commandes;
  // The handlers only record the command number and return 0, so the perspective flags checked
  // below are not their work. They hold a reference to the local vector, hence their removal at
  // the end of the test.
  for (int16_t n : {31041, 31042, 31057})
    RegistreCommandes::Instance().Commande(n, [&commandes](TKivDoc&, int16_t c) {
      commandes.push_back(c);
      return int16_t{0};
    });
  BaseDD* base = doc_->GetBase();
  PreferenceDoc* prefs = doc_->GetPrefs();
  ASSERT_TRUE(base != nullptr && prefs != nullptr && prefs->fPersParam != nullptr);
  PersParam& pers = *prefs->fPersParam;
  TDessin* device = vue_->GetDessin();
  ASSERT_NE(device, nullptr);
  // Each row gives the drawing's mode and the automatic flag, then the command and the two flags
  // expected after the click. The last row has the automatic flag off: no command, and both flags
  // keep their starting 7.
  const struct {
    int32_t mode;
    uint8_t automatique;
    int16_t commande;  // 0: none
    uint8_t etat, affichee;
  } cas[] = {{kDessinPers, 1, 31041, 0, 1},
             {kDessinCoupe, 1, 31057, 1, 1},
             {kDessinPlan, 1, 31042, 0, 0},
             {kDessinPers, 0, 0, 7, 7}};
  double niveau = 1000;
  for (const auto& k : cas) {
    // Each case gets its own height, 2000 then 3000, 4000 and 5000, so a work plane left by the
    // previous case cannot satisfy the origin check.
    niveau += 1000;
    ElemD dessin;
    dessin.IElemD("niveau");
    dessin.SetMode(k.mode);
    XPlan plan;
    plan.SetOrigine(XPoint3(0, 0, niveau));
    plan.SetNormal(XVecteur3(0, 0, 1));
    dessin.SetPlan(plan);
    const uint32_t d = base->GetDrawingListe()->Ajouter(&dessin);
    base->GetDrawingListe()->Unlock();
    ASSERT_NE(d, 0u);
    prefs->fListeDessinsAuto = k.automatique;
    // 7 is neither 0 nor 1, so a flag that was not written shows up in the comparison.
    pers.fEtatPers = pers.fPersAffichee = 7;
    commandes.clear();

    // The list is created after the drawing was added, so that the new drawing has a row in it.
    auto* liste = Ajouter<TKiVDrawingFlagList0>("drf0", kSignatureDrawingFlagList0);
    liste->setFrame(platform::Rect{10, 10, 210, 210});
    ASSERT_EQ(IDrawingFlagList0(palette_, kivtest::Code("drf0"), &base->GetDrawingSet(),
                                base->GetDrawingListe(), nullptr),
              0);
    int32_t ligne = 0;
    // Rows count from 1 and are matched by drawing identifier, not assumed equal to it; 0 is left
    // to mean not found.
    for (int32_t r = 1; r <= liste->NbLignes(); ++r)
      if (liste->DessinA(r) == d) ligne = r;
    ASSERT_NE(ligne, 0);
    // On the name, far from the mark column.
    const platform::Point p = liste->localToWindow(platform::Point{20, (ligne - 1) * 16 + 8});
    app_.mouseDown(*palette_, p, platform::kControlKey);
    app_.mouseUp(*palette_, p, platform::kControlKey);
    app_.processCommands();

    XPoint3 o;
    XVecteur3 normale;
    device->GetPlanTravail(o, normale);
    EXPECT_EQ(o, XPoint3(0, 0, niveau)) << "the drawing's saved view is not applied";
    EXPECT_EQ(base->GetDrawingCourant(), static_cast<int32_t>(d));
    EXPECT_TRUE(base->GetDrawingSet().IsOn(d));
    // Comparing the whole vector also catches a command sent twice, or one sent when none is due.
    EXPECT_EQ(commandes,
              k.commande != 0 ? std::vector<int16_t>{k.commande} : std::vector<int16_t>{});
    EXPECT_EQ(pers.fEtatPers, k.etat);
    EXPECT_EQ(pers.fPersAffichee, k.affichee);
    // The next turn adds another list under the same identifier and initialises it through the
    // palette and that code, so the old one must be gone.
    palette_->removeSubView(liste);
  }
  for (int16_t n : {31041, 31042, 31057}) RegistreCommandes::Instance().Retirer(n);
}

}  // namespace
