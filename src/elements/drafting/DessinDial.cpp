// The table of the drafting elements' property dialogs and the Edit of each drafting element,
// which poses the dialog installed for its type.
#include "elements/drafting/DessinDial.h"

#include <map>

#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"

namespace {
// The local static is built on the first call, so an installer running during another file's
// static initialisation still finds a constructed map.
std::map<uint32_t, DialogueElementDessin>& DialoguesInstalles() {
  static std::map<uint32_t, DialogueElementDessin> table;
  return table;
}
}  // namespace

// A null dialog removes the type's entry, so the table holds no null values; installing again for
// the same type replaces the previous dialog.
void InstallerDialogueDessin(uint32_t type, DialogueElementDessin dialogue) {
  if (dialogue == nullptr)
    DialoguesInstalles().erase(type);
  else
    DialoguesInstalles()[type] = dialogue;
}

// Uses find because operator[] would insert an empty entry for each type merely asked about.
DialogueElementDessin DialogueDessin(uint32_t type) {
  const auto it = DialoguesInstalles().find(type);
  return it != DialoguesInstalles().end() ? it->second : nullptr;
}

int16_t EditerElementDessin(ElemBase& e, TKivDoc* doc) {
  if (DialogueElementDessin dialogue = DialogueDessin(e.GetType())) return dialogue(e, doc);
  // The qualified call bypasses virtual dispatch; a plain e.Edit(doc) would re-enter the overrides
  // below and recurse without end.
  return e.ElemBase::Edit(doc);
}

// The value of GetType(), not the C++ class, picks the dialog in these overrides.
int16_t Texte::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t CotationL::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t CotationA::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t Contour::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t ContourPiece::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t Cercle::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t Segment3::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
int16_t PntB::Edit(TKivDoc* doc) { return EditerElementDessin(*this, doc); }
