// Trame: defaults (an inactive, hidden 1 m rectangular grid of extent 10 in colour entry 5) and the
// stored form; the point table is made empty here and filled only from the point file.
#include "params/Trame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "foundation/FileArchive.h"
#include "foundation/Liste.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/PlanProj.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "platform/FileAccess.h"

namespace {
// Holds a drawing grid's settings and moves points onto it. Caler computes the nodes of the
// regular grids from origin, angle and steps, but searches the point table for a file grid.
// LoadPointFile fills that table; Transfer leaves it out, so Read does not change the points.
constexpr int32_t kCouleurTrame = 5;    // colour table entry of a new grid
constexpr double kPasTrame = 100000.0;  // 1 m
}  // namespace

Trame::Trame()
    : fOrigineX(0.0),
      fOrigineY(0.0),
      fCouleur(ColorFromClut(kCouleurTrame)),
      fVisible(0),
      fEtendue(10),
      fActive(0),
      fType(kTrameRectangulaire),
      fPasX(kPasTrame),
      fPasY(kPasTrame),
      fPas3(kPasTrame),
      fPasTriangle(kPasTrame),
      fPasRayon(kPasTrame),
      fValeurCourte(5),
      fPoints(nullptr) {
  fPasAngle.SetAngleDegres(5.0);
  Table* points = new Table;
  // A table that cannot be set up leaves fPoints null, which Caler and LoadPointFile both test
  // for.
  if (points != nullptr && points->ITable(sizeof(XPoint3)) != 0) {
    delete points;
    points = nullptr;
  }
  fPoints = points;
}

Trame::~Trame() {
  delete fPoints;
  fPoints = nullptr;
}

template <class Archive>
void Trame::Transfer(Archive& ar) {
  ar(fOrigineX, fOrigineY);
  ar.Colour(fCouleur);
  ar(fVisible, fEtendue, fAngle, fActive, fType, fPasX, fPasY, fPas3, fPasTriangle, fPasAngle,
     fPasRayon, fValeurCourte);
}

int16_t Trame::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t Trame::Read(TKivFile* file) { return ReadFields(*this, file); }

