// The foreign entity helpers: the 256-colour index (seven named colours, a hue wheel of 24 steps
// in 10 shades, six greys), the nine attach points, the "%%" text codes, and the sampling of
// entities into points carried from their own plane by the arbitrary-axis rule.
#include "exchange/EntitesEtrangeres.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "foundation/TAngle.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Replaces the points in place, so callers fill and scale the array first.
void Extruder(XPoint3* p, uint32_t n, const XVecteur3& e) {
  TMatrice4 m;
  m.SetAcadExtru(e.x, e.y, e.z);
  m.Transforme(p, n);
}
}  // namespace

Transformation::Transformation() = default;

void Transformation::InitTrans() { fBase = fCourante; }

// Cell (0, 0) is the matrix as it stands before the first call. With last column 2 and last row 1,
// five calls succeed, visiting (1,0), (2,0), (0,1), (1,1) and (2,1) as column and row; the sixth
// returns -1 and changes nothing.
int16_t Transformation::Iterate() {
  if (fColonne < fDerniereColonne) {
    ++fColonne;
  } else {
    if (fLigne >= fDerniereLigne) return -1;
    fColonne = 0;
    ++fLigne;
  }
  // Column and row are absolute indices, so each cell restarts from the base; continuing from the
  // previous cell would add up the offsets.
  fCourante = fBase;
  fCourante.SetTranslate(fColonne * fPasColonne, fLigne * fPasLigne, 0.0);
  return 0;
}

