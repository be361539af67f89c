// The base rubber band drawn over the model as the pointer moves, with the label of the snapped
// point; its removal; the coordinates window; the selection rectangle; the normal of a drag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "DocumentEssai.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "interaction/FoncDefBoite.h"
#include "interaction/SaisieClavier.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Window.h"
#include "render/TraceBase.h"

namespace {

using essai::Proche;

// Whether the recording holds the vertical line of a crosshair at view column h, after the
// record number `depuis`.
bool LigneVerticale(const platform::gfx::Recorder& r, double h, size_t depuis = 0) {
  const auto& log = r.log();
  for (size_t i = depuis; i + 1 < log.size(); ++i) {
    if (log[i].op != "moveToPoint" || log[i + 1].op != "addLineToPoint") continue;
    if (std::fabs(log[i].args[0] - h) < 1.0 && std::fabs(log[i + 1].args[0] - h) < 1.0 &&
        std::fabs(log[i + 1].args[1] - log[i].args[1]) > 400)
      return true;
  }
  return false;
}

class RubberBandTest : public essai::DocumentInteraction {
 protected:
  // A coordinates window (1002) of the document with its items, open.
  platform::Window* OuvrirCoordonnees() { return OuvrirCoordonnees(doc_); }
  platform::Window* OuvrirCoordonnees(TKivDoc* doc) {
    // The coordinates window the document opened with goes: the one made here takes its place.
    app_.processCommands();
    if (platform::Window* ouvert = doc->GetPal(TKivDoc::kPaletteCoordonnees)) ouvert->close();
    app_.processCommands();
    auto w = std::make_unique<platform::Window>();
    w->setIdentifier(1002);
    w->setFloating(true);
    w->setClosesDocument(false);
    for (const char* item :
         {"abs-", "mrel", "mabs", "xxx3", "yyy3", "zzz3", "zoom", "xxx2", "yyy2", "zzz2", "dddd",
          "aaaa"}) {
      auto c = std::make_unique<platform::Control>();
      const char code[5] = {item[0], item[1], item[2], item[3], 0};
      c->setIdentifier(platform::fourCharCode(code));
      w->addSubView(std::move(c));
    }
    platform::Window* fenetre = app_.adoptWindow(std::move(w), doc);
    fenetre->open();
    return fenetre;
  }
  static std::string Item(platform::Window* w, const char (&code)[5]) {
    auto* c = dynamic_cast<platform::Control*>(w->findSubView(FourCC(code)));
    return c != nullptr ? c->text() : "(none)";
  }
  static std::string Longueur(double v) {
    char t[kTailleTexteUnite];
    ELBDD::GetUnit()->NumToPouce(v, t, sizeof t);
    return t;
  }
  // The default tool's reference (its last click) at p.
  void Reference(const XPoint3& p) {
    Fonction* outil = doc_->FonctionActive();
    outil->SetLastPntS(XPoint2(0, 0), p, doc_->GetBase(), nullptr);
    outil->ChangeLastClickPt();
  }
};

TEST_F(RubberBandTest, PointerMovesDrawTheCrosshairOverTheModelWithTheSnapLabel) {
  // Off the segment: a bare crosshair through the pointer, drawn after the model.
  AjouterSegment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  UpdateScreenClipping(*doc_->GetBase(), Dessin(), 0);
  vue_->invalidateAll();
  host_.updateAll();
  port_.clearLog();
  host_.moveMouse(*vue_, {150, 100});
  ASSERT_TRUE(vue_->BandeAffichee());
  EXPECT_TRUE(LigneVerticale(port_, 150));
  EXPECT_TRUE(Textes(port_).empty()) << "a free point has no label";
  // The model first (its picture, kept from the last drawing, put back whole: the segment is not
  // traced again), the band last.
  ASSERT_EQ(port_.count("copyBits"), 1u);
  EXPECT_EQ(port_.log().front().op, "copyBits");
  EXPECT_TRUE(port_.only("lineTo").empty());
  EXPECT_EQ(port_.log().back().op, "strokePath");

  // Over the segment's end: the point snaps to it and the label names the kind and the element.
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kSnap] = 1;
  const platform::Point fin = Pixel(XPoint3(200000, 0, 0));
  port_.clearLog();
  host_.moveMouse(*vue_, {fin.x + 2, fin.y + 1});
  EXPECT_TRUE(Proche(vue_->PointCourant(), XPoint3(200000, 0, 0)));
  ASSERT_EQ(Textes(port_).size(), 1u);
  EXPECT_EQ(Textes(port_)[0], u"E Segment");
  EXPECT_TRUE(LigneVerticale(port_, fin.x)) << "through the snapped point";
  EXPECT_FALSE(LigneVerticale(port_, fin.x + 30));

