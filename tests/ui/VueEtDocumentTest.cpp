// What the drawing view shows is what the document holds: every command of the menus and of the
// palettes, chosen on a small plan and clicked where it asks, then undone and redone, leaves the
// view drawing what a full redraw of the same document draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "database/Photo.h"
#include "database/PntC.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/FourCC.h"
#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "platform/qt/QtSurface.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"
#include "tools/FoncCota.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "tools/OutilsEssai.h"
#include "params/PreferenceApp.h"
#include "ui/BPopItem.h"
#include "platform/framework/Printing.h"
#include "ui/FenetrePref.h"
#include "ui/PagesPreferences.h"
#include "ui/TKiVDrawingFlagList.h"
#include "ui/UIAtLaunch.h"

namespace {

// The view's pixels as a screen keeps them: each drawing is made on a page of its own and only the
// area the update asked for reaches the screen, the rest keeping what was there.
class EcranVue {
 public:
  // The page for the next drawing of `area` (view coordinates) of a view of that size.
  platform::gfx::Surface* Page(const platform::Rect& area, int32_t largeur, int32_t hauteur) {
    Poser();
    if (ecran_.isNull() || ecran_.width() != largeur || ecran_.height() != hauteur) {
      ecran_ = QImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
      ecran_.fill(Qt::white);
    }
    page_ = std::make_unique<platform::QtSurface>(largeur, hauteur);
    aire_ = area;
    return page_.get();
  }
  // What the screen shows now.
  QImage Image() {
    Poser();
    return ecran_;
  }

 private:
  // The last drawing, within its area, onto the screen.
  void Poser() {
    if (page_ == nullptr) return;
    const QImage& page = page_->image();
    for (int y = std::max(aire_.top, 0); y < std::min(aire_.bottom, ecran_.height()); ++y)
      for (int x = std::max(aire_.left, 0); x < std::min(aire_.right, ecran_.width()); ++x)
        ecran_.setPixel(x, y, page.pixel(x, y));
    page_.reset();
  }

