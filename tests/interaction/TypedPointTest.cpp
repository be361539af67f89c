// The typed point of a Control-click: the conversions of its record between world, working-plane,
// polar and spherical forms, absolute and relative; and window 1028 answered headless: the point
// typed in each form, 'abso', 'rvrt', 'ignr', the form and the place kept, a window that cannot
// be shown.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "DocumentEssai.h"
#include "foundation/FourCC.h"
#include "interaction/FoncDefBoite.h"
#include "interaction/KbdPnt3.h"
#include "interaction/SaisieClavier.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"

namespace {

using essai::Proche;

PlanProj Horizontal() { return PlanProj(); }

TEST(KbdPnt3Test, RelativeAndAbsoluteWorldFields) {
  KbdPnt3 k;
  // Relative to the reference; switching to absolute and back gives the same fields.
  EXPECT_EQ(k.Init(XPoint3(120000, -30000, 5000), XPoint3(20000, 10000, 0), KbdPnt3::kRelatif,
                   Horizontal(), 0.0),
            0);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(100000, -40000, 5000)));
  EXPECT_TRUE(Proche(XPoint3(k.fXTrv.Get(), k.fYTrv.Get(), k.fHauteur.Get()),
                     XPoint3(100000, -40000, 5000)));
  EXPECT_EQ(k.SetMode(KbdPnt3::kAbsolu), 1);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(120000, -30000, 5000)));
  EXPECT_TRUE(Proche(XPoint3(k.fXTrv.Get(), k.fYTrv.Get(), 0), XPoint3(120000, -30000, 0)));
  k.SetMode(KbdPnt3::kRelatif);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(100000, -40000, 5000)));
  EXPECT_NEAR(k.fRayonCyl.Get(), std::hypot(100000, -40000), 1e-6);
  EXPECT_NEAR(k.fAzimut.Get(), std::atan2(-40000, 100000), 1e-12);

  // On the reference: zeros, and the angles keep what they held.
  KbdPnt3 z;
  z.fAzimut.Set(0.5);
  z.fInclinaison.Set(0.25);
  z.fAnglePol.Set(-0.75);
  EXPECT_EQ(z.Init(XPoint3(7, 8, 9), XPoint3(7, 8, 9.0005), KbdPnt3::kRelatif, Horizontal(), 0.0),
            -1);
  EXPECT_EQ(z.GetPoint(), XPoint3(0, 0, 0)) << "below 0.001 is zero";
  EXPECT_EQ(z.fDistance.Get(), 0.0);
  EXPECT_EQ(z.fAzimut.Get(), 0.5);
  EXPECT_EQ(z.fInclinaison.Get(), 0.25);
  EXPECT_EQ(z.fAnglePol.Get(), -0.75);
}

TEST(KbdPnt3Test, WorkingPlaneFormsAlongTheGridAxes) {
  // A grid turned a quarter: one metre along the plane's x reads as -1 m along the grid's y.
  KbdPnt3 k;
  k.Init(XPoint3(150000, 0, 0), XPoint3(50000, 0, 0), KbdPnt3::kRelatif, Horizontal(),
         std::numbers::pi / 2);
  EXPECT_NEAR(k.fXTrv.Get(), 0, 1e-6);
  EXPECT_NEAR(k.fYTrv.Get(), -100000, 1e-6);

  // Typed in the grid's axes, back to world coordinates.
  k.fXTrv.Set(0.0);
  k.fYTrv.Set(100000.0);
  EXPECT_EQ(k.TrvRectToOther(), 0);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(-100000, 0, 0)));
  EXPECT_NEAR(k.fAnglePol.Get(), std::numbers::pi / 2, 1e-12);
  k.fRayonPol.Set(200000.0);
  k.fAnglePol.Set(0.0);
  EXPECT_EQ(k.TrvPolToOther(), 0);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(0, 200000, 0)));

  // A tilted working plane: working-plane x, y and height come back from the world point.
  PlanProj penche;
  penche.Init(XPoint3(1000, 2000, 3000), XVecteur3(300, 0, 400));
  KbdPnt3 a;
  a.Init(XPoint3(0, 0, 0), XPoint3(0, 0, 0), KbdPnt3::kAbsolu, penche, 0.0);
  a.fXTrv.Set(12345.0);
  a.fYTrv.Set(-6789.0);
  a.fHauteur.Set(500.0);
  a.TrvRectToOther();
  const XPoint3 p = a.GetPoint();
  const XPoint2 uv = penche.Converti(p);
  EXPECT_NEAR(uv.x, 12345, 1e-6);
  EXPECT_NEAR(uv.y, -6789, 1e-6);
  EXPECT_NEAR((p - XPoint3(1000, 2000, 3000)) * XVecteur3(0.6, 0, 0.8), 500, 1e-6);
  // The same vector typed relative to any reference gives the same world vector.
  KbdPnt3 r;
  r.Init(XPoint3(9, 9, 9), XPoint3(70000, -20000, 400), KbdPnt3::kRelatif, penche, 0.0);
  r.fXTrv.Set(12345.0);
  r.fYTrv.Set(-6789.0);
  r.fHauteur.Set(500.0);
  r.TrvRectToOther();
  KbdPnt3 o;
  o.Init(XPoint3(0, 0, 0), XPoint3(0, 0, 0), KbdPnt3::kAbsolu, penche, 0.0);
  o.fXTrv.Set(0.0);
  o.fYTrv.Set(0.0);
  o.fHauteur.Set(0.0);
  o.TrvRectToOther();
  EXPECT_TRUE(Proche(r.GetPoint(), XPoint3(0, 0, 0) + (p - o.GetPoint()), 1e-6));
}

