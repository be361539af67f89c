// The zoom family: the steps of the scale commands, the centre by pointer and its modifiers, the
// previous view that undoes each step, the whole-range command refused, and the three zoom tools
// (point, box, dynamic) driven by the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DocumentEssai.h"
#include "app/TKiVScrollBar.h"
#include "platform/framework/Window.h"
#include "interaction/FoncZoom.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "platform/Resources.h"

namespace {

struct Vue {
  XPoint2 centre;
  int32_t num, den;
  bool operator==(const Vue& b) const {
    return centre.x == b.centre.x && centre.y == b.centre.y && num == b.num && den == b.den;
  }
};

std::ostream& operator<<(std::ostream& os, const Vue& v) {
  return os << "(" << v.centre.x << ", " << v.centre.y << ") " << v.num << "/" << v.den;
}

class ZoomTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    essai::DocumentInteraction::SetUp();
    if (HasFatalFailure()) return;
    doc_->GetPrefs()->fTrame->fActive = 0;
  }

  Vue Courante() const { return {Dessin()->GetCentre(), Dessin()->GetNum(), Dessin()->GetDen()}; }
  void Poser(const Vue& v) {
    ASSERT_EQ(Dessin()->SetScale(&v.centre, v.num, v.den, 1), 0);
  }
  // The active tool's pointer at a model point of the plan.
  void Pointer(const XPoint3& p) {
    doc_->FonctionActive()->SetLastPntS(XPoint2(p.x, p.y), p, doc_->GetBase(), Dessin()->GetProj());
    doc_->FonctionActive()->fLastPt = p;
  }
  int16_t Commande(int16_t c) { return doc_->DoMenuChoice(c); }
  XPoint2 Utilisateur(platform::Point p) const { return vue_->ViewToUserCoord(p.x, p.y); }
  double HauteurVue() const {
    return Dessin()->GetClipBounds().bottom - Dessin()->GetClipBounds().top;
  }
};

