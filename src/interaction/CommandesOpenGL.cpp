// The drawing view's OpenGL switch: three commands of the View menu choose no OpenGL, lines or
// shaded faces. The camera, the scale and the working plane stay as they are; the choice lives in
// the working-plane parameters, which keep it in memory only.
#include "interaction/CommandesOpenGL.h"

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/ProcDessinGL.h"
#include "render/TDessin.h"

namespace {

int32_t ModeDe(int16_t commande) { return commande - kCommandeSansOpenGL; }

// Every element's list and the model list to be compiled again.
void MarquerListes(TKivDoc& doc) {
  if (BaseDD* base = doc.GetBase()) {
    base->SetChangeGL(1);
    const uint32_t nb = base->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id)
      if (ElemBase* e = base->GetElemBase(id)) e->FlagON(kElemListeGL);
    base->Unlock();
  }
}

// 'nogl' releases the context; every mode marks every list for a rebuild and redraws the view.
int16_t ActiveOpenGL(TKivDoc& doc, int16_t commande) {
  if (!HasOpenGL()) return 3;
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  PreferenceDoc* prefs = doc.GetPrefs();
  if (dessin == nullptr || prefs == nullptr || prefs->fGreenParam == nullptr) return 2;
  const int32_t mode = ModeDe(commande);
  prefs->fGreenParam->fModeOpenGL = mode;
  if (mode == kOpenGLAucun) dessin->CleanupOpenGL();
  dessin->SetModeOpenGL(mode);
  MarquerListes(doc);
  doc.Tracer(3);
  return 3;
}

}  // namespace

void ReconstruireContexteGL(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  PreferenceDoc* prefs = doc.GetPrefs();
  if (!HasOpenGL() || dessin == nullptr || prefs == nullptr || prefs->fGreenParam == nullptr ||
      prefs->fGreenParam->fModeOpenGL == kOpenGLAucun)
    return;
  dessin->CleanupOpenGL();
  dessin->SetupOpenGL();
  MarquerListes(doc);
}

void EnregistrerOpenGL() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c = kCommandeSansOpenGL; c <= kCommandeFacesOpenGL; ++c)
    registre.Commande(c, ActiveOpenGL, RegistreCommandes::Documents::kDessins);
}
