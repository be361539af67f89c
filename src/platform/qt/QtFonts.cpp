// Fonts from Qt's font database.
#include "platform/qt/QtFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "platform/gfx/Surface.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {
// Lists the installed font families and measures text in them. The constructor fills families_
// once, and each measuring method first looks its name up there, answering false or 0 when it is
// absent. Measures come from a 1000-pixel font and are multiplied by size / 1000.
QFont FontAt(const std::string& name) {
  QFont font(toQString(name));
  font.setPixelSize(1000);
  return font;
}
}  // namespace

void setFontFace(QFont& font, int16_t face, double pixelSize) {
  font.setBold((face & gfx::kBold) != 0);
  font.setItalic((face & gfx::kItalic) != 0);
  font.setUnderline((face & gfx::kUnderline) != 0);
  // The spacing is in pixels, so pixelSize must be the font's own size. Zero leaves the font's
  // present spacing alone, whereas the three flags above are set or cleared.
  const double espace = gfx::faceSpacing(face, pixelSize);
  if (espace != 0.0) font.setLetterSpacing(QFont::AbsoluteSpacing, espace);
}

// Without a QGuiApplication there is no font database: no family.
QtFonts::QtFonts() {
  if (QGuiApplication::instance() == nullptr) return;
  const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  int16_t next = 1;
  bool systemSeen = false;
  for (const QString& family : QFontDatabase::families()) {
    if (family == system && !systemSeen) {
      families_.push_back({toMacRoman(family), 0});
      systemSeen = true;
    } else {
      // The system family takes no number from the sequence: A, system, C get 1, 0, 2.
      families_.push_back({toMacRoman(family), next++});
    }
  }
}

bool QtFonts::knows(const std::string& name) const {
  // Names are compared exactly, in Mac Roman.
  for (const gfx::FontFamily& f : families_)
    if (f.name == name) return true;
  return false;
}

// Measured at 1000 pixels and scaled, so that fractional sizes keep their proportion.
bool QtFonts::metrics(const std::string& name, double size, double* ascent, double* descent) const {
  // The outputs stay untouched for an unknown family.
  if (!knows(name)) return false;
  const QFontMetricsF m(FontAt(name));
  *ascent = m.ascent() * size / 1000.0;
  *descent = m.descent() * size / 1000.0;
  return true;
}

double QtFonts::textWidth(const std::string& name, double size, const std::u16string& text,
                          int16_t face) const {
  if (!knows(name)) return 0.0;
  QFont font = FontAt(name);
  // The face is applied at 1000 pixels so that its spacing scales down with the glyphs.
  setFontFace(font, face, 1000.0);
  const QFontMetricsF m(font);
  const QString s(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  return m.horizontalAdvance(s) * size / 1000.0;
}

double QtFonts::capHeight(const std::string& name, double size) const {
  if (!knows(name)) return 0.0;
  return QFontMetricsF(FontAt(name)).capHeight() * size / 1000.0;
}

std::string QtFonts::familyOf(int16_t number) const {
  for (const gfx::FontFamily& f : families_)
    if (f.number == number) return f.name;
  return {};
}

void qtBeep() { QApplication::beep(); }

}  // namespace platform
