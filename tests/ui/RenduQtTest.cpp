// One page of every dialog item kind on the display (under Xvfb): the Qt back end draws the window
// made from the template, with the items bound to values, and the picture shows each of them. Set
// KIV_UI_CAPTURE to a file name to keep the picture. A pop-up too long for a menu, chosen from by
// keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <cstdlib>
#include <filesystem>

#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "platform/Images.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtWindowSystem.h"
#include "support/DialogueScripte.h"
#include "support/TempHome.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/ChoixMenuQt.h"
#include "ui/TPdfView.h"
#include "ui/UBItem.h"

namespace {

using platform::fourCharCode;

QApplication& Qt() {
  static int argc = 1;
  static char nom[] = "test_ui";
  static char* argv[] = {nom, nullptr};
  static QApplication* qt = qobject_cast<QApplication*>(QApplication::instance()) != nullptr
                                ? qobject_cast<QApplication*>(QApplication::instance())
                                : new QApplication(argc, argv);
  return *qt;
}

// Dark pixels of the picture in the rectangle.
int Sombres(const QImage& image, const platform::Rect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < image.height(); ++y)
    for (int x = r.left; x < r.right && x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 110) ++n;
  return n;
}

TEST(RenduQt, APageOfEveryItemKindDrawsOnTheDisplay) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  Qt();

  // The test page beside the program's page of shortcuts.
  kivtest::TempHome dossier("ui-rendu");
  const std::filesystem::path racine = dossier.root() / "bundle";
  std::filesystem::create_directories(racine);
  std::filesystem::copy_file(std::filesystem::path(KIV_TEST_DATA) / "ui" / "items.json",
                             racine / "items.json");
  std::filesystem::copy_file(std::filesystem::path(KIV_TEST_RESOURCES) / "Raccourci.pdf",
                             racine / "Raccourci.pdf");
  platform::ResourceBundle bundle;
  ASSERT_TRUE(bundle.load(racine.string()));

  platform::Application app(fourCharCode("KDOC"), fourCharCode("KiV "));
  app.setBundle(&bundle);
  platform::QtWindowSystem fenetres(app);
  fenetres.setMessageBoxes(false);
  platform::QtPictureReader lecteur;
  platform::installPictureReader(&lecteur);
  InitUBItem();

  std::string erreur;
  platform::Window* fenetre = app.makeWindow(9001, nullptr, &erreur);
  ASSERT_NE(fenetre, nullptr) << erreur;
  EReel largeur(2.5);
  EAngle angle(0.5);
  char nomTexte[] = "Kitchen";
  EVStr texte(nomTexte);
  uint8_t coche = 1;
  uint16_t mot = 8;
  int32_t choix = 2;
  EReel echelle(1.0);
  EUShort position(2);
  EShort attache(1);
  EShort nombre(12);
  auto trouver = [&](const char* id) { return fenetre->findSubView(kivtest::Code(id)); };
  static_cast<BEditVal*>(trouver("larg"))->Init(&largeur, nullptr);
  static_cast<BEditVal*>(trouver("angl"))->Init(&angle, nullptr);
  static_cast<BEditVal*>(trouver("text"))->Init(&texte, nullptr);
  static_cast<BCheckBox*>(trouver("chk1"))->Init(&coche, nullptr);
  static_cast<BCheckBoxField*>(trouver("bit3"))->Init(&mot, 3, 2, nullptr);
  static_cast<BRadio*>(trouver("rad1"))->Init(&choix, 1, nullptr);
  static_cast<BRadio*>(trouver("rad2"))->Init(&choix, 2, nullptr);
  static_cast<BRadio*>(trouver("rad3"))->Init(&choix, 3, nullptr);
  static_cast<BSlider*>(trouver("slid"))->Init(&echelle, nullptr);
  static_cast<BUpDownControl*>(trouver("updn"))->Init(&nombre, nullptr);
  static_cast<BPopMenu*>(trouver("pop1"))
      ->InitBPopMenu(&position, nullptr, 0, nullptr, nullptr, nullptr);
  static_cast<BPopMenu*>(trouver("poa1"))
      ->InitBPopMenu(&attache, nullptr, 0, nullptr, nullptr, nullptr);
  static_cast<BChangeStaticText*>(trouver("chg1"))->setText("Tip");
  fenetre->open();
  fenetre->showWindow(true);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  auto* haut = dynamic_cast<platform::QtDocumentWindow*>(fenetres.widget(*fenetre));
  ASSERT_NE(haut, nullptr);
  const QImage image = haut->content()->grab().toImage();
  if (const char* garder = std::getenv("KIV_UI_CAPTURE")) image.save(QString::fromUtf8(garder));
  ASSERT_GE(image.width(), 410);
  ASSERT_GE(image.height(), 400);
  // Each item's area shows something: texts of the fields, check marks, the radio button that is
  // on, the slider's thumb in the middle, the menus' current items, the triangle, the PDF's text.
  const struct {
    const char* id;
    int minimum;
  } zones[] = {{"larg", 20}, {"angl", 20}, {"text", 20}, {"chk1", 20},  {"bit3", 20}, {"rad2", 20},
               {"slid", 40}, {"nomb", 10}, {"updn", 10}, {"chg1", 10},  {"pop1", 20}, {"poa1", 20},
               {"cmd1", 20}, {"tri1", 10}, {"insi", 10}, {"pdfv", 200}, {"okok", 20}, {"test", 20}};
  for (const auto& z : zones) {
    platform::View* vue = trouver(z.id);
    ASSERT_NE(vue, nullptr) << z.id;
    EXPECT_GE(Sombres(image, vue->localToWindow(vue->extent())), z.minimum) << z.id;
  }
  // The slider of 1.0 stands in the middle: its thumb is dark there and not at the ends.
  const platform::Rect curseur = trouver("slid")->localToWindow(trouver("slid")->extent());
  const int milieu = (curseur.left + curseur.right) / 2;
  EXPECT_GT(Sombres(image, platform::Rect{milieu - 4, curseur.top, milieu + 4, curseur.bottom}),
            20);
  EXPECT_LT(
      Sombres(image, platform::Rect{curseur.left, curseur.top, curseur.left + 12, curseur.top + 5}),
      5);

  fenetre->close();
  app.processCommands();
  platform::installPictureReader(nullptr);
}

