// Items in a window of a drawing document: Return and Enter in a palette field end the typing by
// giving the drawing view the focus (the field stores as it resigns), and the clip-type radio
// buttons set the clip type of the document's drawing.
#include <gtest/gtest.h>

#include <memory>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "foundation/EValue.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "render/TDessin.h"
#include "support/DialogueScripte.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"

namespace {

class ItemsDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string erreur;
    ASSERT_TRUE(app_.buildMenuBar(128, &erreur)) << erreur;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue_, nullptr);
    // A palette of the document, made by code.
    auto fenetre = std::make_unique<platform::Window>();
    fenetre->setFloating(true);
    fenetre->setFrame(platform::Rect{0, 0, 200, 100});
    palette_ = app_.adoptWindow(std::move(fenetre), doc_);
    palette_->open();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }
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
    EReel reel(1.0);
    BEditVal* champ = Ajouter<BEditVal>("larg", kSignatureBEditVal);
    champ->Init(&reel, nullptr);
    champ->becomeTarget();
    champ->setText("8");
    host_.typeKey(platform::KeyEvent::ofChar(touche));
    EXPECT_TRUE(vue_->isTarget()) << int(touche);
    EXPECT_EQ(reel.Get(), 8.0) << int(touche);
    palette_->removeSubView(champ);
  }
}

TEST_F(ItemsDocument, TheClipRadioButtonsSetTheDrawingsClipType) {
  TDessin* dessin = vue_->GetDessin();
  ASSERT_NE(dessin, nullptr);
  dessin->SetTypeClip(0);
  BRadio1* coupe = Ajouter<BRadio1>("clpc", kSignatureBRadio1);
  BRadio1* aucun = Ajouter<BRadio1>("clpn", kSignatureBRadio1);
  coupe->RestoreValue();
  aucun->RestoreValue();
  EXPECT_EQ(coupe->value(), 0);
  EXPECT_EQ(aucun->value(), 1);
  coupe->hit();
  EXPECT_EQ(dessin->GetTypeClip(), 2);
  EXPECT_EQ(aucun->value(), 0);
  // Turned off, a button writes nothing.
  coupe->setValue(0);
  EXPECT_TRUE(coupe->StoreValue());
  EXPECT_EQ(dessin->GetTypeClip(), 2);
}

}  // namespace
