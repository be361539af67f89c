// How a placed drawing's frame limits what it shows: the mask list of the plane drawing (the planes
// through the frame's edges and the eye) and the element's OpenGL list, whose content is cut by
// four clip planes on the frame's box.
#include <cmath>
#include <new>

#include "database/BaseDD.h"
#include "elements/building/Accessoire2D.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolConvexe.h"
#include "platform/gfx/GLInterface.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace gl = platform::gfx::gl;

EqListe* Accessoire2D::GetEClip(const PVec3& oeil, unsigned char* place) const {
  XPoint3 coins[4];
  if (Coins(coins) != 4) return nullptr;
  if (BaseDD* hote = GetBase())
    for (XPoint3& c : coins) hote->TransformePt(&c);
  auto* liste = new (place) EqListe;
  liste->Init(kTailleMasque, kCodeCA);
  liste->AjouteFixe(kCodePA);
  VolClip volume;
  volume.Init(coins, 4);
  volume.SetClip();
  volume.CalculEqV(*liste, oeil);
  return liste;
}

// Outline:
//  1. the list is compiled (or, while the device draws straight into a band, drawn at once);
//  2. with a frame, the clip state is pushed and planes 0 to 3 keep x >= xmin, x <= xmax,
//     y >= ymin, y <= ymax of the frame's box, all four switched on;
//  3. when the sub-base's saved view names a camera slot (1 to 6), the device looks through that
//     camera while the content is recorded: its target and observer placed as the sub-base
//     places them, the scale and centre of the device's plan camera; it is written into that
//     slot, which keeps it;
//  4. the family's explosion, in the selection colour when selected;
//  5. the camera slot and camera selected before are selected again;
//  6. the clip state popped, so that the planes and switches in force before come back when the
//     list is played.
void Accessoire2D::TraceGL(ProcDessin* sink) {
  TDessin* device = sink != nullptr ? sink->device : nullptr;
  platform::gfx::GLInterface* g = device != nullptr ? device->GL() : nullptr;
  if (g == nullptr) return;
  const bool direct = device->GetBandeGL() != 0;
  if (!direct) {
    uint32_t nom = GetIndexGL();
    if (nom == 0) {
      nom = g->genLists(1);
      SetIndexGL(nom);
    }
    g->newList(nom, gl::kCompile);
  }
  XPoint3 mn, mx;
  bool cadre = false;
  if (HasClip()) {
    CalculEncombrement();
    cadre = GetEncombrement(&mn, &mx);
  }
  if (cadre) {
    g->pushAttrib(gl::kTransformBit);
    const double plans[4][4] = {
        {1, 0, 0, -mn.x}, {-1, 0, 0, mx.x}, {0, 1, 0, -mn.y}, {0, -1, 0, mx.y}};
    for (uint32_t i = 0; i < 4; ++i) {
      g->clipPlane(gl::kClipPlane0 + i, plans[i]);
      g->enable(gl::kClipPlane0 + i);
    }
  }
  BaseDD* sb = GetAccBase();
  const uint32_t slotAvant = device->GetIndexPhoto();
  Photo photoAvant;
  device->GetCurrentPhoto(&photoAvant);
  const int32_t slot = sb != nullptr ? sb->GetIndexPhoto() : 0;
  const bool camera = slot >= 1 && slot <= 6;
  if (camera) {
    Photo vue = sb->GetPhoto();
    sb->TransformePt(&vue.fCible);
    sb->TransformePt(&vue.fObservateur);
    Photo plan;
    device->GetPhoto(0, &plan);
    vue.fNumerateur = plan.fNumerateur;
    vue.fDenominateur = plan.fDenominateur;
    vue.fCentre = plan.fCentre;
    device->SetPhoto(static_cast<uint32_t>(slot), vue);
    device->SetIndexPhoto(static_cast<uint32_t>(slot));
    device->SelectPhoto(static_cast<uint32_t>(slot));
  }
  // The content is drawn by the sub-base's elements: a selected drawing forces the selection
  // colour there too.
  BaseDD* bases[2] = {GetBase(), Is(kElemSelect) ? sb : nullptr};
  uint32_t anciennes[2] = {0, 0};
  uint8_t anciensOn[2] = {0, 0};
  const bool forcer = Is(kElemSelect);
  for (int i = 0; forcer && i < 2; ++i)
    if (bases[i] != nullptr) {
      anciensOn[i] = bases[i]->GetCouleurForcee(&anciennes[i]);
      bases[i]->SetCouleurForcee(1, CouleurSelection());
    }
  DoExplosionFamille(*sink);
  for (int i = 1; forcer && i >= 0; --i)
    if (bases[i] != nullptr) bases[i]->SetCouleurForcee(anciensOn[i], anciennes[i]);
  if (camera) device->SelectPhoto(slotAvant, photoAvant);
  if (cadre) g->popAttrib();
  if (!direct) {
    g->endList();
    FlagOFF(kElemListeGL);
  }
}
