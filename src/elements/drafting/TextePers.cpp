// A text in perspective: what a mask list and the pick sight answer for its four frame corners.
#include "elements/drafting/Texte.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/Viseur.h"

int32_t Texte::ExactVisibleGlobal(EqListe& masks) {
  XPoint3 c[4];
  GetContour(c);
  return masks.ExactVoir4P(c);
}

bool Texte::IsInSight(Viseur& sight) {
  XPoint3 c[4];
  GetContour(c);
  return sight.IsInSight4(c);
}

bool Texte::GetPointProche(Viseur& sight, XPoint3* out) {
  XPoint3 c[4];
  GetContour(c);
  *out = sight.GetPointProche4(c);
  return true;
}

double Texte::DistanceOeil(Viseur& sight) {
  XPoint3 c[4];
  GetContour(c);
  return sight.DistanceOeil4(c);
}

double Texte::DistanceLat(Viseur& sight) {
  XPoint3 c[4];
  GetContour(c);
  return sight.DistanceLat4(c);
}
