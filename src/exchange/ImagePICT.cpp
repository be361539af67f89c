// PICT version 2 pictures: the common head (size, frame, version, extended header at 72 dpi, clip
// to the frame, white background, black foreground), the opcodes of the recording surface, and the
// direct-bits picture of an image (32-bit pixels, each row's red, green and blue planes packed with
// PackBits). Numbers are big-endian; every opcode's data keeps the picture on even bytes.
#include "exchange/ImagePICT.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Text.h"

namespace {

using platform::LongRect;
using platform::gfx::IntPoint;
using platform::gfx::RGB16;

constexpr uint16_t kOpClip = 0x0001;
constexpr uint16_t kOpTxFace = 0x0004;
constexpr uint16_t kOpPnSize = 0x0007;
constexpr uint16_t kOpTxSize = 0x000D;
constexpr uint16_t kOpVersion = 0x0011;
constexpr uint16_t kOpRGBFgCol = 0x001A;
constexpr uint16_t kOpRGBBkCol = 0x001B;
constexpr uint16_t kOpDefHilite = 0x001E;
constexpr uint16_t kOpLine = 0x0020;
constexpr uint16_t kOpLongText = 0x0028;
constexpr uint16_t kOpPaintRect = 0x0031;
constexpr uint16_t kOpFrameOval = 0x0050;
constexpr uint16_t kOpPaintOval = 0x0051;
constexpr uint16_t kOpFrameArc = 0x0060;
constexpr uint16_t kOpFramePoly = 0x0070;
constexpr uint16_t kOpPaintPoly = 0x0071;
constexpr uint16_t kOpDirectBitsRect = 0x009A;
constexpr uint16_t kOpEndPic = 0x00FF;
constexpr uint16_t kOpHeader = 0x0C00;

// A coordinate beyond a signed word is pinned to the limit, so 40000 becomes 32767. Cut to its low
// 16 bits instead, it would read back as -25536, on the other side of the picture.
int16_t Borne(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32767, 32767)); }
// The tests are negated so that a NaN, which fails every comparison, takes the first return and
// never reaches the rounding. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
int32_t Arrondi(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return static_cast<int32_t>(std::lround(v));
}

// Holds a reference, not the bytes: the vector must outlive it, and anything appended to the
// vector directly falls in sequence with what is written here.
struct Ecrivain {
  std::vector<uint8_t>& o;
  void Octet(uint8_t b) { o.push_back(b); }
  // Only the low 16 bits are kept, so signed and unsigned words both pass: -2 is written FF FE,
  // 0xFFFE the same.
  void Mot(int32_t w) {
    o.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    o.push_back(static_cast<uint8_t>(w & 0xFF));
  }
  void Long(uint32_t l) {
    Mot(static_cast<int32_t>(l >> 16));
    Mot(static_cast<int32_t>(l & 0xFFFF));
  }
  // The arguments come left first, but a picture's rectangle is stored top, left, bottom, right.
  void Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Mot(Borne(top));
    Mot(Borne(left));
    Mot(Borne(bottom));
    Mot(Borne(right));
  }
};

// Size placeholder, frame, version 2 and its extended header, clip, colours.
void Entete(std::vector<uint8_t>& o, int32_t largeur, int32_t hauteur) {
  Ecrivain e{o};
  // Must be the first two bytes of the buffer, since Fermer writes the size at o[0] and o[1].
  e.Mot(0);
  e.Rect(0, 0, largeur, hauteur);
  e.Mot(kOpVersion);
  e.Mot(0x02FF);
  e.Mot(kOpHeader);
  e.Mot(0xFFFE);  // extended version 2
  e.Mot(0);
  e.Long(0x00480000);  // 72 dpi
  e.Long(0x00480000);
  e.Rect(0, 0, largeur, hauteur);
  e.Long(0);
  e.Mot(kOpDefHilite);
  e.Mot(kOpClip);
  // The clip region's length in bytes: this word itself, 2, and the rectangle, 8. A region that is
  // a plain rectangle has nothing more.
  e.Mot(10);
  e.Rect(0, 0, largeur, hauteur);
  e.Mot(kOpRGBBkCol);
  e.Mot(0xFFFF);
  e.Mot(0xFFFF);
  e.Mot(0xFFFF);
  e.Mot(kOpRGBFgCol);
  e.Mot(0);
  e.Mot(0);
  e.Mot(0);
}