// Each step from a scale, its centre by the pointer (or kept), and 31007 bringing back the view it
// left, twice coming back to the step's result.
TEST_F(ZoomTest, ScaleStepsAndThePreviousViewThatUndoesThem) {
  const XPoint2 centre(1000, 2000);
  const XPoint3 pointeur(50000, -30000, 0);
  const XPoint2 surPointeur(50000, -30000);
  struct Cas {
    int16_t commande;
    int32_t num, den;
    Vue attendue;
  } cas[] = {
      {31009, 2, 5001, {surPointeur, 4, 5001}},  // odd denominator: N doubled
      {31010, 4, 5001, {centre, 2, 5001}},  // and halved back, the centre kept
      {31009, 1, 5000, {surPointeur, 1, 2500}},  // even denominator halved
      {31010, 1, 5000, {centre, 1, 10000}},
      {31018, 4, 5000, {centre, 2, 5000}},
      {31018, 3, 5000, {centre, 3, 10000}},
      {31019, 10, 7, {centre, 2, 7}},
      {31019, 3, 7, {centre, 3, 35}},
      {31008, 3, 7, {surPointeur, 3, 7}},
      {31011, 3, 7, {XPoint2(0, 0), 1, 5000}},
      // Doubling beyond a long is refused: the view stays.
      {31009, 0x7FFFFFFF, 0x7FFFFFFF, {centre, 0x7FFFFFFF, 0x7FFFFFFF}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    const Vue avant{centre, c.num, c.den};
    Poser(Vue{XPoint2(-7, -7), 1, 100});
    Poser(avant);
    Pointer(pointeur);
    EXPECT_EQ(Commande(c.commande), 0);
    EXPECT_EQ(Courante(), c.attendue);
    Photo photo;
    Dessin()->GetCurrentPhoto(&photo);
    EXPECT_EQ((Vue{photo.fCentre, photo.fNumerateur, photo.fDenominateur}), c.attendue)
        << "the camera keeps the scale";
    if (c.attendue == avant) continue;
    EXPECT_EQ(Commande(31007), 0);
    EXPECT_EQ(Courante(), avant);
    EXPECT_EQ(Commande(31007), 0);
    EXPECT_EQ(Courante(), c.attendue) << "a second 31007 comes back";
  }
}

// Fitting the drawing in an axonometry brings every corner of both of two tables into the view,
// with the margin all round.
TEST_F(ZoomTest, FitDrawingInAnAxonometryShowsEveryElementWhole) {
  const XPoint3 tables[2][2] = {{XPoint3(0, 0, 0), XPoint3(100000, 200000, 75000)},
                                {XPoint3(600000, 300000, 0), XPoint3(700000, 500000, 75000)}};
  for (const auto& t : tables) ASSERT_NE(AjouterBloc(t[0], t[1]), 0u);
  for (const int16_t vue : {int16_t{0}, int16_t{32339}}) {
    SCOPED_TRACE(vue);
    if (vue != 0) {
      ASSERT_EQ(Commande(vue), 0);
    }
    app_.processCommands();
    ASSERT_EQ(Commande(31022), 0);
    app_.processCommands();
    const DevRectReel b = Dessin()->GetClipBounds();
    int32_t x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (const auto& t : tables)
      for (int c = 0; c < 8; ++c) {
        const platform::Point p = Pixel(XPoint3((c & 1) ? t[1].x : t[0].x, (c & 2) ? t[1].y : t[0].y,
                                                (c & 4) ? t[1].z : t[0].z));
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    EXPECT_GT(x0, b.left) << x0;
    EXPECT_LT(x1, b.right) << x1;
    EXPECT_GT(y0, b.top) << y0;
    EXPECT_LT(y1, b.bottom) << y1;
    // The limiting direction fills the view less its margins.
    const double remplissage = std::max((x1 - x0) / (b.right - b.left), (y1 - y0) / (b.bottom - b.top));
    EXPECT_NEAR(remplissage, 1 / 1.1, 0.02);
  }
}

// The keys reach the family: '>' zooms in on the pointer, '<' zooms out about the centre, the
// space bar re-centres on the pointer.
TEST_F(ZoomTest, KeysZoomAndRecentre) {
  const Vue depart{XPoint2(10, 20), 1, 100};
  struct Cas {
    uint8_t touche;
    Vue attendue;
  } cas[] = {
      {'>', {XPoint2(700, 800), 1, 50}},
      {'<', {XPoint2(10, 20), 1, 200}},
      {' ', {XPoint2(700, 800), 1, 100}},
  };
  for (const Cas& c : cas) {
    Poser(depart);
    Pointer(XPoint3(700, 800, 0));
    const uint8_t tape[3] = {1, c.touche, 0};
    doc_->BDoKeyDown(tape);
    EXPECT_EQ(Courante(), c.attendue) << c.touche;
  }
}

// With Option alone (or Control alone) 31008 keeps the centre; with both it takes the repetitive
// tool's last click.
TEST_F(ZoomTest, RecentringFollowsTheModifiers) {
  const Vue depart{XPoint2(10, 20), 1, 100};
  // The repetitive tool's last click.
  ASSERT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
  Pointer(XPoint3(-4000, 6000, 0));
  doc_->FonctionRepetitive()->fLastClickPt = XPoint3(-4000, 6000, 0);
  doc_->FonctionRepetitive()->ChangeLastClickPt();
  struct Cas {
    platform::Modifiers modificateurs;
    XPoint2 centre;
  } cas[] = {
      {platform::kOptionKey, depart.centre},
      {platform::kControlKey, depart.centre},
      {platform::kOptionKey | platform::kControlKey, XPoint2(-4000, 6000)},
  };
  for (const Cas& c : cas) {
    Poser(depart);
    Pointer(XPoint3(900, 900, 0));
    platform::keyboardState().setModifiers(c.modificateurs);
    EXPECT_EQ(Commande(31008), 0);
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_EQ(Courante(), (Vue{c.centre, 1, 100}));
  }
}

// 31013 leaves the view and makes it the remembered one; 31020's denominator is beyond a long, so
// the view and the remembered one stay, and the view is drawn again.
TEST_F(ZoomTest, RedrawRemembersAndTheWholeRangeIsRefused) {
  const Vue a{XPoint2(0, 0), 1, 100}, b{XPoint2(500, 500), 1, 50};
  Poser(a);
  Poser(b);
  EXPECT_EQ(Commande(31013), 0);
  EXPECT_EQ(Courante(), b);
  EXPECT_EQ(Commande(31007), 0);
  EXPECT_EQ(Courante(), b) << "the remembered view is the redrawn one";

  Poser(a);
  Poser(b);
  host_.clearDrawn();
  EXPECT_EQ(Commande(31020), 0);
  EXPECT_EQ(Courante(), b);
  EXPECT_FALSE(host_.drawn().empty()) << "a plain redraw";
  EXPECT_EQ(Commande(31007), 0);
  EXPECT_EQ(Courante(), a);
}

// 31014 shows one unit a pixel centred on the click, 31015 and 31016 multiply the scale by their
// factor, 31017 only re-centres; each is undone by 31007 and hands back to the repetitive tool.
TEST_F(ZoomTest, ZoomOnAClickedPoint) {
  const platform::Point clic{300, 200};
  struct Cas {
    int16_t commande;
    int32_t num, den;
    int32_t numAttendu, denAttendu;
  } cas[] = {
      {31014, 1, 5000, 1, 1}, {31015, 1, 5000, 1, 1000}, {31015, 2, 5001, 10, 5001},
      {31016, 1, 5000, 1, 2500}, {31017, 3, 7, 3, 7},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    const Vue avant{XPoint2(0, 0), c.num, c.den};
    Poser(avant);
    ASSERT_EQ(Commande(c.commande), 0);
    ASSERT_NE(dynamic_cast<FoncZoomP*>(doc_->FonctionActive()), nullptr);
    const XPoint2 p = Utilisateur(clic);
    host_.click(*vue_, clic);
    EXPECT_NEAR(Courante().centre.x, p.x, 1e-6);
    EXPECT_NEAR(Courante().centre.y, p.y, 1e-6);
    EXPECT_EQ(Courante().num, c.numAttendu);
    EXPECT_EQ(Courante().den, c.denAttendu);
    EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
    EXPECT_EQ(Commande(31007), 0);
    EXPECT_EQ(Courante(), avant);
  }
}

// A thin horizontal strip is widened vertically to the view's proportions; the box dragged is
// fitted across the view's width and centred between its corners; 31007 undoes it.
TEST_F(ZoomTest, ZoomBoxFitsTheDraggedBox) {
  const Vue avant{XPoint2(0, 0), 1, 100};
  Poser(avant);
  ASSERT_EQ(Commande(FoncZoom::kCommande), 0);
  auto* outil = dynamic_cast<FoncZoom*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  const Rect2 vue = Dessin()->GetUserRect();
  const double W = vue.xmax - vue.xmin, H = vue.ymax - vue.ymin;
  Rect2 r;
  ASSERT_TRUE(outil->GetRectZoom(r, XPoint2(0, 0), XPoint2(W / 2, 10)));
  EXPECT_NEAR(r.xmax - r.xmin, W / 2, 1e-6);
  EXPECT_NEAR(r.ymax - r.ymin, H / 2, 1e-6);
  EXPECT_NEAR((r.ymin + r.ymax) / 2, 5, 1e-6);
  EXPECT_FALSE(outil->GetRectZoom(r, XPoint2(3, 3), XPoint2(3, 3)));

  const platform::Point a{100, 280}, b{500, 300};
  const XPoint2 ua = Utilisateur(a), ub = Utilisateur(b);
  host_.pressMouse(*vue_, a);
  host_.moveMouse(*vue_, b);
  host_.releaseMouse(*vue_, b);
  EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
  EXPECT_NEAR(Courante().centre.x, (ua.x + ub.x) / 2, 1e-6);
  EXPECT_NEAR(Courante().centre.y, (ua.y + ub.y) / 2, 1e-6);
  const Rect2 apres = Dessin()->GetUserRect();
  EXPECT_NEAR(apres.xmax - apres.xmin, std::fabs(ub.x - ua.x), 1e-3 * std::fabs(ub.x - ua.x));
  EXPECT_EQ(Commande(31007), 0);
  EXPECT_EQ(Courante(), avant);
}

// Click 1 fixes the centre; a second click where the first was keeps the scale and only
// re-centres; moving up by half the view's height doubles the scale; the view is unchanged until
// click 2, and the dynamic zoom is not remembered.
TEST_F(ZoomTest, DynamicZoomFollowsThePointerHeight) {
  const Vue avant{XPoint2(0, 0), 1, 100};
  const platform::Point p1{400, 300};
  const int32_t demi = static_cast<int32_t>(HauteurVue() / 2);
  struct Cas {
    platform::Point second;
    double echelle;
  } cas[] = {
      {p1, 0.01},
      {{p1.x + 50, p1.y}, 0.01},  // as high as click 1
      {{p1.x, p1.y - demi}, 0.02},
  };
  for (const Cas& c : cas) {
    Poser(Vue{XPoint2(9, 9), 1, 10});
    Poser(avant);
    ASSERT_EQ(Commande(FoncZoomD::kCommande), 0);
    const XPoint2 centre = Utilisateur(p1);
    host_.click(*vue_, p1);
    host_.moveMouse(*vue_, c.second);
    EXPECT_EQ(Courante(), avant) << "the view changes only at click 2";
    host_.click(*vue_, c.second);
    EXPECT_EQ(doc_->FonctionActive(), doc_->FonctionRepetitive());
    EXPECT_NEAR(Courante().centre.x, centre.x, 1e-6);
    EXPECT_NEAR(Courante().centre.y, centre.y, 1e-6);
    EXPECT_NEAR(Dessin()->GetEchelle(), c.echelle, 1e-9);
    EXPECT_EQ(Commande(31007), 0);
    EXPECT_EQ(Courante(), (Vue{XPoint2(9, 9), 1, 10})) << "31007 skips the dynamic zoom";
  }
}

// The zoom outline shows over the model one frame at a time: seventeen rectangles growing from
// the box of the new view (half the view's size, centred on the pointer) to the whole view, a
// trail of six at once, and a last frame without any.
TEST_F(ZoomTest, ZoomingInShowsTheOutlineOverTheModel) {
  Poser({XPoint2(0, 0), 1, 100});
  const platform::Point pixel{300, 200};
  const XPoint2 pointeur = Utilisateur(pixel);
  Pointer(XPoint3(pointeur.x, pointeur.y, 0));
  vue_->invalidateAll();
  host_.updateAll();
  ASSERT_TRUE(vue_->ImageModeleValide());
  port_.clearLog();
  ASSERT_EQ(Commande(31009), 0);

  // Each frame puts the model's picture back, then draws its rectangles, each one path.
  std::vector<std::vector<platform::gfx::Record>> images;
  for (const platform::gfx::Record& r : port_.log()) {
    if (r.op == "copyBits")
      images.emplace_back();
    else if ((r.op == "moveToPoint" || r.op == "addLineToPoint") && !images.empty())
      images.back().push_back(r);
  }
  ASSERT_GE(images.size(), 23u);
  const size_t attendus[] = {1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 4, 3, 2, 1, 0};
  for (size_t i = 0; i < 23; ++i) EXPECT_EQ(images[i].size(), 5 * attendus[i]) << "frame " << i;
  // The first rectangle: the new view, half as wide and high, around the pointer.
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const platform::gfx::Record& r : images[0])
    for (size_t k = 0; k + 1 < r.args.size(); k += 2) {
      xmin = std::min(xmin, r.args[k]);
      xmax = std::max(xmax, r.args[k]);
      ymin = std::min(ymin, r.args[k + 1]);
      ymax = std::max(ymax, r.args[k + 1]);
    }
  EXPECT_NEAR((xmin + xmax) / 2, pixel.x, 1);
  EXPECT_NEAR((ymin + ymax) / 2, pixel.y, 1);
  EXPECT_NEAR(xmax - xmin, vue_->extent().width() / 2.0, 1);
  EXPECT_NEAR(ymax - ymin, vue_->extent().height() / 2.0, 1);
  EXPECT_EQ(Courante(), (Vue{pointeur, 1, 50})) << "then the view zooms";
}

// A scroll is a view change like a zoom: 31007 brings back the view before it, and the bars follow.
TEST_F(ZoomTest, ThePreviousViewUndoesAScroll) {
  auto* barre = dynamic_cast<TKiVScrollBar*>(
      doc_->GetKiVWin()->findSubView(platform::fourCharCode("hsrl")));
  ASSERT_NE(barre, nullptr);
  const Vue avant{XPoint2(5000, 3000), 1, 100};
  Poser(avant);
  doc_->UpdateScrolls();
  ASSERT_EQ(barre->value(), 50);
  host_.click(*barre, {barre->thumb().right + 4, 8});
  const int32_t page = barre->GetPageStep();
  EXPECT_EQ(Courante(), (Vue{XPoint2((50 + page) * 100, 3000), 1, 100}));
  EXPECT_EQ(Commande(31007), 0);
  EXPECT_EQ(Courante(), avant);
  EXPECT_EQ(barre->value(), 50);
}

// Every command of the family is an item of the View menu of the menu bar, and has a prompt.
TEST_F(ZoomTest, TheViewMenuHoldsTheFamily) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  std::set<int32_t> commandes;
  for (int16_t id : barre->menus) {
    const platform::Menu* menu = bundle.findMenu(id);
    if (menu != nullptr && menu->title == "View")
      for (const platform::MenuItem& item : menu->items) commandes.insert(item.command);
  }
  for (int16_t c : {31007, 31008, 31009, 31010, 31011, 31012, 31013, 31014, 31015, 31016, 31017,
                    31018, 31019, 31020, 31022, 31044}) {
    EXPECT_TRUE(commandes.count(c)) << c;
    EXPECT_STRNE(Fonction::GetTexte(static_cast<uint32_t>(c), 0), "?") << c;
  }
}

}  // namespace
