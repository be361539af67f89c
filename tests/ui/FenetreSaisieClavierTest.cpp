// The typed point window of a Control-click as the user interface poses it: each key typed in a
// field converts its form into the others before the window ends, only the chosen form's fields
// are enabled, 'abso' and 'rvrt' act at once (the line under the fields saying which reference
// they are from), OK gives the point typed, 'ignr' drops the press, and Escape or the close box
// let it go on at the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/Fonction.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "interaction/KbdPnt3.h"
#include "interaction/SaisieClavier.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "support/DialogueScripte.h"
#include "ui/BEditVal.h"
#include "ui/FenetreSaisieClavier.h"
#include "ui/UBItem.h"

namespace {

using kivtest::Code;

class FenetreSaisieClavierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string erreur;
    ASSERT_TRUE(app_.buildMenuBar(128, &erreur)) << erreur;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    InitUBItem();
    InstallerFenetreSaisieClavier();
    SetEditClickType(1);
    platform::forgetPositions();
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    RetirerFenetreSaisieClavier();
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // The fields of the window being posed, enabled or not, by identifier.
  std::string Actifs(kivtest::DialogueScripte& s) {
    std::string actifs;
    for (const char* id : {"xxxx", "yyyy", "zzzz", "xxx2", "yyy2", "angl", "rayo", "rrrr"}) {
      auto* champ = s.Item<BEditVal>(id);
      EXPECT_NE(champ, nullptr) << id;
      if (champ != nullptr && champ->isEnabled()) actifs += std::string(id) + " ";
    }
    return actifs;
  }
  std::string Texte(kivtest::DialogueScripte& s, const char* id) {
    auto* champ = s.Item<platform::Control>(id);
    return champ != nullptr ? champ->text() : "?";
  }
  bool Cible(kivtest::DialogueScripte& s, const char* id) {
    auto* champ = s.Item<platform::View>(id);
    return champ != nullptr && champ->isTarget();
  }

  static inline const XPoint3 kReference{100000, 50000, 0};
  static inline const XPoint3 kPointeur{130000, 90000, 0};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
};

TEST_F(FenetreSaisieClavierTest, EachKeyConvertsTheOtherFormsBeforeTheWindowEnds) {
  kivtest::DialogueScripte s(app_);
  const KbdPnt3& k = GetKbdPntEdite();
  std::string plan, distance;
  double x1 = 0.0, distanceTapee = 0.0;
  s.Etape([&] {
     EXPECT_EQ(Actifs(s), "xxxx yyyy zzzz ");
     EXPECT_TRUE(Cible(s, "xxxx"));
     plan = Texte(s, "xxx2");
     distance = Texte(s, "rrrr");
   })
      .Touche('6')
      .Etape([&] {
        // One key: the world x typed is already the working-plane x and part of the distance.
        x1 = k.fX.Get();
        EXPECT_NE(x1, 30000);
        EXPECT_NEAR(k.fXTrv.Get(), x1, 1e-6);
        EXPECT_NEAR(k.fDistance.Get(), std::hypot(x1, 40000), 1e-6);
        EXPECT_NE(Texte(s, "xxx2"), plan);
        EXPECT_NE(Texte(s, "rrrr"), distance);
        plan = Texte(s, "xxx2");
      })
      .Touche('0')
      .Etape([&] {
        EXPECT_NEAR(k.fX.Get(), 10 * x1, 1e-6);
        EXPECT_NEAR(k.fXTrv.Get(), 10 * x1, 1e-6);
        EXPECT_NE(Texte(s, "xxx2"), plan);
      })
      // The distance form: only its field is enabled, and it has the focus.
      .Presser("rbdi")
      .Etape([&] {
        EXPECT_EQ(Actifs(s), "rrrr ");
        EXPECT_TRUE(Cible(s, "rrrr"));
        plan = Texte(s, "xxxx");
      })
      .Touche('5')
      .Etape([&] {
        // The distance typed keeps the direction: the world fields follow it.
        const double d = k.fDistance.Get();
        distanceTapee = d;
        EXPECT_NEAR(std::hypot(k.fX.Get(), k.fY.Get()), d, 1e-6);
        EXPECT_NEAR(k.fY.Get() * 10 * x1, k.fX.Get() * 40000, 1e-3 * d * d);
        EXPECT_NE(Texte(s, "xxxx"), plan);
      })
      .Presser("rbra")
      .Etape([&] {
        EXPECT_EQ(Actifs(s), "angl rayo ");
        EXPECT_TRUE(Cible(s, "rayo")) << "the radius, not the angle, takes the focus";
      })
      .Presser("okok");
  XPoint3 point = kPointeur;
  EXPECT_EQ(EditClickPt(*doc_, &point, kReference), Code("okok"));
  EXPECT_EQ(s.Posees(), std::vector<int16_t>{kFenetreSaisieClavier});
  // OK: the typed point, absolute.
  EXPECT_EQ(k.GetMode(), KbdPnt3::kAbsolu);
  EXPECT_EQ(point, k.GetPoint());
  const double d = std::hypot(point.x - kReference.x, point.y - kReference.y);
  EXPECT_NEAR(d, distanceTapee, 1e-6);
  EXPECT_NEAR((point.y - kReference.y) * 10 * x1, (point.x - kReference.x) * 40000, 1e-3 * d * d);
  EXPECT_EQ(GetEditClickType(), 3) << "the form chosen last is kept";
}