TEST(KbdPnt3Test, DistanceKeepsTheDirectionAndCylindricalForm) {
  KbdPnt3 k;
  k.Init(XPoint3(30000, 40000, 0), XPoint3(0, 0, 0), KbdPnt3::kRelatif, Horizontal(), 0.0);
  EXPECT_NEAR(k.fDistance.Get(), 50000, 1e-9);
  k.fDistance.Set(100000.0);
  EXPECT_EQ(k.SphToOther(), 0);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(60000, 80000, 0), 1e-6));
  EXPECT_TRUE(Proche(XPoint3(k.fXTrv.Get(), k.fYTrv.Get(), 0), XPoint3(60000, 80000, 0), 1e-6));
  EXPECT_NEAR(k.fRayonPol.Get(), 100000, 1e-6);

  k.fRayonCyl.Set(30000.0);
  k.fAzimut.Set(0.0);
  k.fZ.Set(40000.0);
  EXPECT_EQ(k.CylToOther(), 0);
  EXPECT_TRUE(Proche(k.GetPoint(), XPoint3(30000, 0, 40000)));
  EXPECT_NEAR(k.fInclinaison.Get(), std::acos(0.8), 1e-12);
  k.fRayonCyl.Set(0.0);
  k.fZ.Set(0.0);
  EXPECT_EQ(k.CylToOther(), -1);

  XPoint3 t(1, 0, 5);
  Tourne(t, std::numbers::pi / 2);
  EXPECT_TRUE(Proche(t, XPoint3(0, -1, 5), 1e-15));
}

class TypedPointTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    DocumentInteraction::SetUp();
    SetEditClickType(1);
    ASSERT_EQ(doc_->DoMenuChoice(FoncDefBoite::kCommande), 0);
    outil_ = doc_->FonctionActive();
    outil_->fLastClickPt = kReference;
    platform::keyboardState().setModifiers(platform::kControlKey);
  }
  static std::string Degres(double d) {
    EAngle a;
    a.SetAngleDegres(d);
    char t[kTailleTexteValeur];
    a.Get(t, sizeof t);
    return t;
  }
  // A Control-press at p; the point the tool then holds as its last click.
  XPoint3 Presse(const XPoint3& p) {
    doc_->DoTrackMouseBegin(p);
    return outil_->fLastClickPt;
  }
  const platform::HeadlessDialogs::PosedDialog& Pose(size_t i) {
    return host_.dialogs().posedDialogs().at(i);
  }

  static inline const XPoint3 kReference{100000, 50000, 0};
  static inline const XPoint3 kPointeur{130000, 90000, 0};
  Fonction* outil_ = nullptr;
};

