// The surroundings of the interaction tests: the application started headless with the
// interaction library's commands and hooks, one new drawing document, its drawing view drawing
// into a recording surface, and a few helpers to put elements in the database and to find where
// a model point lies in the view.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Segment3.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "interaction/InteractionAtLaunch.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Projection.h"
#include "render/TDessin.h"
#include "support/TempHome.h"

namespace essai {

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class DocumentInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_EQ(InteractionAtLaunch(), 0);
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    app_.processCommands();
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue_, nullptr);
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &port_ : nullptr;
    });
    platform::keyboardState().setModifiers(platform::kNoModifier);
  }
  void TearDown() override {
    platform::keyboardState().setModifiers(platform::kNoModifier);
    app_.quit();
    app_.Terminer();
    InteractionAtExit();
    RegistreCommandes::Instance().Vider();
    ServicesDocument::Installer(nullptr);
  }

  TDessin* Dessin() const { return vue_->GetDessin(); }

  // The view pixel (rounded) where a model point shows.
  platform::Point Pixel(const XPoint3& p) const {
    const XPoint2 q = Dessin()->GetProj()->Projette(p);
    double h = 0, v = 0;
    Dessin()->UserToDeviceCoord(q.x, q.y, &h, &v);
    return platform::Point{static_cast<int32_t>(std::lround(h)),
                           static_cast<int32_t>(std::lround(v))};
  }

  // A segment added to the document's database; its ID.
  uint32_t AjouterSegment(const XPoint3& a, const XPoint3& b) {
    BaseDD* base = doc_->GetBase();
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    EXPECT_NE(lieu, nullptr);
    if (lieu == nullptr) return 0;
    ElemBase* e = ConstruireElem(lieu, kTypeSegment3);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(sizeof(Segment3));
    static_cast<Segment3*>(e)->SetPt1(&a);
    static_cast<Segment3*>(e)->SetPt2(&b);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base->Unlock();
    return id;
  }

  // An element of type `code` and size `place` added to the database as the tools add them,
  // `init` filling it before it goes in; its ID.
  template <class Init>
  uint32_t Ajouter(uint32_t code, uint32_t place, Init init) {
    BaseDD* base = doc_->GetBase();
    base->Unlock();
    void* lieu = base->GetNouveau(place);
    EXPECT_NE(lieu, nullptr);
    if (lieu == nullptr) return 0;
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(place);
    init(e);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    e->ClnMajFrere();
    base->Unlock();
    return id;
  }
  // A box block between two opposite corners.
  uint32_t AjouterBloc(const XPoint3& a, const XPoint3& b) {
    return Ajouter(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      const Bloc boite(a, b);
      XPoint3 bas[4], haut[4];
      boite.GetCoins(bas, haut);
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    });
  }
  // An opening through the block `bloc` (its corners bottom then top), a child of the block.
  uint32_t AjouterOuverture(uint32_t bloc, const XPoint3 (&bas)[4], const XPoint3 (&haut)[4]) {
    return Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
      static_cast<Ouv*>(e)->IOuv(bas, haut, doc_->GetBase(), nullptr, 0, bloc);
    });
  }

  // A length as a value field shows it.
  static std::string Texte(double v) {
    ELBDD l(v);
    char t[kTailleTexteValeur];
    l.Get(t, sizeof t);
    return t;
  }
  // The next Typed point window is answered with the point p, Absolute ticked.
  void RepondrePointAbsolu(const XPoint3& p) {
    host_.dialogs().answerDialog(FourCC("okok"),
                                 {{FourCC("abso"), platform::ItemValue::ofNumber(1)},
                                  {FourCC("xxxx"), platform::ItemValue::ofText(Texte(p.x))},
                                  {FourCC("yyyy"), platform::ItemValue::ofText(Texte(p.y))},
                                  {FourCC("zzzz"), platform::ItemValue::ofText(Texte(p.z))}});
  }

  // The texts a recorded drawing showed, in order.
  static std::vector<std::u16string> Textes(const platform::gfx::Recorder& r) {
    std::vector<std::u16string> t;
    for (const platform::gfx::Record& rec : r.only("showText")) t.push_back(rec.text);
    return t;
  }

  kivtest::TempHome temp_{"interaction"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  platform::gfx::Recorder port_{800, 584};
};

}  // namespace essai
