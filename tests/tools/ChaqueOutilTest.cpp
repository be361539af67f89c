// Every tool of the menus and of the palettes, in a plan, an elevation and a layout sheet, given a
// click far from every element (and, when it asks for more clicks, the rest of its gesture there):
// nothing saved changes, and the message line says why nothing was made. The tools are the
// commands of the menus and of the palettes' buttons that leave a tool of their own in hand, so a
// tool added to a menu or a palette joins the sweep. Each tool is swept twice: taken afresh, and
// again after a use on the plan's elements undone with the tool still in hand, so that what it
// kept of that use is not taken for the far click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OutilsEssai.h"
#include "database/ElemTypes.h"
#include "params/Acc2Param.h"
#include "platform/Resources.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"
#include "ui/UIAtLaunch.h"

namespace chaque_outil {

namespace fs = std::filesystem;

// The tool is finished (said when a one-shot tool gives back the hand).
constexpr int16_t kMessageOutilFini = 175;

// Tools that make their element, or change what the document keeps of its view, wherever they are
// clicked: a click far from everything is as good a place as any, so they are not asked to make
// nothing there (nor to say why, since they made something).
const std::map<int32_t, const char*>& FaitPartout() {
  static const std::map<int32_t, const char*> kTable = {
      {1000, "a wall between any two points"},
      {1001, "a chain of walls through any points"},
      {1003, "a block on any four points"},
      {1004, "a block of the set length from any point"},
      {1005, "a block at any insertion point"},
      {1012, "a block of the set length from any point"},
      {1020, "a prism on any three points"},
      {1021, "a prism on any three points"},
      {1022, "a chain of prisms through any points"},
      {1023, "a chain of prisms through any points"},
      {1200, "a segment between any two points"},
      {1201, "a chain of segments through any points"},
      {1205, "a segment of the set length from any point"},
      {1206, "a segment of the set length about any point"},
      {1207, "a segment offset from any line"},
      {1208, "parallel lines along any line"},
      {1300, "a circle about any centre"},
      {1301, "a circle on any diameter"},
      {1302, "a circle through any three points"},
      {1303, "a circle about any centre through any point"},
      {1306, "concentric circles about any centre"},
      {1307, "an arc through any three points"},
      {1308, "an arc about any centre"},
      {1311, "an arc about any centre"},
      {1312, "an arc about any centre"},
      {1313, "an arc about any centre"},
      {1900, "a point anywhere"},
      {1901, "a point at a distance from any point"},
      {1902, "points along any line"},
      {1903, "points along any line"},
      {1904, "points along any line"},
      {1905, "points along any line"},
      {1400, "the input text at any point"},
      {1401, "a leader through any points"},
      {1404, "the input text along any line"},
      {1405, "the input text along any line"},
      {1500, "a dimension between any two points"},
      {1502, "a chain of dimensions through any points"},
      {1503, "a chain of dimensions through any points"},
      {1508, "an angle dimension on any three points"},
      {1514, "a chain of dimensions through any points"},
      {1600, "a contour through any points"},
      {1601, "a rectangle on any two corners"},
      {1602, "a rectangle on any two corners"},
      {1603, "a rectangle on any two corners"},
      {1604, "a rectangle on any two corners"},
      {1605, "a line through any points"},
      {1607, "a room through any corners"},
      {1613, "a polygon about any centre"},
      {1614, "a polygon about any centre"},
      {1615, "an ellipse about any centre"},
      {1616, "an ellipse about any centre"},
      {1617, "a room through any corners"},
      {1608, "a room of the area searched about any click, walls or none"},
      {1618, "a room of the area searched about any click, walls or none"},
      {2100, "a placed drawing at any point of the sheet"},
      {2104, "a new fitted drawing from any corner, when no drawing is under the click"},
      {2105, "a placed drawing in any frame of the sheet"},
      {31012, "the view zoomed on any box"},
      {31014, "the view centred on any point"},
      {31015, "the view centred on any point"},
      {31016, "the view centred on any point"},
      {31017, "the view centred on any point"},
      {31029, "the grid laid through any two points"},
      {31044, "the view zoomed by any drag"},
      {32012, "the working plane through any two points"},
      {32014, "the working plane through any three points"},
      {32018, "the working plane's normal turned by any drag"},
      {32204, "the section view by any plane"},
      {32207, "the cut view by any plane"},
      {32208, "the visible box on any two corners"},
      {32219, "the view turned towards any point"},
      {32239, "the working plane through any point"},
      {32251, "the working plane moved to any point"},
      {32305, "the print frame placed at any point"},
  };
  return kTable;
}

// Tools that, clicked where there is nothing for them, do nothing and say nothing, as their own
// description has it.
const std::map<int32_t, const char*>& Muets() {
  static const std::map<int32_t, const char*> kTable = {
      {9996, "a click on nothing clears the selection"},
      {9997, "a click on nothing clears the selection"},
      {1002, "a one-shot pick: on nothing it gives back the hand"},
      {11000, "a transform never fails: it moves an empty selection"},
      {11001, "a transform never fails: it turns an empty selection"},
      {11002, "a transform never fails: it turns an empty selection"},
      {11003, "a transform never fails: it mirrors an empty selection"},
      {11004, "a transform never fails: it moves an empty selection"},
      {11005, "a transform never fails: it scales an empty selection"},
      {11007, "a transform never fails: it turns an empty selection"},
      {11008, "a transform never fails: it copies an empty selection"},
      {11010, "a transform never fails: it copies an empty selection"},
      {11012, "a transform never fails: it copies an empty selection"},
      {11013, "a transform never fails: it copies an empty selection"},
      {11015, "a transform never fails: it copies an empty selection"},
      {11016, "a transform never fails: it copies an empty selection"},
      {11017, "a transform never fails: it copies an empty selection"},
      {11019, "a transform never fails: it scales an empty selection"},
      {11020, "a transform never fails: it copies an empty selection"},
      {1402, "a click on no text turns nothing and says nothing"},
      {1519, "a click on no dimension turns nothing and says nothing"},
      {1504, "a click on no circle is ignored"},
      {1505, "a click on no circle is ignored"},
      {1506, "a click on no circle is ignored"},
      {1507, "a click on no circle is ignored"},
      {23010, "a cutting line that crosses nothing cuts nothing"},
      {31054, "the pipette on no element takes nothing"},
      {31055, "the pipette on no element takes nothing"},
  };
  return kTable;
}

// Far clicks that change the document as the tools' own descriptions have it, by view, tool and
// variant (after a use undone, or afresh): they are not clicked, so that what they change does not
// stay for the tools after them, and they are printed on each run with the reason.
struct Ecart {
  const char* vue;
  int32_t commande;
  bool apresUsage;
  const char* quoi;
};
const Ecart* TrouverEcart(const std::string& vue, int32_t c, bool apresUsage) {
  // A transform's undo point is taken at its action, after its first click selected the element
  // under it: the undo gives the element back selected, drawn so, and a transform moves what is
  // selected wherever its clicks are.
  static const char* kTransforme =
      "undone, the element its first click picked is back selected, and a transform moves the "
      "selection wherever it is clicked";
  // Where no wall closes the searched region, the region is the whole rectangle the two clicks
  // span, and the roof covers it.
  static const char* kToit = "a hipped roof covers the searched rectangle where no wall closes it";
  // The flip holds the text the pointer last passed over, and the click turns it wherever it lands.
  static const char* kRetourne =
      "the text the pointer passed over during the use stays held, and the click turns it";
  static const Ecart kTable[] = {
      {"plan", 1402, true, kRetourne},
      {"plan", 11000, true, kTransforme},   {"plan", 11001, true, kTransforme},
      {"plan", 11002, true, kTransforme},   {"plan", 11003, true, kTransforme},
      {"plan", 11004, true, kTransforme},   {"plan", 11005, true, kTransforme},
      {"plan", 11007, true, kTransforme},   {"plan", 11008, true, kTransforme},
      {"plan", 11010, true, kTransforme},   {"plan", 11012, true, kTransforme},
      {"plan", 11013, true, kTransforme},   {"plan", 11015, true, kTransforme},
      {"plan", 11016, true, kTransforme},   {"plan", 11017, true, kTransforme},
      {"plan", 11019, true, kTransforme},   {"plan", 11020, true, kTransforme},
      {"layout", 11000, true, kTransforme},
      {"plan", 1095, false, kToit},         {"plan", 1095, true, kToit},
      {"layout", 1095, false, kToit},       {"layout", 1095, true, kToit},
  };
  for (const Ecart& e : kTable)
    if (vue == e.vue && e.commande == c && e.apresUsage == apresUsage) return &e;
  return nullptr;
}

class ChaqueOutil : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
  }

  // Every command of the menus, then of the palettes' buttons not in a menu; with the View menu's
  // elevations.
  std::vector<int32_t> Commandes() {
    const auto elevations = [&](const platform::MenuItem& item) {
      if (std::strncmp(item.text.c_str(), "Elevation", 9) == 0) {
        if (elevation_ == 0) elevation_ = item.command;
        elevations_[item.text] = item.command;
      }
    };
    std::vector<int32_t> commandes;
    for (const auto& [menu, c] : outils_essai::CommandesDuDocument(elevations))
      commandes.push_back(c);
    return commandes;
  }

  // The plan: a wall and a text beside it. Made again where an earlier tool
  // left it without them (a change its undo did not take back, or more steps than undo keeps):
  // every tool meets the same plan.
  void Plan() {
    if (Vivants(kTypeBloc).empty()) {
      ASSERT_NE(Mur(kMurX0, kMurY, kMurX1, kMurY), 0u);
    }
    if (Vivants(kTypeTexte).empty()) {
      ASSERT_TRUE(host_.chooseCommand(kCmdTexte));
      app_.processCommands();
      Aller(kTexte);
      Clic(kTexte.first, kTexte.second);
    }
    Defaut();
    ASSERT_EQ(Vivants(kTypeTexte).size(), 1u) << Ligne();
  }
  // A layout sheet placing a plan of one block in a frame.
  void Feuille() {
    const fs::path plan = temp_.root() / "Plan.kiv";
    NouvelleFeuille(plan);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
    host_.moveMouse(*vue_, Pixel(-9000, -5000));
    host_.pressMouse(*vue_, Pixel(-9000, -5000));
    host_.moveMouse(*vue_, Pixel(-1000, 1000));
    host_.releaseMouse(*vue_, Pixel(-1000, 1000));
    Defaut();
    ASSERT_EQ(Vivants(kTypeAccessoire2D).size(), 1u) << Ligne();
  }

  void Aller(std::pair<double, double> p) { host_.moveMouse(*vue_, Pixel(p.first, p.second)); }
  // The default tool in hand, the document's window in front (a tool may have opened another),
  // nothing selected (a selection is no step to undo, and a tool that acts on it would act on
  // what an earlier tool left selected).
  void Defaut() {
    if (platform::Window* w = vue_->window(); w != nullptr && app_.frontWindow() != w)
      app_.bringToFront(w);
    for (uint32_t id = 1; id <= base_->GetNbElem(); ++id)
      if (ElemBase* e = base_->GetElemBase(id)) e->FlagOFF(kElemSelect);
    base_->Unlock();
    host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
    app_.processCommands();
  }
  std::vector<char> Sauve() {
    const fs::path p = temp_.root() / "copie.kiv";
    if (doc_->doWrite(p, true) != 0) return {};
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  // Steps back to `reserves` snapshots, as far as undo goes.
  void Defaire(uint32_t reserves) {
    for (uint32_t n = base_->GetNbReserves(); n > reserves && base_->IsUndoable(); --n)
      host_.chooseCommand(TKivDoc::kCommandeAnnuler);
    app_.processCommands();
  }
  bool EnMain(int32_t c) const {
    const Fonction* f = doc_->FonctionActive();
    return f != nullptr && f->GetCommande() == static_cast<uint32_t>(c);
  }

  // The tool `c` in hand clicked at the points `ou` in turn while it waits for more, from its
  // first step, or until the points run out. The message line after the last click.
  std::string Geste(int32_t c, const std::vector<platform::Point>& ou) {
    std::string ligne;
    for (size_t i = 0; i < ou.size(); ++i) {
      gAfficheMessageBuffer[0] = 0;
      host_.moveMouse(*vue_, ou[i]);
      host_.click(*vue_, ou[i]);
      app_.processCommands();
      ligne = Ligne();
      dernier_ = ou[i];
      if (!EnMain(c) || doc_->FonctionActive()->GetEtape() == 0) break;
    }
    return ligne;
  }

  // The far points: near the view's upper left corner, away from what the view shows; on a sheet,
  // points of the sheet away from the placed drawing.
  std::vector<platform::Point> Loin() const {
    if (doc_->IsLayout()) {
      std::vector<platform::Point> p;
      for (const auto& [x, y] : std::vector<std::pair<double, double>>{
               {6000, 8000}, {9000, 8000}, {9000, 11000}, {6000, 11000}, {7500, 9500}})
        p.push_back(Pixel(x, y));
      return p;
    }
    return {{40, 40}, {120, 40}, {120, 110}, {40, 110}, {80, 75}};
  }

  // One view: each tool clicked far from everything there, afresh and after a use undone. `montrer`
  // shows the view with the default tool in hand; `usage` are the model points of a use.
  void Balayer(const std::string& nom, const std::function<void()>& montrer,
               const std::vector<std::pair<double, double>>& usage) {
    std::vector<platform::Point> pres;
    montrer();
    for (const auto& [x, y] : usage) pres.push_back(Pixel(x, y));
    int outils = 0;
    for (int32_t c : commandes_) {
      SCOPED_TRACE(nom + ", command " + std::to_string(c));
      for (bool apresUsage : {false, true}) {
        montrer();
        const std::vector<char> avant = Sauve();
        const uint32_t reserves = base_->GetNbReserves();
        host_.moveMouse(*vue_, Loin().back());
        host_.chooseCommand(c);
        app_.processCommands();
        if (!EnMain(c) || !doc_->FonctionActive()->EstFini()) {
          // Not a tool here: it acted at once, or asked for nothing.
          Defaut();
          Defaire(reserves);
          break;
        }
        const std::string invite = Ligne();
        if (apresUsage) {
          Geste(c, pres);
          if (!EnMain(c)) {
            // A one-shot tool is over after its use.
            Defaut();
            Defaire(reserves);
            break;
          }
          // Undone with the tool in hand and the pointer where the use left it; the pointer then
          // stirs there before it goes.
          for (uint32_t n = base_->GetNbReserves(); n > reserves && base_->IsUndoable(); --n)
            host_.chooseCommand(TKivDoc::kCommandeAnnuler);
          app_.processCommands();
          host_.moveMouse(*vue_, platform::Point{dernier_.x + 1, dernier_.y});
          if (!EnMain(c) || !doc_->FonctionActive()->EstFini()) {
            Defaut();
            Defaire(reserves);
            break;
          }
        } else {
          ++outils;
        }
        const std::string quand = apresUsage ? "after a use undone" : "afresh";
        if (const Ecart* ecart = TrouverEcart(nom, c, apresUsage)) {
          // Not clicked: what it would change would stay for the tools after it.
          std::printf("[ as said  ] %s, command %d, %s: %s\n", nom.c_str(), c, quand.c_str(),
                      ecart->quoi);
          Defaut();
          Defaire(reserves);
          continue;
        }
        const std::string ligne = Geste(c, Loin());
        Defaut();
        if (FaitPartout().count(c) == 0) {
          EXPECT_TRUE(Sauve() == avant) << quand << ": the far click changed the document (\""
                                        << ligne << "\")";
        }
        if (FaitPartout().count(c) == 0 && Muets().count(c) == 0) {
          EXPECT_TRUE(!ligne.empty() && ligne != invite &&
                      ligne != GetKivMessage(kMessageOutilFini))
              << quand << ": the message line says \"" << ligne << "\"";
        }
        Defaire(reserves);
      }
    }
    std::printf("[ sweep    ] %s: %d tools\n", nom.c_str(), outils);
    EXPECT_GT(outils, 100) << "the tools were not found";
  }

  // The plan lies away from the origin, where a click lands that cannot be carried onto a working
  // plane seen edge-on.
  static constexpr double kMurX0 = 200000.0, kMurX1 = 500000.0, kMurY = 200000.0;
  static constexpr std::pair<double, double> kTexte{300000.0, 300000.0};
  static constexpr double kDemiEpMur = 20000.0;  // half the thickness of a new document's wall
  std::vector<int32_t> commandes_;
  platform::Point dernier_{0, 0};  // where the last click of a gesture was
  int32_t elevation_ = 0;
  std::map<std::string, int32_t> elevations_;  // the View menu's elevations, by their names
};

