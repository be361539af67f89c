// ProcExplose, the explosion sink of the Explode command: the segments, circles, arcs and texts an
// element explodes into become new selected elements of the same database, with the pen of the
// primitives and the parameters of the element they come from. Faces and isolated points make
// nothing. ProcExploseTaille only counts the records an explosion would make.
#pragma once

#include <cstdint>

#include "render/ProcAction.h"

class BaseDD;
class ElemParam;

class ProcExplose : public ProcAction {
 public:
  // Without a database every storing operation fails at once (-1).
  ProcExplose();
  explicit ProcExplose(BaseDD* base);

  // The element about to be exploded: its parameters go to the new elements.
  void SetOrigine(uint32_t id) { origine = id; }
  // p filled from the element `origine` of the database when there is one, else left as it is.
  ElemParam* GetElemParam(ElemParam* p);

  // Remembers the pen of the elements that follow.
  void ActionPlume(uint32_t lineType, uint32_t width, uint32_t colour, uint32_t brush) override;
  // Each stores one element: 0, or -1 without a database or without room for the record.
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  // A full circle keeps p2 as its intermediate point and p3 as its end.
  int16_t ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) override;
  int16_t ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  // Faces make no element.
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return 0;
  }
  // The style's index in the database's text styles, the style added when it is not there.
  int16_t ActionStyleTxt(StyleTexte& style) override;
  // A text of its own height in the last style; line spacing and paragraph width are not kept.
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& height, const XVecteur3& width,
                    double lineSpacing, double paragraphWidth, const char* text) override;

  BaseDD* base;
  uint32_t origine;
  uint32_t lineType;
  uint32_t width;
  uint32_t colour;
  uint32_t brush;
  uint32_t textStyle;

 private:
  // Room for an element of the kind, built with the origin's parameters and selected; none
  // without a database or without room.
  template <class E>
  E* Nouveau();
  // The remembered pen, then the element committed without a new user step.
  int16_t Enregistre(ElemBase* e);
};

// Counts the bytes and the number of the records that an explosion into ProcExplose would
// create, creating nothing: one segment, circle, arc or text each (faces none).
class ProcExploseTaille : public ProcExplose {
 public:
  ProcExploseTaille() = default;

  int16_t ActionSeg(const XPoint3&, const XPoint3&) override;
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override;
  int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override;
  int16_t ActionStyleTxt(StyleTexte&) override { return 0; }
  int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                    const char*) override;

  // Bytes of list room the records take, and their number.
  uint32_t GetTaille() const { return taille; }
  uint32_t GetNbNewElem() const { return nombre; }

  uint32_t taille = 0;
  uint32_t nombre = 0;

 private:
  int16_t Compter(uint32_t octets);
};
