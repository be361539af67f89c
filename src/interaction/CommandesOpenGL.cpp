// The drawing view's OpenGL switch: three commands of the View menu choose no OpenGL, lines or
// shaded faces. The camera, the scale and the working plane stay as they are; the choice lives in
// the working-plane parameters, which keep it in memory only.
#include "interaction/CommandesOpenGL.h"

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/Messages.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Busy.h"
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

constexpr int16_t kMessageAvancement = 701, kMessageArrete = 702;

// The stale lists compiled before the view is drawn: a large model's take a while, so the message
// line tells how far they are, and Escape stops (what is compiled is kept for the next time).
// False when stopped.
bool CompilerAvecAvancement(TKivDoc& doc, TDessin& dessin) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr || dessin.SetupOpenGL() != 0) return true;
  // The windows are served meanwhile: no command reaches the document, Escape stops.
  platform::BusyScope occupe;
  TenirVuesDocument(doc);
  return CompilerListesGL(*base, dessin, [&doc](uint32_t faits, uint32_t total) {
    doc.AfficheMessage(GetKivMessage(kMessageAvancement), static_cast<int>(faits),
                       static_cast<int>(total));
    TKiVView::MontrerMaintenant(doc);
    platform::BusyScope::serve();
  });
}

// 'nogl' keeps the context and its lists for the way back; a mode compiles the lists again only
// when they were made in the other mode or the model changed meanwhile. The view is redrawn.
int16_t ActiveOpenGL(TKivDoc& doc, int16_t commande) {
  if (!HasOpenGL()) return 3;
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  PreferenceDoc* prefs = doc.GetPrefs();
  if (dessin == nullptr || prefs == nullptr || prefs->fGreenParam == nullptr) return 2;
  const int32_t mode = ModeDe(commande);
  prefs->fGreenParam->fModeOpenGL = mode;
  if (mode == kOpenGLAucun) {
    QuitterOpenGL(*dessin);
  } else {
    ReprendreOpenGL(*dessin, doc.GetBase(), mode);
    if (!CompilerAvecAvancement(doc, *dessin)) {
      // Stopped: the view stays plain.
      prefs->fGreenParam->fModeOpenGL = kOpenGLAucun;
      QuitterOpenGL(*dessin);
      doc.AfficheMessage("%s", GetKivMessage(kMessageArrete));
    }
  }
  // The device's way of drawing changed, which no reading of the document sees.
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