TEST_F(ChaqueOutil, InAPlanAClickFarFromEverythingMakesNothingAndSaysWhy) {
  Plan();
  if (HasFatalFailure()) return;
  commandes_ = Commandes();
  ASSERT_GT(commandes_.size(), 250u);
  doc_->GetPrefs()->fTrame->fActive = 0;
  Balayer("plan",
          [&] {
            if (Vivants(kTypeBloc).empty() || Vivants(kTypeTexte).empty()) {
              host_.chooseCommand(32200);
              Plan();
            }
            Defaut();
            host_.chooseCommand(32200);
            app_.processCommands();
          },
          {kTexte, {350000, kMurY}, {kMurX1, kMurY}, {350000, kMurY + 10000}});
}

TEST_F(ChaqueOutil, InAnElevationAClickFarFromEverythingMakesNothingAndSaysWhy) {
  Plan();
  if (HasFatalFailure()) return;
  commandes_ = Commandes();
  ASSERT_NE(elevation_, 0);
  doc_->GetPrefs()->fTrame->fActive = 0;
  Balayer("elevation",
          [&] {
            if (Vivants(kTypeBloc).empty() || Vivants(kTypeTexte).empty()) {
              host_.chooseCommand(32200);
              Plan();
            }
            Defaut();
            host_.chooseCommand(elevation_);
            app_.processCommands();
          },
          {kTexte, {350000, kMurY}, {kMurX1, kMurY}, {350000, kMurY + 10000}});
}

