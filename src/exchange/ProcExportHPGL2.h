// ProcExportHPGL2, the geometry sink of the HPGL/2 export, and the export itself: every element
// is projected with the view's projection and scaled to paper in plotter units (40 per
// millimetre) at the document's print scale; segments, arcs and circles become pen moves, pens
// become pen selections, widths and line types, texts become labels. Faces and points are not
// plotted. Placed 2D drawings are each wrapped in an input window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "geometry/XPoint2.h"
#include "render/ProcAction.h"

class BaseDD;
class PrintingParam;
class Projection;
class TDessin;
class TKivDoc;
class TKivFile;
class Unite;

class ProcExportHPGL2 : public ProcAction {
 public:
  // Writes the header: begin plot, the 16-bit colour range, the input window over the drawing,
  // the pen lifted to the print origin, a palette of 256 pens and their colours from the colour
  // table (the pens are the table's indices). `origine` and `loin` are the lower and upper corners, in the projection plane, of what
  // is plotted: `origine` is the paper's (0, 0). The scale is 40 / R / 100 plotter units per
  // length unit, R the base's print scale denominator. Without a file nothing is written.
  ProcExportHPGL2(TKivFile* file, XPoint2 origine, XPoint2 loin, BaseDD* base, int32_t mode,
                  const Projection* projection, const PrintingParam* impression);
  // Ends the plot: ";".
  ~ProcExportHPGL2() override;

  // What the VRML export takes, and nothing killed.
  int16_t ActionOnElem(ElemBase* e) override;
  // The nearest pen of the colour table, the print width of the width index (the last one for a
  // larger index) and the line type, each written only when it changes.
  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override;
  // Drawn from its end nearer the pen; a segment that starts at the pen continues the line. A
  // segment whose paper line has been drawn already, either way, in the same pen, width and line
  // type, is not drawn again.
  // Within the frame `fenetre` when there is one: only the pieces inside it.
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  int16_t ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  int16_t ActionArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  // A label at the origin: characters as high on paper as the view shows the text's height
  // across its base line (an axonometry foreshortens a text lying in the floor), and half as wide
  // as the text is high, along the base line as the view shows it; direction from the projected
  // base line (the width vector), the whole text however long.
  // Nothing for a text seen edge on, nor for one whose origin lies outside the frame `fenetre`.
  // The segment after it starts with the pen up.
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& h, const XVecteur3& w, double a,
                    double b, const char* text) override;

  // A vector at o as the view shows it, in the projection plane.
  XPoint2 VecteurVue(const XPoint3& o, const XVecteur3& v) const;
  // The paper point of a database point.
  XPoint2 GetCoordPapier(const XPoint3& p) const;
  // One command line in the C locale.
  void WL(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int16_t Erreur() const { return erreur; }
  // Whether a paper point lies inside the frame `fenetre` (or on it); true without one.
  bool DansFenetre(const XPoint2& p) const;

  TKivFile* file;
  const Projection* projection;
  const PrintingParam* impression;
  double scale;
  XPoint2 origin;
  XPoint2 farCorner;
  XPoint2 start;
  XPoint2 penPos;
  uint32_t width;
  uint32_t pen;
  uint32_t lineType;
  uint8_t first;
  // The frame of the placed drawing being plotted, on paper: its content is cut by it. Empty
  // outside placed drawings.
  std::vector<XPoint2> fenetre;

 private:
  // A segment of paper points, drawn from its end nearer the pen.
  int16_t Tracer(const XPoint2& a, const XPoint2& b);
  int16_t erreur = 0;
  // The paper lines drawn so far, each from its lower end (x, then y) to its higher, with the pen,
  // width and line type of the last stroke drawn over it.
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, std::tuple<uint32_t, uint32_t, uint32_t>>
      traces;
};

// A held picture traced into the plot's sink in place of the elements: false when there is none
// (the elements are plotted then).
using TraceTenu = std::function<bool(ProcExportHPGL2& sink)>;

// The drawing of the document's main view as an HPGL/2 plot, its held hidden-line result when it
// shows one: the OR of the writes' statuses; -1, nothing written, when the document has no drawing
// view.
int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, TKivDoc* doc);
// The same through a given projection and print parameters (none: 0.35 mm for every pen). The
// elements, or the held picture, are walked twice: once to find what the pen reaches, which sets
// the paper's origin and the input window, then to plot. With the view's device `vue`, each
// element's section by the view's working plane is plotted after it, as the view and its print
// draw it.
int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, const Projection& projection,
                       const PrintingParam* impression, const TraceTenu& tenu = {},
                       TDessin* vue = nullptr);
