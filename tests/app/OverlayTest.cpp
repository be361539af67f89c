// The drawing view's rubber band over the model's kept picture: a pointer move puts the picture
// back and draws the band over it without tracing the model; whatever else draws the view traces
// the model and keeps it anew; a band taken off (also by the pointer leaving the window) leaves the
// picture at once; one view of the application shows a band at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/drafting/Segment3.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"
#include "support/TempHome.h"

namespace {

using platform::gfx::Recorder;

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    vue_ = NouvelleVue();
    ASSERT_NE(vue_, nullptr);
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      if (&v == vue_) return &port_;
      if (&v == autre_) return &portAutre_;
      return nullptr;
    });
    // A segment across the view: the model draws its line on the port.
    auto* doc = dynamic_cast<TKivDoc*>(vue_->document());
    BaseDD* base = doc->GetBase();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    ASSERT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, kTypeSegment3);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(sizeof(Segment3));
    const XPoint3 a(-100000, 0, 0), b(100000, 0, 0);
    static_cast<Segment3*>(e)->SetPt1(&a);
    static_cast<Segment3*>(e)->SetPt2(&b);
    e->SetTailleMax(e->GetTaille());
    ASSERT_EQ(base->AjouterElement(e, 0, 0), 0);
    base->Unlock();
    UpdateScreenClipping(*base, vue_->GetDessin(), 0);
    // The segment is noticed as a change made in the program would be.
    app_.processCommands();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // The drawing view of a new document.
  TKiVView* NouvelleVue() {
    if (!host_.chooseCommand(platform::kCommandNew)) return nullptr;
    app_.processCommands();
    auto* doc = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    return doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
  }
  // What a port recorded: the model traced (the segment's line), the band (the crosshair's
  // strokes), the kept picture put back.
  static bool Modele(const Recorder& r) { return r.count("lineTo") > 0; }
  static bool Bande(const Recorder& r) { return r.count("strokePath") > 0; }
  static size_t Image(const Recorder& r) { return r.count("copyBits"); }

  kivtest::TempHome temp_{"overlay"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKiVView* vue_ = nullptr;
  TKiVView* autre_ = nullptr;
  Recorder port_{800, 600};
  Recorder portAutre_{800, 600};
};

TEST_F(OverlayTest, PointerMovesPutTheModelsPictureBackUnderTheBand) {
  vue_->invalidateAll();
  host_.updateAll();
  EXPECT_TRUE(Modele(port_));
  EXPECT_TRUE(vue_->ImageModeleValide());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    port_.clearLog();
    host_.moveMouse(*vue_, {100 + 10 * i, 120});
    ASSERT_TRUE(vue_->BandeAffichee());
    EXPECT_FALSE(Modele(port_));
    EXPECT_EQ(Image(port_), 1u);
    EXPECT_EQ(port_.log().front().op, "copyBits");
    EXPECT_TRUE(Bande(port_));
  }
}