// The end opcode, then the size word: the low 16 bits of the picture's size.
void Fermer(std::vector<uint8_t>& o) {
  // Version 2 opcodes start on even bytes. Packed image rows can add up to an odd length, so the
  // end opcode may need this filler before it.
  if (o.size() % 2 != 0) o.push_back(0);
  Ecrivain{o}.Mot(kOpEndPic);
  // Taken after the end opcode so that it is counted. A picture of 70000 bytes, 0x11170, stores
  // 0x1170.
  o[0] = static_cast<uint8_t>((o.size() >> 8) & 0xFF);
  o[1] = static_cast<uint8_t>(o.size() & 0xFF);
}

// PackBits of one row.
std::vector<uint8_t> PackBits(const std::vector<uint8_t>& in) {
  // Alternates repeats and literals until the row is used up: 7 7 7 1 2 2 becomes FE 07, 00 01, FF
  // 02.
  std::vector<uint8_t> out;
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && in[i + run] == in[i]) ++run;
    if (run >= 2) {
      // The flag is one minus the run length as a signed byte: a run of 5 gives 252, which is -4.
      // Runs of 2 to 128 give 255 down to 129, so 128 is never produced.
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(in[i]);
      i += run;
      continue;
    }
    const size_t debut = i;
    // A literal ends just before two equal bytes, which the next turn packs as a run. The first
    // byte here is known to differ from its successor, so the loop advances at least once and the
    // count written below lies between 0 and 127.
    while (i < n && i - debut < 128) {
      if (i + 1 < n && in[i + 1] == in[i]) break;
      ++i;
    }
    out.push_back(static_cast<uint8_t>(i - debut - 1));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(debut),
               in.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}

}  // namespace

std::vector<uint8_t> PictureDePixels(const PixelsRGB& image) {
  const int32_t w = image.largeur, h = image.hauteur;
  // The pixel count must match the two sides exactly, because the row pointers below index the
  // vector without another check.
  if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    return {};
  std::vector<uint8_t> o;
  Entete(o, w, h);
  Ecrivain e{o};
  // Rows shorter than 8 bytes are not packed: every row holds at least two pixels here. A row's
  // count takes two bytes when the row is longer than 250 bytes; some readers decide on the
  // unpacked length instead (3 bytes a pixel, over 200), so they disagree for 63 to 66 pixels:
  // such pixel maps are widened to 67 with white pixels beyond the source rectangle.
  const int32_t wp = std::max(2, w >= 63 && w <= 66 ? 67 : w);
  // The unpacked row is declared at 4 bytes a pixel, although only three component planes are
  // stored for each row.
  const int32_t rowBytes = wp * 4;
  e.Mot(kOpDirectBitsRect);
  e.Long(0x000000FF);
  // The high bit tells the reader that a pixel map follows, not a one-bit bitmap.
  e.Mot(0x8000 | rowBytes);
  e.Rect(0, 0, wp, h);
  e.Mot(0);           // pixel map version
  e.Mot(4);           // packed by component
  e.Long(0);          // pack size
  e.Long(0x00480000);
  e.Long(0x00480000);
  e.Mot(16);  // direct colour
  e.Mot(32);  // bits per pixel
  e.Mot(3);   // components
  e.Mot(8);   // bits per component
  e.Long(0);
  e.Long(0);
  e.Long(0);
  // Source and destination use w, not wp, so the columns added by widening are stored but not
  // shown.
  e.Rect(0, 0, w, h);  // source
  e.Rect(0, 0, w, h);  // destination
  e.Mot(0);            // copy mode
  // Three planes of wp bytes in a row: at a width of 64, wp is 67, green starts at 67 and blue at
  // 134. Each row overwrites only the first w bytes of a plane, so the added columns keep their
  // initial 0xFF and stay white.
  std::vector<uint8_t> ligne(static_cast<size_t>(wp) * 3, 0xFF);
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* p = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
    for (int32_t x = 0; x < w; ++x) {
      ligne[static_cast<size_t>(x)] = static_cast<uint8_t>((p[x] >> 16) & 0xFF);
      ligne[static_cast<size_t>(wp + x)] = static_cast<uint8_t>((p[x] >> 8) & 0xFF);
      ligne[static_cast<size_t>(2 * wp + x)] = static_cast<uint8_t>(p[x] & 0xFF);
    }
    const std::vector<uint8_t> paquet = PackBits(ligne);
    // Tested on the declared row length, not the packed one, as a reader must choose before it
    // unpacks. The widest row with a one-byte count has 62 pixels, 186 bytes of planes; at worst,
    // single bytes alternating with pairs, PackBits makes 248 of them, which still fits.
    if (rowBytes > 250)
      e.Mot(static_cast<int32_t>(paquet.size()));
    else
      e.Octet(static_cast<uint8_t>(paquet.size()));
    o.insert(o.end(), paquet.begin(), paquet.end());
  }
  Fermer(o);
  return o;
}

