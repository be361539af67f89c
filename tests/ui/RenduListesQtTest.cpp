// A layer list and an open colour grid on the display (under Xvfb): the Qt back end draws the page
// with its layers in alternating rows with their state boxes, and the grid window beside the
// colour item with its 256 colours. Set KIV_UI_CAPTURE to a folder to keep both pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "foundation/EValue.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/qt/QtWindowSystem.h"
#include "support/DialogueScripte.h"
#include "support/TempHome.h"
#include "ui/BPopItem.h"
#include "ui/Binders.h"
#include "ui/TKiVCalqueList.h"
#include "ui/UBItem.h"

namespace {

using platform::fourCharCode;

// Counts the pixels with a gray level under 110. The right and bottom edges of the rectangle are
// excluded, and the loops stop at the picture's far edges, but nothing clips the near ones: left
// and top must not be negative.
int Encre(const QImage& image, const platform::Rect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < image.height(); ++y)
    for (int x = r.left; x < r.right && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 110) ++n;
  return n;
}

TEST(RenduQt, ALayerListAndAnOpenColourGridDrawOnTheDisplay) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  // QApplication keeps references to argc and argv, so they are static and live as long as the
  // application, which is not deleted.
  static int argc = 1;
  static char nom[] = "test_ui";
  static char* argv[] = {nom, nullptr};
  static QApplication* qt = new QApplication(argc, argv);
  (void)qt;

  kivtest::TempHome dossier("ui-rendu-listes");
  const std::filesystem::path racine = dossier.root() / "bundle";
  std::filesystem::create_directories(racine);
  std::filesystem::copy_file(std::filesystem::path(KIV_TEST_DATA) / "ui" / "items2.json",
                             racine / "items2.json");
  platform::ResourceBundle bundle;
  ASSERT_TRUE(bundle.load(racine.string()));
  platform::Application app(fourCharCode("KDOC"), fourCharCode("KiV "));
  app.setBundle(&bundle);
  platform::QtWindowSystem fenetres(app);
  fenetres.setMessageBoxes(false);
  InitUBItem();

  std::string erreur;
  platform::Window* fenetre = app.makeWindow(9003, nullptr, &erreur);
  ASSERT_NE(fenetre, nullptr) << erreur;
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
  LCalque& calques = *base.GetListeCalque();
  // Starts from an empty list, so that the rows drawn are just those of the table below.
  calques.Vider();
  const struct {
    const char* nom;
    int16_t etat;
    int32_t octets;
  } lignes[] = {{"BATI", kCalqueActif, 1234567},
                {"MURS", kCalqueVisible, 5400},
                {"TOIT", kCalqueCache, 0},
                {"COTES", kCalqueVisible, 880}};
  for (const auto& l : lignes) {
    ECalque* c = calques.GetCalque(calques.AddECalque(l.nom));
    ASSERT_NE(c, nullptr);
    c->SetState(l.etat);
    c->SetTailleUtilise(l.octets);
    calques.Unlock();
  }
  // The checks below read row n as lignes[n - 1], so this sort has to leave the layers in the
  // order they were added, which is not alphabetical.
  calques.Trier(0);
  ICalqueList(fenetre, kivtest::Code("layl"), &base, nullptr, nullptr);
  auto* liste = static_cast<TKiVCalqueList*>(fenetre->findSubView(kivtest::Code("layl")));
  liste->SelectionnerLigne(2, false, false);
  EULong couleur(BColor::CouleurDe(5));
  uint8_t automatique = 1;
  IColor(fenetre, kivtest::Code("coa2"), &couleur, nullptr, &automatique);
  fenetre->open();
  fenetre->showWindow(true);
  // Showing and painting go through Qt's event queue, and handling one event can post others,
  // hence several passes.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  // The grid as a press opens it.
  auto* item = static_cast<BColor*>(fenetre->findSubView(kivtest::Code("coa2")));
  // The press is held, with no TrackEnd, until both pictures are taken, because the grid's window
  // is reached through the item's pop-up view.
  item->TrackBegin(platform::Point{5, 5});
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_NE(item->GetPopupView(), nullptr);
  platform::Window* grille = item->GetPopupView()->window();
  QWidget* vueGrille = fenetres.widget(*grille);
  ASSERT_NE(vueGrille, nullptr);
  const QImage imageGrille = vueGrille->grab().toImage();
  auto* haut = dynamic_cast<platform::QtDocumentWindow*>(fenetres.widget(*fenetre));
  ASSERT_NE(haut, nullptr);
  // Grabs the content and not the whole document window, because the checks use localToWindow
  // coordinates directly as pixel positions.
  const QImage image = haut->content()->grab().toImage();
  if (const char* garder = std::getenv("KIV_UI_CAPTURE")) {
    image.save(QString::fromUtf8(garder) + "/page-listes.png");
    imageGrille.save(QString::fromUtf8(garder) + "/grille-couleurs.png");
  }
  item->TrackEnd(platform::Point{5, 5});
  app.processCommands();

  // The grid: 160 wide, 176 high with its "Auto" strip, one colour per 10 × 10 cell.
  ASSERT_GE(imageGrille.width(), 160);
  // The size checks are fatal because the sampling reads up to pixel 155 (15 * 10 + 5) both ways,
  // and the strip's check goes down to row 175.
  ASSERT_GE(imageGrille.height(), 176);
  std::set<QRgb> couleurs;
  for (int l = 0; l < 16; ++l)
    for (int c = 0; c < 16; ++c) couleurs.insert(imageGrille.pixel(c * 10 + 5, l * 10 + 5));
  // The set merges equal colours, so the bound leaves room for repeats among the 256 cells.
  EXPECT_GE(couleurs.size(), 200u);
  EXPECT_GT(Encre(imageGrille, platform::Rect{0, 160, 160, 176}), 10);  // "Auto"

  // The layer list: rows 1 and 3 white, row 4 pale blue, row 2 highlighted; names on the left;
  // each row's state box holds its mark, the two others only their frames.
  const platform::Rect zone = liste->localToWindow(liste->extent());
  const int R = zone.right;
  // Background of a row counted from 1, each 16 pixels high: row 3 is read at top + 46 (2 * 16 +
  // 14), to the right of the 60 pixels searched for names.
  auto fond = [&](int ligne) {
    return image.pixel(zone.left + 90, zone.top + (ligne - 1) * 16 + 14);
  };
  EXPECT_EQ(fond(1), qRgb(255, 255, 255));
  EXPECT_EQ(fond(3), qRgb(255, 255, 255));
  EXPECT_EQ(qBlue(fond(4)), 255);
  EXPECT_LT(qRed(fond(4)), 245);
  // Both rows are even and would look alike, so a difference shows the selection made on row 2.
  EXPECT_NE(fond(2), fond(4));
  for (int ligne = 1; ligne <= 4; ++ligne) {
    const int top = zone.top + (ligne - 1) * 16;
    EXPECT_GT(Encre(image, platform::Rect{zone.left, top, zone.left + 60, top + 16}), 5) << ligne;
    const int etat = lignes[ligne - 1].etat;
    const int gauches[3] = {R - 40, R - 26, R - 12};
    for (int k = 0; k < 3; ++k) {
      // Inside the box, away from its frame.
      const platform::Rect dedans{gauches[k] + 3, top + 6, gauches[k] + 7, top + 10};
      // Counts mark pixels among the 16 inside the box. They must differ from the row's own
      // background as well as be darkish, so the highlight of row 2 does not count as a mark.
      int marque = 0;
      for (int y = dedans.top; y < dedans.bottom; ++y)
        for (int x = dedans.left; x < dedans.right; ++x)
          if (image.pixel(x, y) != fond(ligne) && qGray(image.pixel(x, y)) < 200) ++marque;
      // A state's value is its box's number counted from 1: state 2 wants its mark in the middle
      // box, k = 1, and none in the others.
      if (k + 1 == etat)
        EXPECT_GT(marque, 2) << ligne << " " << k;
      else
        EXPECT_EQ(marque, 0) << ligne << " " << k;
    }
  }
  // The window closes while the base and the colour values bound to its items by address still
  // exist.
  fenetre->close();
  app.processCommands();
}

}  // namespace
