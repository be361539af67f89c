// The desktop's clipboard: every put adds its flavour to the data already there since the last
// clear, so that text and a picture can be offered together.
#include "platform/qt/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/FourCharCode.h"

namespace platform {

namespace {

// A copy of what the clipboard holds now, to which one more flavour is added.
QMimeData* Contenu() {
  auto* data = new QMimeData;
  if (const QMimeData* now = QGuiApplication::clipboard()->mimeData())
    for (const QString& format : now->formats()) data->setData(format, now->data(format));
  return data;
}

QString TypeMime(uint32_t flavour) {
  if (flavour == fourCharCode("PICT")) return QStringLiteral("image/x-pict");
  char code[5] = {static_cast<char>(flavour >> 24), static_cast<char>(flavour >> 16),
                  static_cast<char>(flavour >> 8), static_cast<char>(flavour), 0};
  return QStringLiteral("application/x-kiv-") + QString::fromLatin1(code);
}

}  // namespace

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::putText(const std::string& text) {
  QMimeData* data = Contenu();
  data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

void QtClipboard::putPicture(uint32_t flavour, const std::vector<uint8_t>& bytes) {
  QMimeData* data = Contenu();
  data->setData(TypeMime(flavour), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace platform
