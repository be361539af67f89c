// Registration of the dialog item classes and the helpers shared by the items.
#include "ui/UBItem.h"

#include <algorithm>
#include <limits>

#include "foundation/EValue.h"
#include "params/PreferenceApp.h"
#include "platform/framework/Services.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopItem.h"
#include "ui/BPopMenu.h"
#include "ui/FenetrePref.h"
#include "ui/TKiVCalqueList.h"
#include "ui/TKiVDisclosureTriangle.h"
#include "ui/TKiVDrawingFlagList.h"
#include "ui/TPdfView.h"

// Moves integers between dialog items and their bound values whatever integer type the value
// holds, copies the framework state of one view into another, and enters the item classes in the
// view registry. LireEntier and EcrireEntier try four integer types in turn through the Lire and
// Ecrire templates, where a failed cast hands over to the next type. InitUBItem guards itself with
// a flag that UBItemEnregistres reports.
PointLong gCalqueEditLocation;
uint32_t gDernierTickTexte = 0;

namespace {

bool gEnregistres = false;

template <class T>
bool Ecrire(EValue* valeur, int64_t n) {
  auto* entier = dynamic_cast<EEntier<T>*>(valeur);
  // False tells the caller that the value is of another type and was not touched, so the next type
  // can be tried.
  if (entier == nullptr) return false;
  const int64_t bas = std::numeric_limits<T>::min();
  const int64_t haut = std::numeric_limits<T>::max();
  // The clamp is done in 64 bits, before the cast, so an out-of-range number stops at the nearest
  // limit instead of wrapping: for int16_t, 40000 becomes 32767, and for uint16_t, -5 becomes 0.
  entier->Set(static_cast<T>(std::clamp(n, bas, haut)));
  return true;
}

template <class T>
bool Lire(EValue* valeur, int64_t* n) {
  auto* entier = dynamic_cast<EEntier<T>*>(valeur);
  if (entier == nullptr) return false;
  *n = entier->GetValeur();
  return true;
}

// The framework's bevelled frame that shows which view is the target.
class TBeveledTargetBorderView : public platform::View {
 public:
  uint32_t standardSignature() const override { return platform::fourCharCode("btbv"); }
};

}  // namespace

int64_t LireEntier(EValue* valeur) {
  int64_t n = 0;
  if (valeur == nullptr) return 0;
  // The chain stops at the first type that matches, and a failed Lire leaves n alone. A result of
  // 0 can therefore mean a stored zero, a null value or another kind.
  if (Lire<int32_t>(valeur, &n) || Lire<uint32_t>(valeur, &n) || Lire<int16_t>(valeur, &n) ||
      Lire<uint16_t>(valeur, &n))
    return n;
  return 0;
}

bool EcrireEntier(EValue* valeur, int64_t n) {
  if (valeur == nullptr) return false;
  return Ecrire<int32_t>(valeur, n) || Ecrire<uint32_t>(valeur, n) || Ecrire<int16_t>(valeur, n) ||
         Ecrire<uint16_t>(valeur, n);
}

void CopierVue(const platform::View& de, platform::View& vers) {
  platform::ViewNode noeud;
  noeud.identifier = de.identifier();
  noeud.signature = de.signature();
  const platform::Rect f = de.frame();
  // Template frames hold 16-bit coordinates, so the source frame has to lie within -32768 to
  // 32767.
  noeud.frame = platform::ViewFrame{static_cast<int16_t>(f.left), static_cast<int16_t>(f.top),
                                    static_cast<int16_t>(f.right), static_cast<int16_t>(f.bottom)};
  noeud.settings = de.settings();
  // The target reads the node through its own readTemplate; shown and enabled state are not in the
  // node and follow separately.
  vers.readTemplate(noeud);
  vers.show(de.isShown(), false);
  vers.setEnabled(de.isEnabled());
  auto* source = dynamic_cast<const platform::Control*>(&de);
  auto* cible = dynamic_cast<platform::Control*>(&vers);
  // Range, value and text are copied only when both views are controls. The range goes first, so
  // the target already has the source's limits when the value arrives.
  if (source != nullptr && cible != nullptr) {
    cible->setRange(source->minimum(), source->maximum());
    cible->setValue(source->value(), false);
    cible->setText(source->text(), false);
  }
}

bool UBItemEnregistres() { return gEnregistres; }

bool IsKivOptionKeyDown() {
  const bool inverse = gPref != nullptr && gPref->fInverseOption != 0;
  // Comparing with != flips the key state when the preference is set: key up with fInverseOption
  // at 1 gives true, key down gives false. Without preferences the key counts as it is.
  return platform::keyboardState().optionDown() != inverse;
}

// Each class by name and signature, in the order of the item table.
void InitUBItem() {
  if (gEnregistres) return;
  platform::ViewRegistry& r = platform::ViewRegistry::shared();
  r.add<TBeveledTargetBorderView>("TBeveledTargetBorderView", platform::fourCharCode("btbv"));
  r.add<BEditVal>("BEditVal", kSignatureBEditVal);
  r.add<BUpDownControl>("BUpDownControl", kSignatureBUpDownControl);
  r.add<BChangeStaticText>("BChangeStaticText", kSignatureBChangeStaticText);
  r.add<BButton>("BButton", kSignatureBButton);
  r.add<BRadio>("BRadio", kSignatureBRadio);
  r.add<BRadio1>("BRadio1", kSignatureBRadio1);
  r.add<BSlider>("BSlider", kSignatureBSlider);
  r.add<BCheckBox>("BCheckBox", kSignatureBCheckBox);
  r.add<BCheckBoxField>("BCheckBoxField", kSignatureBCheckBoxField);
  r.add<BPopMenu>("BPopMenu", kSignatureBPopMenu);
  r.add<BPopMenuAttach>("BPopMenuAttach", kSignatureBPopMenuAttach);
  r.add<BCmdPopMenu>("BCmdPopMenu", kSignatureBCmdPopMenu);
  r.add<TKiVDisclosureTriangle>("TKiVDisclosureTriangle", kSignatureDisclosureTriangle);
  r.add<TPdfView>("TPdfView", kSignaturePdfView);
  r.add<BColor>("BColor", kSignatureBColor);
  r.add<BSelBr>("BSelBr", kSignatureBSelBr);
  r.add<BSelEp>("BSelEp", kSignatureBSelEp);
  r.add<BSelTx>("BSelTx", kSignatureBSelTx);
  r.add<BInsertPt>("BInsertPt", kSignatureBInsertPt);
  r.add<BExtCot>("BExtCot", kSignatureBExtCot);
  r.add<BListElemListe>("BListElemListe", kSignatureBListElemListe);
  r.add<TKiVCalqueList>("TKiVCalqueList", kSignatureTKiVCalqueList);
  r.add<TKiVListPrefView>("TKiVListPrefView", kSignatureListPref);
  r.add<BoutonFinPref>("BoutonFinPref", kSignatureFinPref);
  r.add<TKiVDrawingFlagList>("TKiVDrawingFlagList", kSignatureDrawingFlagList);
  r.add<TKiVDrawingFlagList0>("TKiVDrawingFlagList0", kSignatureDrawingFlagList0);
  r.add<TKiVDrawingFlagList2>("TKiVDrawingFlagList2", kSignatureDrawingFlagList2);
  r.add<TKiVDrawingFlagList3>("TKiVDrawingFlagList3", kSignatureDrawingFlagList3);
  // Set last, so the flag is true only once the whole table has been entered.
  gEnregistres = true;
}