  // The tool takes the band off: the next drawing has none.
  doc_->FonctionActive()->RAZReticule();
  EXPECT_FALSE(vue_->BandeAffichee());
  port_.clearLog();
  host_.updateAll();
  EXPECT_FALSE(LigneVerticale(port_, fin.x));
  EXPECT_TRUE(Textes(port_).empty());

  // Outside the view nothing is snapped.
  const XPoint3 avant = vue_->PointCourant();
  vue_->DoReticule(platform::Point{-5, 10}, false);
  EXPECT_FALSE(vue_->BandeAffichee());
  EXPECT_EQ(vue_->PointCourant(), avant);
}

// A tool that takes the pointer within three pixels of the press for the press itself.
class OutilTolerant : public FonctionT {
 public:
  OutilTolerant() : FonctionT(4242) {}
  bool EqualViewPoint(const PositionVue& a, const PositionVue& b) override {
    return std::abs(a.h - b.h) <= 3 && std::abs(a.v - b.v) <= 3;
  }
};

TEST_F(RubberBandTest, AfterAPressSmallMovesKeepThePressPosition) {
  doc_->GetPrefs()->fTrame->fActive = 0;
  ASSERT_EQ(doc_->ActiverOutil(new OutilTolerant, 0), 0);
  host_.moveMouse(*vue_, {100, 100});
  const XPoint3 presse = vue_->PointCourant();
  host_.pressMouse(*vue_, {100, 100});
  host_.moveMouse(*vue_, {102, 101});
  EXPECT_EQ(vue_->PointCourant(), presse);
  host_.moveMouse(*vue_, {120, 100});
  EXPECT_NE(vue_->PointCourant(), presse);
  host_.moveMouse(*vue_, {101, 100});
  EXPECT_NE(vue_->PointCourant(), presse) << "once left, the press position is not kept";
  host_.releaseMouse(*vue_, {101, 100});
}

TEST_F(RubberBandTest, SnapLabels) {
  const uint32_t a = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100, 0, 0));
  const uint32_t b = AjouterSegment(XPoint3(50, -50, 0), XPoint3(50, 50, 0));
  struct Cas {
    int16_t type;
    const char* attendu;
  } cas[] = {
      {0, ""},
      {1, "R"},
      {2, "V"},
      {3, "X Segment Segment"},
      {4, "E Segment"},
      {5, "P1 Segment"},
      {6, "P2 Segment"},
      {7, "D1 Segment"},
      {8, "D2 Segment"},
      {9, "%"},
      {10, "/"},
      {11, "p"},
      {12, "EA Segment"},
      {13, ""},
  };
  const XPoint3 o(0, 0, 0);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    PntC p;
    p.Init(static_cast<PntCType>(c.type), &o, a, 0, b, 0);
    char texte[64];
    Fonction::EtiquetteCalage(p, doc_->GetBase(), texte, sizeof texte);
    EXPECT_STREQ(texte, c.attendu);
  }
  EXPECT_FALSE(doc_->GetBase()->IsLocked()) << "the lookup leaves the list as it found it";

  // A kind is named as the user knows it, not by its class ("Bloc").
  BaseDD* base = doc_->GetBase();
  void* lieu = base->GetNouveau(sizeof(Bloc));
  ASSERT_NE(lieu, nullptr);
  Bloc* bloc = new (lieu) Bloc(XPoint3(0, 0, 0), XPoint3(100, 100, 100));
  bloc->IElemBase(base, nullptr);
  bloc->SetTailleMax(bloc->GetTaille());
  ASSERT_EQ(base->AjouterElement(bloc, 0, 0), 0);
  const uint32_t c = bloc->GetID();
  base->Unlock();
  PntC p;
  p.Init(static_cast<PntCType>(3), &o, c, 0, a, 0);
  char texte[64];
  Fonction::EtiquetteCalage(p, base, texte, sizeof texte);
  EXPECT_EQ(std::string(texte), std::string("X ") + GetKivMessage(720) + " Segment");
}