void Trame::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// The radius counts only for an active file grid. An inactive grid of another type than
// kTrameAucune still sends the point through the work plane and back.
void Trame::Caler(XPoint3* point, const PlanProj& travail, double radius) const {
  if (fType == kTrameAucune) return;
  if (fActive != 0 && fType == kTrameFichier) {
    if (fPoints == nullptr) return;
    // The tolerance shrinks to the best |dx| + |dy| so far: with radius 50, a point at (20, 20)
    // lowers it to 40, and one at (45, 0) is then skipped on dx alone. Comparisons are strict, so
    // the first of two equals wins.
    double tolerance = radius;
    const XPoint3* retenu = nullptr;
    for (uint32_t i = 1; i <= fPoints->GetNbElem(); ++i) {
      const auto* q = static_cast<const XPoint3*>(fPoints->GetElementFast(i));
      const double dx = std::fabs(q->x - point->x);
      if (dx >= tolerance) continue;
      const double m = std::fabs(q->y - point->y) + dx;
      if (m < tolerance) {
        retenu = q;
        tolerance = m;
      }
    }
    if (retenu != nullptr) *point = *retenu;
    return;
  }
  XPoint2 uv = travail.Converti(*point);
  if (fActive != 0) {
    const double ox = fOrigineX.Get(), oy = fOrigineY.Get(), t = fAngle.Get();
    const double ct = std::cos(t), st = std::sin(t);
    double a = uv.x - ox, c = uv.y - oy;
    if (t != 0) {
      // Turns by -t into the grid's axes; a1 keeps the old a alive for the next line.
      const double a1 = a * ct + c * st;
      c = c * ct - a * st;
      a = a1;
    }
    auto pres = [](double v) { return std::nearbyint(v); };
    switch (fType) {
      case kTrameRectangulaire: {
        const double px = fPasX.Get(), py = fPasY.Get();
        // A zero step would divide by zero, so the point is left as it came.
        if (px == 0 || py == 0) return;
        a = pres(a / px) * px;
        c = pres(c / py) * py;
        break;
      }
      case kTrameTriangulaire: {
        constexpr double kRacine3 = 1.7320508075688772;
        const double s = fPasTriangle.Get();
        if (s == 0) return;
        // Counts steps along two axes 60 degrees apart. With s = 100, (60, 80) gives i = 0 and j =
        // 1, hence (50, 86.6).
        const double i = pres((a - c / kRacine3) / s);
        const double j = pres((2 * c / kRacine3) / s);
        a = j * s / 2 + i * s;
        c = j * s * kRacine3 / 2;
        break;
      }
      case kTramePolaire: {
        constexpr double kPi = 3.14159265358979323846;
        const double r = fPasRayon.Get(), q = fPasAngle.Get();
        if (r == 0 || q == 0) return;
        double theta;
        // Builds the full-circle angle from atan, which covers only half of it: (-1, -1) gives 45
        // - 180 = -135 degrees. A zero a is handled first to avoid the division.
        if (a == 0) {
          theta = c > 0 ? kPi / 2 : (c < 0 ? -kPi / 2 : 0);
        } else if (a < 0) {
          theta = c < 0 ? std::atan(c / a) - kPi : std::atan(c / a) + kPi;
        } else {
          theta = std::atan(c / a);
        }
        // Radius and angle are rounded separately; a radius rounded to 0 gives the origin whatever
        // the angle.
        const double rho = pres(std::sqrt(a * a + c * c) / r) * r;
        theta = pres(theta / q) * q;
        a = rho * std::cos(theta);
        c = rho * std::sin(theta);
        break;
      }
      default: break;
    }
    double a2 = a, c2 = c;
    if (t != 0) {
      a2 = a * ct - c * st;
      c2 = a * st + c * ct;
    }
    uv = XPoint2(ox + a2, oy + c2);
  }
  *point = travail.Converti(uv);
}

// The file is opened without waiting (a FIFO or a device named as the point file would block the
// open) and read only when it is a regular file of a bounded size; the table holds at most
// kMaxPointsFichier points.
int16_t Trame::LoadPointFile() {
  const std::filesystem::path chemin = fFichier.ToPath();
  if (chemin.empty() || fPoints == nullptr) return -1;
  FILE* f = platform::openRegularFileStream(chemin, "r");
  if (f == nullptr) return -1;
  struct stat st;
  // Failures up to here return before the table is emptied, so the earlier points survive.
  if (::fstat(::fileno(f), &st) != 0 || st.st_size > kTailleMaxFichier) {
    std::fclose(f);
    return -1;
  }
  // Room for as many points as the file has lines, once; without it the table stays empty.
  char ligne[512];
  // Both passes use the same buffer, so an overlong line splits into the same pieces in each and
  // the count stays an upper bound.
  uint32_t lignes = 0;
  while (lignes < kMaxPointsFichier && std::fgets(ligne, sizeof ligne, f) != nullptr) ++lignes;
  std::rewind(f);
  fPoints->Vider();
  // When room is refused the loop below does not run, and the result is still 0 with an empty
  // table.
  if (lignes > 0 && fPoints->AjouterPossible(lignes) != 0) lignes = 0;
  for (uint32_t n = 0; n < lignes && std::fgets(ligne, sizeof ligne, f) != nullptr; ++n) {
    int x = 0, y = 0, z = 0;
    // Two numbers are enough; blank lines and headings are skipped, and a third number is read but
    // not used.
    if (std::sscanf(ligne, "%d%d%d", &x, &y, &z) < 2) continue;
    // One file unit is 10 internal units, so "12 34" becomes (120, 340, 0); the double factor
    // keeps large values from overflowing int.
    const XPoint3 p(10.0 * x, 10.0 * y, 0);
    fPoints->Ajouter(&p);
  }
  std::fclose(f);
  return 0;
}
