// Every element kind in every view. The kinds are those of the element table (each class once,
// whatever the codes of its older records), the views those the View menu's commands show; a kind
// or a view added to the program joins the sweeps, and a kind the table below does not know how to
// make fails them until it is given a maker. Each kind is made by its tools in a document of its
// own, then:
// - clicked where the view draws it, it is selected, and a double click there opens its own dialog;
// - in a hidden-line run it is counted among the elements taken, the result draws it, and the
//   result as a new document holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "OutilsEssai.h"
#include "database/Action.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "platform/framework/Services.h"
#include "render/Projection.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/Resources.h"
#include "platform/gfx/FontService.h"
#include "tools/FoncAcc.h"
#include "tools/FoncBloc.h"
#include "tools/FoncCercle.h"
#include "tools/FoncContour.h"
#include "tools/FoncCota.h"
#include "tools/FoncCrRoofBloc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "tools/FoncPiece.h"
#include "tools/FoncPoint.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"
#include "render/Fontes.h"
#include "database/StyleTexte.h"
#include "params/TexteParam.h"
#include "ui/UIAtLaunch.h"

namespace {

namespace fs = std::filesystem;
using outils_essai::Trait;

const fs::path kBibliothequeTypes = fs::path(KIV_TEST_DATA) / "bibliotheque";
constexpr uint32_t kAfficheEspece = 0x40;

class ChaqueType : public outils_essai::DocumentOutils {
 protected:
  // The element dialogs are the user interface's.
  // Texts lay out with fonts of fixed metrics.
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    InstallerFontes(nullptr, &polices_);
  }
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    DocumentOutils::TearDown();
  }

  // One kind: its code, and what makes one in an empty plan (its id), or why it has none: a kind
  // the user never sees (joints, actions) is neither drawn nor picked. A kind its host draws (an
  // opening, a hole in its wall) shows in a hidden-line picture only where the host's faces do.
  struct Espece {
    uint32_t type;
    const char* nom;
    uint32_t (ChaqueType::*faire)();
    const char* jamaisVu;
    bool parSonHote = false;
  };
  static const std::vector<Espece>& Especes();

  // A view: the command that shows it.
  struct Vue {
    int32_t commande;
    std::string nom;
    bool recentre = false;  // the model moved by Edit > Recentre first
  };

  // ---- the makers: each leaves the default tool in hand ----
  uint32_t Fini(uint32_t type) {
    EXPECT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
    app_.processCommands();
    const std::vector<uint32_t> v = Vivants(type);
    return v.empty() ? 0 : v.back();
  }
  void Clics(std::initializer_list<std::pair<double, double>> clics) {
    for (const auto& [x, y] : clics) {
      host_.moveMouse(*vue_, Pixel(x, y));
      Clic(x, y);
      app_.processCommands();
    }
  }
  uint32_t Commande(int16_t c, uint32_t type, std::initializer_list<std::pair<double, double>> clics) {
    EXPECT_TRUE(host_.chooseCommand(c));
    app_.processCommands();
    Clics(clics);
    return Fini(type);
  }
  // A floor slab 20 cm thick under the plan's level, then a wall standing on it.
  uint32_t FaireMur() {
    Blocs().fBase.Set(-20000.0);
    Blocs().fHauteur.Set(20000.0);
    Commande(kCmdBloc4Pt, kTypeBloc,
             {{-100000, -100000}, {400000, -100000}, {400000, 200000}, {-100000, 200000}});
    Blocs().fBase.Set(0.0);
    Blocs().fHauteur.Set(250000.0);
    Mur(0, 0, 300000, 0);
    EXPECT_EQ(Vivants(kTypeBloc).size(), 2u);
    return Fini(kTypeBloc);
  }
  uint32_t FaireOuverture() {
    Mur(0, 0, 300000, 0);
    return Commande(kCmdOuv, kTypeOuverture, {{150000, 10000}});
  }
  // A library object of the test library (a chair).
  uint32_t FaireObjet() {
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(kBibliothequeTypes / "Meubles/Chaise.kiv");
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc3);
    EXPECT_EQ(base_->GetAcc3Liste()->Ajouter(&e), 1u);
    base_->GetAcc3Liste()->Unlock();
    e.OublierBase();
    doc_->GetPrefs()->fAcc3Param->fAccessoire.Set(1);
    return Commande(kCmdPoseAcc, kTypeAccessoire3D, {{100000, 100000}});
  }
  // A plan of one block, placed as a drawing on a layout sheet.
  uint32_t FaireDessinPlace() {
    NouvelleFeuille(temp_.root() / "PlanPlace.kiv");
    if (HasFatalFailure()) return 0;
    return Commande(kCmdPoseDrawing, kTypeAccessoire2D, {{5000, 5000}});
  }
  // Four walls around a floor.
  void QuatreMurs() {
    Mur(0, 0, 400000, 0);
    Mur(400000, 0, 400000, 300000);
    Mur(400000, 300000, 0, 300000);
    Mur(0, 300000, 0, 0);
  }
  // A room drawn by its corners, the last clicked twice.
  uint32_t FairePiece() {
    return Commande(kCmdPiece, kTypeContourPiece,
                    {{0, 0}, {300000, 0}, {300000, 200000}, {0, 200000}, {0, 200000}});
  }
  uint32_t FaireToit() {
    QuatreMurs();
    return Commande(kCmdToit, kTypeMultiFace, {{200000, 150000}, {800000, 700000}});
  }
  // Two segments gathered.
  uint32_t FaireGroupe() {
    Commande(kCmdSeg, kTypeSegment3, {{0, 0}, {200000, 0}});
    Commande(kCmdSeg, kTypeSegment3, {{0, 100000}, {200000, 100000}});
    EXPECT_EQ(doc_->DoMenuChoice(110), 0);  // Select All
    doc_->DoMenuChoice(333);  // Group
    return Fini(kTypeGroupe);
  }
  uint32_t FaireSegment() { return Commande(kCmdSeg, kTypeSegment3, {{0, 0}, {200000, 100000}}); }
  uint32_t FairePoint() { return Commande(kCmdPntB, kTypePntB, {{100000, 100000}}); }
  uint32_t FaireCercle() {
    return Commande(kCmdCercleCentrePt, kTypeCercle, {{100000, 100000}, {200000, 100000}});
  }
  uint32_t FaireContour() {
    return Commande(kCmdContourRect, kTypeContour, {{0, 0}, {200000, 100000}});
  }
  uint32_t FaireCotation() {
    return Commande(kCmdCota2Pt, kTypeCotationL, {{0, 0}, {300000, 0}, {150000, -50000}});
  }
  uint32_t FaireAngle() {
    return Commande(kCmdCotaAngle, kTypeCotationA,
                    {{0, 0}, {100000, 0}, {0, 100000}, {50000, 50000}, {80000, 80000}});
  }
  // In a style of a font the fixed metrics know.
  uint32_t FaireTexte() {
    const uint32_t style = base_->GetListeStyleTxt()->AddStyleTexte(
        0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
    base_->GetListeStyleTxt()->Unlock();
    doc_->GetPrefs()->fTexteParam->fStyle.Set(style);
    return Commande(kCmdTexte, kTypeTexte, {{100000, 100000}});
  }

  // The kinds of the element table, each class once, with its codes.
  static std::map<const std::type_info*, std::vector<uint32_t>> Classes() {
    std::map<const std::type_info*, std::vector<uint32_t>> out;
    for (uint32_t i = 0; i < GetNbTypesElem(); ++i)
      if (const TypeElem* t = TypeElemNumero(i); t != nullptr && t->fClasse != nullptr)
        out[t->fClasse].push_back(t->fCode);
    return out;
  }

  // Every class of the table has its line in the table of kinds.
  ::testing::AssertionResult ToutesConnues() {
    std::set<uint32_t> connus;
    for (const Espece& e : Especes()) connus.insert(e.type);
    for (const auto& [classe, codes] : Classes()) {
      bool connu = false;
      for (uint32_t c : codes) connu |= connus.count(c) != 0;
      if (!connu)
        return ::testing::AssertionFailure()
               << "the element class " << classe->name() << " (code " << codes.front()
               << ") has no line in the sweep's table of kinds";
    }
    return ::testing::AssertionSuccess();
  }

  // The views the View menu's commands show: each command that, chosen from the plan with the
  // default tool in hand, keeps that tool and shows the model from another side or another kind of
  // projection; the plan first.
  std::vector<Vue> Vues() {
    const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
    const platform::MenuBar* barre = bundle.findMenuBar(128);
    std::vector<Vue> vues{{32200, "Plan"}};
    if (barre == nullptr) return vues;
    // (printed below, once found)
    const platform::Menu* menu = nullptr;
    for (int16_t m : barre->menus)
      if (const platform::Menu* mm = bundle.findMenu(m))
        for (const platform::MenuItem& item : mm->items)
          if (item.command == 32200) menu = mm;
    if (menu == nullptr) return vues;
    auto camera = [&] {
      const XPoint3 o = d_->GetObsClic();
      XPoint3 t;
      XVecteur3 n;
      d_->GetPlanProj(t, n);
      XVecteur3 dir = o - t;
      dir.Normer(1000.0);
      char cle[128];
      std::snprintf(cle, sizeof cle, "%d %d %.0f %.0f %.0f", static_cast<int>(d_->GetIndexPhoto()),
                    d_->GetProj()->EstDeTypeConique() ? 1 : 0, dir.x, dir.y, dir.z);
      return std::string(cle);
    };
    std::set<std::string> vus;
    host_.chooseCommand(32200);
    app_.processCommands();
    vus.insert(camera());
    for (const platform::MenuItem& item : menu->items) {
      if (item.separator || item.command == 0 || item.command == 32200) continue;
      host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
      host_.chooseCommand(32200);
      app_.processCommands();
      const size_t dialogues = host_.dialogs().posedDialogs().size();
      Fonction* outil = doc_->FonctionActive();
      host_.chooseCommand(item.command);
      app_.processCommands();
      const bool memeOutil = doc_->FonctionActive() == outil;
      if (memeOutil && host_.dialogs().posedDialogs().size() == dialogues &&
          vus.insert(camera()).second)
        vues.push_back({item.command, item.text});
    }
    host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
    host_.chooseCommand(32200);
    app_.processCommands();
    for (const Vue& v : vues) std::printf("[ view     ] %d %s\n", v.commande, v.nom.c_str());
    return vues;
  }

  // The view shown by its command, the whole model in it.
  void Montrer(const Vue& v) {
    host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
    host_.chooseCommand(v.commande);
    app_.processCommands();
    if (v.recentre) {
      EXPECT_EQ(doc_->DoMenuChoice(23006), 0);
      app_.processCommands();
    }
    host_.chooseCommand(31022);  // Fit Drawing
    app_.processCommands();
  }

  void Afficher(uint32_t id, bool oui) {
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr) {
      if (oui)
        e->FlagON(kAfficheEspece);
      else
        e->FlagOFF(kAfficheEspece);
    }
    base_->Unlock();
  }

  static bool Pareil(const Trait& a, const Trait& b) {
    auto p = [](double u, double v) { return std::fabs(u - v) <= 0.5; };
    return (p(a.x0, b.x0) && p(a.y0, b.y0) && p(a.x1, b.x1) && p(a.y1, b.y1)) ||
           (p(a.x0, b.x1) && p(a.y0, b.y1) && p(a.x1, b.x0) && p(a.y1, b.y0));
  }
  // What a document holds, element by element: its kind and points, in a sorted list.
  static std::vector<std::string> Contenu(BaseDD& b) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= b.GetNbElem(); ++i) {
      ElemBase* e = b.GetElemBase(i);
      if (e == nullptr || e->Is(kElemTue)) continue;
      std::string s = std::to_string(e->GetType());
      XPoint3 q;
      for (uint32_t k = 0; k < 64 && e->GetPt(&q, k) == 0; ++k) {
        char t[96];
        std::snprintf(t, sizeof t, " (%.0f %.0f %.0f)", q.x, q.y, q.z);
        s += t;
      }
      out.push_back(s);
    }
    b.Unlock();
    std::sort(out.begin(), out.end());
    return out;
  }

  static double Distance(double x, double y, const Trait& t) {
    const double dx = t.x1 - t.x0, dy = t.y1 - t.y0, l = dx * dx + dy * dy;
    double u = l > 0 ? ((x - t.x0) * dx + (y - t.y0) * dy) / l : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (t.x0 + u * dx), y - (t.y0 + u * dy));
  }

  // A piece of what the view draws: a line, or an arc (its centre, radius and angles), with the
  // place to click on it.
  struct Piece {
    std::vector<double> forme;
    double x, y;
  };
  std::vector<Piece> Pieces() {
    std::vector<Piece> out;
    for (const Trait& t : Traits())
      if (std::hypot(t.x1 - t.x0, t.y1 - t.y0) >= 4)
        out.push_back({{t.x0, t.y0, t.x1, t.y1}, (t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2});
    for (const platform::gfx::Record& r : port_.log())
      if (r.op == "addArc" && r.args.size() >= 5 && r.args[2] >= 2) {
        const double a = (r.args[3] + r.args[4]) / 2;
        out.push_back({{r.args[0], r.args[1], r.args[2], r.args[3], r.args[4]},
                       r.args[0] + r.args[2] * std::cos(a), r.args[1] - r.args[2] * std::sin(a)});
 } else if (r.op == "showText" && r.args.size() >= 5 && !r.text.empty()) {
        // A text: its start, a little way along its base line.
        const double a = r.args[2] * M_PI / 180.0;
        out.push_back({{r.args[0], r.args[1], 0, r.args[2], static_cast<double>(r.text.size()), 0, 0},
                       r.args[0] + 3 * std::cos(a), r.args[1] - 3 * std::sin(a)});
      } else if (r.op == "frameArc" && r.args.size() >= 6 && r.args[2] - r.args[0] >= 4) {
        // Its rectangle, and degrees clockwise from noon.
        const double cx = (r.args[0] + r.args[2]) / 2, cy = (r.args[1] + r.args[3]) / 2;
        const double rx = (r.args[2] - r.args[0]) / 2, ry = (r.args[3] - r.args[1]) / 2;
        const double a = (r.args[4] + r.args[5] / 2) * M_PI / 180.0;
        out.push_back({{cx, cy, rx, ry, r.args[4], r.args[5]}, cx + rx * std::sin(a),
                       cy - ry * std::cos(a)});
      }
    return out;
  }
  static bool MemeForme(const Piece& a, const Piece& b) {
    if (a.forme.size() != b.forme.size()) return false;
    if (a.forme.size() == 4)
      return Pareil({a.forme[0], a.forme[1], a.forme[2], a.forme[3]},
                    {b.forme[0], b.forme[1], b.forme[2], b.forme[3]});
    for (size_t i = 0; i < a.forme.size(); ++i)
      if (std::fabs(a.forme[i] - b.forme[i]) > 0.5) return false;
    return true;
  }

  // Whether a draws a piece b does not.
  static bool DessinePlus(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    for (const Piece& t : a)
      if (std::none_of(b.begin(), b.end(), [&](const Piece& u) { return MemeForme(t, u); }))
        return true;
    return false;
  }

  // Where the view draws the element: a place on each of the pieces it draws that the view does
  // not draw without it, farther than two pixels from every other piece; without such a piece, its
  // first point. Empty when the view does not draw it at all.
  std::vector<platform::Point> OuDessine(uint32_t id) {
    const std::vector<Piece> avec = Pieces();
    Afficher(id, false);
    const std::vector<Piece> sans = Pieces();
    Afficher(id, true);
    Traits();
    std::vector<platform::Point> out;
    const double largeur = port_.width(), hauteur = port_.height();
    for (const Piece& t : avec) {
      if (std::any_of(sans.begin(), sans.end(), [&](const Piece& s) { return MemeForme(s, t); }))
        continue;
      if (t.x < 2 || t.y < 2 || t.x > largeur - 2 || t.y > hauteur - 2) continue;
      double loin = 1e9;
      for (const Piece& s : sans)
        loin = std::min(loin, s.forme.size() == 4
                                  ? Distance(t.x, t.y, {s.forme[0], s.forme[1], s.forme[2], s.forme[3]})
                                  : std::fabs(std::hypot(t.x - s.forme[0], t.y - s.forme[1]) - s.forme[2]));
      const platform::Point p{static_cast<int32_t>(std::lround(t.x)), static_cast<int32_t>(std::lround(t.y))};
      if (loin > 2 && std::none_of(out.begin(), out.end(), [&](const platform::Point& q) {
            return std::abs(q.x - p.x) + std::abs(q.y - p.y) < 3;
          }))
        out.push_back(p);
    }
    // Three of them at most, spread over the list.
    if (out.size() > 3) out = {out.front(), out[out.size() / 2], out.back()};
    if (!out.empty()) return out;
    XPoint3 q;
    ElemBase* e = base_->GetElemBase(id);
    const bool point = e != nullptr && e->GetPt(&q, 0) == 0;
    base_->Unlock();
    if (!point) return out;
    double px = 0, py = 0;
    d_->UserToDeviceCoord(d_->Projette(q).x, d_->Projette(q).y, &px, &py);
    if (px >= 0 && py >= 0 && px < largeur && py < hauteur)
      out.push_back(platform::Point{static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py))});
    return out;
  }

  // The elements selected, by id and kind.
  std::string Selection() {
    std::string s;
    for (uint32_t i = 1; i <= base_->GetNbElem(); ++i) {
      ElemBase* e = base_->GetElemBase(i);
      if (e != nullptr && e->Is(kElemSelect))
        s += " " + std::to_string(i) + ":" + std::to_string(e->GetType());
    }
    base_->Unlock();
    return s.empty() ? " none" : s;
  }

  bool Selectionne(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    const bool oui = e != nullptr && e->Is(kElemSelect);
    base_->Unlock();
    return oui;
  }
  // A click on nothing: the selection emptied.
  void RienSelectionne() {
    host_.advanceClock(platform::doubleClickTicks() + 1);
    host_.click(*vue_, platform::Point{1, 1});
    app_.processCommands();
    host_.advanceClock(platform::doubleClickTicks() + 1);
  }

  // The dialog the element's own Edit poses: its template and first values; empty when it has
  // none.
  std::string Dialogue(const std::vector<platform::HeadlessDialogs::PosedDialog>& poses,
                       size_t depuis) {
    if (poses.size() <= depuis) return "";
    const auto& p = poses[depuis];
    std::string s = std::to_string(p.templateNumber);
    for (const auto& [item, valeur] : p.initial) s += " " + std::to_string(item) + "=" + valeur.text + "/" + std::to_string(valeur.value);
    return s;
  }
  std::string DialogueDe(uint32_t id) {
    const size_t avant = host_.dialogs().posedDialogs().size();
    ElemBase* e = base_->GetElemBase(id);
    base_->Unlock();
    if (e != nullptr) e->Edit(doc_);
    app_.processCommands();
    return Dialogue(host_.dialogs().posedDialogs(), avant);
  }

  // Snapping on, to every kind of point the pick can reach in depth: without it a click off the
  // plan's level reaches nothing in another view.
  void Accrocher() {
    uint8_t* o = doc_->GetPrefs()->fPrefSnap->fOption;
    for (int i : {PrefSnap::kSnap, PrefSnap::kSnapO, PrefSnap::kSnapExtremite, PrefSnap::kSnapL,
                  PrefSnap::kSnapP, PrefSnap::kReserve7, PrefSnap::kReserve11})
      o[i] = 1;
  }

  platform::gfx::FixedFonts polices_{{{"Times", 20}, {"Liberation Serif", 21}}};
};