TEST_F(RubberBandTest, CoordinatesWindowFollowsThePointer) {
  // No window: nothing to fill and nothing breaks.
  doc_->FonctionActive()->ShowCoord(nullptr);
  platform::Window* w = OuvrirCoordonnees();
  Fonction* outil = doc_->FonctionActive();

  // Relative to the last click: world and working-plane differences, distance, direction.
  Reference(XPoint3(10000, 20000, 0));
  XPoint3 p(40000.4, 60000, 0);
  outil->ShowCoord(&p);
  EXPECT_EQ(Item(w, "xxx3"), Longueur(30000));
  EXPECT_EQ(Item(w, "yyy3"), Longueur(40000));
  EXPECT_EQ(Item(w, "zzz3"), Longueur(0));
  EXPECT_EQ(Item(w, "dddd"), Longueur(50000));
  EXPECT_EQ(Item(w, "xxx2"), Longueur(30000));
  EXPECT_EQ(Item(w, "yyy2"), Longueur(40000));
  EXPECT_EQ(Item(w, "zzz2"), Longueur(0));
  EXPECT_EQ(Item(w, "aaaa"), "53.1");
  EXPECT_EQ(Item(w, "zoom"),
            std::to_string(Dessin()->GetNum()) + " / " + std::to_string(Dessin()->GetDen()));

  // Straight above the reference: no direction, the height is not relative.
  XPoint3 haut(10000, 20000, 25000);
  outil->ShowCoord(&haut);
  EXPECT_EQ(Item(w, "aaaa"), "0");
  EXPECT_EQ(Item(w, "xxx2"), Longueur(0));
  EXPECT_EQ(Item(w, "yyy2"), Longueur(0));
  EXPECT_EQ(Item(w, "zzz2"), Longueur(25000));
  EXPECT_EQ(Item(w, "dddd"), Longueur(25000));

  // A grid turned by 30 degrees: a point one metre along its x axis.
  doc_->GetPrefs()->fTrame->fAngle.SetAngleDegres(30);
  const double c = std::cos(3.14159265358979323846 / 6), s = std::sin(3.14159265358979323846 / 6);
  XPoint3 q(10000 + 100000 * c, 20000 + 100000 * s, 0);
  outil->ShowCoord(&q);
  EXPECT_EQ(Item(w, "xxx2"), Longueur(100000));
  EXPECT_EQ(Item(w, "yyy2"), Longueur(0));
  EXPECT_EQ(Item(w, "aaaa"), "30.0");
  doc_->GetPrefs()->fTrame->fAngle.Set(0.0);

  // 'abs-' ticked: relative to the world origin; beyond 1e20 asterisks.
  dynamic_cast<platform::Control*>(w->findSubView(FourCC("abs-")))->setValue(1);
  XPoint3 loin(2e20, 5, 0);
  outil->ShowCoord(&loin);
  EXPECT_EQ(Item(w, "xxx3"), "********");
  EXPECT_EQ(Item(w, "yyy3"), Longueur(5));
  // The line under the box says the differences are from the origin now, no longer the click.
  EXPECT_FALSE(w->findSubView(FourCC("mrel"))->isShown());
  EXPECT_TRUE(w->findSubView(FourCC("mabs"))->isShown());

  // The pointer's moves fill the window.
  dynamic_cast<platform::Control*>(w->findSubView(FourCC("abs-")))->setValue(0);
  doc_->GetPrefs()->fTrame->fActive = 0;
  host_.moveMouse(*vue_, {200, 150});
  const XPoint3 m = vue_->PointCourant();
  EXPECT_EQ(Item(w, "xxx3"), Longueur(std::rint(m.x - 10000)));
  EXPECT_EQ(Item(w, "yyy3"), Longueur(std::rint(m.y - 20000)));
  EXPECT_TRUE(w->findSubView(FourCC("mrel"))->isShown());
  EXPECT_FALSE(w->findSubView(FourCC("mabs"))->isShown());

  // A closed window is left alone.
  w->close();
  XPoint3 r(0, 0, 0);
  outil->ShowCoord(&r);
  EXPECT_EQ(Item(w, "xxx3"), Longueur(std::rint(m.x - 10000)));
}

// A point typed in place of a click is the last click: the differences the window shows as the
// pointer moves on are taken from it, not from where the pointer was pressed.
TEST_F(RubberBandTest, ATypedPointIsTheReferenceOfTheCoordinatesWindow) {
  platform::Window* w = OuvrirCoordonnees();
  doc_->GetPrefs()->fTrame->fActive = 0;
  SetEditClickType(1);
  const XPoint3 presse(130000, 90000, 0), tape(-25000, 60000, 300), ensuite(40000, -20000, 0);
  for (const int16_t outil : {int16_t{0}, FoncDefBoite::kCommande}) {
    SCOPED_TRACE(outil);
    if (outil != 0) {
      ASSERT_EQ(doc_->DoMenuChoice(outil), 0);
    }
    RepondrePointAbsolu(tape);
    host_.click(*vue_, Pixel(presse), platform::kControlKey);
    ASSERT_EQ(host_.dialogs().errors().size(), 0u);
    host_.moveMouse(*vue_, Pixel(ensuite));
    const XPoint3 m = vue_->PointCourant();
    EXPECT_EQ(Item(w, "xxx3"), Longueur(std::rint(m.x - tape.x)));
    EXPECT_EQ(Item(w, "yyy3"), Longueur(std::rint(m.y - tape.y)));
    EXPECT_EQ(Item(w, "zzz3"), Longueur(std::rint(m.z - tape.z)));
  }
}

