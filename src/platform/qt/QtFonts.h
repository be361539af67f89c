// The platform font service on Qt's font database: the installed families in menu (alphabetical)
// order, numbered from 1, the system font's family numbered 0; metrics from QFontMetricsF at a
// pixel size. Needs a QGuiApplication.
#pragma once

#include "platform/gfx/FontService.h"

class QFont;

namespace platform {

// Gives a font at `pixelSize` the face of the TextFace bits: bold, italic, underline, and the
// spacing of condensed and extended.
void setFontFace(QFont& font, int16_t face, double pixelSize);

class QtFonts : public gfx::FontService {
 public:
  QtFonts();
  std::vector<gfx::FontFamily> families() const override { return families_; }
  bool metrics(const std::string& name, double size, double* ascent,
               double* descent) const override;
  double textWidth(const std::string& name, double size, const std::u16string& text,
                   int16_t face = 0) const override;
  double capHeight(const std::string& name, double size) const override;
  // The family of a font number; empty when none has it.
  std::string familyOf(int16_t number) const;

 private:
  bool knows(const std::string& name) const;
  std::vector<gfx::FontFamily> families_;
};

// The system beep through Qt, for gfx::setBeepHandler.
void qtBeep();

}  // namespace platform
