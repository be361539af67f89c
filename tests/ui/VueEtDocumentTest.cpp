// What the drawing view shows is what the document holds: every command of the menus and of the
// palettes, chosen on a small plan and clicked where it asks, then undone and redone, leaves the
// view drawing what a full redraw of the same document draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/TKivDoc.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/FourCC.h"
#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "tools/FoncOuv.h"
#include "tools/OutilsEssai.h"
#include "ui/UIAtLaunch.h"

namespace {

namespace gfx = platform::gfx;

// A recording screen that keeps pictures: an offscreen copy of it takes the drawing under way, and
// that copy put back on the screen counts as the drawing it holds, so that the records of a view's
// drawing are what the view shows whether it traced its model or put its kept picture back.
class EcranImages : public gfx::Recorder {
 public:
  using Recorder::Recorder;
  // A drawing of the view begins.
  void DebutDessin() {
    clearLog();
    copies_.clear();
  }
  // The records of the last drawing, kept pictures put back replaced by what they hold.
  std::vector<gfx::Record> Dessin() const {
    std::vector<gfx::Record> out;
    for (size_t i = 0; i < log().size(); ++i) {
      const auto copie = copies_.find(i);
      if (copie != copies_.end()) {
        out.insert(out.end(), copie->second.begin(), copie->second.end());
      } else if (log()[i].op != "newOffscreen" && log()[i].op != "copyBits") {
        out.push_back(log()[i]);
      }
    }
    return out;
  }
  std::unique_ptr<gfx::Surface> newOffscreen(const platform::LongRect& bounds) override {
    Recorder::newOffscreen(bounds);
    return std::make_unique<EcranImages>(bounds.width(), bounds.height());
  }
  void copyBits(gfx::Surface& source, const platform::LongRect& from,
                const platform::LongRect& to) override {
    Recorder::copyBits(source, from, to);
    auto* autre = dynamic_cast<EcranImages*>(&source);
    if (autre == nullptr) return;
    // Onto an offscreen picture: it keeps the screen's drawing; onto the screen: the picture shows.
    image_ = autre->Dessin();
    copies_[log().size() - 1] = autre->image_;
  }

 private:
  std::map<size_t, std::vector<gfx::Record>> copies_;
  std::vector<gfx::Record> image_;
};

bool MemesTraces(const gfx::Record& a, const gfx::Record& b) {
  return a.op == b.op && a.args == b.args && a.text == b.text && a.fore == b.fore &&
         a.lineWidth == b.lineWidth &&
         std::equal(std::begin(a.stroke), std::end(a.stroke), std::begin(b.stroke));
}

// The numbers the palettes' buttons issue.
void BoutonsDeVue(const platform::ViewNode& vue, std::set<int32_t>& out) {
  for (uint32_t classe :
       {FourCC("pctb"), FourCC("ptbs"), FourCC("pcta"), FourCC("pctd"), FourCC("ptbr")})
    if (vue.signature == classe && vue.hasSetting("picture")) out.insert(vue.intSetting("picture"));
  for (const platform::ViewNode& sous : vue.subviews) BoutonsDeVue(sous, out);
}

class VueEtDocument : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    if (HasFatalFailure()) return;
    host_.setSurfaceSource([this](platform::View& v) -> gfx::Surface* {
      if (&v != vue_) return nullptr;
      ecran_.DebutDessin();
      return &ecran_;
    });
  }

  // The small plan: two walls in an L, an opening in the first, a segment apart.
  void Plan() {
    ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
    ASSERT_NE(Mur(0, 0, 0, 400000), 0u);
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    host_.moveMouse(*vue_, Pixel(250000, 10000));
    Clic(250000, 10000);
    ASSERT_TRUE(host_.chooseCommand(1200));
    Clic(200000, 200000);
    Clic(400000, 300000);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
    ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  }

  // What the view shows once the pointer moves over it, against a full redraw of the document,
  // the pointer where it was.
  ::testing::AssertionResult VueJuste(const std::string& quand) {
    const platform::Point p = Pixel(150000, 250000);
    host_.updateAll();
    host_.moveMouse(*vue_, platform::Point{p.x + 3, p.y});
    host_.moveMouse(*vue_, p);
    host_.updateAll();
    const std::vector<gfx::Record> montre = ecran_.Dessin();
    vue_->InvalidateAll();
    host_.updateAll();
    const std::vector<gfx::Record> juste = ecran_.Dessin();
    if (montre.size() == juste.size() &&
        std::equal(montre.begin(), montre.end(), juste.begin(), MemesTraces))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << quand << ": the view shows " << montre.size()
                                         << " records, a full redraw " << juste.size();
  }

  EcranImages ecran_{800, 600};
};

