// The colour picker and the pixel sampler through Qt.
#include "ui/ServiceCouleurQt.h"

#include <QColor>
#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

QColor VersQt(uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
uint32_t DeQt(const QColor& c) {
  return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue());
}

}  // namespace

bool ServiceCouleurQt::Choisir(uint32_t depart, uint32_t* choisie) {
  // The picker opens at its default place with an empty prompt, above the window it was asked from
  // (a modal dialog's colour item: the dialog would hide it and block it otherwise).
  QWidget* dessus = QApplication::activeModalWidget();
  if (dessus == nullptr) dessus = QApplication::activeWindow();
  const QColor c = QColorDialog::getColor(VersQt(depart), dessus, QString());
  if (!c.isValid()) return false;
  *choisie = DeQt(c);
  return true;
}

bool ServiceCouleurQt::PixelSous(platform::Point global, uint32_t* couleur) {
  QScreen* ecran = QGuiApplication::screenAt(QPoint(global.x, global.y));
  if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
  if (ecran == nullptr) return false;
  const QPoint origine = ecran->geometry().topLeft();
  const QImage image =
      ecran->grabWindow(0, global.x - origine.x(), global.y - origine.y(), 1, 1).toImage();
  if (image.isNull() || image.width() < 1) return false;
  *couleur = DeQt(image.pixelColor(0, 0));
  return true;
}