  QImage ecran_;
  std::unique_ptr<platform::QtSurface> page_;
  platform::Rect aire_;
};


class VueEtDocument : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    if (HasFatalFailure()) return;
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      if (&v != vue_ || host_.drawn().empty()) return nullptr;
      const platform::Rect e = v.extent();
      return ecran_.Page(host_.drawn().back().area, e.width(), e.height());
    });
  }

  // Every write the change notice's check found that no change count saw (with
  // KIV_VERIFIER_JOURNAL on), named with its command.
  void TearDown() override {
    if (doc_ != nullptr)
      for (const std::string& constat : doc_->EcrituresNonVues()) ADD_FAILURE() << constat;
    DocumentOutils::TearDown();
  }

  void Bouger(double x, double y) { host_.moveMouse(*vue_, Pixel(x, y)); }

  // The small plan: two walls in an L, an opening in the first with a window frame of a folder
  // of two frames, a segment apart and a dimension below the first wall. The plan is saved.
  void Plan() {
    ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
    ASSERT_NE(Mur(0, 0, 0, 400000), 0u);
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    Bouger(250000, 10000);
    Clic(250000, 10000);
    ASSERT_TRUE(host_.chooseCommand(1200));
    Clic(200000, 200000);
    Clic(400000, 300000);
    for (const char* nom : {"Fenetre.kiv", "Porte.kiv"}) {
      ElemBddListe e;
      const std::string chemin = platform::pathToColonName(
          std::filesystem::path(KIV_TEST_DATA) / "bibliotheque" / "Huisseries" / nom);
      e.IElemBddListe(TFileName(chemin.c_str(), false, 0), kBddModeAbsolu, kBddHui);
      ASSERT_NE(base_->GetHuiListe()->Ajouter(&e), 0u);
      base_->GetHuiListe()->Unlock();
      e.OublierBase();
    }
    doc_->GetPrefs()->fHuiParam->fHuisserie.Set(1);
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
    Bouger(kCoinOuverture.first, kCoinOuverture.second);
    Clic(kCoinOuverture.first, kCoinOuverture.second);
    ASSERT_TRUE(host_.chooseCommand(kCmdCota2Pt));
    for (const auto& [x, y] : {std::pair{100000.0, -100000.0}, std::pair{400000.0, -100000.0},
                               std::pair{250000.0, -150000.0}}) {
      Bouger(x, y);
      Clic(x, y);
    }
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
    app_.processCommands();
    ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
    ASSERT_EQ(Vivants(kTypeCotationL).size(), 1u) << Ligne();
    ASSERT_NE(doc_->GetBase()->GetElemBase(Vivants(kTypeOuverture)[0])->GetIDFils(), 0u)
        << "the frame " << Ligne();
    ASSERT_EQ(doc_->doWrite(Fichier("plan.kiv"), false), 0);
    doc_->setChanged(false);  // as the framework marks a save
    app_.processCommands();
    sauve_ = Octets(Fichier("plan.kiv"));
    ASSERT_FALSE(doc_->isChanged());
  }

  std::filesystem::path Fichier(const char* nom) const { return temp_.root() / nom; }
  static std::vector<char> Octets(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // A file's bytes with the view state its annex carries blanked: the camera slot, the camera,
  // the working plane and the active tool, which a zoom, a scroll or a tool taken change in a copy
  // saved now without changing the document.
  static std::vector<char> SansEtatVue(std::vector<char> octets) {
    const char tag[] = {'8', 'M', 'R', 'P'};  // the annex's tag as the file stores it
    const auto annexe = std::search(octets.begin(), octets.end(), std::begin(tag), std::end(tag));
    if (annexe == octets.end()) return octets;
    int32_t photo = 0;
    Photo().DoNeedDiskSpace(photo);
    // After the tag and the length: the unit, the forced colour, the background, the box and
    // the print origin and scale (86 bytes), then the view state.
    const size_t debut = static_cast<size_t>(annexe - octets.begin()) + 8 + 86;
    const size_t fin = std::min(octets.size(), debut + 4 + static_cast<size_t>(photo) + 48 + 4);
    if (debut < fin) std::fill(octets.begin() + static_cast<std::ptrdiff_t>(debut),
                               octets.begin() + static_cast<std::ptrdiff_t>(fin), 0);
    return octets;
  }

  // The document says it has changed exactly when a copy saved now is not the file saved, but
  // for the view state. The commands posted run first: a hidden-line drawing replays the
  // histories after the last event.
  ::testing::AssertionResult ChangeJuste(const std::string& quand) {
    app_.processCommands();
    const bool change = doc_->isChanged();
    if (doc_->doWrite(Fichier("copie.kiv"), true) != 0)
      return ::testing::AssertionFailure() << quand << ": the copy was not written";
    const bool differe = SansEtatVue(Octets(Fichier("copie.kiv"))) != SansEtatVue(sauve_);
    if (change == differe) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << quand << ": the document says it " << (change ? "has" : "has not")
           << " changed, a copy saved now is " << (differe ? "not " : "") << "the file saved";
  }

  void ParcourirCommandes(const std::vector<std::pair<double, double>>& clics,
                          std::pair<double, double> selection, std::pair<double, double> repos,
                          bool clicFrais);

  static constexpr std::pair<double, double> kCoinOuverture{180000.0, 20000.0};
  std::vector<char> sauve_;

  // The model's picture the view keeps and puts back under the band; a null image when it keeps
  // none.
  QImage Modele() const {
    const auto* image = dynamic_cast<const platform::QtSurface*>(vue_->ImageModele());
    return image != nullptr ? image->image() : QImage();
  }

  // What the view shows against what a full redraw of the same document draws. Without `bande`,
  // the model alone: the band is snapped again (the pointer moved off and back, which puts the
  // kept picture back under it), and that picture must be a full redraw's. With `bande`, the
  // screen with the tool's band, the pointer left where it was: the reference is the band
  // snapped again there over a full redraw.
  ::testing::AssertionResult VueJuste(const std::string& quand, bool bande = false) {
    const platform::Point ici = vue_->PositionPointeur();
    auto resaisir = [&] {
      host_.moveMouse(*vue_, platform::Point{ici.x + 40, ici.y + 40});
      host_.moveMouse(*vue_, ici);
      host_.updateAll();
    };
    if (!bande) resaisir();
    host_.updateAll();
    const QImage montre = bande ? ecran_.Image() : Modele();
    if (montre.isNull()) return ::testing::AssertionFailure() << quand << ": no picture kept";
    // The element the tool's point names, and what a fresh snap names there.
    auto nomme = [&] {
      const Fonction* outil = doc_->FonctionActive();
      const PntC p = outil != nullptr ? outil->GetLastPntC() : PntC();
      return std::make_tuple(static_cast<int>(p.GetType()), p.GetId1(), p.GetId2());
    };
    const auto point = nomme();
    if (bande) resaisir();
    if (bande && nomme() != point)
      return ::testing::AssertionFailure()
             << quand << ": the tool's point names element " << std::get<1>(point)
             << ", a fresh snap at the same place " << std::get<1>(nomme());
    vue_->InvalidateAll();
    host_.updateAll();
    const QImage juste = bande ? ecran_.Image() : Modele();
    if (montre == juste) return ::testing::AssertionSuccess();
    int n = 0;
    QRect ou;
    for (int y = 0; y < std::min(montre.height(), juste.height()); ++y)
      for (int x = 0; x < std::min(montre.width(), juste.width()); ++x)
        if (montre.pixel(x, y) != juste.pixel(x, y)) {
          ++n;
          ou |= QRect(x, y, 1, 1);
        }
    return ::testing::AssertionFailure()
           << quand << ": " << n << " pixels differ from a full redraw, within (" << ou.left()
           << ", " << ou.top() << ") to (" << ou.right() << ", " << ou.bottom() << ")";
  }

  // A click where the pointer stands, its tool `c` in hand at its first step, acts as the same
  // click does once the band is snapped again there with the tool taken afresh: what the tool
  // holds of the pointer names the document as it now is. Each click's steps are undone.
  ::testing::AssertionResult ClicJuste(int32_t c, const std::string& quand) {
    Fonction* outil = doc_->FonctionActive();
    if (outil == nullptr || outil->GetCommande() != static_cast<uint32_t>(c) || !outil->EstFini())
      return ::testing::AssertionSuccess();
    const platform::Point ici = vue_->PositionPointeur();
    auto cliquer = [&] {
      const uint32_t avant = base_->GetNbReserves();
      gAfficheMessageBuffer[0] = 0;
      host_.click(*vue_, ici);
      app_.processCommands();
      const std::pair<uint32_t, std::string> effet{base_->GetNbReserves() - avant, Ligne()};
      for (uint32_t i = 0; i < effet.first && base_->IsUndoable(); ++i)
        host_.chooseCommand(TKivDoc::kCommandeAnnuler);
      return effet;
    };
    const auto tel = cliquer();
    host_.chooseCommand(c);
    app_.processCommands();
    host_.moveMouse(*vue_, platform::Point{ici.x + 40, ici.y + 40});
    host_.moveMouse(*vue_, ici);
    const auto frais = cliquer();
    if (tel == frais) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << quand << ": the click made " << tel.first << " steps (\"" << tel.second
           << "\"), the same click with the tool taken afresh " << frais.first << " (\""
           << frais.second << "\")";
  }

  EcranVue ecran_;
};


