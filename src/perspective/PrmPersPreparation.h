// A run's parameter block prepared from a document's settings and the view's projection.
#pragma once

class BaseDD;
class CoupeParam;
class EqPers;
class PersParam;
class PrmPers;
class Projection;

// A run without section and with the hiding section, from the projection's observer: the conic
// clip of its field of view, the masking kinds of a run and the standard section on the
// projection's working plane.
void InitStandard(PrmPers& prm, Projection& projection, const PersParam& param);
void InitStandardCoupe(PrmPers& prm, Projection& projection, const PersParam& param);
// The whole preparation of a document's run: the section the settings ask for (the section list
// entry they name, the saved view or the working plane as base plane), or none; the volumes add
// up, the view clip list, the selection and the grey shading's colour.
void PreparerPrmPers(PrmPers& prm, BaseDD* base, Projection* projection, EqPers* clip,
                     const PersParam* param, const CoupeParam* coupe);
