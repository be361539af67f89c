// The VRML 2.0 export: the sink's shape lines and the world around them. Every number is written
// in the C locale: a colour component as "%.4f" of its 16-bit value over 65535, a coordinate as
// "%.6f" of the length units over 100000 (metres).
#include "exchange/ProcExport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "exchange/Discretisation.h"
#include "exchange/EcritureExport.h"
#include "foundation/Palette.h"
#include "render/DessinElements.h"

namespace {

constexpr double kMetre = 100000.0;

// 8-bit component of a packed colour widened to 16 bits, over 65535.
double Composante(uint32_t colour, int decalage) {
  // Multiplying by 257 repeats the byte in both halves of the 16-bit value, so the ends stay
  // exact: 0xFF gives 65535 and 1.0, and 0x80 gives 32896, about 0.502.
  return static_cast<double>(((colour >> decalage) & 0xFF) * 257) / 65535.0;
}

}  // namespace

ProcExport::ProcExport(BaseDD* b, TKivFile* f)
    : base(b), lineType(0), width(0), colour(ColorFromClut(0)), brush(0), textStyle(0), file(f) {
  mode = kModeFaces;
}

ProcExport::ProcExport()
    : base(nullptr), lineType(0), width(0), colour(ColorFromClut(0)), brush(0), textStyle(0),
      file(nullptr) {
  mode = kModeExplosion;
}

int16_t ProcExport::ActionOnElem(ElemBase* e) {
  if (e == nullptr || (e->GetFlag() & kElemTardif) != 0) return 0;
  if (e->GetIDPere() != 0 || e->GetIDMere() != 0) return 0;
  return e->Is(kElemAffichable) ? 1 : 0;
}

// The pen is only stored here. Apparence reads the colour when a shape is written, so this must
// come before the primitives it is to colour. Type, width and brush reach no shape line.
void ProcExport::ActionPlume(uint32_t t, uint32_t w, uint32_t c, uint32_t b) {
  lineType = t;
  width = w;
  colour = c;
  brush = b;
}

int16_t ProcExport::FilePrintRGB(uint32_t c) {
  const int16_t s = EcrireC(file, "\t%.6f\t%.6f\t%.6f", Composante(c, 16), Composante(c, 8),
                            Composante(c, 0));
  erreur |= s;
  return s;
}

int16_t ProcExport::FilePrintPt(const XPoint3& p) {
  const int16_t s = EcrireC(file, "\t%.6f\t%.6f\t%.6f", p.x / kMetre, p.y / kMetre, p.z / kMetre);
  erreur |= s;
  return s;
}

// Leaves the Shape node open after "geometry ". The caller must go on with one geometry node whose
// text ends in two closing braces, one for that node and one for the Shape.
void ProcExport::Apparence() {
  // Faces and lines alike show the element's pen colour, lit or not.
  const double r = Composante(colour, 16), g = Composante(colour, 8), b = Composante(colour, 0);
  erreur |= EcrireC(file,
                    "Shape { appearance Appearance { material Material { diffuseColor %.4f %.4f "
                    "%.4f emissiveColor %.4f %.4f %.4f}} geometry ",
                    r, g, b, r, g, b);
}

// The text in apres follows the coordinates directly: a comma before another point, or the text
// that closes the list and the shape. An x of 250000 is written as 2.500000.
void ProcExport::Point(const XPoint3& p, const char* apres) {
  erreur |= EcrireC(file, "%.6f %.6f %.6f%s", p.x / kMetre, p.y / kMetre, p.z / kMetre, apres);
}

int16_t ProcExport::ActionSeg(const XPoint3& p, const XPoint3& q) {
  Apparence();
  erreur |= EcrireC(file, "IndexedLineSet {coord Coordinate { point [");
  Point(p, ",");
  Point(q, "]} coordIndex[0,1,-1,1,0,-1]}}\n");
  return 0;
}