// Where a tool asks for clicks: beside the opening, inside the L, then on the second wall, where
// the pointer stays for the undo and redo.
constexpr std::pair<double, double> kClics[] = {
    {350000.0, 150000.0}, {100000.0, 300000.0}, {10000.0, 250000.0}};

// Every command of the menus and of the palettes' buttons, each chosen with `selection` clicked
// first, then given the clicks `clics`, then undone and redone, and undone again; the pointer
// rests at `repos` between commands. With `clicFrais`, a click of the tool after the undo is also
// the click of the tool taken afresh (which holds for tools that keep no pick of an earlier click
// at their first step: a joint's first wall, the drawing a fit keeps, are not the pointer's).
void VueEtDocument::ParcourirCommandes(const std::vector<std::pair<double, double>>& clics,
                                       std::pair<double, double> selection,
                                       std::pair<double, double> repos, bool clicFrais) {
  const std::vector<std::pair<int16_t, int32_t>> commandes =
      outils_essai::CommandesDuDocument();
  ASSERT_GT(commandes.size(), 250u);

  for (const auto& [menu, c] : commandes) {
    SCOPED_TRACE("command " + std::to_string(c));
    Bouger(selection.first, selection.second);
    Clic(selection.first, selection.second);
    const uint32_t reserves = base_->GetNbReserves();
    Bouger(repos.first, repos.second);
    host_.chooseCommand(c);
    app_.processCommands();
    for (const auto& [x, y] : clics) {
      Bouger(x, y);
      Clic(x, y);
      app_.processCommands();
    }
    EXPECT_TRUE(VueJuste("after the command"));
    EXPECT_TRUE(ChangeJuste("after the command"));
    const uint32_t pas = base_->GetNbReserves() - reserves;
    uint32_t defaits = 0;
    // Undone and redone with the command's tool still in hand and the pointer not moved.
    if (pas != 0 && base_->IsUndoable()) {
      host_.chooseCommand(TKivDoc::kCommandeAnnuler);
      EXPECT_TRUE(VueJuste("undone", true));
      host_.chooseCommand(TKivDoc::kCommandeRefaire);
      EXPECT_TRUE(VueJuste("redone", true));
      host_.chooseCommand(TKivDoc::kCommandeAnnuler);
      defaits = 1;
      if (clicFrais) {
        EXPECT_TRUE(ClicJuste(c, "undone again"));
      }
    }
    // Back to the document as it was for the next command, the default tool taken from its
    // palette.
    host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
    app_.processCommands();
    Bouger(repos.first, repos.second);
    for (; defaits < pas && base_->IsUndoable(); ++defaits)
      host_.chooseCommand(TKivDoc::kCommandeAnnuler);
    app_.processCommands();
    EXPECT_TRUE(VueJuste("back to the start"));
    EXPECT_TRUE(ChangeJuste("back to the start"));
    if (HasFailure()) break;
  }
}