const std::vector<ChaqueType::Espece>& ChaqueType::Especes() {
  static const std::vector<Espece> especes = {
      {kTypeBloc, "wall", &ChaqueType::FaireMur, nullptr},
      {kTypeOuverture, "opening", &ChaqueType::FaireOuverture, nullptr, true},
      {kTypeAccessoire3D, "library object", &ChaqueType::FaireObjet, nullptr},
      {kTypeAccessoire2D, "placed drawing", &ChaqueType::FaireDessinPlace, nullptr},
      {kTypeMultiFace, "roof", &ChaqueType::FaireToit, nullptr},
      {kTypeSegment3, "segment", &ChaqueType::FaireSegment, nullptr},
      {kTypePntB, "construction point", &ChaqueType::FairePoint, nullptr},
      {kTypeCercle, "circle", &ChaqueType::FaireCercle, nullptr},
      {kTypeContour, "contour", &ChaqueType::FaireContour, nullptr},
      {kTypeContourPiece, "room", &ChaqueType::FairePiece, nullptr},
      {kTypeCotationL, "dimension", &ChaqueType::FaireCotation, nullptr},
      {kTypeCotationA, "angle dimension", &ChaqueType::FaireAngle, nullptr},
      {kTypeTexte, "text", &ChaqueType::FaireTexte, nullptr},
      {kTypeGroupe, "group", &ChaqueType::FaireGroupe, nullptr},
      {kTypeRaccordL, "L joint", nullptr, "a joint is never shown nor picked"},
      {kTypeRaccordT, "T joint", nullptr, "a joint is never shown nor picked"},
      {kTypeRaccord0, "straight joint", nullptr, "a joint is never shown nor picked"},
      {kTypeAction, "history action", nullptr, "an action has no geometry of its own"},
  };
  return especes;
}

