// The style pop-up actions of the palette pages. A pop-up lists its document's styles behind a
// first item "New…" and a separator; choosing a style has already stored it in the parameter block
// when the action runs. The first item runs the list's add dialog (cancelled: the style shown
// before stays); Option on a style opens the style's dialog; Option-Shift deletes it after a
// question, unless elements, or for a text style the dimension styles, use it.
#include "ui/ActionsStyles.h"

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"
#include "foundation/Messages.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/framework/Services.h"
#include "ui/BPopMenu.h"
#include "ui/PagesPalettes.h"

namespace {

// The style the pop-up showed when it was opened: the item checked then.
uint32_t ValeurAvant(BPopMenu& p) {
  for (int32_t i = 1; i <= p.NbItems(); ++i)
    if (p.Item(i).coche) return p.IdentifiantItem(i);
  return 0;
}

// The first style of the re-sorted list that is not erased; 0 when none.
uint32_t PremierStyle(Liste& liste) {
  liste.Trier(kTriCourant);
  uint32_t id = 0;
  const uint32_t n = liste.GetNbElemTrier();
  for (uint32_t i = 1; i <= n && id == 0; ++i) {
    ElemListe* e = liste.GetElementTrier(i);
    if (e != nullptr && !e->EstEffacable()) id = e->GetID();
  }
  liste.Unlock();
  return id;
}

enum class Suite { kRien, kAjout, kOption };

// What every style pop-up does: the add on the fixed items, the edit or deletion with Option on a
// style. `valeur` is the parameter block's style, which a deleted style hands to the first style
// left. kOption when the Option branch ran, kAjout for the add, kRien otherwise.
Suite Agir(BPopMenu& p, EValue& valeur) {
  Liste* liste = p.GetListe();
  auto* doc = dynamic_cast<TKivDoc*>(p.document());
  if (liste == nullptr || doc == nullptr || doc->GetBase() == nullptr) return Suite::kRien;
  const int32_t courant = p.ItemCourant();
  if (courant <= p.GetNbFixes()) {
    const uint32_t avant = ValeurAvant(p);
    // The new style starts from the style shown before, which choosing the item has already
    // replaced in the value the pop-up is bound to (the parameter block's, on a palette).
    p.SetVal(avant);
    const uint32_t id = liste->DialAdd(doc);
    p.SetVal(id != 0 ? id : avant);
    return Suite::kAjout;
  }
  if (!IsKivOptionKeyDown()) return Suite::kRien;
  const uint32_t id = p.IdentifiantItem(courant);
  if (id == 0) return Suite::kOption;
  const bool verrouillee = liste->IsLocked();
  ElemListe* style = liste->GetElement(id);
  if (style == nullptr) {
    if (!verrouillee) liste->Unlock();
    return Suite::kOption;
  }
  if ((platform::keyboardState().modifiers() & platform::kShiftKey) != 0) {
    if (style->IsNotUsed(doc->GetBase()) == 0) {
      Question1(kMessageStyleUtilise);
    } else if (Question2(kMessageSupprimerStyle) == FourCC("okok")) {
      style->Effacer();
      liste->Modified(1);
      if (!verrouillee) liste->Unlock();
      EcrireEntier(&valeur, PremierStyle(*liste));
      return Suite::kOption;
    }
  } else if (style->Edit(doc) != 0) {
    liste->Modified(1);
  }
  if (!verrouillee) liste->Unlock();
  return Suite::kOption;
}

PreferenceDoc* Prefs(BPopMenu& p) {
  auto* doc = dynamic_cast<TKivDoc*>(p.document());
  return doc != nullptr ? doc->GetPrefs() : nullptr;
}

}  // namespace

void ActionAddStyleCotation(void* item) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  PreferenceDoc* prefs = p != nullptr ? Prefs(*p) : nullptr;
  if (prefs == nullptr || prefs->fCotaParam == nullptr) return;
  if (Agir(*p, prefs->fCotaParam->fStyle) != Suite::kRien) p->RestoreValue();
}

void ActionAddStyleTexte(void* item) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  if (p == nullptr || p->standardSignature() != kSignatureBPopMenu) return;
  PreferenceDoc* prefs = Prefs(*p);
  if (prefs != nullptr && prefs->fTexteParam != nullptr &&
      Agir(*p, prefs->fTexteParam->fStyle) != Suite::kRien)
    p->RestoreValue();
  DrawTextSample(p);
}

void ActionAddHachure(void* item) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  PreferenceDoc* prefs = p != nullptr ? Prefs(*p) : nullptr;
  if (prefs == nullptr || prefs->fContourParam == nullptr) return;
  if (Agir(*p, prefs->fContourParam->fHachure) != Suite::kRien) p->RestoreValue();
}