TEST_F(VueEtDocument, EveryCommandUndoneAndRedoneLeavesTheViewAsTheDocument) {
  Plan();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(VueJuste("the plan"));
  // The second wall selected first, for the commands that act on the selection.
  ParcourirCommandes(std::vector<std::pair<double, double>>(std::begin(kClics), std::end(kClics)),
                     {10000, 250000}, {150000, 250000}, true);
}

// The drawings page: a click on a drawing's mark shows that drawing alone; the view shows it at
// once, as a full redraw does (the plan's elements, which are not in it, go).
TEST_F(VueEtDocument, ADrawingShownAloneFromItsPageShowsAtOnce) {
  Plan();
  if (HasFatalFailure()) return;
  ElemD dessin;
  dessin.IElemD("Drawing 2");
  const uint32_t d = base_->GetDrawingListe()->Ajouter(&dessin);
  base_->GetDrawingListe()->Unlock();
  ASSERT_NE(d, 0u);
  ASSERT_TRUE(host_.chooseCommand(32108));
  app_.processCommands();
  TKiVDrawingFlagList0* liste = nullptr;
  platform::Window* page = nullptr;
  for (platform::Window* w : app_.windows())
    if (platform::View* v = w->findSubView(FourCC("LIST")))
      if (auto* l = dynamic_cast<TKiVDrawingFlagList0*>(v)) {
        liste = l;
        page = w;
      }
  ASSERT_NE(liste, nullptr);
  int32_t ligne = 0;
  for (int32_t r = 1; r <= liste->NbLignes(); ++r)
    if (liste->DessinA(r) == d) ligne = r;
  ASSERT_NE(ligne, 0);
  ASSERT_TRUE(VueJuste("before"));
  const platform::Rect cellule = liste->RectCellule(ligne);
  const platform::Point mark = liste->localToWindow(platform::Point{liste->LargeurLignes() - 7, cellule.top + 8});
  app_.mouseDown(*page, mark, platform::kNoModifier);
  app_.mouseUp(*page, mark, platform::kNoModifier);
  app_.processCommands();
  ASSERT_EQ(base_->GetDrawingCourant(), static_cast<int32_t>(d));
  EXPECT_TRUE(VueJuste("drawing 2 shown alone"));
}