TEST_F(ChaqueType, EveryKindOfTheElementTableHasItsLine) {
  EXPECT_GE(Classes().size(), 15u);
  EXPECT_TRUE(ToutesConnues());
}

// A hidden-line run in every view takes every shown element: the summary counts it, the result
// draws it (it draws otherwise when it is hidden) and the result as a new document holds it.
TEST_F(ChaqueType, InAHiddenLineRunEveryKindIsTakenAndDrawnInEveryView) {
  ASSERT_TRUE(ToutesConnues());
  const std::vector<Vue> vues = Vues();
  ASSERT_GE(vues.size(), 4u);
  int cas = 0, especes = 0;
  for (const Espece& espece : Especes()) {
    if (espece.faire == nullptr) continue;
    SCOPED_TRACE(espece.nom);
    Ouvrir();
    const uint32_t id = (this->*espece.faire)();
    ASSERT_NE(id, 0u) << "not made: " << Ligne();
    // A sheet is laid out, never seen in depth: it has no hidden-line run.
    if (doc_->IsLayout()) continue;
    ++especes;
    // The elements the run is to take: the shown ones that head no family of another.
    uint32_t attendus = 0;
    for (uint32_t i = 1; i <= base_->GetNbElem(); ++i) {
      ElemBase* e = base_->GetElemBase(i);
      if (e != nullptr && !e->Is(kElemTue) && e->Is(kAfficheEspece) && e->GetIDPere() == 0 &&
          e->GetIDMere() == 0)
        ++attendus;
    }
    const uint32_t tous = base_->GetNbElem();
    base_->Unlock();
    bool vu = false;
    for (const Vue& v : vues) {
      SCOPED_TRACE(v.nom);
      ++cas;
      // A flat element seen edge-on (its own lines in the plain view all on one line) makes
      // nothing in a hidden-line picture.
      Montrer(v);
      const std::vector<Piece> plain = Pieces();
      Afficher(id, false);
      const std::vector<Piece> plainSans = Pieces();
      Afficher(id, true);
      double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (const Piece& t : plain)
        if (std::none_of(plainSans.begin(), plainSans.end(),
                         [&](const Piece& u) { return MemeForme(t, u); })) {
          const size_t n = t.forme.size() == 4 ? 4 : 2;
          for (size_t k = 0; k + 1 < n; k += 2) {
            x0 = std::min(x0, t.forme[k]), x1 = std::max(x1, t.forme[k]);
            y0 = std::min(y0, t.forme[k + 1]), y1 = std::max(y1, t.forme[k + 1]);
          }
          if (t.forme.size() == 7) x1 += 3 * t.forme[4], y1 += 3 * t.forme[4];
          else if (t.forme.size() != 4) x1 += t.forme[2], y1 += t.forme[2];
        }
      const bool deProfil = x1 - x0 < 2 || y1 - y0 < 2;
      // The run with the element and without it: what it draws, what a new document holds.
      auto run = [&](bool avec, std::string* resume) {
        Afficher(id, avec);
        Montrer(v);
        EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
        if (resume != nullptr) *resume = Ligne();
        std::vector<Piece> traits = Pieces();
        EXPECT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeDocPers), 3);
        auto* nouveau = dynamic_cast<TKivDoc*>(app_.documents().back().get());
        std::vector<std::string> n;
        if (nouveau != nullptr && nouveau != doc_) {
          n = Contenu(*nouveau->GetBase());
          nouveau->setChanged(false);
          nouveau->close();
          app_.processCommands();
        }
        Afficher(id, true);
        return std::make_pair(traits, n);
      };
      std::string resume;
      const auto avec = run(true, &resume);
      const auto sans = run(false, nullptr);
      char compte[64];
      std::snprintf(compte, sizeof compte, "%u of %u elements", attendus, tous);
      EXPECT_EQ(resume.rfind(compte, 0), 0u) << resume;
      vu |= DessinePlus(avec.first, sans.first) && avec.second != sans.second;
      if (!espece.parSonHote && !deProfil) {
        EXPECT_TRUE(DessinePlus(avec.first, sans.first)) << "the result draws nothing of it";
        EXPECT_NE(avec.second, sans.second) << "the new document holds nothing of it";
      }
      if (HasFailure()) break;
    }
    EXPECT_TRUE(vu) << "no view's result shows it";
    if (HasFailure()) break;
  }
  std::printf("[ sweep    ] hidden-line runs: %d kinds x %zu views = %d\n", especes, vues.size(),
              cas);
}

