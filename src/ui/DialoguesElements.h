// The property dialogs of the elements: the frame they share (the window of their template posed
// modally at its remembered place, the working values bound to the items, OK 'okok' to write them
// back), the attribute core most of them carry, and the dialogs of the building elements. They are
// installed in the database's dialog table at start-up (InstallerDialoguesElements), which every
// element's Edit asks.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/DFlag.h"
#include "foundation/EValue.h"
#include "platform/framework/ModalWindow.h"

class BaseDD;
class ElemBase;
class TKivDoc;
namespace platform {
class Window;
}

// Placement keys of the remembered positions: the template of the dialog, but for the dialogs
// that share one (the block's two dialogs).
inline constexpr int32_t kPlaceBloc = 1030;

// Templates of the building element dialogs.
// The plain 3D element (1029 is the grid page's, 1039 a palette's).
inline constexpr int16_t kDialElement3D = 1099;
inline constexpr int16_t kDialBloc = 1030;
inline constexpr int16_t kDialOuv = 1036;
inline constexpr int16_t kDialMultiFace = 1037;
inline constexpr int16_t kDialHuisserie = 1052;

// One dialog of the common frame: its window from the template for the document, posed at the
// remembered position of `place` (0: the template's own).
class CadreDialogue {
 public:
  CadreDialogue(TKivDoc* doc, int16_t modele, int32_t place = 0);
  ~CadreDialogue();
  CadreDialogue(const CadreDialogue&) = delete;
  CadreDialogue& operator=(const CadreDialogue&) = delete;

  // Null when the window could not be made (the failure was reported).
  platform::Window* Fenetre() const { return fFenetre; }
  // Shows or hides an item without redraw; nothing when the template lacks it.
  void Montrer(const char* id, bool montre);
  // Poses the dialog; true when it ended with 'okok'.
  bool Ok();
  // Poses the dialog; the item that ended it (the cancel item when there is no window).
  platform::ItemId Poser();

 private:
  platform::Window* fFenetre = nullptr;
  std::unique_ptr<platform::ModalWindow> fModal;
};

// The attribute core: colour, layer, reference, drawings, texture, thickness, brush of an element,
// as working values.
struct AttributsElement {
  EULong couleur;
  EULong calque;
  ELong reference;
  DFlag dessins;
  EShort texture;
  EShort epaisseur;
  EULong brosse;

  void Lire(ElemBase& e);
  // Binds 'coul', 'lmnu', 'refe', 'DRAF', 'txtr', 'epai', 'bros' of the window (missing ones are
  // skipped).
  void Lier(platform::Window* fenetre, BaseDD* base);
  // Writes colour, layer (of the whole family when `famille`), reference and drawings back.
  void EcrireBase(ElemBase& e, bool famille) const;
  // Writes texture, thickness and brush back.
  void EcrireMatiere(ElemBase& e) const;
};

// The building element dialogs (Edit of each kind).
int16_t EditBloc(ElemBase& e, TKivDoc* doc);
int16_t EditOuv(ElemBase& e, TKivDoc* doc);
// The frame accessory's dialog; other 3D library objects get the plain one.
int16_t EditHuisserie(ElemBase& e, TKivDoc* doc);
// A frame's automatic box: its size field shows when the box is clear, hides when ticked.
void CalculDilatationAuto(void* boite);
int16_t EditMultiFace(ElemBase& e, TKivDoc* doc);
int16_t EditElement3D(ElemBase& e, TKivDoc* doc);

// The edit-all dialogs of the selection (template 1040, or 1079 for points only).
int16_t EditAllSelection(BaseDD& base, TKivDoc* doc, bool points);

// Installs the dialogs in the database's table; the exit removes them.
void InstallerDialoguesElements();
void RetirerDialoguesElements();
