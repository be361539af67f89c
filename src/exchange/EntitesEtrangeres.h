// Helpers for the entities of foreign CAD drawings: colour-index conversions, text attachment and
// text-code conversion, the points of lines, circles, arcs, texts, attributes and linear
// dimensions, and the array walk of block inserts. No import of the program calls them yet; the
// entity records hold only what these helpers read.
#pragma once

#include <cstdint>

#include "geometry/TMatrice4.h"
#include "geometry/XPoint3.h"

class Transformation {
 public:
  Transformation();
  // base := current.
  void InitTrans();
  // The next cell of the array (next column, or column 0 of the next row); -1 after the last.
  // The current matrix becomes the base with the cell's translation.
  int16_t Iterate();

  TMatrice4 fCourante;
  TMatrice4 fBase;
  double fPasColonne = 0.0;
  double fPasLigne = 0.0;
  uint16_t fDerniereColonne = 0;
  uint16_t fDerniereLigne = 0;
  uint16_t fColonne = 0;
  uint16_t fLigne = 0;
};

namespace AcEntHeader {
// Red, green and blue in 0..1 of a colour index 0..255; -1 for any other index.
int16_t ColorIndexToRgb(int32_t index, double* r, double* g, double* b);
// The nearest colour index; -1 when a component lies outside 0..1.
int32_t RgbToColorIndex(double r, double g, double b);
// Hue in degrees, saturation and value; -1 for components outside 0..1 or black. A grey has hue 0.
int16_t RgbToHsv(double r, double g, double b, double* h, double* s, double* v);
}  // namespace AcEntHeader

struct AcTextDesc {
  uint8_t fJustH = 0;  // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
  uint8_t fJustV = 0;  // 0 baseline, 1 bottom, 2 middle, 3 top
  double fAlignX = 0.0;
  double fAlignY = 0.0;

  // The attach point 1..9 (by rows from the top) of the justification; aligned, middle and fit
  // also move the point given back by the alignment offset.
  int16_t AcadToKivAttach(XPoint3* point) const;
  // Copies in to out with its "%%" codes converted; 0, or -1 for a null argument. out holds at
  // least strlen(in) + 1 bytes.
  static int16_t AcadStrToKivStr(const char* in, char* out, uint8_t* overline, uint8_t* underline);
};

struct AcEntLine3D {
  XPoint3 fP1, fP2;
  int16_t GetPt(XPoint3* out, double factor) const;
};

struct AcEntCircle {
  XPoint3 fCentre;
  double fRayon = 0.0;
  XVecteur3 fExtrusion{0, 0, 1};
  int16_t GetPt(XPoint3* out, double factor) const;
};

struct AcEntArc {
  XPoint3 fCentre;
  double fRayon = 0.0;
  double fDebut = 0.0, fFin = 0.0;  // radians
  XVecteur3 fExtrusion{0, 0, 1};
  int16_t GetPt(XPoint3* out, double factor) const;
};

struct AcEntText {
  XPoint3 fP1, fP2;
  AcTextDesc fDesc;
  const char* fTexte = nullptr;
  int16_t GetPt(XPoint3* out, double factor) const;
  const char* GetCStrPtr() const { return fTexte; }
};

// Attributes and their definitions: the first point follows the attach rule.
struct AcEntAttrib : AcEntText {
  bool fInvisible = false;
  int16_t GetPt(XPoint3* out, double factor) const;
  const char* GetCStrPtr() const { return fInvisible ? nullptr : fTexte; }
};
struct AcEntAttDef : AcEntAttrib {};

struct AcEntDimension {
  int16_t fGenre = 0;  // low four bits 0: linear
  XPoint3 fP[3];       // definition point, first and second extension points
  XVecteur3 fExtrusion{0, 0, 1};
  int16_t GetPt(XPoint3* out, double factor) const;
};

struct AcEntInsert {
  XPoint3 fInsertion;
  double fEchelle[3] = {1.0, 1.0, 1.0};
  double fAngle = 0.0;  // radians
  uint16_t fColonnes = 1, fLignes = 1;
  double fPasColonne = 0.0, fPasLigne = 0.0;
  int16_t InitTrans(Transformation* t, double factor) const;
};
