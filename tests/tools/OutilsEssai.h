// The program without a display, for the tool tests: the application launched with the tool
// libraries, one new drawing document whose drawing view draws on a recording surface, clicks at
// model points of the plan, and the blocks and joints of the document's database.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Fonction.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "database/Raccord.h"
#include "elements/building/Bloc.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/BlocParam.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/TDessin.h"
#include "support/TempHome.h"
#include "tools/ToolsAtLaunch.h"

namespace outils_essai {

// A frame library written at `chemin`, one block for each box (the frame's pieces), chosen as the
// document's frame library: its number in the document's list, 0 when it could not be written.
inline uint32_t ChoisirHuisseries(TKivDoc& doc, const std::filesystem::path& chemin,
                                  std::initializer_list<std::pair<XPoint3, XPoint3>> boites) {
  {
    BaseDD lib;
    if (lib.IBaseDD(nullptr, 0, 1) != 0) return 0;
    for (const auto& [a, b] : boites) {
      void* place = lib.GetNouveau(sizeof(Bloc));
      Bloc* bloc = new (place) Bloc(a, b);
      bloc->IElemBase(&lib, nullptr);
      bloc->SetTailleMax(bloc->GetTaille());
      const bool ajoute = lib.AjouterElement(bloc, 0, 0) == 0;
      lib.Unlock();
      if (!ajoute) return 0;
    }
    if (SauverDocumentKiV(lib, chemin, gPrefDataHead) != 0) return 0;
  }
  ElemBddListe entree;
  entree.IElemBddListe(TFileName(platform::pathToColonName(chemin).c_str(), false, 0),
                       kBddModeAbsolu, kBddHui);
  const uint32_t n = doc.GetBase()->GetHuiListe()->Ajouter(&entree);
  doc.GetBase()->GetHuiListe()->Unlock();
  entree.OublierBase();
  if (n != 0) doc.GetPrefs()->fHuiParam->fHuisserie.Set(n);
  return n;
}

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// A library document saved at `fichier`: one block from (0, 0, 0) to (5000, 2500, 1500) and one
// named drawing, "Plan".
inline ::testing::AssertionResult EcrirePlanUnBloc(const std::filesystem::path& fichier) {
  BaseDD lib;
  if (lib.IBaseDD(nullptr, 0, 1) != 0) return ::testing::AssertionFailure() << "no database";
  void* place = lib.GetNouveau(sizeof(Bloc));
  Bloc* bloc = new (place) Bloc(XPoint3(0, 0, 0), XPoint3(5000, 2500, 1500));
  bloc->IElemBase(&lib, nullptr);
  bloc->SetTailleMax(bloc->GetTaille());
  if (lib.AjouterElement(bloc, 0, 0) != 0) return ::testing::AssertionFailure() << "block refused";
  lib.Unlock();
  const bool dessin = lib.GetDrawingListe()->AddDListe("Plan", nullptr) == 0;
  lib.GetDrawingListe()->Unlock();
  if (!dessin) return ::testing::AssertionFailure() << "drawing refused";
  if (SauverDocumentKiV(lib, fichier, gPrefDataHead) != 0)
    return ::testing::AssertionFailure() << "not saved";
  return ::testing::AssertionSuccess();
}

// Commands that leave the document: files, exports, printing, windows, help, the perspective runs
// (whose result the view shows in place of the plan until the next command) and undo and redo
// themselves.
inline bool HorsDuDocument(int16_t menu, int32_t c) {
  static const std::set<int16_t> kMenusHors = {1, 12, 5, 9, 13};
  if (kMenusHors.count(menu) != 0) return true;
  return c == TKivDoc::kCommandeAnnuler || c == TKivDoc::kCommandeRefaire ||
         (c >= 27000 && c <= 27099) || c == 32260 ||
         (c >= TApplicationKiV::kPremiereFenetre &&
          c < TApplicationKiV::kPremiereFenetre + TApplicationKiV::kNbFenetresMenu);
}

// The numbers the palettes' buttons issue.
inline void BoutonsDeVue(const platform::ViewNode& vue, std::set<int32_t>& out) {
  for (uint32_t classe :
       {FourCC("pctb"), FourCC("ptbs"), FourCC("pcta"), FourCC("pctd"), FourCC("ptbr")})
    if (vue.signature == classe && vue.hasSetting("picture")) out.insert(vue.intSetting("picture"));
  for (const platform::ViewNode& sous : vue.subviews) BoutonsDeVue(sous, out);
}

// Every command the program offers in the document, found from its resources so that a new one
// joins: the items of the menu bar's menus and their submenus, each with the menu bar's menu it
// hangs from, then the palettes' buttons (menu 0); each number once, a number seen in a menu not
// taken again from a palette, and those that leave the document (`HorsDuDocument`) left out.
// `voir` is shown every menu item first.
inline std::vector<std::pair<int16_t, int32_t>> CommandesDuDocument(
    const std::function<void(const platform::MenuItem&)>& voir = nullptr) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  std::vector<std::pair<int16_t, int32_t>> commandes;
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  if (barre == nullptr) return commandes;
  std::set<int32_t> vues;
  std::vector<std::pair<int16_t, int16_t>> menus;  // menu, the menu bar's menu it hangs from
  for (int16_t m : barre->menus) menus.push_back({m, m});
  for (size_t i = 0; i < menus.size(); ++i)
    if (const platform::Menu* menu = bundle.findMenu(menus[i].first))
      for (const platform::MenuItem& item : menu->items) {
        if (item.submenu != 0) menus.push_back({item.submenu, menus[i].second});
        if (item.separator || item.command == 0) continue;
        if (voir) voir(item);
        if (vues.insert(item.command).second && !HorsDuDocument(menus[i].second, item.command))
          commandes.push_back({menus[i].second, item.command});
      }
  std::set<int32_t> boutons;
  for (int16_t id = 1000; id < 1100; ++id)
    if (const platform::ViewTemplate* t = bundle.findView(id)) BoutonsDeVue(t->root, boutons);
  for (int32_t c : boutons)
    if (!HorsDuDocument(0, c) && vues.insert(c).second) commandes.push_back({0, c});
  return commandes;
}