// The background colour chosen on the application page (through the picker, an option-click on
// its swatch) is the front document's: its view is drawn again on that colour at once, and the
// document is changed (its file keeps the colour).
TEST_F(VueEtDocument, TheBackgroundColourChosenInThePreferencesFillsTheView) {
  struct Jaune : ServiceCouleur {
    bool Choisir(uint32_t, uint32_t* choisie) override {
      *choisie = 0x00FFFF00;
      return true;
    }
    bool PixelSous(platform::Point, uint32_t*) override { return false; }
  } jaune;
  ServiceCouleur* avant = ServiceCouleurInstalle();
  InstallerServiceCouleur(&jaune);
  const uint32_t fondAvant = gPref->fCouleurFond.GetValeur();
  host_.updateAll();
  const auto jaunes = [&] {
    const QImage image = ecran_.Image();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(255, 255, 0);
    return image.isNull() ? 0.0 : double(n) / (image.width() * image.height());
  };
  EXPECT_LT(jaunes(), 0.01);
  SelectPalPrefCoul(32119);
  platform::Window* page = FenetrePref(nullptr, FourCC("PRFA"));
  ASSERT_NE(page, nullptr);
  platform::View* nuancier = page->findSubView(FourCC("coul"));
  ASSERT_NE(nuancier, nullptr);
  const platform::Point milieu = nuancier->localToWindow(platform::Point{5, 5});
  app_.mouseDown(*page, milieu, platform::kOptionKey);
  app_.mouseUp(*page, milieu, platform::kOptionKey);
  app_.processCommands();
  host_.updateAll();
  EXPECT_EQ(base_->GetCouleurFondGL(), 0x00FFFF00u);
  EXPECT_GT(jaunes(), 0.9) << "the view is not drawn on the chosen colour";
  EXPECT_TRUE(doc_->isChanged());
  gPref->fCouleurFond = EULong(fondAvant);
  InstallerServiceCouleur(avant);
}

// Suites of their own, so that each long run has the whole of a test's time.
class VueEtCadres : public VueEtDocument {};
class VueEtFeuille : public VueEtDocument {};

// The same plan, each command given the frame (the opening's corner), the dimension's text and
// the second wall: the frame tools and the dimension tools act on them.
TEST_F(VueEtCadres, EveryCommandOnTheFrameAndTheDimensionLeavesTheViewAsTheDocument) {
  Plan();
  if (HasFatalFailure()) return;
  ParcourirCommandes({kCoinOuverture, {250000.0, -150000.0}, {10000.0, 250000.0}},
                     {10000, 250000}, {150000, 250000}, false);
}

// A layout sheet placing a plan in a frame: the placed drawing's tools (its frame's corners and
// sides, fitting, moving within) and every other command act on it.
TEST_F(VueEtFeuille, EveryCommandOnASheetWithAPlacedDrawingLeavesTheViewAsTheDocument) {
  const std::filesystem::path plan = Fichier("Plan.kiv");
  NouvelleFeuille(plan);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
  host_.moveMouse(*vue_, Pixel(-9000, -5000));
  host_.pressMouse(*vue_, Pixel(-9000, -5000));
  host_.moveMouse(*vue_, Pixel(-1000, 1000));
  host_.releaseMouse(*vue_, Pixel(-1000, 1000));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
  app_.processCommands();
  ASSERT_EQ(Vivants(kTypeAccessoire2D).size(), 1u) << Ligne();
  ASSERT_EQ(doc_->doWrite(Fichier("feuille.kiv"), false), 0);
  doc_->setChanged(false);  // as the framework marks a save
  app_.processCommands();
  sauve_ = Octets(Fichier("feuille.kiv"));
  ASSERT_FALSE(doc_->isChanged());
  ASSERT_TRUE(VueJuste("the sheet"));
  // The frame's lower left corner, its lower side, a point beside the drawing, the drawing inside.
  ParcourirCommandes({{-9000, -5000}, {-5000, -5000}, {4000, 3000}, {-5000, -2000}},
                     {-5000, -2000}, {3000, 2000}, false);
}

