// The Qt picture reader: sizes of images from QImageReader, PDF pages opened, measured and rendered
// by poppler's Qt interface, handed to the surfaces as PNG bytes. Everything is decoded from the
// file's bytes in memory: no decoder opens a file by name.
#include "platform/qt/QtImages.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <memory>

namespace platform {

namespace {

// The bytes without a copy; they outlive every use made of them here.
QByteArray octetsQt(const std::vector<uint8_t>& file) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                 static_cast<qsizetype>(file.size()));
}

std::unique_ptr<Poppler::Document> documentPdf(const std::vector<uint8_t>& file) {
  if (file.empty()) return nullptr;
  return Poppler::Document::loadFromData(octetsQt(file));
}

std::unique_ptr<Poppler::Page> pageDe(const std::vector<uint8_t>& file, int32_t page,
                                      std::unique_ptr<Poppler::Document>& doc) {
  doc = documentPdf(file);
  if (!doc || doc->isLocked() || page < 1 || page > doc->numPages()) return nullptr;
  return doc->page(page - 1);
}

}  // namespace

bool QtPictureReader::imageSize(const std::vector<uint8_t>& file, double* width, double* height) {
  QByteArray octets = octetsQt(file);
  QBuffer tampon(&octets);
  if (!tampon.open(QIODevice::ReadOnly)) return false;
  QImageReader lecteur(&tampon);
  const QSize taille = lecteur.size();
  if (!taille.isValid() || taille.isEmpty()) return false;
  *width = taille.width();
  *height = taille.height();
  return true;
}

int32_t QtPictureReader::pdfPageCount(const std::vector<uint8_t>& file) {
  std::unique_ptr<Poppler::Document> doc = documentPdf(file);
  if (!doc || doc->isLocked()) return 0;
  return doc->numPages();
}

bool QtPictureReader::pdfPageBox(const std::vector<uint8_t>& file, int32_t page, bool,
                                 PageBox* box) {
  std::unique_ptr<Poppler::Document> doc;
  std::unique_ptr<Poppler::Page> p = pageDe(file, page, doc);
  if (!p) return false;
  const QSizeF taille = p->pageSizeF();
  box->x = 0.0;
  box->y = 0.0;
  box->width = taille.width();
  box->height = taille.height();
  return box->width > 0.0 && box->height > 0.0;
}

std::vector<uint8_t> QtPictureReader::pdfPageImage(const std::vector<uint8_t>& file, int32_t page,
                                                   bool, double scale) {
  std::unique_ptr<Poppler::Document> doc;
  std::unique_ptr<Poppler::Page> p = pageDe(file, page, doc);
  if (!p || scale <= 0.0) return {};
  doc->setRenderHint(Poppler::Document::Antialiasing, true);
  const QImage image = p->renderToImage(72.0 * scale, 72.0 * scale);
  if (image.isNull()) return {};
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, "PNG")) return {};
  return std::vector<uint8_t>(octets.begin(), octets.end());
}

void installQtPictureReader() {
  static QtPictureReader lecteur;
  installPictureReader(&lecteur);
}

}  // namespace platform