TEST_F(TypedPointTest, ConfirmedWithoutEditsTheClickStaysWhereItWas) {
  host_.dialogs().answerDialog(FourCC("okok"));
  EXPECT_TRUE(Proche(Presse(kPointeur), kPointeur));
  EXPECT_EQ(outil_->GetEtape(), 1);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  // Posed relative to the last click, in the world form.
  const platform::DialogValues& v = Pose(0).initial;
  EXPECT_EQ(Pose(0).templateNumber, kFenetreSaisieClavier);
  EXPECT_EQ(v.at(FourCC("abso")).value, 0);
  EXPECT_EQ(v.at(FourCC("rb3d")).value, 1);
  EXPECT_EQ(v.at(FourCC("xxxx")).text, Texte(30000));
  EXPECT_EQ(v.at(FourCC("yyyy")).text, Texte(40000));
  EXPECT_EQ(v.at(FourCC("rrrr")).text, Texte(50000));
  // The angle is written with the lengths' decimal separator.
  const std::string longueur = v.at(FourCC("rrrr")).text;
  const size_t virgule = longueur.find_first_of(".,");
  ASSERT_NE(virgule, std::string::npos) << longueur;
  const char autre = longueur[virgule] == ',' ? '.' : ',';
  const std::string angle = v.at(FourCC("angl")).text;
  EXPECT_NE(angle.find(longueur[virgule]), std::string::npos) << angle;
  EXPECT_EQ(angle.find(autre), std::string::npos) << angle;
  EXPECT_TRUE(host_.dialogs().errors().empty());
  // The tool's record: a free point, the working-plane coordinates as its view point.
  EXPECT_EQ(outil_->GetLastPntC().GetType(), eALaVole);
  EXPECT_TRUE(Proche(outil_->GetLastPnt3(), kPointeur));
  EXPECT_EQ(outil_->GetLastPntP(), XPoint2(130000, 90000));
}

TEST_F(TypedPointTest, EachFormTypesThePoint) {
  doc_->GetPrefs()->fTrame->fAngle.SetAngleDegres(90);
  struct Cas {
    const char* nom;
    platform::DialogValues valeurs;
    XPoint3 attendu;
  } cas[] = {
      {"world, relative",
       {{FourCC("xxxx"), platform::ItemValue::ofText(Texte(100000))},
        {FourCC("zzzz"), platform::ItemValue::ofText(Texte(-2000))}},
       XPoint3(200000, 90000, -2000)},
      {"world, absolute",
       {{FourCC("abso"), platform::ItemValue::ofNumber(1)},
        {FourCC("xxxx"), platform::ItemValue::ofText(Texte(5000))}},
       XPoint3(5000, 90000, 0)},
      {"working plane along the turned grid",
       {{FourCC("rb2d"), platform::ItemValue::ofNumber(1)},
        {FourCC("xxx2"), platform::ItemValue::ofText(Texte(100000))},
        {FourCC("yyy2"), platform::ItemValue::ofText(Texte(0))}},
       XPoint3(100000, 150000, 0)},
      {"angle and radius",
       {{FourCC("rbra"), platform::ItemValue::ofNumber(1)},
        {FourCC("angl"), platform::ItemValue::ofText(Degres(-90))},
        {FourCC("rayo"), platform::ItemValue::ofText(Texte(20000))}},
       XPoint3(120000, 50000, 0)},
      {"distance along the pointer's direction",
       {{FourCC("rbdi"), platform::ItemValue::ofNumber(1)},
        {FourCC("rrrr"), platform::ItemValue::ofText(Texte(100000))}},
       XPoint3(160000, 130000, 0)},
      {"a form chosen but not typed in",
       {{FourCC("rb3d"), platform::ItemValue::ofNumber(1)}},
       kPointeur},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    outil_->fLastClickPt = kReference;
    outil_->SetEtape(0);
    host_.dialogs().answerDialog(FourCC("okok"), c.valeurs);
    EXPECT_TRUE(Proche(Presse(kPointeur), c.attendu, 1e-6));
    EXPECT_TRUE(Proche(outil_->GetLastPnt3(), c.attendu, 1e-6));
  }
  EXPECT_TRUE(host_.dialogs().errors().empty());
  // The form chosen last is the one the next window shows.
  host_.dialogs().answerDialog(FourCC("ignr"));
  outil_->fLastClickPt = kReference;
  Presse(kPointeur);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(FourCC("rb3d")).value, 1);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(FourCC("rbdi")).value, 0);
}