// The settings pages and the view commands against the changed mark, each run with "Save without
// settings" ticked and unticked (the plan saved again in each way first).
class ReglagesEtVues : public VueEtDocument {
 protected:
  void SetUp() override {
    VueEtDocument::SetUp();
    if (gPref != nullptr) sansAvant_ = gPref->fSauveSansParam;
    // A machine that prints: the view draws the print frame.
    platform::setPrintHost(&impression_);
    couleurAvant_ = ServiceCouleurInstalle();
    InstallerServiceCouleur(&couleur_);
  }
  void TearDown() override {
    InstallerServiceCouleur(couleurAvant_);
    platform::setPrintHost(nullptr);
    if (gPref != nullptr) gPref->fSauveSansParam = sansAvant_;
    VueEtDocument::TearDown();
  }

  struct Impression : platform::PrintHost {
    bool hasPrinter() const override { return false; }
    bool poseSetupDialog(platform::PrintSettings&) override { return true; }
    bool poseJobDialog(platform::PrintSettings&) override { return false; }
    std::unique_ptr<platform::PrintJob> openJob(const platform::PrintSettings&,
                                                std::string*) override {
      return nullptr;
    }
  };
  // The colour picker: it confirms the colour it is told to, or one far from the one it is
  // opened on when told none.
  struct Nuancier : ServiceCouleur {
    bool Choisir(uint32_t depart, uint32_t* choisie) override {
      *choisie = suivante.value_or(depart == 0x00FF0000u ? 0x000000FFu : 0x00FF0000u);
      return true;
    }
    bool PixelSous(platform::Point, uint32_t*) override { return false; }
    std::optional<uint32_t> suivante;
  };
  void SauverSans(uint8_t sans) {
    gPref->fSauveSansParam = sans;
    ASSERT_EQ(doc_->doWrite(Fichier("plan.kiv"), false), 0);
    doc_->setChanged(false);
    app_.processCommands();
    sauve_ = Octets(Fichier("plan.kiv"));
    ASSERT_FALSE(doc_->isChanged());
  }
  // Every event handled and its drawing made: the view shows the model's kept picture and has
  // nothing left to draw.
  void Repos() {
    app_.processCommands();
    doc_->noteChanges();
    host_.updateAll();
  }
  static std::string Mode(uint8_t sans) {
    return sans != 0 ? "without settings, " : "with settings, ";
  }

  // A click on a box of the document's page, or an option-click on a colour swatch (which opens
  // the picker), with every earlier event handled and drawn; then the view against a full redraw
  // and the changed mark against the file. Adds `cle` to `montres` when the change shows in the
  // view.
  void ChangerReglage(platform::Control& c, const std::string& nom, bool option,
                      const std::string& cle, std::set<std::string>& montres) {
    // What was left to draw before (the page opened over the view, the copy the last row saved)
    // is drawn first, so that a redraw the row relies on is its own.
    Repos();
    const QImage avant = Modele();
    const platform::Point milieu = c.localToWindow(platform::Point{5, 5});
    const platform::Modifiers touches = option ? platform::kOptionKey : platform::kNoModifier;
    app_.mouseDown(*c.window(), milieu, touches);
    app_.mouseUp(*c.window(), milieu, touches);
    app_.processCommands();
    EXPECT_TRUE(VueJuste(nom));
    EXPECT_TRUE(ChangeJuste(nom));
    if (Modele() != avant) montres.insert(cle);
  }

  uint8_t sansAvant_ = 0;
  Impression impression_;
  Nuancier couleur_;
  ServiceCouleur* couleurAvant_ = nullptr;
};