TEST_F(ChaqueOutil, OnALayoutSheetAClickFarFromEverythingMakesNothingAndSaysWhy) {
  Feuille();
  if (HasFatalFailure()) return;
  commandes_ = Commandes();
  Balayer("layout", [&] { Defaut(); }, {{-9000, -5000}, {-5000, -5000}, {-5000, -2000}});
}

// Clicks on an element that the far clicks above do not reach: each case's tool, in the view it
// names, given the clicks it names on the plan's wall, does its work rather than answer only that
// the operation could not be completed.
TEST_F(ChaqueOutil, ToolsClickedOnTheWallInEveryViewDoTheirWork) {
  Plan();
  if (HasFatalFailure()) return;
  commandes_ = Commandes();
  ASSERT_NE(elevation_, 0);
  doc_->GetPrefs()->fTrame->fActive = 0;
  const std::string refus = GetKivMessage(TKivDoc::kMessageRefus);
  auto pixel3 = [&](const XPoint3& p) {
    double px = 0, py = 0;
    const XPoint2 q = d_->Projette(p);
    d_->UserToDeviceCoord(q.x, q.y, &px, &py);
    return platform::Point{static_cast<int32_t>(std::lround(px)),
                           static_cast<int32_t>(std::lround(py))};
  };
  auto montrer = [&](int32_t vue) {
    Defaut();
    host_.chooseCommand(vue);
    app_.processCommands();
  };
  auto normale = [&] {
    XPoint3 o;
    XVecteur3 n;
    d_->GetPlanTravail(o, n);
    n.Normer(1.0);
    return n;
  };

  // The plane of a face, clicked on the face of the wall each elevation shows: its normal is the
  // face's, along x or along y.
  const struct {
    const char* vue;
    XPoint3 point;
    bool selonX;
  } kFaces[] = {{"Elevation from -X", XPoint3(kMurX0, kMurY, 100000), true},
                {"Elevation from +X", XPoint3(kMurX1, kMurY, 100000), true},
                {"Elevation from -Y", XPoint3(350000, kMurY - kDemiEpMur, 100000), false},
                {"Elevation from +Y", XPoint3(350000, kMurY + kDemiEpMur, 100000), false}};
  for (const auto& f : kFaces) {
    SCOPED_TRACE(std::string("the plane of a face, clicked on the wall in the ") + f.vue);
    ASSERT_NE(elevations_.count(f.vue), 0u);
    montrer(elevations_[f.vue]);
    host_.chooseCommand(32220);  // the horizontal working plane a new document has
    app_.processCommands();
    const platform::Point face = pixel3(f.point);
    host_.moveMouse(*vue_, face);
    ASSERT_TRUE(host_.chooseCommand(32010));
    app_.processCommands();
    gAfficheMessageBuffer[0] = 0;
    host_.click(*vue_, face);
    app_.processCommands();
    EXPECT_NE(Ligne(), refus);
    const XVecteur3 n = normale();
    EXPECT_NEAR(std::fabs(f.selonX ? n.x : n.y), 1.0, 1e-9) << n.x << " " << n.y << " " << n.z;
  }
  {
    // A vertical working plane, as a section view leaves it, seen edge-on in plan: the typed
    // points lie on it, one above the other where the plan shows them.
    SCOPED_TRACE("a wall's typed points in plan on a working plane seen edge-on");
    montrer(32200);
    d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(-1000, 0, 0));
    ASSERT_TRUE(host_.chooseCommand(1000));
    app_.processCommands();
    const size_t murs = Vivants(kTypeBloc).size();
    gAfficheMessageBuffer[0] = 0;
    Taper(XPoint3(0, 300000, 0), true, Pixel(-500000, -500000));
    Taper(XPoint3(200000, 300000, 0), true, Pixel(-500000, -500000));
    app_.processCommands();
    // Along the plane's normal, the wall's height direction, no wall can be built: said so.
    EXPECT_EQ(Vivants(kTypeBloc).size(), murs);
    EXPECT_EQ(Ligne(), GetKivMessage(kMessageMurSelonNormale));
  }
  // Clicked in plan, away from such a plane's line, the segment tools' points cannot be placed on
  // it: they say so, single, of fixed length and in a chain ended on its last point.
  for (const auto& [commande, clics] :
       {std::pair{kCmdSeg, 2}, std::pair{kCmdSegLongueur, 2}, std::pair{kCmdSegChaine, 3}}) {
    SCOPED_TRACE("segments clicked in plan on a working plane seen edge-on, command " +
                 std::to_string(commande));
    montrer(32200);
    d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(-1000, 0, 0));
    ASSERT_TRUE(host_.chooseCommand(commande));
    app_.processCommands();
    const size_t segments = Vivants(kTypeSegment3).size();
    gAfficheMessageBuffer[0] = 0;
    Clic(100000, 100000);
    for (int i = 1; i < clics; ++i) Clic(400000, 150000);
    app_.processCommands();
    EXPECT_EQ(Vivants(kTypeSegment3).size(), segments);
    EXPECT_EQ(Ligne(), GetKivMessage(kMessageSegmentPlanDeChant));
  }
}

}  // namespace chaque_outil