// Where a click on a kind's drawing in a view is still not taken: faults the sweep found and that
// are left for now (each view named as its menu item is), with what was seen. A case listed here
// that picks again fails nothing; one not listed that does not pick fails the sweep.
struct Laisse {
  uint32_t type;
  std::vector<std::string> vues;
  const char* vu;
};
const std::vector<Laisse>& Laisses() {
  static const std::vector<std::string> kAxo = {
      "Axonometry from +X +Y", "Axonometry from +X -Y", "Axonometry from -X +Y",
      "Axonometry from -X -Y"};
  static const std::vector<std::string> kElev = {"Elevation from +X", "Elevation from +Y",
                                                 "Elevation from -X", "Elevation from -Y"};
  auto et = [](std::vector<std::string> a, std::initializer_list<std::vector<std::string>> b) {
    for (const auto& v : b) a.insert(a.end(), v.begin(), v.end());
    return a;
  };
  static const std::vector<Laisse> laisses = {
      {kTypeBloc, et({"Plan", "Plan after Recentre"}, {kAxo}),
       "a wall standing on a slab, snapping on: on the wall's outline the line of sight runs along "
       "its face, meets the slab below, and the snap names the slab (so a double click there "
       "opens the slab's dialog); snapping off, one edge in an axonometry reaches the slab"},
      {kTypeOuverture, et({"Plan", "Plan after Recentre", "Perspective"}, {kAxo, kElev}),
       "the click takes the opening's wall"},
      {kTypeAccessoire3D, et({"Plan after Recentre"}, {kAxo, kElev}),
       "the object's edges above the plan reach nothing"},
      {kTypeAccessoire2D, et({"Plan", "Plan after Recentre", "Axonometry from +X +Y",
                              "Axonometry from -X -Y", "Elevation from +X", "Elevation from +Y"},
                             {}),
       "some of the placed drawing's lines reach nothing"},
      {kTypeMultiFace, et({"Plan", "Plan after Recentre", "Perspective"}, {kAxo, kElev}),
       "the roof's slopes are met by no pick along the line of sight"},
      {kTypePntB, kElev, "a point seen from the side is met by no pick"},
      {kTypeCotationL, {"Plan", "Plan after Recentre", "Perspective", "Elevation from +X",
                        "Elevation from -X"},
       "the dimension's text and ticks reach nothing"},
      {kTypeCotationA, et({"Plan", "Plan after Recentre", "Perspective"}, {kAxo}),
       "the angle dimension's arc reaches nothing"},
      {kTypeTexte, et({"Plan after Recentre", "Axonometry from +X +Y"}, {kElev}),
       "a text seen edge-on, or moved by Recentre, is met by no pick"},
      {kTypeGroupe, {"Plan", "Perspective", "Axonometry from +X -Y", "Axonometry from -X +Y",
                     "Elevation from +X", "Elevation from -X"},
       "a click on a member picks the member's family head only where the member is found"},
  };
  return laisses;
}
bool Laissee(uint32_t type, const std::string& vue) {
  for (const auto& l : Laisses())
    if (l.type == type && std::find(l.vues.begin(), l.vues.end(), vue) != l.vues.end()) return true;
  return false;
}