int16_t AcEntHeader::ColorIndexToRgb(int32_t index, double* r, double* g, double* b) {
  static const double kNommees[10][3] = {{1, 1, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                         {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  if (index < 0 || index > 255) return -1;
  if (index < 10) {
    *r = kNommees[index][0];
    *g = kNommees[index][1];
    *b = kNommees[index][2];
    return 0;
  }
  if (index >= 250) {
    // The greys run from 0.33 at index 250 to 1.0 at 255.
    const double v = (index - 250) * 0.134 + 0.33;
    *r = *g = *b = v;
    return 0;
  }
  // The tens give the hue and the units the shade. Index 35 has pas 2, so e = 0.5, sextant 0 and f
  // = 0.5; its unit 5 gives lum 0.5 and c 0.5. That makes x = 1, y = 0.75, z = 0.5, and finally
  // 0.5, 0.375, 0.25.
  const int32_t pas = (index - 10) / 10;
  const double e = pas * 0.25;
  const int32_t sextant = static_cast<int32_t>(e);
  const double f = e - sextant;
  const int32_t nuance = index % 10;
  static const double kLumiere[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double lum = kLumiere[nuance / 2];
  const double c = (nuance % 2) != 0 ? 0.5 : 1.0;
  double x = 0, y = 0, z = 0;
  switch (sextant) {
    case 0: x = 1; y = 1 - c * (1 - f); z = 1 - c; break;
    case 1: x = 1 - c * f; y = 1; z = 1 - c; break;
    case 2: x = 1 - c; y = 1; z = 1 - c * (1 - f); break;
    case 3: x = 1 - c; y = 1 - c * f; z = 1; break;
    case 4: x = 1 - c * (1 - f); y = 1 - c; z = 1; break;
    default: x = 1; y = 1 - c; z = 1 - c * f; break;
  }
  *r = x * lum;
  *g = y * lum;
  *b = z * lum;
  return 0;
}

int32_t AcEntHeader::RgbToColorIndex(double r, double g, double b) {
  // A NaN fails both comparisons and is therefore refused as well.
  auto dedans = [](double v) { return v >= 0.0 && v <= 1.0; };
  if (!dedans(r) || !dedans(g) || !dedans(b)) return -1;
  int32_t meilleur = 0;
  double distance = 1000.0;
  // Equal components are compared with the greys alone; other colours are compared with every
  // index from 1.
  for (int32_t i = (r == g && g == b) ? 250 : 1; i <= 255; ++i) {
    double x, y, z;
    ColorIndexToRgb(i, &x, &y, &z);
    const double d = (x - r) * (x - r) + (y - g) * (y - g) + (z - b) * (z - b);
    // The strict comparison keeps the lowest of equally near indices: pure red matches 1 and 10
    // exactly and gives 1.
    if (d < distance) {
      distance = d;
      meilleur = i;
    }
  }
  // Index 255 is never returned: pure white matches it exactly and comes back as 7.
  return meilleur == 255 ? 7 : meilleur;
}

int16_t AcEntHeader::RgbToHsv(double r, double g, double b, double* h, double* s, double* v) {
  auto dedans = [](double x) { return x >= 0.0 && x <= 1.0; };
  if (!dedans(r) || !dedans(g) || !dedans(b)) return -1;
  const double max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
  *v = max;
  // Black would divide by zero below. Its three outputs are still written despite the -1, whereas
  // components out of range leave them untouched.
  if (max == 0.0) {
    *s = 0.0;
    *h = -1.0;
    return -1;
  }
  const double d = max - min;
  *s = d / max;
  if (d == 0.0) {
    *h = 0.0;
    return 0;
  }
  if (r == max)
    *h = 60.0 * ((g - b) / d);
  else if (g == max)
    *h = 60.0 * (2.0 + (b - r) / d);
  else
    *h = 60.0 * (4.0 + (r - g) / d);
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
  if (*h < 0.0) *h += 360.0;
  return 0;
}

// Justification codes beyond the known ranges count as 0. A null point is allowed when just the
// attach number is wanted.
int16_t AcTextDesc::AcadToKivAttach(XPoint3* point) const {
  int32_t hz = fJustH <= 5 ? fJustH : 0;
  const int32_t vt = fJustV <= 3 ? fJustV : 0;
  if (hz >= 3) {
    if (point != nullptr) {
      point->x -= fAlignX;
      point->y -= fAlignY;
    }
    hz = 1;
  }
  if (hz == 0 && vt == 0) return 4;
  // Rows hold 1 to 3 at the top, 4 to 6 in the middle and 7 to 9 at the bottom. Baseline shares
  // the middle row, so right with baseline gives 3 + 3 = 6.
  const int16_t colonne = static_cast<int16_t>(hz + 1);  // 1 left, 2 centre, 3 right
  if (vt == 1) return static_cast<int16_t>(6 + colonne);
  if (vt == 3) return colonne;
  return static_cast<int16_t>(3 + colonne);
}

// Each code consumes at least three characters and writes at most one, so the output never
// outgrows the input. The two flags are only ever set, so the caller must clear them first.
int16_t AcTextDesc::AcadStrToKivStr(const char* in, char* out, uint8_t* overline,
                                    uint8_t* underline) {
  if (in == nullptr || out == nullptr || overline == nullptr || underline == nullptr) return -1;
  size_t o = 0;
  for (size_t i = 0; in[i] != '\0';) {
    if (in[i] != '%' || in[i + 1] != '%') {
      out[o++] = in[i++];
      continue;
    }
    i += 2;
    const char c = in[i];
    // A lone "%%" at the end of the text is dropped.
    if (c == '\0') break;
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::isdigit(static_cast<unsigned char>(c))) {
      int32_t code = 0;
      // At most three digits belong to the code: "%%0651" gives character 65 followed by a plain
      // "1".
      for (int k = 0; k < 3 && std::isdigit(static_cast<unsigned char>(in[i])); ++k)
        code = code * 10 + (in[i++] - '0');
      out[o++] = static_cast<char>(code == 127 ? 161 : code);
      continue;
    }
    ++i;
    switch (u) {
      case '%': out[o++] = '%'; break;
      case 'C': out[o++] = static_cast<char>(191); break;
      case 'D': out[o++] = static_cast<char>(161); break;
      case 'P': out[o++] = static_cast<char>(177); break;
      case 'O': *overline = 1; break;
      case 'U': *underline = 1; break;
      default: out[o++] = '?'; break;
    }
  }
  out[o] = '\0';
  return 0;
}

int16_t AcEntLine3D::GetPt(XPoint3* out, double factor) const {
  out[0] = XPoint3(fP1.x * factor, fP1.y * factor, fP1.z * factor);
  out[1] = XPoint3(fP2.x * factor, fP2.y * factor, fP2.z * factor);
  return 0;
}

// Samples the circle at 0, 60 and 120 degrees, three distinct points that determine it when the
// radius is not zero. They are computed in the circle's own plane and only then carried out of it.
int16_t AcEntCircle::GetPt(XPoint3* out, double factor) const {
  for (int k = 0; k < 3; ++k) {
    const double a = k * kPi / 3.0;
    out[k] = XPoint3((fCentre.x + fRayon * std::cos(a)) * factor,
                     (fCentre.y + fRayon * std::sin(a)) * factor, fCentre.z * factor);
  }
  Extruder(out, 3, fExtrusion);
  return 0;
}

int16_t AcEntArc::GetPt(XPoint3* out, double factor) const {
  // fmod keeps the sign of its argument, so a negative angle needs a full turn added: -90 degrees
  // becomes 270.
  auto ramener = [](double a) {
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
  };
  double d = ramener(fDebut);
  const double f = ramener(fFin);
  // An arc crossing angle zero has its start moved back one turn. From 350 to 10 degrees, the
  // start becomes -10 and the middle 0; without this the middle would fall at 180, on the opposite
  // side.
  if (d > f) d -= 2.0 * kPi;
  const double a[3] = {d, (d + f) / 2.0, f};
  for (int k = 0; k < 3; ++k)
    out[k] = XPoint3((fCentre.x + fRayon * std::cos(a[k])) * factor,
                     (fCentre.y + fRayon * std::sin(a[k])) * factor, fCentre.z * factor);
  Extruder(out, 3, fExtrusion);
  return 0;
}

int16_t AcEntText::GetPt(XPoint3* out, double factor) const {
  out[0] = XPoint3(fP1.x * factor, fP1.y * factor, fP1.z * factor);
  out[1] = XPoint3(fP2.x * factor, fP2.y * factor, fP2.z * factor);
  return 0;
}

// The shift is applied to a copy, before scaling because the alignment offset is in the same units
// as the point. Being non-virtual, this method is bypassed when called through an AcEntText, which
// gives the unshifted point.
int16_t AcEntAttrib::GetPt(XPoint3* out, double factor) const {
  XPoint3 p = fP1;
  fDesc.AcadToKivAttach(&p);
  out[0] = XPoint3(p.x * factor, p.y * factor, p.z * factor);
  out[1] = XPoint3(fP2.x * factor, fP2.y * factor, fP2.z * factor);
  return 0;
}

int16_t AcEntDimension::GetPt(XPoint3* out, double factor) const {
  // Other kinds are refused with out untouched. Higher bits are ignored: 32 passes, 33 does not.
  if ((fGenre & 0xF) != 0) return -1;
  for (int k = 0; k < 3; ++k)
    out[k] = XPoint3(fP[k].x * factor, fP[k].y * factor, fP[k].z * factor);
  Extruder(out, 3, fExtrusion);
  return 0;
}

int16_t AcEntInsert::InitTrans(Transformation* t, double factor) const {
  if (t == nullptr) return -1;
  t->fPasColonne = fPasColonne * factor;
  t->fPasLigne = fPasLigne * factor;
  // These are last indices, not counts: 3 columns give 2, and a count of 0 is treated as a single
  // cell.
  t->fDerniereColonne = static_cast<uint16_t>(fColonnes > 0 ? fColonnes - 1 : 0);
  t->fDerniereLigne = static_cast<uint16_t>(fLignes > 0 ? fLignes - 1 : 0);
  t->fColonne = 0;
  t->fLigne = 0;
  t->fCourante.SetTranslate(fInsertion.x * factor, fInsertion.y * factor, fInsertion.z * factor);
  t->fCourante.SetScale(fEchelle[0], fEchelle[1], fEchelle[2]);
  const TAngle a(fAngle, 0.0);
  t->fCourante.SetRotZ(&a);
  // The base is copied once the insertion, scale and rotation are all in the matrix, because
  // Iterate starts every later cell from it.
  t->fBase = t->fCourante;
  return 0;
}
