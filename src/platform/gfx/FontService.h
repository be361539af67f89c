// The platform font service: the installed font families in menu order, each with its font
// number, and the metrics of a font at a size. The Qt back end answers from Qt's font database
// (platform/qt/QtFonts.h); FixedFonts answers from a fixed list, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gfx {

struct FontFamily {
  std::string name;    // Mac Roman bytes
  int16_t number = 0;  // 0 is the system font
};

class FontService {
 public:
  virtual ~FontService() = default;
  virtual std::vector<FontFamily> families() const = 0;
  // Ascent and descent in pixels of the font at `size` pixels; false when the font is unknown.
  virtual bool metrics(const std::string& name, double size, double* ascent,
                       double* descent) const = 0;
  // Advance width of the text in pixels in the face of the TextFace bits (Surface.h); 0 for an
  // unknown font.
  virtual double textWidth(const std::string& name, double size, const std::u16string& text,
                           int16_t face = 0) const = 0;
  // Height of the capitals in pixels of the font at `size` pixels; 0 for an unknown font.
  virtual double capHeight(const std::string& name, double size) const = 0;
};

// A font service of given families whose fonts all have ascent 0.75, descent 0.25, capitals of 0.7
// and an advance of 0.5 per character (0.6 in bold), times the size, and the spacing of condensed
// and extended.
class FixedFonts : public FontService {
 public:
  explicit FixedFonts(std::vector<FontFamily> families) : families_(std::move(families)) {}
  std::vector<FontFamily> families() const override { return families_; }
  bool metrics(const std::string& name, double size, double* ascent,
               double* descent) const override;
  double textWidth(const std::string& name, double size, const std::u16string& text,
                   int16_t face = 0) const override;
  double capHeight(const std::string& name, double size) const override;

 private:
  bool knows(const std::string& name) const;
  std::vector<FontFamily> families_;
};

}  // namespace platform::gfx
