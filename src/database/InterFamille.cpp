// The line queries of a family: an element's own crossings, then those of each child's family in
// the order of the child links, written one after the other into the caller's array.
#include "database/InterFamille.h"

#include "database/ElemBase.h"
#include "foundation/BilanPers.h"

namespace {

// own: the element's query on (array, room); enfant: a child's family query on the same. Each
// query reports from its own line, so that the register keeps the kinds apart.
template <class Propre, class Enfant>
int32_t Famille(ElemBase* e, double* params, int32_t max, int32_t code, int32_t ligne,
                Propre propre, Enfant enfant) {
  int32_t n = propre(params, max);
  for (ElemBase* c : EnfantsDe(e)) {
    if (max - n < 1) {
      gBilanPers.SetBug(code, ligne, "InterFamille", "ElemBase Famille");
      break;
    }
    n += enfant(c, params + n, max - n);
  }
  return n;
}

}  // namespace

int32_t FInterBip(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return Famille(
      &e, params, max, 152, __LINE__, [&](double* t, int32_t m) { return e.InterBip(a, b, t, m); },
      [&](ElemBase* c, double* t, int32_t m) { return FInterBip(*c, a, b, t, m); });
}

int32_t FInterBipSO(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return Famille(
      &e, params, max, 152, __LINE__,
      [&](double* t, int32_t m) { return e.InterBipSO(a, b, t, m); },
      [&](ElemBase* c, double* t, int32_t m) { return FInterBipSO(*c, a, b, t, m); });
}

int32_t FInterDroite(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return Famille(
      &e, params, max, 153, __LINE__,
      [&](double* t, int32_t m) { return e.InterDroite(a, b, t, m); },
      [&](ElemBase* c, double* t, int32_t m) { return FInterDroite(*c, a, b, t, m); });
}

int32_t FInterDroiteCoupe(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params,
                          int32_t max, PrmCoupe& section) {
  return Famille(
      &e, params, max, 154, __LINE__,
      [&](double* t, int32_t m) { return e.InterDroiteCoupe(a, b, t, m, section); },
      [&](ElemBase* c, double* t, int32_t m) {
        return FInterDroiteCoupe(*c, a, b, t, m, section);
      });
}

int32_t FInterBip2(ElemBase& e, XDroite& line, double* params, int32_t max) {
  return Famille(
      &e, params, max, 155, __LINE__, [&](double* t, int32_t m) { return e.InterBip2(line, t, m); },
      [&](ElemBase* c, double* t, int32_t m) { return FInterBip2(*c, line, t, m); });
}

int32_t FInterDroite2(ElemBase& e, XDroite& line, double* params, int32_t max) {
  return Famille(
      &e, params, max, 156, __LINE__,
      [&](double* t, int32_t m) { return e.InterDroite2(line, t, m); },
      [&](ElemBase* c, double* t, int32_t m) { return FInterDroite2(*c, line, t, m); });
}