TEST_F(RubberBandTest, LayoutsShowNoWorkingPlaneCoordinates) {
  ASSERT_TRUE(host_.chooseCommand(11));
  auto* page = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsLayout());
  app_.processCommands();
  platform::Window* w = OuvrirCoordonnees(page);
  XPoint3 p(30000, 40000, 0);
  page->FonctionActive()->ShowCoord(&p);
  EXPECT_EQ(Item(w, "xxx2"), " ");
  EXPECT_EQ(Item(w, "yyy2"), " ");
  EXPECT_EQ(Item(w, "zzz2"), " ");
  EXPECT_EQ(Item(w, "dddd"), Longueur(50000));
}

TEST_F(RubberBandTest, SelectionRectangleFollowsTheGridAxes) {
  Fonction* outil = doc_->FonctionActive();
  XPoint3 coins[4], hauts[4];
  outil->InitLasso(XPoint3(0, 0, 0), XPoint3(100, 50, 0), coins, hauts);
  const XPoint3 attendus[4] = {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // One metre below the plane to three metres above it.
    EXPECT_TRUE(Proche(coins[i], attendus[i] + XVecteur3(0, 0, -100000)));
    EXPECT_TRUE(Proche(hauts[i], attendus[i] + XVecteur3(0, 0, 300000)));
  }
  // The grid turned a quarter: the sides follow it.
  doc_->GetPrefs()->fTrame->fAngle.SetAngleDegres(90);
  outil->InitLasso(XPoint3(0, 0, 0), XPoint3(100, 50, 0), coins, hauts);
  EXPECT_TRUE(Proche(coins[1], XPoint3(100, 0, -100000)));
  EXPECT_TRUE(Proche(coins[3], XPoint3(0, 50, -100000)));
  // Two points along a grid axis: a flat rectangle.
  doc_->GetPrefs()->fTrame->fAngle.Set(0.0);
  outil->InitLasso(XPoint3(0, 0, 0), XPoint3(100, 0, 0), coins, hauts);
  EXPECT_TRUE(Proche(coins[0], coins[1]));
  EXPECT_TRUE(Proche(coins[2], coins[3]));
}

TEST_F(RubberBandTest, NormalOrientedByTheDrag) {
  TDessin* d = Dessin();
  XPoint3 o;
  XVecteur3 vers;  // the projection plane's normal, towards the viewer
  d->GetPlanProj(o, vers);
  auto sens = [&](const XVecteur3& n) { return n * vers; };
  const XPoint2 a(0, 0);
  struct Cas {
    XVecteur3 normale;
    XPoint2 b;
    int signe;  // of the result's dot product with the viewer's direction
  } cas[] = {
      {XVecteur3(0, 0, 1000), XPoint2(0, 0), 1},     // no drag counts as right or up
      {XVecteur3(0, 0, 1000), XPoint2(10, 0), 1},    // right
      {XVecteur3(0, 0, -1000), XPoint2(0, 10), 1},   // up: turned to the viewer
      {XVecteur3(0, 0, 1000), XPoint2(-10, 0), -1},  // left: away from the viewer
      {XVecteur3(0, 0, -1000), XPoint2(0, -10), -1},
  };
  for (const Cas& c : cas) {
    d->SetPlanTravail(XPoint3(0, 0, 0), c.normale);
    const XVecteur3 n = FonctionT::CalculNewVecNormal(d, a, c.b);
    EXPECT_EQ(sens(n) > 0 ? 1 : -1, c.signe);
  }
  // A plane seen edge-on is turned over by a drag to the left.
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0));
  XPoint3 oo;
  XVecteur3 avant;
  d->GetPlanTravail(oo, avant);
  const XVecteur3 n = FonctionT::CalculNewVecNormal(d, a, XPoint2(-10, 0));
  EXPECT_TRUE(Proche(XPoint3(n.x, n.y, n.z), XPoint3(-avant.x, -avant.y, -avant.z)));
}

}  // namespace