// A segment drawn on the recording surface, in pixels.
struct Trait {
  double x0, y0, x1, y1;
};

class DocumentOutils : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    InstallerBibliothequesOutils();
    host_.start();
    ASSERT_TRUE(app_.Lance());
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &port_ : nullptr;
    });
    Ouvrir();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // A new document; its view becomes the one clicked, with a grid of 10 cm that makes the clicked
  // points exact.
  void Ouvrir() {
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    Trame* trame = doc_->GetPrefs()->fTrame;
    trame->fType = kTrameRectangulaire;
    trame->fActive = 1;
    trame->fAngle.Set(0.0);
    trame->fOrigineX.Set(0.0);
    trame->fOrigineY.Set(0.0);
    trame->fPasX.Set(10000.0);
    trame->fPasY.Set(10000.0);
  }
  // A new layout sheet, then followed, whose placed drawings come from a plan of one block written
  // at `plan` (its library entry chosen for the placing tools).
  void NouvelleFeuille(const std::filesystem::path& plan) {
    ASSERT_TRUE(EcrirePlanUnBloc(plan));
    ASSERT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ASSERT_TRUE(doc_->IsLayout());
    ElemBddListe e;
    e.IElemBddListe(TFileName(platform::pathToColonName(plan).c_str(), false, 0), kBddModeAbsolu,
                    kBddAcc2);
    ASSERT_EQ(base_->GetAcc2Liste()->Ajouter(&e), 1u);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  }
  void Suivre(TKivDoc* doc) {
    doc_ = doc;
    ASSERT_NE(doc_, nullptr);
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue_, nullptr);
    d_ = vue_->GetDessin();
    ASSERT_NE(d_, nullptr);
    base_ = doc_->GetBase();
  }

  // The pixel of the view where a model point of the plan shows.
  platform::Point Pixel(double x, double y) const {
    double px = 0, py = 0;
    d_->UserToDeviceCoord(d_->Projette(XPoint3(x, y, 0)).x, d_->Projette(XPoint3(x, y, 0)).y, &px,
                          &py);
    return platform::Point{static_cast<int32_t>(std::lround(px)),
                           static_cast<int32_t>(std::lround(py))};
  }
  void Clic(double x, double y, platform::Modifiers m = platform::kNoModifier) {
    host_.click(*vue_, Pixel(x, y), m);
  }
  // A Control-click at the pixel `ou` whose typed point window is given p: absolute, or as its
  // offset from the tool's last click.
  void Taper(const XPoint3& p, bool absolu, platform::Point ou) {
    const XPoint3 dernier = doc_->FonctionActive()->fLastClickPt;
    const XPoint3 d = absolu ? p : XPoint3(p.x - dernier.x, p.y - dernier.y, p.z - dernier.z);
    auto texte = [](double v) {
      char t[kTailleTexteValeur];
      ELBDD(v).Get(t, sizeof t);
      return platform::ItemValue::ofText(t);
    };
    platform::DialogValues v{{FourCC("xxxx"), texte(d.x)},
                             {FourCC("yyyy"), texte(d.y)},
                             {FourCC("zzzz"), texte(d.z)}};
    if (absolu) v[FourCC("abso")] = platform::ItemValue::ofNumber(1);
    host_.dialogs().answerDialog(FourCC("okok"), v);
    host_.click(*vue_, ou, platform::kControlKey);
  }
  // A wall of the tool 1000 between two points of the plan.
  uint32_t Mur(double x0, double y0, double x1, double y1) {
    EXPECT_TRUE(host_.chooseCommand(1000));
    const uint32_t avant = base_->GetNbElem();
    Clic(x0, y0);
    Clic(x1, y1);
    const uint32_t n = base_->GetNbElem();
    base_->Unlock();
    return n > avant ? avant + 1 : 0;
  }

  // The living elements of a kind.
  std::vector<uint32_t> Vivants(uint32_t type) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= base_->GetNbElem(); ++id) {
      ElemBase* e = base_->GetElemBase(id);
      if (e != nullptr && e->GetType() == type && !e->Is(kElemTue)) ids.push_back(id);
    }
    base_->Unlock();
    return ids;
  }
  // Bottom corner i (0 to 3) or top corner i - 4 of a block.
  XPoint3 Coin(uint32_t bloc, uint32_t i) {
    auto* b = static_cast<Bloc*>(base_->GetElemBase(bloc));
    XPoint3 p(-1, -1, -1);
    if (b != nullptr) p = i < 4 ? b->PtBas(i) : b->PtHaut(i - 4);
    base_->Unlock();
    return p;
  }

  // The segments the view draws at its next update.
  std::vector<Trait> Traits() {
    port_.clearLog();
    vue_->invalidateAll();
    host_.updateAll();
    return TraitsDuJournal();
  }
  // The segments drawn since the recording was last cleared.
  std::vector<Trait> TraitsDuJournal() const {
    std::vector<Trait> out;
    double x = 0, y = 0;
    for (const platform::gfx::Record& r : port_.log()) {
      if (r.op == "lineTo" && r.args.size() >= 4) {
        out.push_back({r.args[0], r.args[1], r.args[2], r.args[3]});
      } else if (r.op == "moveToPoint" && r.args.size() >= 2) {
        x = r.args[0];
        y = r.args[1];
      } else if (r.op == "addLineToPoint" && r.args.size() >= 2) {
        out.push_back({x, y, r.args[0], r.args[1]});
        x = r.args[0];
        y = r.args[1];
      }
    }
    return out;
  }
  // Whether a segment joins the pixels of two model points of the plan (either way, within a
  // pixel).
  bool Trace(const std::vector<Trait>& traits, double x0, double y0, double x1, double y1) {
    const platform::Point a = Pixel(x0, y0), b = Pixel(x1, y1);
    auto pres = [](double u, int32_t v) { return std::fabs(u - v) <= 1.0; };
    for (const Trait& t : traits) {
      if (pres(t.x0, a.x) && pres(t.y0, a.y) && pres(t.x1, b.x) && pres(t.y1, b.y)) return true;
      if (pres(t.x0, b.x) && pres(t.y0, b.y) && pres(t.x1, a.x) && pres(t.y1, a.y)) return true;
    }
    return false;
  }

  std::string Ligne() const { return gAfficheMessageBuffer; }
  BlocParam& Blocs() { return *doc_->GetPrefs()->fBlocParam; }

  kivtest::TempHome temp_{"tools"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  platform::gfx::Recorder port_{800, 600};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
  TDessin* d_ = nullptr;
  BaseDD* base_ = nullptr;
};

}  // namespace outils_essai