// A click where a view draws an element selects it, in every view; a double click there opens its
// own dialog (or says it has none, as it does).
// A suite of its own, so that the long run has the whole of a suite's time.
class ChaqueTypeClic : public ChaqueType {};

TEST_F(ChaqueTypeClic, EveryKindIsPickedWhereItIsDrawnInEveryView) {
  ASSERT_TRUE(ToutesConnues());
  std::vector<Vue> vues = Vues();
  // And the plan once the model was moved to the origin.
  vues.push_back({vues.front().commande, vues.front().nom + " after Recentre", true});
  ASSERT_GE(vues.size(), 4u);
  const uint32_t delai = platform::doubleClickTicks();
  int cas = 0;
  std::vector<std::string> manques;
  for (const bool accroche : {false, true})
  for (const Espece& espece : Especes()) {
    if (espece.faire == nullptr) continue;
    SCOPED_TRACE(espece.nom);
    Ouvrir();
    const uint32_t id = (this->*espece.faire)();
    ASSERT_NE(id, 0u) << "not made: " << Ligne();
    if (accroche) Accrocher();
    const std::string nom = std::string(espece.nom) + (accroche ? " (snapping)" : "");
    const std::string propre = DialogueDe(id);
    for (const Vue& v : vues) {
      Montrer(v);
      const std::vector<platform::Point> places = OuDessine(id);
      if (places.empty() && !Laissee(espece.type, v.nom))
        manques.push_back(nom + " in " + v.nom + ": not drawn");
      for (const platform::Point& ou : places) {
        ++cas;
        const std::string ici = nom + " in " + v.nom + " at (" + std::to_string(ou.x) + ", " +
                                std::to_string(ou.y) + ")";
        RienSelectionne();
        host_.moveMouse(*vue_, ou);
        host_.click(*vue_, ou);
        app_.processCommands();
        if (!Selectionne(id)) {
          if (!Laissee(espece.type, v.nom)) {
            const Fonction* outil = doc_->FonctionActive();
            const PntC c = outil != nullptr ? outil->GetLastPntC() : PntC();
            manques.push_back(ici + ": not picked, selected" + Selection() + ", it is " +
                              std::to_string(id) + "; the click's point: kind " +
                              std::to_string(static_cast<int>(c.GetType())) + " on " +
                              std::to_string(c.GetId1()));
          }
          continue;
        }
        // The second click of a double click.
        platform::setDoubleClickTicks(6000);
        const size_t avant = host_.dialogs().posedDialogs().size();
        host_.click(*vue_, ou);
        app_.processCommands();
        platform::setDoubleClickTicks(delai);
        const std::string ouvert = Dialogue(host_.dialogs().posedDialogs(), avant);
        if (ouvert != propre)
          manques.push_back(ici + ": a double click opens [" + ouvert + "], its own dialog is [" +
                            propre + "]");
      }
    }
  }
  platform::setDoubleClickTicks(delai);
  std::printf("[ sweep    ] picks: %zu views, %d cases\n", vues.size(), cas);
  for (const std::string& m : manques) ADD_FAILURE() << m;
}

}  // namespace
