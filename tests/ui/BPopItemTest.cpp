// The picture pop-ups: cell rectangles and the cell under a point, tracking a press through the
// grid (the value follows, a release outside gives the start back without a callback), the
// "Auto" strip, the colour picker and sampler, and the insertion point's origin marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsEssai.h"
#include "foundation/EValue.h"
#include "platform/Text.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "ui/BPopItem.h"
#include "ui/Binders.h"

namespace {

using items_essai::Appels;
using items_essai::Items;
using kivtest::Code;
using platform::Point;
using platform::Rect;

class PopItems : public Items {
 protected:
  // A press in the middle of the item, moves through `chemin` (item coordinates), release at the
  // last point.
  void Glisser(kivtest::DialogueScripte& page, const char* id, const std::vector<Point>& chemin,
               platform::Modifiers mods = platform::kNoModifier) {
    platform::View* item = page.Item<platform::View>(id);
    ASSERT_NE(item, nullptr);
    platform::Window& w = *page.Fenetre();
    const Point milieu{item->frame().width() / 2, item->frame().height() / 2};
    app_.mouseDown(w, item->localToWindow(milieu), mods);
    for (const Point& p : chemin) app_.mouseMoved(w, item->localToWindow(p), mods);
    app_.mouseUp(w, item->localToWindow(chemin.empty() ? milieu : chemin.back()), mods);
    app_.processCommands();
  }
  // The item-coordinate point in the middle of cell (column, row) of a grid of cells w × h.
  static Point Cellule(const platform::View* item, int colonne, int ligne, int w, int h) {
    return Point{item->frame().width() + colonne * w + w / 2, ligne * h + h / 2};
  }
};

// A service that answers the picker and the sampler from the test.
struct CouleurEssai : ServiceCouleur {
  bool confirme = true;
  uint32_t choix = 0x123456;
  uint32_t pixel = 0;
  int ouvertures = 0;
  bool Choisir(uint32_t, uint32_t* choisie) override {
    ++ouvertures;
    if (confirme) *choisie = choix;
    return confirme;
  }
  bool PixelSous(Point, uint32_t* couleur) override {
    *couleur = pixel;
    return true;
  }
};

TEST_F(PopItems, CellRectanglesAndTheCellUnderAPointFollowTheGrid) {
  auto page = Page(9003);
  EULong couleur(0);
  uint8_t automatique = 1;
  EShort epaisseur(2);
  ASSERT_EQ(IColor(page->Fenetre(), Code("coa2"), &couleur, nullptr, &automatique), 0);
  ASSERT_EQ(ISelEp(page->Fenetre(), Code("epai"), &epaisseur, nullptr, nullptr), 0);
  auto* c = page->Item<BColor>("coa2");
  auto* e = page->Item<BSelEp>("epai");
  // Colours: 16 × 16 cells of 10 × 10 over 160 × 160, the "Auto" strip below (176 high).
  EXPECT_EQ(c->GetItemRect(0), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(c->GetItemRect(17), (Rect{10, 10, 20, 20}));
  EXPECT_EQ(c->GetItemRect(255), (Rect{150, 150, 160, 160}));
  EXPECT_EQ(c->GetItemRect(256), (Rect{0, 160, 160, 176}));
  // Line widths: one column of five 128 × 16 cells, no strip.
  EXPECT_EQ(e->GetItemRect(3), (Rect{0, 48, 128, 64}));
  const struct {
    BPopItem* item;
    Point p;
    uint32_t cellule;
  } cas[] = {
      {c, {5, 5}, 0},     {c, {25, 12}, 18},  {c, {159, 159}, 255},
      {c, {3, 165}, 256}, {c, {-13, 5}, 256}, {c, {5, -20}, 256},
      {e, {100, 40}, 2},  {e, {10, 79}, 4},   {e, {10, 81}, 5},
  };
  for (const auto& k : cas) EXPECT_EQ(k.item->GetItem(k.p), k.cellule) << k.p.x << "," << k.p.y;
}

TEST_F(PopItems, TheHoverFrameIsErasedBeforeTheNextCellIsFramed) {
  auto page = Page(9003);
  EShort type(0);
  ISelTx(page->Fenetre(), Code("texu"), &type, nullptr, nullptr);
  auto* item = page->Item<BSelTx>("texu");
  item->TrackBegin(Point{5, 5});
  ASSERT_NE(item->GetPopupView(), nullptr);
  const struct {
    Point p;
    int32_t cellule;
    bool cadre;
  } suite[] = {{{10, 20}, 1, true}, {{10, 20}, 1, true},  {{10, 40}, 1, false},
               {{10, 40}, 2, true}, {{-5, 40}, 2, false}, {{-5, 40}, -1, false}};
  for (const auto& k : suite) {
    EXPECT_EQ(item->Select(k.p), k.cellule) << k.p.x << "," << k.p.y;
    EXPECT_EQ(item->CadreSurvol(), k.cadre);
  }
  item->TrackEnd(Point{5, 5});
  EXPECT_EQ(item->GetPopupView(), nullptr);
}

TEST_F(PopItems, DraggingThroughTheGridSetsTheValueAndTheReleaseCallsBack) {
  auto page = Page(9003);
  EShort type(1);
  Appels::Zero();
  ISelTx(page->Fenetre(), Code("texu"), &type, &Appels::Proc, nullptr);
  auto* item = page->Item<BSelTx>("texu");
  // Through cell 5 to cell 7 of the line types (128 × 16 cells).
  Glisser(*page, "texu", {Cellule(item, 0, 5, 128, 16), Cellule(item, 0, 7, 128, 16)});
  EXPECT_EQ(type.GetValeur(), 7);
  EXPECT_EQ(Appels::n, 1);
  EXPECT_EQ(Appels::dernier, item);
  EXPECT_EQ(item->GetPopupView(), nullptr);  // the grid is closed again
  // Released on the cell of the current value: unchanged, and still a callback.
  Glisser(*page, "texu", {Cellule(item, 0, 7, 128, 16)});
  EXPECT_EQ(type.GetValeur(), 7);
  EXPECT_EQ(Appels::n, 2);
}

TEST_F(PopItems, ReleasingOutsideTheGridGivesTheStartValueBackWithoutCallback) {
  auto page = Page(9003);
  EShort epaisseur(2);
  Appels::Zero();
  ISelEp(page->Fenetre(), Code("epai"), &epaisseur, &Appels::Proc, nullptr);
  auto* item = page->Item<BSelEp>("epai");
  bool suivi = false;
  platform::View* grille = nullptr;
  // While held over cell 4 the value follows; then out of the grid, to the left of the item.
  platform::Window& w = *page->Fenetre();
  app_.mouseDown(w, item->localToWindow(Point{5, 5}), platform::kNoModifier);
  app_.mouseMoved(w, item->localToWindow(Cellule(item, 0, 4, 128, 16)), platform::kNoModifier);
  suivi = epaisseur.GetValeur() == 4;
  grille = item->GetPopupView();
  app_.mouseMoved(w, item->localToWindow(Point{-30, 5}), platform::kNoModifier);
  app_.mouseUp(w, item->localToWindow(Point{-30, 5}), platform::kNoModifier);
  app_.processCommands();
  EXPECT_TRUE(suivi);
  ASSERT_NE(grille, nullptr);
  EXPECT_EQ(epaisseur.GetValeur(), 2);
  EXPECT_EQ(Appels::n, 0);
}

TEST_F(PopItems, TheAutoStripSetsTheFlagAndKeepsTheValue) {
  auto page = Page(9003);
  EULong brosse(3);
  uint8_t automatique = 1;
  ISelBr(page->Fenetre(), Code("bros"), &brosse, nullptr, &automatique);
  auto* item = page->Item<BSelBr>("bros");
  // The strip lies below the 16 rows of 16-pixel cells.
  Glisser(*page, "bros", {Point{item->frame().width() + 30, 16 * 16 + 8}});
  EXPECT_EQ(automatique, 0);
  EXPECT_EQ(brosse.GetValeur(), 3u);
  item->RestoreValue();
  EXPECT_EQ(item->GetCourant(), 256);  // the closed item shows "Auto"
  // A cell again: the flag comes back on.
  Glisser(*page, "bros", {Cellule(item, 2, 1, 16, 16)});
  EXPECT_EQ(automatique, 1);
  EXPECT_EQ(brosse.GetValeur(), 18u);
}

TEST_F(PopItems, TheColourGridWritesTableColoursAndOptionOpensThePicker) {
  auto page = Page(9003);
  CouleurEssai service;
  InstallerServiceCouleur(&service);
  EULong couleur(BColor::CouleurDe(0));
  uint8_t automatique = 0;
  Appels::Zero();
  IColor(page->Fenetre(), Code("coa2"), &couleur, &Appels::Proc, &automatique);
  auto* item = page->Item<BColor>("coa2");
  Glisser(*page, "coa2", {Cellule(item, 3, 2, 10, 10)});
  EXPECT_EQ(couleur.GetValeur(), BColor::CouleurDe(35));
  EXPECT_EQ(automatique, 1);
  EXPECT_EQ(Appels::n, 1);
  // Option-click: no grid, the picker; a confirmed colour is written with the flag.
  automatique = 0;
  Glisser(*page, "coa2", {}, platform::kOptionKey);
  EXPECT_EQ(service.ouvertures, 1);
  EXPECT_EQ(couleur.GetValeur(), 0x123456u);
  EXPECT_EQ(automatique, 1);
  EXPECT_EQ(Appels::n, 2);
  // A cancelled picker changes nothing.
  service.confirme = false;
  Glisser(*page, "coa2", {}, platform::kOptionKey);
  EXPECT_EQ(couleur.GetValeur(), 0x123456u);
  EXPECT_EQ(Appels::n, 2);
  // Option held outside the open grid samples the pixel under the pointer.
  service.pixel = BColor::CouleurDe(9);
  platform::Window& w = *page->Fenetre();
  app_.mouseDown(w, item->localToWindow(Point{5, 5}), platform::kNoModifier);
  app_.mouseMoved(w, item->localToWindow(Point{-40, 5}), platform::kOptionKey);
  app_.mouseUp(w, item->localToWindow(Point{-40, 5}), platform::kOptionKey);
  app_.processCommands();
  EXPECT_EQ(couleur.GetValeur(), BColor::CouleurDe(9));
  EXPECT_EQ(Appels::n, 3);
  InstallerServiceCouleur(nullptr);
}

// Near the screen's right edge the grid opens touching the item's left side, and near its
// bottom it rises, so that every cell stays on the screen and can be chosen.
TEST_F(PopItems, TheGridStaysOnTheScreenAtItsEdges) {
  auto page = Page(9003);
  EULong couleur(BColor::CouleurDe(0));
  uint8_t automatique = 1;
  IColor(page->Fenetre(), Code("coa2"), &couleur, nullptr, &automatique);
  auto* item = page->Item<BColor>("coa2");
  // The page far enough from the screen's left edge for the grid to fit left of the item.
  platform::Window& fenetre = *page->Fenetre();
  const Rect f = fenetre.frame();
  fenetre.setFrame(Rect{f.left + 300, f.top, f.right + 300, f.bottom}, false);
  const Point g = item->localToGlobal(Point{0, 0});
  const int32_t w = item->frame().width();
  const struct {
    int32_t bas;  // the screen's bottom below the item's top
    int32_t haut;  // the grid's top in the item's coordinates
  } cas[] = {{1000, 0}, {100, 100 - 176}};
  for (const auto& c : cas) {
    host_.setScreen(Rect{0, 0, g.x + w + 100, g.y + c.bas});
    Glisser(*page, "coa2", {Point{-160 + 3 * 10 + 5, c.haut + 2 * 10 + 5}});
    EXPECT_EQ(couleur.GetValeur(), BColor::CouleurDe(35)) << c.bas;
    couleur.Set(BColor::CouleurDe(0));
  }
  host_.setScreen(Rect{0, 0, 1280, 1024});
}

TEST_F(PopItems, AColourOutsideTheTableTakesTheNearestPosition) {
  const uint32_t table = BColor::CouleurDe(40);
  const uint32_t voisine = table ^ 0x000001;  // one step off in blue
  EXPECT_EQ(BColor::PositionDe(table), 40u);
  EXPECT_EQ(BColor::PositionDe(voisine), 40u);
  EXPECT_NE(BColor::CouleurDe(BColor::PositionDe(voisine)), voisine);
}

// The texts a closed item draws.
std::vector<std::u16string> Textes(platform::View* item) {
  platform::gfx::Recorder r;
  item->draw(&r, item->extent());
  std::vector<std::u16string> textes;
  for (const auto& e : r.only("showText")) textes.push_back(e.text);
  return textes;
}

// A closed colour item wide enough shows the grid position of a table colour; a colour off the
// table shows none, and neither do the 10-pixel cells of the grid.
TEST_F(PopItems, AClosedTableColourShowsItsGridPosition) {
  auto page = Page(9003);
  EULong couleur(BColor::CouleurDe(40));
  IColor(page->Fenetre(), Code("coul"), &couleur, nullptr, nullptr);
  platform::View* item = page->Item<platform::View>("coul");
  EXPECT_EQ(Textes(item), std::vector<std::u16string>{u"40"});
  couleur.Set(BColor::CouleurDe(40) ^ 0x000001);
  EXPECT_TRUE(Textes(item).empty());
  // White carries a black number, black a white one; a swatch of 14 pixels or less has no room.
  const uint32_t blanc = BColor::PositionDe(0xFFFFFF), noir = BColor::PositionDe(0);
  ASSERT_EQ(BColor::CouleurDe(blanc) & 0xFFFFFF, 0xFFFFFFu);
  ASSERT_EQ(BColor::CouleurDe(noir) & 0xFFFFFF, 0u);
  const struct {
    uint32_t position;
    double cote;
    size_t textes;
    double gris;  // of the number
  } cas[] = {
      {blanc, 40, 1, 0}, {noir, 40, 1, 1}, {noir, 10, 0, 0}, {noir, 14, 0, 0}, {noir, 15, 1, 1}};
  for (const auto& k : cas) {
    platform::gfx::Recorder r;
    BColor::DrawItemColor(&r, BColor::CouleurDe(k.position), k.cote, k.cote);
    const auto textes = r.only("showText");
    ASSERT_EQ(textes.size(), k.textes) << k.position << " " << k.cote;
    if (k.textes == 0) continue;
    EXPECT_EQ(textes[0].text, platform::macRomanToUtf16(std::to_string(k.position)));
    EXPECT_EQ(textes[0].fill[0], k.gris) << k.position;
  }
}

TEST_F(PopItems, EndSymbolsDrawTheirLineAndTheSymbolOfTheirSide) {
  auto page = Page(9003);
  EShort symbole(0);
  auto* item = page->Item<BExtCot>("extc");
  const struct {
    int16_t cote, symbole;
    size_t traits;  // the line, then the symbol's strokes
  } cas[] = {{-1, 0, 1}, {-1, 5, 2}, {1, 1, 3}, {1, 6, 2}, {0, 5, 0}};
  for (const auto& k : cas) {
    symbole.Set(k.symbole);
    IBExtCot(page->Fenetre(), Code("extc"), &symbole, k.cote, nullptr, nullptr);
    platform::gfx::Recorder r;
    item->DrawItem(&r, uint32_t(k.symbole), 64, 17);
    EXPECT_EQ(r.only("strokePath").size(), k.traits) << k.cote << " " << k.symbole;
  }
}

TEST_F(PopItems, TheInsertionPointStoresTheOriginMarker) {
  auto page = Page(9003);
  EShort point(4);
  IInsertPt(page->Fenetre(), Code("inse"), &point, nullptr, nullptr);
  auto* item = page->Item<BInsertPt>("inse");
  // Markers are 3 × 3 pixels around their device points; each is found at its own place.
  for (int i = 0; i < BInsertPt::kNbMarques; ++i) {
    const Rect r = item->GetItemRect(uint32_t(i));
    EXPECT_EQ(r.width(), 3);
    const uint32_t trouve = item->GetItem(Point{r.left + 1, r.top + 1});
    const Rect r2 = item->GetItemRect(trouve);
    EXPECT_TRUE(trouve == uint32_t(i) || (r2.left <= r.left + 1 && r.left + 1 <= r2.right)) << i;
  }
  const Rect r = item->GetItemRect(27);
  Glisser(*page, "inse", {Point{item->frame().width() + r.left + 1, r.top + 1}});
  EXPECT_EQ(point.GetValeur(), 27);
  EXPECT_EQ(Textes(item), (std::vector<std::u16string>{u"+"}));
  // Away from every marker the selection stands.
  EXPECT_EQ(item->GetItem(Point{119, 1}), 27u);
}

}  // namespace
