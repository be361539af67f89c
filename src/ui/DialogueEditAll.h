// The record of optional changes of the edit-all dialogs and the item actions they share: a value
// item that changes ticks its apply box; a scope box recounts the three-state drawing list.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"

class ElemBase;
namespace platform {
class View;
}

// What the edit-all dialog writes to each element. Every apply byte starts at 0: nothing is
// changed that the user did not ask for.
class EditAllP {
 public:
  EditAllP() { fGarder.SetOFF(1); }

  // Applies the record to `e`.
  void SetElem(ElemBase* e);
  // Applies it to the late descendants of `e`, depth first.
  void SetProthese(ElemBase* e);

  uint8_t fCouleurOn = 0, fCalqueOn = 0, fReferenceOn = 0, fStyleTexteOn = 0,
          fStyleCotationOn = 0, fBrosseOn = 0, fTextureOn = 0, fEpaisseurOn = 0;
  // Scopes: the selected elements, the openings of selected blocks, the frames of those openings.
  uint8_t fElements = 1, fOuvertures = 1, fHuisseries = 1;
  uint8_t fTransparenceOn = 0, fForceOn = 0, fSansHisto = 0;
  EULong fCouleur, fCalque;
  ELong fReference;
  // Drawing n of the sorted drawing list: on or off; kept as it is when marked in fGarder.
  DFlag fDessins, fGarder;
  EULong fStyleTexte, fStyleCotation, fBrosse;
  EShort fTexture, fEpaisseur;
  uint8_t fTransparence = 0;
  ELBDD fForce;
};

// The apply box of a value item of the edit-all dialogs; 0 for other items.
uint32_t BoiteAuto(uint32_t item);
// Ticks (and stores) the apply box of the changed value item.
void ActionAutoCheck(void* item);
// Binds the value field `id` of `vue` with ActionAutoCheck, followed at each key: a key that
// changes its text ticks its box at once, and the field letting the keys go with nothing typed
// (as it does at OK, having taken them when the dialog opened) ticks nothing. As IEdit: 1 when
// the field is missing.
int16_t IEditAutoCheck(platform::View* vue, uint32_t id, EValue* valeur);
// A scope box changed: the drawing list recounts its states for the scopes.
void ActionCheck(void* boite);
// The style pop-ups of the edit-all dialog: the change ticks the apply box, then the pop-up does
// what the palettes' style pop-ups do (the first item adds a style, which the pop-up then shows).
// An add cancelled, or a deletion that takes away the style shown, leaves the box as it was and
// the pop-up on a style that exists.
void ActionAddStyleTexte2(void* popup);
void ActionAddStyleCotation2(void* popup);
void ActionAddHachure2(void* popup);