void ProcExport::Ligne(const std::vector<XPoint3>& points, bool ferme) {
  Apparence();
  erreur |= EcrireC(file, "IndexedLineSet {coord Coordinate { point [");
  // The comma after the last point is harmless, since VRML reads commas as white space.
  for (const XPoint3& p : points) Point(p, ",");
  erreur |= EcrireC(file, "]} coordIndex[");
  for (size_t i = 0; i < points.size(); ++i) erreur |= EcrireC(file, "%d,", static_cast<int>(i));
  // An index of -1 ends a polyline. Four points give 0,1,2,3,-1 when open and 0,1,2,3,0,-1 when
  // closed, so a closed list need not repeat its first point.
  erreur |= EcrireC(file, ferme ? "0,-1]}}\n" : "-1]}}\n");
}

int16_t ProcExport::ActionArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  std::vector<XPoint3> points = PointsArc(p1, p2, p3);
  // Three aligned points make no circle: the arc is then its chord, never a line of non-numbers.
  const bool fini = std::all_of(points.begin(), points.end(), [](const XPoint3& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
  });
  // One non-finite coordinate discards the whole list. The empty list needs its own test because
  // all_of is true for it.
  if (points.empty() || !fini) points = {p1, p2};
  Ligne(points, false);
  return 0;
}

int16_t ProcExport::ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  Ligne(PointsCercle(p1, p2, p3), true);
  return 0;
}

int16_t ProcExport::ActionFac3(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  Apparence();
  erreur |= EcrireC(file, "IndexedFaceSet {coord Coordinate { point [");
  Point(p1, ",");
  Point(p2, ",");
  // The triangle is listed in both windings, so it has a face towards each side.
  Point(p3, "]} solid FALSE coordIndex[0,1,2,-1,2,1,0,-1]}}\n");
  return 0;
}

int16_t ProcExport::ActionFac4(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                               const XPoint3& p4) {
  Apparence();
  erreur |= EcrireC(file, "IndexedFaceSet {coord Coordinate { point [");
  Point(p1, ",");
  Point(p2, ",");
  Point(p3, ",");
  // The corners are joined in the order given, so they must run round the outline.
  Point(p4, "]} solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n");
  return 0;
}

int16_t WriteVrmlFile(BaseDD& base, TKivFile* file, TKivDoc*) {
  ProcExport sink(&base, file);
  int16_t s = EcrireC(file, "#VRML V2.0 utf8\n");
  s |= EcrireC(file, "Background{\n");
  // Two angles take three colours: the first at the zenith, the others at 1.0 and 1.5707 radians
  // from it, the last being the horizon. The ground below counts from the nadir in the same way.
  s |= EcrireC(file,
               "skyAngle[1.0 , 1.5707]skyColor[%.4f %.4f %.4f,%.4f %.4f %.4f,%.4f %.4f %.4f]\n",
               0.0, 0.0, 0.2, 0.0624857, 0.0624857, 1.0, 0.281239, 0.281239, 0.749996);
  s |= EcrireC(file,
               "groundAngle[1.0 , 1.5707]groundColor[%.4f %.4f %.4f,%.4f %.4f %.4f,%.4f %.4f "
               "%.4f]\n",
               0.25, 0.25, 0.0, 0.0624857, 0.499992, 0.0624857, 0.0312428, 0.249996, 0.0312428);
  s |= EcrireC(file, "}\n");
  // About a quarter turn back around x carries (0,0,1) to nearly (0,1,0). The children list stays
  // open until the walk has written its shapes.
  s |= EcrireC(file, "Transform { rotation 1 0 0 -1.57 children [\n");
  ParcourirBase(base, sink);
  s |= EcrireC(file, "]}");
  // The sink gathers the statuses of the shape lines and s those of the surrounding text, so both
  // are needed. A failed write does not stop the export.
  return static_cast<int16_t>(s | sink.Erreur());
}