// ---------------------------------------------------------------------------------------------
// The recording surface

SurfacePICT::SurfacePICT(int32_t largeur, int32_t hauteur)
    : largeur_(std::max(1, largeur)), hauteur_(std::max(1, hauteur)) {
  // The head goes in before any drawing, so data_ is a picture lacking only its end and size.
  Entete(data_, largeur_, hauteur_);
}

SurfacePICT::~SurfacePICT() = default;

std::vector<uint8_t> SurfacePICT::Picture() const {
  // The end is added to a copy: recording can go on afterwards, and a later call gives a longer,
  // equally complete picture.
  std::vector<uint8_t> o = data_;
  Fermer(o);
  return o;
}

void SurfacePICT::Octet(uint8_t b) { data_.push_back(b); }
void SurfacePICT::Mot(int32_t w) { Ecrivain{data_}.Mot(w); }
void SurfacePICT::Long(uint32_t l) { Ecrivain{data_}.Long(l); }
void SurfacePICT::Point(int32_t h, int32_t v) {
  // Points are stored vertical first, relative to origine_.
  Mot(Borne(v - origine_.v));
  Mot(Borne(h - origine_.h));
}
void SurfacePICT::Rect(const LongRect& r) {
  Ecrivain{data_}.Rect(r.left - origine_.h, r.top - origine_.v, r.right - origine_.h,
                       r.bottom - origine_.v);
}

void SurfacePICT::Couleur(const RGB16& c) {
  // Colour is state that lasts in the picture until changed, so an opcode is written only on a
  // change. The drawing methods call this before their own opcode, which takes the colour in
  // force.
  if (couleurEcrite_ && c == couleurCourante_) return;
  Mot(kOpRGBFgCol);
  Mot(c.red);
  Mot(c.green);
  Mot(c.blue);
  couleurCourante_ = c;
  couleurEcrite_ = true;
}

void SurfacePICT::Taille(int32_t t) {
  // At least 1, since a pen of size 0 would leave no mark.
  t = std::clamp(t, 1, 255);
  if (t == tailleEcrite_) return;
  Mot(kOpPnSize);
  Mot(t);
  Mot(t);
  tailleEcrite_ = t;
}

void SurfacePICT::Ligne(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
  Mot(kOpLine);
  Point(h1, v1);
  Point(h2, v2);
}

void SurfacePICT::Polygone(uint16_t opcode, const std::vector<IntPoint>& points) {
  // Checked before anything is written, so a refused polygon leaves no partial opcode. At 3000
  // points the size below is 12010, well within a signed word.
  if (points.size() < 2 || points.size() > 3000) return;
  int32_t l = points[0].h, t = points[0].v, r = l, b = t;
  for (const IntPoint& p : points) {
    l = std::min(l, p.h);
    r = std::max(r, p.h);
    t = std::min(t, p.v);
    b = std::max(b, p.v);
  }
  Mot(opcode);
  // The size counts its own word, the bounding box and 4 bytes a point: 2 + 8 + 12 = 22 for a
  // triangle.
  Mot(static_cast<int32_t>(10 + 4 * points.size()));
  Rect(LongRect{l, t, r, b});
  for (const IntPoint& p : points) Point(p.h, p.v);
}

void SurfacePICT::Texte(int32_t h, int32_t v, int32_t taille, int16_t face,
                        const std::string& texte) {
  if (texte.empty()) return;
  // The face byte, padded to a word as every opcode's data.
  face = static_cast<int16_t>(face & 0x7F);
  if (face != faceEcrite_) {
    Mot(kOpTxFace);
    Octet(static_cast<uint8_t>(face));
    Octet(0);
    faceEcrite_ = face;
  }
  taille = std::clamp(taille, 1, 32767);
  if (taille != texteEcrit_) {
    Mot(kOpTxSize);
    Mot(taille);
    texteEcrit_ = taille;
  }
  // The length is stored in one byte, so longer texts are cut at 255 characters.
  const size_t n = std::min<size_t>(texte.size(), 255);
  Mot(kOpLongText);
  Point(h, v);
  Octet(static_cast<uint8_t>(n));
  data_.insert(data_.end(), texte.begin(), texte.begin() + static_cast<std::ptrdiff_t>(n));
  if (data_.size() % 2 != 0) Octet(0);
}

