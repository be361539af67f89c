// Pictures in the PICT file layout (version 2, extended header): a drawing surface that records
// what the drawing devices draw on it as picture opcodes (lines, rectangles, polygons, ovals,
// arcs, texts, colours and pen sizes), and the picture of a block of pixels as one direct-bits
// opcode. A PICT file is 512 zero bytes followed by the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

// Pixels of an image, 0x00RRGGBB, rows from the top.
struct PixelsRGB {
  int32_t largeur = 0;
  int32_t hauteur = 0;
  std::vector<uint32_t> pixels;
};

// The picture of the pixels: frame (0, 0, width, height), one direct-bits rectangle of 32-bit
// pixels packed row by row. Empty for an image without pixels.
std::vector<uint8_t> PictureDePixels(const PixelsRGB& image);

// Records the surface operations into a picture whose frame is (0, 0, width, height); Picture()
// closes it. Context paths are recorded as lines and polygons (arcs cut into short lines), texts
// in the font size of their call; pixel copies, images and clips record nothing.
class SurfacePICT : public platform::gfx::Surface {
 public:
  SurfacePICT(int32_t largeur, int32_t hauteur);
  ~SurfacePICT() override;

  // The picture so far, closed by the end opcode.
  std::vector<uint8_t> Picture() const;

  int32_t width() const override { return largeur_; }
  int32_t height() const override { return hauteur_; }

  void penSize(int16_t h, int16_t v) override;
  platform::gfx::IntPoint getPenSize() const override { return penSize_; }
  void penMode(platform::gfx::PenMode) override {}
  void penPattern(const platform::gfx::Pattern8& p) override { pattern_ = p; }
  platform::gfx::Pattern8 getPenPattern() const override { return pattern_; }
  void foreColour(const platform::gfx::RGB16& colour) override;
  void backColour(const platform::gfx::RGB16&) override {}
  void moveTo(int32_t h, int32_t v) override { pen_ = {h, v}; }
  void lineTo(int32_t h, int32_t v) override;
  platform::gfx::IntPoint getPen() const override { return pen_; }
  void paintRect(const platform::LongRect& r) override;
  void eraseRect(const platform::LongRect&) override {}
  void frameArc(const platform::LongRect& r, int16_t startDeg, int16_t arcDeg) override;
  void frameOval(const platform::LongRect& r) override;
  void paintOval(const platform::LongRect& r) override;
  void fillPoly(const std::vector<platform::gfx::IntPoint>& points,
                const platform::gfx::Pattern8&) override;
  void erasePoly(const std::vector<platform::gfx::IntPoint>&) override {}
  void framePoly(const std::vector<platform::gfx::IntPoint>& points) override;
  void setOrigin(int32_t h, int32_t v) override { origine_ = {h, v}; }
  void picComment(int16_t, const char*, int32_t) override {}
  void textFont(int16_t font) override { font_ = font; }
  void textFace(int16_t face) override { face_ = face; }
  void textSize(int16_t size) override { size_ = size; }
  void textMode(platform::gfx::TextMode) override {}
  int16_t getTextFont() const override { return font_; }
  int16_t getTextFace() const override { return face_; }
  int16_t getTextSize() const override { return size_; }
  void drawChar(char16_t c) override;
  std::unique_ptr<platform::gfx::Surface> newOffscreen(const platform::LongRect&) override {
    return nullptr;
  }
  void copyBits(platform::gfx::Surface&, const platform::LongRect&,
                const platform::LongRect&) override {}
  std::vector<uint8_t> grabJpeg(const platform::LongRect&, int32_t, int32_t, int32_t) override {
    return {};
  }

  void beginPath() override;
  void moveToPoint(double x, double y) override;
  void addLineToPoint(double x, double y) override;
  void addArc(double cx, double cy, double r, double a0, double a1) override;
  void closePath() override;
  void strokePath() override;
  void fillPath() override;
  void setLineWidth(double width) override { largeurTrait_ = width; }
  void setLineDash(double, const std::vector<double>&) override {}
  void setStrokeColour(double r, double g, double b, double) override;
  void setFillColour(double r, double g, double b, double) override;
  void fillRect(double x, double y, double w, double h) override;
  void clearRect(double, double, double, double) override {}
  void clipToRect(double, double, double, double) override {}
  void resetClip() override {}
  void setShouldAntialias(bool) override {}
  void saveState() override;
  void restoreState() override;
  void concatTransform(double a, double b, double c, double d, double tx, double ty) override;
  bool drawImage(double, double, double, double, const std::vector<uint8_t>&) override {
    return false;
  }
  void selectFont(const std::string&, double size) override { tailleContexte_ = size; }
  void setFontSize(double size) override { tailleContexte_ = size; }
  void showText(double x, double y, double degrees, double shear, double scale,
                const std::string& font, double size, const std::u16string& text,
                int16_t face = 0) override;
  void flush() override {}

 private:
  struct Etat {
    double m[6] = {1, 0, 0, 1, 0, 0};
    platform::gfx::RGB16 trait;
    platform::gfx::RGB16 fond;
    double largeurTrait = 1.0;
  };
  struct PointR {
    double x, y;
  };
  void Octet(uint8_t b);
  void Mot(int32_t w);
  void Long(uint32_t l);
  void Point(int32_t h, int32_t v);
  void Rect(const platform::LongRect& r);
  void Couleur(const platform::gfx::RGB16& c);
  void Taille(int32_t h);
  void Ligne(int32_t h1, int32_t v1, int32_t h2, int32_t v2);
  void Polygone(uint16_t opcode, const std::vector<platform::gfx::IntPoint>& points);
  void Texte(int32_t h, int32_t v, int32_t taille, int16_t face, const std::string& texte);
  PointR Transforme(double x, double y) const;
  // The context's path, drawn as lines or filled as polygons (one per sub-path).
  void TracerChemin(bool remplir);

  int32_t largeur_;
  int32_t hauteur_;
  std::vector<uint8_t> data_;
  platform::gfx::IntPoint pen_;
  platform::gfx::IntPoint penSize_{1, 1};
  platform::gfx::IntPoint origine_;
  platform::gfx::Pattern8 pattern_;
  platform::gfx::RGB16 avantPlan_;
  bool couleurEcrite_ = false;
  platform::gfx::RGB16 couleurCourante_;
  int32_t tailleEcrite_ = -1;
  int32_t texteEcrit_ = -1;
  int16_t faceEcrite_ = 0;  // a picture's texts start plain
  int16_t font_ = 0, face_ = 0, size_ = 12;
  double tailleContexte_ = 12.0;
  double largeurTrait_ = 1.0;
  platform::gfx::RGB16 couleurTrait_;
  platform::gfx::RGB16 couleurFond_;
  double m_[6] = {1, 0, 0, 1, 0, 0};
  std::vector<Etat> pile_;
  std::vector<std::vector<PointR>> chemin_;
};