// A number beyond what a field reads is refused with the limits, the window posed again with what
// was typed; the mended value is then taken.
TEST_F(TypedPointTest, AValueBeyondItsFieldIsRefusedAndTheWindowStays) {
  struct Cas {
    const char* nom;
    platform::DialogValues trop;
    uint32_t item;
  } cas[] = {
      {"world x", {{FourCC("xxxx"), platform::ItemValue::ofText("99999999999")}}, FourCC("xxxx")},
      {"negative distance",
       {{FourCC("rbdi"), platform::ItemValue::ofNumber(1)},
        {FourCC("rrrr"), platform::ItemValue::ofText("-12345678901,5")}},
       FourCC("rrrr")},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SetEditClickType(1);
    outil_->fLastClickPt = kReference;
    outil_->SetEtape(0);
    const size_t avant = host_.dialogs().posedDialogs().size();
    host_.dialogs().answerDialog(FourCC("okok"), c.trop);
    host_.dialogs().answerDialog(platform::kOkItem);
    platform::DialogValues bon = c.trop;
    bon[c.item] = platform::ItemValue::ofText(Texte(100000));
    host_.dialogs().answerDialog(FourCC("okok"), bon);
    const XPoint3 p = Presse(kPointeur);
    ASSERT_EQ(host_.dialogs().posedDialogs().size(), avant + 3);
    EXPECT_EQ(Pose(avant + 1).templateNumber, 1056);
    EXPECT_EQ(Pose(avant + 2).templateNumber, kFenetreSaisieClavier);
    EXPECT_EQ(Pose(avant + 2).initial.at(c.item).text, c.trop.at(c.item).text);
    EXPECT_GT(p.x, kReference.x + 1000);
    EXPECT_LT(std::fabs(p.x), 1e6);
  }
}

TEST_F(TypedPointTest, RevertIgnoreAndAWindowThatCannotShow) {
  // 'rvrt' poses the window again as it first was; its place is kept for the next opening.
  host_.dialogs().answerDialog(FourCC("rvrt"),
                               {{FourCC("xxxx"), platform::ItemValue::ofText(Texte(999))}},
                               platform::ScreenPoint{300, 200});
  host_.dialogs().answerDialog(FourCC("okok"));
  EXPECT_TRUE(Proche(Presse(kPointeur), kPointeur));
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 2u);
  EXPECT_EQ(Pose(1).initial, Pose(0).initial);
  ASSERT_TRUE(Pose(1).position.has_value());
  EXPECT_EQ(*Pose(1).position, (platform::ScreenPoint{300, 200}));

  // 'ignr': the press is dropped.
  const int32_t etape = outil_->GetEtape();
  const XPoint3 avant = outil_->fLastClickPt;
  host_.dialogs().answerDialog(FourCC("ignr"),
                               {{FourCC("xxxx"), platform::ItemValue::ofText(Texte(999))}});
  EXPECT_EQ(Presse(XPoint3(1, 2, 3)), avant);
  EXPECT_EQ(outil_->GetEtape(), etape);

  // No window could be shown (no answer): the press goes on at the pointer.
  outil_->SetLastPntS(XPoint2(4, 5), XPoint3(4, 5, 6), doc_->GetBase(), nullptr);
  EXPECT_TRUE(Proche(Presse(XPoint3(4, 5, 6)), XPoint3(4, 5, 6)));
  EXPECT_NE(outil_->GetEtape(), etape);
  EXPECT_FALSE(host_.dialogs().errors().empty());
}

// The press of the drawing view with Control held (the secondary button) opens the window: the
// typed point takes the clicked one's place as the box's first corner.
TEST_F(TypedPointTest, AControlClickInTheViewTypesThePoint) {
  platform::keyboardState().setModifiers(platform::kNoModifier);
  doc_->GetPrefs()->fTrame->fActive = 0;
  outil_->SetEtape(0);
  const XPoint3 tape(-25000, 60000, 300);
  RepondrePointAbsolu(tape);
  host_.click(*vue_, Pixel(kPointeur), platform::kControlKey);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(Pose(0).templateNumber, kFenetreSaisieClavier);
  EXPECT_EQ(outil_->GetEtape(), 1);
  EXPECT_TRUE(Proche(outil_->fLastClickPt, tape, 1e-6));

  EXPECT_TRUE(host_.dialogs().errors().empty());
}

}  // namespace
