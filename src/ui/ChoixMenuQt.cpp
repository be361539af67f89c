// The pop-up's items as a Qt menu.
#include "ui/ChoixMenuQt.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

#include "platform/qt/QtText.h"

int16_t ChoixMenuQt::Choisir(ui::TPopup& menu, platform::Modifiers) {
  QMenu qmenu;
  for (int16_t p = 1; p <= menu.NbItems(); ++p) {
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
  const platform::Point coin = menu.localToGlobal(platform::Point{0, menu.frame().height()});
  QAction* choisie = qmenu.exec(QPoint(coin.x, coin.y));
  return choisie != nullptr ? static_cast<int16_t>(choisie->data().toInt()) : 0;
}
