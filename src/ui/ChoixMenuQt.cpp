// The pop-up's items as a Qt menu, or as a scrolled list when a menu cannot hold them.
#include "ui/ChoixMenuQt.h"

#include <QAbstractListModel>
#include <QAction>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QPoint>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/qt/QtText.h"

namespace {

// Rows shown at once by the scrolled list.
constexpr int kLignesVisibles = 24;

// The pop-up's items as the rows of a list view. A row's text is made when the view draws it, so
// the list costs nothing per item until the item comes into sight.
class ModeleItems : public QAbstractListModel {
 public:
  explicit ModeleItems(const std::vector<ui::ItemMenu>& items) : fItems(items) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(fItems.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || static_cast<size_t>(index.row()) >= fItems.size()) return {};
    const ui::ItemMenu& item = fItems[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
      return item.separateur ? QString() : platform::toQString(item.texte);
    if (role == Qt::CheckStateRole && item.coche) return static_cast<int>(Qt::Checked);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || static_cast<size_t>(index.row()) >= fItems.size()) return {};
    const ui::ItemMenu& item = fItems[static_cast<size_t>(index.row())];
    if (item.separateur || !item.actif) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

 private:
  const std::vector<ui::ItemMenu>& fItems;
};

// The list's window: a pop-up that closes on Escape or on a click outside it, and says so.
class CadreListe : public QFrame {
 public:
  explicit CadreListe(std::function<void()> ferme)
      : QFrame(nullptr, Qt::Popup), fFerme(std::move(ferme)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
  }

 protected:
  void hideEvent(QHideEvent* event) override {
    QFrame::hideEvent(event);
    if (fFerme) fFerme();
  }

 private:
  std::function<void()> fFerme;
};

int32_t ChoisirDansMenu(ui::TPopup& menu, QPoint coin) {
  QMenu qmenu;
  for (int32_t p = 1; p <= menu.NbItems(); ++p) {
    const ui::ItemMenu& item = menu.Item(p);
    if (item.separateur) {
      qmenu.addSeparator();
      continue;
    }
    QAction* action = qmenu.addAction(platform::toQString(item.texte));
    action->setData(static_cast<int>(p));
    action->setEnabled(item.actif);
    action->setCheckable(item.coche);
    action->setChecked(item.coche);
  }
  QAction* choisie = qmenu.exec(coin);
  return choisie != nullptr ? static_cast<int32_t>(choisie->data().toInt()) : 0;
}

int32_t ChoisirDansListe(ui::TPopup& menu, QPoint coin, const QRect& ecran) {
  int32_t choix = 0;
  QEventLoop boucle;
  CadreListe cadre([&boucle] { boucle.quit(); });
  auto* vue = new QListView(&cadre);
  auto* disposition = new QVBoxLayout(&cadre);
  disposition->setContentsMargins(1, 1, 1, 1);
  disposition->addWidget(vue);
  ModeleItems modele(menu.Items());
  vue->setModel(&modele);
  vue->setUniformItemSizes(true);
  vue->setSelectionMode(QAbstractItemView::SingleSelection);
  vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vue->setTextElideMode(Qt::ElideMiddle);
  const auto choisir = [&](const QModelIndex& index) {
    if (!index.isValid() || !(modele.flags(index) & Qt::ItemIsEnabled)) return;
    choix = index.row() + 1;
    cadre.close();
  };
  QObject::connect(vue, &QListView::clicked, &cadre, choisir);
  QObject::connect(vue, &QListView::activated, &cadre, choisir);

  // As wide as the closed menu and room for about forty characters, as tall as kLignesVisibles
  // rows; under the closed menu, or above it when the screen ends first.
  const int ligne = std::max(vue->fontMetrics().height() + 4, 16);
  const int largeur = std::min(std::max(menu.frame().width(), vue->fontMetrics().averageCharWidth() * 40 + 40),
                               ecran.width());
  const int hauteur =
      std::min(ligne * std::min<int32_t>(menu.NbItems(), kLignesVisibles) + 4, ecran.height());
  QPoint ou = coin;
  if (ou.y() + hauteur > ecran.bottom()) ou.setY(std::max(ecran.top(), ecran.bottom() - hauteur));
  if (ou.x() + largeur > ecran.right()) ou.setX(std::max(ecran.left(), ecran.right() - largeur));
  cadre.setGeometry(ou.x(), ou.y(), largeur, hauteur);

  // The list opens on the checked item (the current value), else on the current item.
  int32_t depart = 0;
  for (int32_t p = 1; p <= menu.NbItems() && depart == 0; ++p)
    if (menu.Item(p).coche) depart = p;
  if (depart == 0) depart = menu.ItemCourant();
  if (depart >= 1 && depart <= menu.NbItems()) {
    const QModelIndex index = modele.index(depart - 1);
    vue->setCurrentIndex(index);
    vue->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  cadre.show();
  vue->setFocus();
  boucle.exec();
  return choix;
}

// Whether `nbItems` items of `hauteurItem` pixels each are shown as a scrolled list rather than a
// menu on a screen of `hauteurEcran` pixels: when the menu would not fit on it.
bool ChoixEnListe(int32_t nbItems, int hauteurItem, int hauteurEcran) {
  return int64_t(nbItems) * std::max(hauteurItem, 1) > hauteurEcran;
}

}  // namespace

int32_t ChoixMenuQt::Choisir(ui::TPopup& menu, platform::Modifiers) {
  const platform::Point p = menu.localToGlobal(platform::Point{0, menu.frame().height()});
  const QPoint coin(p.x, p.y);
  QScreen* ecran = QGuiApplication::screenAt(coin);
  if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
  const QRect disponible = ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
  // A menu's item is about a line of its font and a margin above and below.
  const int hauteurItem = QMenu().fontMetrics().height() + 6;
  if (ChoixEnListe(menu.NbItems(), hauteurItem, disponible.height()))
    return ChoisirDansListe(menu, coin, disponible);
  return ChoisirDansMenu(menu, coin);
}