// The check boxes and the colour swatches of a page, in the order of its views.
void Reglages(platform::View& v, std::vector<platform::Control*>& cases,
              std::vector<BColor*>& couleurs) {
  for (const auto& s : v.subViews()) {
    auto* c = dynamic_cast<platform::Control*>(s.get());
    if (auto* b = dynamic_cast<BColor*>(s.get())) {
      couleurs.push_back(b);
    } else if (c != nullptr && c->controlKind() == platform::kCheckBoxSignature) {
      cases.push_back(c);
    }
    Reglages(*s, cases, couleurs);
  }
}

// Every check box and every colour of every page of the document's settings (from the pages'
// table), changed then given back: each time the view shows at once what a full redraw shows,
// and the document is changed exactly when its file would keep the change. The plan shows the
// grid, the print frame and the box, so that a change of theirs left undrawn is seen.
TEST_F(ReglagesEtVues, EverySettingsBoxShowsAtOnceAndMarksTheDocumentAsItsFileKeepsIt) {
  Plan();
  if (HasFatalFailure()) return;
  size_t vues = 0;
  std::set<std::string> montres;
  for (const uint8_t sans : {uint8_t{1}, uint8_t{0}}) {
    SauverSans(sans);
    if (HasFatalFailure()) return;
    for (const PagePref& page : gPictPref1DocList) {
      ASSERT_TRUE(host_.chooseCommand(page.commande));
      app_.processCommands();
      platform::Window* w = FenetrePref(doc_, FourCC("PRF1"));
      ASSERT_NE(w, nullptr) << page.commande;
      std::vector<platform::Control*> cases;
      std::vector<BColor*> couleurs;
      Reglages(*w, cases, couleurs);
      // The page may be made again by a change: each control found again at the same rank.
      auto trouver = [&](size_t i, bool couleur) -> platform::Control* {
        std::vector<platform::Control*> c;
        std::vector<BColor*> b;
        platform::Window* ici = FenetrePref(doc_, FourCC("PRF1"));
        if (ici == nullptr) return nullptr;
        Reglages(*ici, c, b);
        if (c.size() != cases.size() || b.size() != couleurs.size()) return nullptr;
        return couleur ? static_cast<platform::Control*>(b[i]) : c[i];
      };
      auto nom = [&](const std::string& quoi, const char* quand) {
        return Mode(sans) + "page " + std::to_string(page.commande) + " " + quoi + " " + quand;
      };
      auto cocher = [&](size_t i, const char* quand) {
        platform::Control* c = trouver(i, false);
        ASSERT_NE(c, nullptr) << page.commande;
        ChangerReglage(*c, nom("box \"" + c->text() + "\"", quand), false, c->text(), montres);
        ++vues;
      };
      // A box ticked is unticked and given back at once; the others are ticked, so that what
      // they show is drawn while the colours change, and given back after them.
      std::vector<size_t> cochees;
      for (size_t i = 0; i < cases.size(); ++i) {
        const platform::Control* c = trouver(i, false);
        ASSERT_NE(c, nullptr) << page.commande;
        if (c->value() != 0) {
          cocher(i, "unticked");
          cocher(i, "given back");
        } else {
          cocher(i, "ticked");
          cochees.push_back(i);
        }
        if (HasFatalFailure()) return;
      }
      for (size_t i = 0; i < couleurs.size(); ++i) {
        auto* b = static_cast<BColor*>(trouver(i, true));
        ASSERT_NE(b, nullptr) << page.commande;
        const uint32_t avant = b->GetCouleur();
        couleur_.suivante.reset();
        const std::string cle = "page " + std::to_string(page.commande) + " colour " +
                                std::to_string(i + 1);
        ChangerReglage(*b, nom("colour " + std::to_string(i + 1), "changed"), true, cle, montres);
        b = static_cast<BColor*>(trouver(i, true));
        ASSERT_NE(b, nullptr) << page.commande;
        couleur_.suivante = avant;
        ChangerReglage(*b, nom("colour " + std::to_string(i + 1), "given back"), true, cle,
                       montres);
        couleur_.suivante.reset();
        vues += 2;
      }
      for (const size_t i : cochees) {
        cocher(i, "given back");
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(vues, 40u) << "the pages' settings were not found";
  // What the plan must show of them: the grid, the print frame and the box, and the colours of
  // the forced colour, the grid and the print frame.
  for (const char* vu : {"Grid shown", "Print frame", "Visible box"})
    EXPECT_EQ(montres.count(vu), 1u) << vu << " changes nothing the view shows";
  EXPECT_GE(std::count_if(montres.begin(), montres.end(),
                          [](const std::string& m) { return m.find(" colour ") != m.npos; }),
            3)
      << "the colours change nothing the view shows";
}

// Every command of the View menu (from the menu bar), the clicks some of them ask for given, the
// arrow keys that scroll, the keys that recall a saved view, and a selection: a document whose
// file is as saved is not marked changed by any of them (Close does not ask).
TEST_F(ReglagesEtVues, EveryViewCommandAndASelectionLeaveAnUnchangedDocumentUnchanged) {
  Plan();
  if (HasFatalFailure()) return;
  // Two saved views for the keys to recall.
  for (double k : {150000.0, 300000.0}) {
    EnvironnementTrv v;
    v.IEnvironnementTrv(k < 200000.0 ? "Near" : "Far");
    v.SetVue(XPoint2(k, k), 1, 5000, XPoint3(0, 0, k), XVecteur3(0, 0, 1000), XPoint3(0, 0, 0),
             XPoint3(k, k, k), 6, 3);
    ASSERT_NE(base_->GetListeEnvTrv()->Ajouter(&v), 0u);
    base_->GetListeEnvTrv()->Unlock();
  }
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  int16_t menuVue = 0;
  if (const platform::MenuBar* barre = bundle.findMenuBar(128))
    for (int16_t m : barre->menus)
      if (const platform::Menu* menu = bundle.findMenu(m); menu != nullptr && menu->title == "View")
        menuVue = m;
  ASSERT_NE(menuVue, 0);
  std::vector<int32_t> commandes;
  for (const auto& [menu, c] : outils_essai::CommandesDuDocument())
    if (menu == menuVue) commandes.push_back(c);
  ASSERT_GT(commandes.size(), 30u);
  for (const uint8_t sans : {uint8_t{1}, uint8_t{0}}) {
    SauverSans(sans);
    if (HasFatalFailure()) return;
    Bouger(10000, 250000);
    Clic(10000, 250000);
    EXPECT_TRUE(ChangeJuste(Mode(sans) + "a wall selected"));
    EXPECT_FALSE(doc_->isChanged()) << Mode(sans) << "a wall selected";
    for (const uint8_t touche : {platform::kLeftArrowChar, platform::kUpArrowChar,
                                 platform::kRightArrowChar, platform::kDownArrowChar,
                                 uint8_t{'*'}, uint8_t{'-'}}) {
      vue_->becomeTarget();
      host_.typeKey(platform::KeyEvent::ofChar(touche));
      app_.processCommands();
      const std::string nom = Mode(sans) + "key " + std::to_string(touche);
      EXPECT_TRUE(ChangeJuste(nom));
      EXPECT_FALSE(doc_->isChanged()) << nom;
    }
    for (const int32_t c : commandes) {
      const std::string nom = Mode(sans) + "command " + std::to_string(c);
      SCOPED_TRACE(nom);
      Bouger(150000, 250000);
      host_.chooseCommand(c);
      app_.processCommands();
      for (const auto& [x, y] : {kClics[0], kClics[1]}) {
        Bouger(x, y);
        Clic(x, y);
        app_.processCommands();
      }
      host_.chooseCommand(TKivDoc::kCommandeOutilDefaut);
      app_.processCommands();
      EXPECT_TRUE(ChangeJuste(nom));
      // Back to the plan for the next command.
      host_.chooseCommand(32200);
      host_.chooseCommand(31022);
      app_.processCommands();
      if (HasFailure()) break;
    }
  }
}

}  // namespace
