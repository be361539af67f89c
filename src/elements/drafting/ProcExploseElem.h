// ProcExploseElem, the conversion sink: what one element's explosion sends (segments, circles,
// arcs, texts) becomes plain elements of a target database, laid into the plane of a projection.
// The database uses it to place a text or a dimension in a drawing whose plane it does not lie in
// (BaseDD::CreerTexte, CreerCotaL, CreerCotaA).
#pragma once

#include <cstdint>

#include "render/ProcAction.h"

class BaseDD;
class EqListe;
class Projection;

class ProcExploseElem : public ProcAction {
 public:
  // The source gives the parameters, line type, width and displayed colour of every new element,
  // and the text style of new texts (a dimension's measure style, a text's own style); the clip
  // list, when given, hides parts of segments. Nothing is owned.
  ProcExploseElem(ElemBase* source, BaseDD* target, Projection* projection, EqListe* clipList);

  // Each visible piece of the segment, its ends laid into the plane; the pieces after the first
  // one the database has no room for are dropped.
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  // A full circle or an arc through the three points laid into the plane; never clipped.
  int16_t ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  int16_t ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  // A text with its own height: origin and the ends of its two vectors laid into the plane; none
  // for a vector of length 0. Line spacing and paragraph width are not kept.
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& height, const XVecteur3& width,
                    double lineSpacing, double paragraphWidth, const char* text) override;

  ElemBase* source;
  BaseDD* target;
  Projection* projection;
  EqListe* clipList;
  uint32_t textStyle;

 private:
  XPoint3 Plan(const XPoint3& p) const;
  // Room for an element of the kind, constructed with the source's attributes; none without room.
  template <class E>
  E* Nouveau();
  bool Enregistre(ElemBase* e);
  int16_t Cercle3(const XPoint3& start, const XPoint3& end, const XPoint3& through, bool entier);
};