void SurfacePICT::penSize(int16_t h, int16_t v) { penSize_ = {h, v}; }
void SurfacePICT::foreColour(const RGB16& c) { avantPlan_ = c; }

void SurfacePICT::lineTo(int32_t h, int32_t v) {
  Couleur(avantPlan_);
  // The recorded pen is square, with the larger of the two sizes.
  Taille(std::max<int32_t>(penSize_.h, penSize_.v));
  Ligne(pen_.h, pen_.v, h, v);
  pen_ = {h, v};
}

void SurfacePICT::paintRect(const LongRect& r) {
  Couleur(avantPlan_);
  Mot(kOpPaintRect);
  Rect(r);
}

void SurfacePICT::frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) {
  Couleur(avantPlan_);
  Taille(std::max<int32_t>(penSize_.h, penSize_.v));
  Mot(kOpFrameArc);
  Rect(r);
  Mot(startDeg);
  Mot(arcDeg);
}

void SurfacePICT::frameOval(const LongRect& r) {
  Couleur(avantPlan_);
  Taille(std::max<int32_t>(penSize_.h, penSize_.v));
  Mot(kOpFrameOval);
  Rect(r);
}

void SurfacePICT::paintOval(const LongRect& r) {
  Couleur(avantPlan_);
  Mot(kOpPaintOval);
  Rect(r);
}

void SurfacePICT::fillPoly(const std::vector<IntPoint>& points, const platform::gfx::Pattern8&) {
  // The pattern is not recorded; the polygon is painted in the foreground colour.
  Couleur(avantPlan_);
  Polygone(kOpPaintPoly, points);
}

void SurfacePICT::framePoly(const std::vector<IntPoint>& points) {
  Couleur(avantPlan_);
  Taille(std::max<int32_t>(penSize_.h, penSize_.v));
  std::vector<IntPoint> ferme = points;
  // Framing a polygon draws only the sides between listed points, so the first is repeated to draw
  // the last side.
  if (!ferme.empty()) ferme.push_back(ferme.front());
  Polygone(kOpFramePoly, ferme);
}

void SurfacePICT::drawChar(char16_t c) {
  Couleur(avantPlan_);
  Texte(pen_.h, pen_.v, size_, face_, platform::utf16ToMacRoman(std::u16string(1, c)));
  // The advance is an estimate, half the text size and at least 1, not the character's real width:
  // at size 12 the pen moves 6.
  pen_.h += std::max<int32_t>(1, size_ / 2);
}

// ---- Context operations

SurfacePICT::PointR SurfacePICT::Transforme(double x, double y) const {
  // m_ holds a, b, c, d, tx, ty. With 1, 0, 0, -1, 0, 100 the point (10, 20) goes to (10, 80).
  return {m_[0] * x + m_[2] * y + m_[4], m_[1] * x + m_[3] * y + m_[5]};
}

void SurfacePICT::beginPath() { chemin_.clear(); }

// Points are transformed as they are added, so a later change of matrix does not move a path
// already begun.
void SurfacePICT::moveToPoint(double x, double y) { chemin_.push_back({Transforme(x, y)}); }

void SurfacePICT::addLineToPoint(double x, double y) {
  if (chemin_.empty()) chemin_.emplace_back();
  chemin_.back().push_back(Transforme(x, y));
}

void SurfacePICT::addArc(double cx, double cy, double r, double a0, double a1) {
  // Chords span at most 5 degrees: an arc of 1 radian gives 11.46, so 12 chords.
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(a1 - a0) / (M_PI / 36.0))), 1, 720);
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + (a1 - a0) * i / n;
    // The sine is subtracted, so growing angles turn towards smaller y.
    const double x = cx + r * std::cos(a), y = cy - r * std::sin(a);
    // When a path is already begun, a line joins its last point to the start of the arc.
    if (i == 0 && chemin_.empty())
      moveToPoint(x, y);
    else
      addLineToPoint(x, y);
  }
}