// Commands that leave the plan: files, exports, printing, windows, help, the perspective runs
// (whose result the view shows in place of the plan until the next command) and undo and redo
// themselves.
bool HorsDuPlan(int16_t menu, int32_t c) {
  static const std::set<int16_t> kMenusHors = {1, 12, 5, 9, 13};
  if (kMenusHors.count(menu) != 0) return true;
  return c <= 200 || c == TKivDoc::kCommandeAnnuler || c == TKivDoc::kCommandeRefaire ||
         (c >= 27000 && c <= 27099) || c == 32260 ||
         (c >= TApplicationKiV::kPremiereFenetre &&
          c < TApplicationKiV::kPremiereFenetre + TApplicationKiV::kNbFenetresMenu);
}

// Where a tool asks for clicks: on the first wall, beside the opening, then inside the L.
constexpr std::pair<double, double> kClics[] = {
    {120000.0, 10000.0}, {350000.0, 150000.0}, {100000.0, 300000.0}};

TEST_F(VueEtDocument, EveryCommandUndoneAndRedoneLeavesTheViewAsTheDocument) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  std::vector<std::pair<int16_t, int32_t>> commandes;  // menu (0: a palette), number
  std::set<int32_t> vues;
  std::vector<std::pair<int16_t, int16_t>> menus;  // menu, the menu bar's menu it hangs from
  for (int16_t m : barre->menus) menus.push_back({m, m});
  for (size_t i = 0; i < menus.size(); ++i)
    if (const platform::Menu* menu = bundle.findMenu(menus[i].first))
      for (const platform::MenuItem& item : menu->items) {
        if (item.submenu != 0) menus.push_back({item.submenu, menus[i].second});
        if (item.separator || item.command == 0 || HorsDuPlan(menus[i].second, item.command))
          continue;
        if (vues.insert(item.command).second) commandes.push_back({menus[i].second, item.command});
      }
  std::set<int32_t> boutons;
  for (int16_t id = 1000; id < 1100; ++id)
    if (const platform::ViewTemplate* t = bundle.findView(id)) BoutonsDeVue(t->root, boutons);
  for (int32_t c : boutons)
    if (!HorsDuPlan(0, c) && vues.insert(c).second) commandes.push_back({0, c});
  ASSERT_GT(commandes.size(), 250u);

  Plan();
  ASSERT_TRUE(VueJuste("the plan"));
  for (const auto& [menu, c] : commandes) {
    SCOPED_TRACE("command " + std::to_string(c));
    const uint32_t reserves = base_->GetNbReserves();
    host_.moveMouse(*vue_, Pixel(150000, 250000));
    host_.chooseCommand(c);
    app_.processCommands();
    for (const auto& [x, y] : kClics) {
      host_.moveMouse(*vue_, Pixel(x, y));
      Clic(x, y);
      app_.processCommands();
    }
    host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
    app_.processCommands();
    EXPECT_TRUE(VueJuste("after the command"));
    const uint32_t pas = base_->GetNbReserves() - reserves;
    if (pas == 0 || !base_->IsUndoable()) continue;
    host_.chooseCommand(TKivDoc::kCommandeAnnuler);
    EXPECT_TRUE(VueJuste("undone"));
    host_.chooseCommand(TKivDoc::kCommandeRefaire);
    EXPECT_TRUE(VueJuste("redone"));
    // Back to the plan for the next command.
    for (uint32_t i = 0; i < pas && base_->IsUndoable(); ++i)
      host_.chooseCommand(TKivDoc::kCommandeAnnuler);
    EXPECT_TRUE(VueJuste("undone again"));
    if (HasFailure()) break;
  }
}

}  // namespace