TEST_F(OverlayTest, WhateverElseDrawsTheViewTracesTheModelAgain) {
  auto* doc = dynamic_cast<TKivDoc*>(vue_->document());
  const platform::Rect e = vue_->extent();
  const struct {
    const char* quoi;
    std::function<void()> changer;
  } cas[] = {
      {"the document draws its views again", [&] { doc->Tracer(3); }},
      {"the view waits to be drawn", [&] { vue_->invalidateAll(); }},
      {"a part of the view is drawn",
       [&] {
         vue_->invalidate(platform::Rect{0, 0, 40, 40});
         host_.updateAll();
       }},
      {"the view's size changes", [&] { vue_->resize(e.width() - 40, e.height() - 20); }},
      {"the wheel zooms",
       [&] {
         host_.turnWheel(*vue_, {200, 150}, 0, 1);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    host_.moveMouse(*vue_, {150, 100});
    ASSERT_TRUE(vue_->ImageModeleValide());
    // The model is traced between the change and the next move, at one or the other...
    port_.clearLog();
    c.changer();
    host_.moveMouse(*vue_, {160, 110});
    EXPECT_TRUE(Modele(port_));
    EXPECT_TRUE(vue_->ImageModeleValide());
    EXPECT_TRUE(Bande(port_));
    // ... and kept for the moves after it.
    port_.clearLog();
    host_.moveMouse(*vue_, {150, 100});
    EXPECT_FALSE(Modele(port_));
    EXPECT_EQ(Image(port_), 1u);
  }
}

TEST_F(OverlayTest, ABandTakenOffLeavesThePictureAtOnce) {
  // By the tool, or by the view's overlay going.
  const struct {
    const char* quoi;
    std::function<void()> oter;
  } cas[] = {
      {"the overlay goes", [&] { vue_->KillOverlayWindow(); }},
      {"the pointer leaves the view",
       [&] {
         vue_->DoReticule(platform::Point{-5, 10}, false);
       }},
      // The pointer out of the window: a key pressed meanwhile, which moves the pointer again
      // where it was, brings nothing back.
      {"the pointer leaves the window",
       [&] {
         host_.leaveWindow(*vue_);
         host_.changeModifiers(platform::kShiftKey);
         host_.changeModifiers(platform::kNoModifier);
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    host_.moveMouse(*vue_, {150, 100});
    ASSERT_TRUE(vue_->BandeAffichee());
    EXPECT_EQ(TKiVView::ProprietaireCalque(), vue_);
    port_.clearLog();
    c.oter();
    EXPECT_FALSE(vue_->BandeAffichee());
    EXPECT_EQ(TKiVView::ProprietaireCalque(), nullptr);
    EXPECT_EQ(Image(port_), 1u);
    EXPECT_FALSE(Bande(port_));
    EXPECT_FALSE(Modele(port_));
    // Nothing is left to draw.
    port_.clearLog();
    host_.updateAll();
    EXPECT_TRUE(port_.log().empty());
  }
}

TEST_F(OverlayTest, OneViewOfTheApplicationShowsABand) {
  autre_ = NouvelleVue();
  ASSERT_NE(autre_, nullptr);
  // The new view is the target: a move over the other one draws nothing there.
  ASSERT_EQ(app_.target(), autre_);
  host_.moveMouse(*vue_, {150, 100});
  EXPECT_FALSE(vue_->BandeAffichee());
  EXPECT_FALSE(Bande(port_));
  ASSERT_TRUE(vue_->becomeTarget());
  host_.moveMouse(*vue_, {150, 100});
  ASSERT_TRUE(vue_->BandeAffichee());
  port_.clearLog();
  ASSERT_TRUE(autre_->becomeTarget());
  host_.moveMouse(*autre_, {150, 100});
  EXPECT_TRUE(autre_->BandeAffichee());
  EXPECT_TRUE(Bande(portAutre_));
  EXPECT_EQ(TKiVView::ProprietaireCalque(), autre_);
  // The first view lost its band and shows its model alone.
  EXPECT_FALSE(vue_->BandeAffichee());
  EXPECT_EQ(Image(port_), 1u);
  EXPECT_FALSE(Bande(port_));
  // A view that goes leaves no holder behind: the overlay comes to the view that takes the target.
  const TKiVView* parti = autre_;
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  app_.processCommands();
  autre_ = nullptr;
  EXPECT_NE(TKiVView::ProprietaireCalque(), parti);
  if (const TKiVView* v = TKiVView::ProprietaireCalque(); v != nullptr) {
    EXPECT_TRUE(v->isTarget());
  }
}

}  // namespace

// The band stands where the pointer was, at the camera of that moment: a view drawn after its
// camera changed, or while a dialog is posed over it, shows the model alone until the pointer
// moves again.
TEST_F(OverlayTest, AViewDrawnAfterItsCameraChangedOrUnderADialogShowsNoStaleBand) {
  auto* doc = dynamic_cast<TKivDoc*>(vue_->document());
  TDessin* d = vue_->GetDessin();
  ASSERT_NE(d, nullptr);
  const struct {
    const char* quoi;
    std::function<void()> dessiner;
  } cas[] = {
      {"the camera moves",
       [&] {
         const XPoint2 centre = d->GetCentre();
         const XPoint2 ailleurs(centre.x + 50000, centre.y - 30000);
         d->SetScale(&ailleurs, d->GetNum(), d->GetDen(), 0);
         doc->Tracer(3);
         host_.updateAll();
       }},
      {"the scale changes",
       [&] {
         const XPoint2 centre = d->GetCentre();
         d->SetScale(&centre, d->GetNum() * 2, d->GetDen(), 0);
         doc->Tracer(3);
         host_.updateAll();
       }},
      {"a dialog is posed",
       [&] {
         platform::ScopedModalState modal;
         vue_->invalidateAll();
         host_.updateAll();
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    host_.moveMouse(*vue_, {150, 100});
    ASSERT_TRUE(vue_->BandeAffichee());
    port_.clearLog();
    c.dessiner();
    EXPECT_TRUE(Modele(port_));
    EXPECT_FALSE(Bande(port_));
    EXPECT_FALSE(vue_->BandeAffichee());
    // Drawn again, the view still has no band.
    port_.clearLog();
    vue_->invalidateAll();
    host_.updateAll();
    EXPECT_FALSE(Bande(port_));
    // The next move shows it again.
    port_.clearLog();
    host_.moveMouse(*vue_, {160, 110});
    EXPECT_TRUE(Bande(port_));
  }
}