void SurfacePICT::closePath() {
  if (!chemin_.empty() && !chemin_.back().empty()) chemin_.back().push_back(chemin_.back().front());
}

void SurfacePICT::TracerChemin(bool remplir) {
  for (const std::vector<PointR>& sous : chemin_) {
    if (sous.size() < 2) continue;
    if (remplir) {
      std::vector<IntPoint> points;
      for (const PointR& p : sous) points.push_back({Arrondi(p.x), Arrondi(p.y)});
      Couleur(couleurFond_);
      // Each subpath is painted as its own polygon, so an inner one does not cut a hole in an
      // outer one.
      Polygone(kOpPaintPoly, points);
      continue;
    }
    Couleur(couleurTrait_);
    // The width follows the matrix's mean scale, the square root of its determinant: scales of 2
    // and 3 give 2.45, so a width of 2 is drawn as 5.
    Taille(Arrondi(largeurTrait_ * std::sqrt(std::fabs(m_[0] * m_[3] - m_[1] * m_[2]))));
    for (size_t i = 1; i < sous.size(); ++i)
      Ligne(Arrondi(sous[i - 1].x), Arrondi(sous[i - 1].y), Arrondi(sous[i].x),
            Arrondi(sous[i].y));
  }
  // Stroking and filling both use up the path; to do both, a caller builds it twice.
  chemin_.clear();
}

void SurfacePICT::strokePath() { TracerChemin(false); }
void SurfacePICT::fillPath() { TracerChemin(true); }

namespace {
RGB16 Canaux(double r, double g, double b) {
  // Channels are pinned to 0 to 1 before scaling, so the result fits 16 bits: 0.5 gives 32768.
  auto c = [](double v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
  return {c(r), c(g), c(b)};
}
}  // namespace

void SurfacePICT::setStrokeColour(double r, double g, double b, double) {
  couleurTrait_ = Canaux(r, g, b);
}
void SurfacePICT::setFillColour(double r, double g, double b, double) {
  couleurFond_ = Canaux(r, g, b);
}

void SurfacePICT::fillRect(double x, double y, double w, double h) {
  // Drops any path under construction. Going through a path rather than a rectangle opcode keeps
  // the shape right under a rotation.
  beginPath();
  moveToPoint(x, y);
  addLineToPoint(x + w, y);
  addLineToPoint(x + w, y + h);
  addLineToPoint(x, y + h);
  closePath();
  fillPath();
}

void SurfacePICT::saveState() {
  // The path and the pen are not saved. Nor are the colour and sizes last written: they describe
  // the bytes already recorded, and winding them back would make later opcodes be skipped wrongly.
  Etat e;
  std::copy(std::begin(m_), std::end(m_), std::begin(e.m));
  e.trait = couleurTrait_;
  e.fond = couleurFond_;
  e.largeurTrait = largeurTrait_;
  pile_.push_back(e);
}

void SurfacePICT::restoreState() {
  if (pile_.empty()) return;
  const Etat& e = pile_.back();
  std::copy(std::begin(e.m), std::end(e.m), std::begin(m_));
  couleurTrait_ = e.trait;
  couleurFond_ = e.fond;
  largeurTrait_ = e.largeurTrait;
  // Last, because e refers to the entry being removed.
  pile_.pop_back();
}

void SurfacePICT::concatTransform(double a, double b, double c, double d, double tx, double ty) {
  // The new transform acts on points before the current one: under a scale of 2, a shift of 5
  // moves by 10. The products go to n first because they all need the old m_.
  const double n[6] = {m_[0] * a + m_[2] * b,        m_[1] * a + m_[3] * b,
                       m_[0] * c + m_[2] * d,        m_[1] * c + m_[3] * d,
                       m_[0] * tx + m_[2] * ty + m_[4], m_[1] * tx + m_[3] * ty + m_[5]};
  std::copy(std::begin(n), std::end(n), std::begin(m_));
}

void SurfacePICT::showText(double x, double y, double, double, double, const std::string&,
                           double size, const std::u16string& text, int16_t face) {
  // A picture's texts are in the Mac character set, as its readers take them.
  const std::string octets = platform::utf16ToMacRoman(text);
  // Only the position is transformed; the size is recorded as given. The text takes the fill
  // colour, not the stroke's.
  const PointR p = Transforme(x, y);
  Couleur(couleurFond_);
  Texte(Arrondi(p.x), Arrondi(p.y), Arrondi(size), face, octets);
}
