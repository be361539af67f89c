// The drawing devices' answers to the lower folders.
#include "render/ServicesRendu.h"

#include "render/Fontes.h"
#include "render/Projection.h"

int16_t ServicesRendu::FontesNameToInd(const char* name, EShort* index) {
  return gFontes != nullptr ? gFontes->NameToInd(name, index)
                            : ServicesDocument::FontesNameToInd(name, index);
}

int16_t ServicesRendu::FontesRefToInd(int16_t ref, EShort* index) {
  return gFontes != nullptr ? gFontes->RefToInd(ref, index)
                            : ServicesDocument::FontesRefToInd(ref, index);
}

bool ServicesRendu::MetriquesPolice(const char* font, int16_t size, double* ascent,
                                    double* descent) {
  return ::MetriquesPolice(font, size, ascent, descent);
}

void ServicesRendu::AplatirPoint(Projection* projection, XPoint3* p) {
  const XPoint2 uv = projection->BDDToProj2(*p);
  p->Init(uv.x, uv.y, 0.0);
}