TEST_F(FenetreSaisieClavierTest, AbsoluteAndRevertActAtOnce) {
  kivtest::DialogueScripte s(app_);
  const KbdPnt3& k = GetKbdPntEdite();
  std::string x;
  // The line under the fields that says what they are measured from: "mrel" or "mabs".
  auto ligne = [&s] {
    std::string shown;
    for (const char* id : {"mrel", "mabs"}) {
      auto* v = s.Item<platform::View>(id);
      EXPECT_NE(v, nullptr) << id;
      if (v != nullptr && v->isShown()) shown += id;
    }
    return shown;
  };
  s.Etape([&] {
     x = Texte(s, "xxxx");
     EXPECT_EQ(ligne(), "mrel");
   })
      .Presser("abso")
      .Etape([&] {
        EXPECT_NEAR(k.fX.Get(), kPointeur.x, 1e-6);
        EXPECT_NE(Texte(s, "xxxx"), x);
        EXPECT_EQ(ligne(), "mabs");
      })
      .Touche('7')
      .Presser("rvrt")
      .Etape([&] {
        // Back as the window first showed it; the window stays.
        EXPECT_EQ(k.GetMode(), KbdPnt3::kRelatif);
        EXPECT_NEAR(k.fX.Get(), kPointeur.x - kReference.x, 1e-6);
        EXPECT_EQ(Texte(s, "xxxx"), x);
        EXPECT_EQ(s.Item<platform::Control>("abso")->value(), 0);
        EXPECT_EQ(ligne(), "mrel");
      })
      .Presser("okok");
  XPoint3 point = kPointeur;
  EXPECT_EQ(EditClickPt(*doc_, &point, kReference), Code("okok"));
  EXPECT_NEAR(point.x, kPointeur.x, 1e-6);
  EXPECT_NEAR(point.y, kPointeur.y, 1e-6);

  // 'ignr' leaves the point as clicked.
  kivtest::DialogueScripte t(app_);
  t.Touche('1').Presser("ignr");
  point = kPointeur;
  EXPECT_EQ(EditClickPt(*doc_, &point, kReference), Code("ignr"));
  EXPECT_EQ(point, kPointeur);

}

// Leaving the window by Escape (typed into the field that has the keys, a number beyond the field
// there) or by its close box is no 'ignr': the press goes on with the point under the pointer,
// the typed one left aside. 'ignr' drops it, whatever its fields hold.
TEST_F(FenetreSaisieClavierTest, EscapeAndTheCloseBoxLetThePressGoOnAtThePointer) {
  struct Cas {
    const char* nom;
    std::function<void(kivtest::DialogueScripte&)> fin;
    bool pressee;
  } cas[] = {
      {"Escape", [](kivtest::DialogueScripte& s) { s.Touche(platform::kEscapeChar); }, true},
      {"close box", [](kivtest::DialogueScripte& s) { s.Etape([&s] { s.Fenetre()->close(); }); },
       true},
      {"ignr", [](kivtest::DialogueScripte& s) { s.Presser("ignr"); }, false},
  };
  Fonction* outil = doc_->FonctionActive();
  ASSERT_NE(outil, nullptr);
  TKivDoc::InstallerSaisieClavier(EditClickPt);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The keys typed in the window leave the modifiers as they were typed with.
    platform::keyboardState().setModifiers(platform::kControlKey);
    kivtest::DialogueScripte s(app_);
    s.Touche('1');
    for (int i = 0; i < 11; ++i) s.Touche('9');
    c.fin(s);
    s.Presser("okok");
    outil->fLastClickPt = kReference;
    doc_->DoTrackMouseBegin(kPointeur);
    ASSERT_EQ(s.Congedies().size(), 1u);
    EXPECT_NE(s.Congedies()[0], Code("okok"));
    EXPECT_EQ(s.Congedies()[0] == Code("ignr"), !c.pressee);
    EXPECT_EQ(outil->fLastClickPt, c.pressee ? kPointeur : kReference);
    EXPECT_EQ(s.EtapesRestantes(), 1u) << "the window ended before OK";
  }
  platform::keyboardState().setModifiers(platform::kNoModifier);
  TKivDoc::InstallerSaisieClavier(nullptr);
  int refus = 0;
  for (const auto& d : host_.dialogs().posedDialogs())
    if (d.templateNumber == 1056) ++refus;
  EXPECT_EQ(refus, 0) << "a number beyond its field was refused on the way out";
}

// A number too long for its field is neither stored nor converted while it is typed, and OK is
// refused with the field's message; the window stays until the user mends it or cancels.
TEST_F(FenetreSaisieClavierTest, ANumberBeyondTheFieldIsRefusedAtOk) {
  host_.dialogs().answerDialog(Code("okok"));
  kivtest::DialogueScripte s(app_);
  const KbdPnt3& k = GetKbdPntEdite();
  double neuf = 0.0;
  bool ouvert = false;
  for (char c : std::string("999999999")) s.Touche(c);
  s.Etape([&] { neuf = k.fX.Get(); });
  s.Touche('9').Touche('9');
  s.Etape([&] {
     // Eleven nines do not fit: the record keeps the last number that did.
     EXPECT_EQ(k.fX.Get(), neuf);
   })
      .Presser("okok")
      .Etape([&] { ouvert = true; })
      .Presser("ignr");
  XPoint3 point = kPointeur;
  EXPECT_EQ(EditClickPt(*doc_, &point, kReference), Code("ignr"));
  EXPECT_TRUE(ouvert) << "OK was taken with a number beyond the field";
  EXPECT_EQ(point, kPointeur);
  int refus = 0;
  for (const auto& d : host_.dialogs().posedDialogs())
    if (d.templateNumber == 1056) ++refus;
  EXPECT_EQ(refus, 1);
}

}  // namespace
