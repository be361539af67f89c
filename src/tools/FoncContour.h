// The contour creation tools: a polyline clicked vertex by vertex (filled, unfilled, or a leader
// ending at a text), rectangles along the grid's angle with square or rounded corners, regular
// polygons, ellipses, and the quadrilateral between two segments. Each contour keeps the history
// from which its own replay computes its points.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "foundation/Liste.h"

class Contour;
class ContourParam;
class FoncCrTexte;

constexpr int16_t kCmdLigneRepere = 1401;        // leader: an open line ending at a text
constexpr int16_t kCmdContour = 1600;            // filled polyline
constexpr int16_t kCmdContourRect = 1601;        // filled rectangle
constexpr int16_t kCmdContourRectArrondi = 1602; // filled rectangle, rounded corners
constexpr int16_t kCmdContourRectV = 1603;       // unfilled rectangle
constexpr int16_t kCmdContourRectArrondiV = 1604;
constexpr int16_t kCmdContourV = 1605;           // unfilled polyline
constexpr int16_t kCmdPolygone = 1613;           // filled regular polygon
constexpr int16_t kCmdPolygoneV = 1614;
constexpr int16_t kCmdEllipse = 1615;            // filled ellipse
constexpr int16_t kCmdEllipseV = 1616;
constexpr int16_t kCmdContour2Seg = 1619;        // filled quadrilateral between two segments

// Question (view 1055) asked when a vertex leaves the plane of the earlier ones.
constexpr int16_t kVueQuestionPlan = 1055;
constexpr int16_t kQuestionNonPlan = 224;
// The polyline tool could not make its vertex table: it is not started.
constexpr int16_t kPasDeTableSommets = 512;

// ---- The set-up every contour tool shares ----
// Room for a contour of nbPoints points in one polyline, followed by its history; null (the
// database released) without room.
Contour* ReserverContour(BaseDD& base, uint32_t nbPoints, uint32_t nbRefs, uint32_t nbParams);
// The contour's element part, pen, brush, colours and flags from the contour parameters; the
// filled flag and the colour-fill flag only for the filled commands.
void InitContour(Contour& c, BaseDD& base, ContourParam& p, bool rempli);
// Whether a command makes a filled contour.
bool CommandeRemplie(uint32_t commande);
// Writes the history and replays it; the history is dropped afterwards when the document does
// not keep histories. False (the database released) when the history does not fit or the replay
// fails.
bool ConstruireContour(TKivDoc* doc, BaseDD& base, Contour& c, uint32_t fonction, const PntC* refs,
                       uint32_t nbRefs, const double* params, uint32_t nbParams);
// The working plane's normal as a vector reference.
PntC NormaleTravail(TDessin* d);

// A polyline: every distinct click adds a vertex; a click on the last vertex ends it. For the
// leader, the text of the text tool is placed at the last vertex and the line ends at the text.
class FoncCrContour : public FonctionT {
 public:
  explicit FoncCrContour(uint32_t commande);
  ~FoncCrContour() override;

  // Starts the text sub-tool; kPasDeTableSommets when the vertex table could not be made.
  int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
  // A polyline of 3 vertices or more still being clicked is finished as by a closing click when
  // another tool replaces this one (not when the document closes).
  void DoBeforeDelete(int16_t prochaine) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetNbSommets() const { return fAvecTable ? fSommets.GetNbElem() : 0; }
  // The point of vertex reference i (from 1): nonzero outside the table.
  int16_t GetPntCPt(XPoint3* point, uint32_t i);

 protected:
  // The contour of the vertex table (its last vertex replaced by the last click's reference),
  // reserved and replayed, not added, the database left locked; null (released) on failure.
  Contour* CalculNewContour();
  // Ends the polyline: the leader's text, then the contour added. 0, or -1 when no contour.
  int16_t Finir();
  void Vider();
  // The leader's text at the end `fin`, the vertex of rank `rang` (vertices from 1): its box
  // beyond the line, as the line arrives from the last vertex before it apart from it. The
  // database left locked; null (released) when none.
  Texte* TexteRepere(const PntC& fin, uint32_t rang);
  // Asks about a vertex off the plane of the earlier ones.
  void VerifierPlan();
  PntC Sommet(uint32_t i);

  Table fSommets;
  bool fAvecTable = false;
  uint8_t fNonPlan = 0;
  FoncCrTexte* fTexte = nullptr;
};

// Rectangles: two opposite corners (press and release, or two clicks), the sides along the grid's
// angle in the working plane; 28 points with rounded corners.
class FoncCrContourRect : public FonctionT {
 public:
  explicit FoncCrContourRect(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The contour from the clicks and the given last point: reserved and replayed, not added, the
  // database left locked; null (released) on failure.
  virtual Contour* CalculNewContour(const PntC& dernier);

 protected:
  ContourParam* Param() const;
  // The preview of the contour the pointer would give.
  void Apercu(const PntC& dernier);
  // Which click slot holds the last point.
  int16_t fDernierSlot = 2;
};

// A regular polygon: its centre, then one vertex; as many sides as the parameters' count.
class FoncCrPolygone : public FoncCrContourRect {
 public:
  explicit FoncCrPolygone(uint32_t commande);
  Contour* CalculNewContour(const PntC& dernier) override;
};

// An ellipse: its centre, the end of one axis, then a point giving the other half-axis.
class FoncCrEllipse : public FoncCrContourRect {
 public:
  explicit FoncCrEllipse(uint32_t commande);
  void Reticule(XPoint3& point) override;
  Contour* CalculNewContour(const PntC& dernier) override;
};

// The quadrilateral between two segments clicked one after the other.
class FoncCrContour2Seg : public FonctionT {
 public:
  explicit FoncCrContour2Seg(uint32_t commande);
  int16_t Do() override;
};

// Registers the contour creation and editing commands. Called from the tools' start-up.
int16_t ContourAtLaunch();
void ContourAtExit();