// A pop-up of 70,000 items opens as a scrolled list on its current item, and the keys choose in
// it: Return the current item (past 32,767), End then Return the last (past 65,535), Escape
// nothing.
TEST(RenduQt, APopUpTooLongForAMenuOpensAsAListThatChoosesPastSixteenBits) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  Qt();
  ui::TPopup menu;
  menu.setFrame(platform::Rect{20, 20, 220, 40});
  for (int32_t i = 1; i <= 70000; ++i) menu.AjouterItem("Item " + std::to_string(i));
  menu.SetItemCourant(40000, false);
  auto touche = [](QWidget* w, int cle) {
    QKeyEvent appui(QEvent::KeyPress, cle, Qt::NoModifier);
    QApplication::sendEvent(w, &appui);
  };
  struct Cas {
    std::vector<int> touches;
    int32_t attendu;
  };
  ChoixMenuQt choix;
  for (const Cas& c : {Cas{{Qt::Key_Return}, 40000}, Cas{{Qt::Key_End, Qt::Key_Return}, 70000},
                       Cas{{Qt::Key_Escape}, 0}}) {
    SCOPED_TRACE(c.attendu);
    std::string ligneCourante;
    // Waits for the list to show, then types; a list that never shows is closed by the test.
    std::function<void(int)> taper = [&](int essais) {
      QWidget* cadre = QApplication::activePopupWidget();
      auto* vue = cadre != nullptr ? cadre->findChild<QListView*>() : nullptr;
      if (vue == nullptr) {
        if (essais > 0) QTimer::singleShot(20, [&, essais] { taper(essais - 1); });
        else ADD_FAILURE() << "no list was shown";
        return;
      }
      ligneCourante = vue->currentIndex().data().toString().toStdString();
      for (int cle : c.touches) touche(vue, cle);
    };
    QTimer::singleShot(0, [&] { taper(250); });
    EXPECT_EQ(choix.Choisir(menu, platform::kNoModifier), c.attendu);
    EXPECT_EQ(ligneCourante, "Item 40000");
  }
}

}  // namespace
