// ProcExport, the geometry sink of the VRML 2.0 export, and the export itself: every face,
// segment, arc and circle that the elements' explosions send becomes one Shape line of the world,
// coloured with the element's pen colour (diffuse and emissive alike), coordinates in metres;
// texts and points have no form there. The whole model hangs under one Transform that brings its
// z axis up.
#pragma once

#include <cstdint>
#include <vector>

#include "render/ProcAction.h"

class BaseDD;
class TKivDoc;
class TKivFile;

class ProcExport : public ProcAction {
 public:
  // The export mode (faces of blocks and openings without their outline segments).
  ProcExport(BaseDD* base, TKivFile* file);
  ProcExport();

  // Only elements that stand on their own and are shown: no parent, no mother, not replayed late,
  // every displayable bit set; a parent's explosion brings its children.
  int16_t ActionOnElem(ElemBase* e) override;
  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override;
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  int16_t ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  int16_t ActionArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  int16_t ActionFac3(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  int16_t ActionFac4(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                     const XPoint3& p4) override;
  // Texts are not exported, so their styles are not wanted either: the document stays as it is.
  int16_t ActionStyleTxt(StyleTexte&) override { return 0; }

  // "\t%.6f\t%.6f\t%.6f" of the colour's 16-bit components over 65535, and of a point in metres.
  int16_t FilePrintRGB(uint32_t colour);
  int16_t FilePrintPt(const XPoint3& p);

  // The OR of every write's status so far.
  int16_t Erreur() const { return erreur; }

  BaseDD* base;
  uint32_t lineType;
  uint32_t width;
  uint32_t colour;
  uint32_t brush;
  uint32_t textStyle;
  TKivFile* file;

 private:
  // The appearance that opens every shape line: the current pen colour as both its diffuse and
  // its emissive colour.
  void Apparence();
  void Point(const XPoint3& p, const char* apres);
  void Ligne(const std::vector<XPoint3>& points, bool ferme);
  int16_t erreur = 0;
};

// The VRML 2.0 world of the database: header, sky and ground, the turned Transform with one shape
// per primitive, "]}". Nothing of the database changes. The OR of the writes' statuses.
int16_t WriteVrmlFile(BaseDD& base, TKivFile* file, TKivDoc* doc);
