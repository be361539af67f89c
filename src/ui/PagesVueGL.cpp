// The OpenGL shading page of the palettes (1068): the drawing mode radios switch the document's
// view between plain drawing, OpenGL lines and shaded faces; the light and the options edit the
// OpenGL parameters the shaded view reads, and redraw it while it shades.
#include "ui/PagesVueGL.h"

#include "app/TKivDoc.h"
#include "interaction/CommandesOpenGL.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "ui/Binders.h"
#include "ui/PalKiV.h"

namespace {

constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

TKivDoc* DocDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  return v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
}

// A mode radio was chosen (its value is stored): the view takes that mode through the View
// menu's own command, which releases the context for the plain drawing, has every list compiled
// again and redraws. Without OpenGL the command does nothing and the mode is only stored.
void ActiveOpenGL(void* item) {
  TKivDoc* doc = DocDe(item);
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fGreenParam == nullptr) return;
  const int32_t mode = prefs->fGreenParam->fModeOpenGL;
  if (mode < kOpenGLAucun || mode > kOpenGLFaces) return;
  doc->DoMenuChoice(static_cast<int16_t>(kCommandeSansOpenGL + mode));
}

// The accelerated pixel format: a new context, then the mode again.
void ActiveHardWare(void* item) {
  if (TKivDoc* doc = DocDe(item)) ReconstruireContexteGL(*doc);
  ActiveOpenGL(item);
}

// A light value or an option changed: the view is redrawn only while it draws through OpenGL.
// The lights are not kept in the file, and the notice does not read them.
void ActionRedraw(void* item) {
  TKivDoc* doc = DocDe(item);
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fGreenParam == nullptr) return;
  if (prefs->fGreenParam->fModeOpenGL != kOpenGLAucun) doc->Tracer(3);
}

}  // namespace

void InitPalOpenGL(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fGreenParam == nullptr || prefs->fOpenGLParam == nullptr) return;
  GreenParam& green = *prefs->fGreenParam;
  OpenGLParam& g = *prefs->fOpenGLParam;
  IBRadio(&p, C("nogl"), &green.fModeOpenGL, kOpenGLAucun, ActiveOpenGL);
  IBRadio(&p, C("segm"), &green.fModeOpenGL, kOpenGLLignes, ActiveOpenGL);
  IBRadio(&p, C("face"), &green.fModeOpenGL, kOpenGLFaces, ActiveOpenGL);
  IBCheckBox(&p, C("accl"), &g.fAccelere, ActiveHardWare);
  IBCheckBox(&p, C("slin"), &g.fLignesLisses, ActionRedraw);
  IEdit(&p, C("posx"), &g.fLumiereX, ActionRedraw);
  IEdit(&p, C("posy"), &g.fLumiereY, ActionRedraw);
  IEdit(&p, C("posz"), &g.fLumiereZ, ActionRedraw);
  IBCheckBox(&p, C("infi"), &g.fLumiereInfinie, ActionRedraw);
  IEdit(&p, C("ambi"), &g.fAmbiant, ActionRedraw);
  IEdit(&p, C("diff"), &g.fDiffus, ActionRedraw);
  IEdit(&p, C("spec"), &g.fSpeculaire, ActionRedraw);
  IEdit(&p, C("shin"), &g.fBrillance, ActionRedraw);
  IEdit(&p, C("cons"), &g.fConstante, ActionRedraw);
  IEdit(&p, C("line"), &g.fLineaire, ActionRedraw);
}
