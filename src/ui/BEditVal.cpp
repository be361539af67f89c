// The value edit field: binding, the exact write-back of an untouched text, and the key rules.
#include "ui/BEditVal.h"

#include <vector>

#include "app/TKivDoc.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Window.h"

namespace {

constexpr uint32_t kIdentTexte = platform::fourCharCode("text");
// Backspace, Return and the four arrows: the mask of a template that gives none.
constexpr uint32_t kMasqueParDefaut = (1u << 8) | (1u << 13) | (0xFu << 28);

// The value's text form.
std::string TexteDe(EValue* valeur) {
  std::vector<char> tampon(kTailleTexteValeur, '\0');
  valeur->Get(tampon.data(), kTailleTexteValeur);
  return std::string(tampon.data());
}

int32_t Analyser(EValue* valeur, const std::string& texte) {
  std::vector<char> tampon(texte.begin(), texte.end());
  tampon.push_back('\0');
  return valeur->SetStr(tampon.data());
}

}  // namespace

void BEditVal::readTemplate(const platform::ViewNode& node) {
  EditText::readTemplate(node);
  fMasqueControle = static_cast<uint32_t>(node.intSetting("controlMask", kMasqueParDefaut));
}

std::unique_ptr<BEditVal> BEditVal::Clone() const {
  auto copie = std::make_unique<BEditVal>();
  CopierVue(*this, *copie);
  copie->fValeur = fValeur;
  copie->fProc = fProc;
  copie->fDernierTexte = fDernierTexte;
  copie->fTexteReference = fTexteReference;
  copie->fLongSauve = fLongSauve;
  copie->fReelSauve = fReelSauve;
  copie->fPermission = fPermission;
  copie->fMasqueControle = fMasqueControle;
  return copie;
}

void BEditVal::Init(EValue* valeur, ProcItem proc) {
  fValeur = valeur;
  fProc = proc;
  SetEValue(valeur, true);
  fMasqueControle |= 1u << platform::kBackspaceChar;
  if (identifier() == kIdentTexte)
    fMasqueControle &= ~(1u << platform::kReturnChar);
  else
    fMasqueControle |= 1u << platform::kReturnChar;
  Capturer();
}

void BEditVal::Capturer() {
  fDernierTexte = text();
  fTexteReference = fDernierTexte;
  fLongSauve = 0;
  fReelSauve = 0.0;
  if (fValeur == nullptr) return;
  switch (fValeur->GetTypeCode()) {
    case kEValueReel:
    case kEValueAngle:
    case kEValueLongueur:
      if (auto* reel = dynamic_cast<EReel*>(fValeur)) fReelSauve = reel->Get();
      break;
    case kEValueLong:
    case kEValueShort: fLongSauve = LireEntier(fValeur); break;
    default: break;
  }
}

void BEditVal::SetEValue(EValue* valeur, bool) {
  fValeur = valeur;
  if (valeur != nullptr) setText(TexteDe(valeur), true);
}

void BEditVal::RestoreValue() {
  if (fValeur == nullptr) return;
  SetEValue(fValeur, true);
  Capturer();
}

bool BEditVal::StoreValue() {
  const std::string texte = text();
  if (texte.empty()) {
    if (fValeur == nullptr) return false;
    fTexteReference.clear();
  }
  if (fValeur == nullptr) return false;
  if (texte == fTexteReference) {
    switch (fValeur->GetTypeCode()) {
      case kEValueReel:
      case kEValueAngle:
      case kEValueLongueur:
        // Each kind's own Set: an angle folds into its turn, a real keeps its limits.
        if (auto* angle = dynamic_cast<EAngle*>(fValeur))
          angle->Set(fReelSauve);
        else if (auto* reel = dynamic_cast<EReel*>(fValeur))
          reel->Set(fReelSauve);
        break;
      case kEValueLong:
      case kEValueShort: EcrireEntier(fValeur, fLongSauve); break;
      case kEValueStr: Analyser(fValeur, texte); break;
      default: break;
    }
    if (texte == fDernierTexte) return false;
    fDernierTexte = texte;
    return true;
  }
  return Analyser(fValeur, texte) != 0;
}

void BEditVal::StartEdit(bool) { becomeTarget(); }

void BEditVal::StopEdit() {
  if (fValeur != nullptr) SetEValue(fValeur, true);
  if (platform::Window* w = window()) w->becomeTarget();
}

void BEditVal::SetEnable(bool actif) { setEnabled(fPermission != 0 ? actif : false); }

void BEditVal::becameTarget() {
  EditText::becameTarget();
  invalidateAll();
}

void BEditVal::resignedTarget() {
  StoreValue();
  if (fProc != nullptr) fProc(this);
  EditText::resignedTarget();
}

void BEditVal::FinEdition() {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return;
  platform::View* vue = doc->GetKiVView();
  if (vue == nullptr) return;
  invalidateAll();
  vue->becomeTarget();
}

bool BEditVal::doKeyEvent(const platform::KeyEvent& event) {
  const uint8_t c = event.charCode;
  const bool modal = platform::inModalState();
  if (c == platform::kEnterChar) {
    if (modal) return EditText::doKeyEvent(event);
    FinEdition();
    return true;
  }
  if (c == platform::kReturnChar) {
    if (identifier() == kIdentTexte) return modal ? true : EditText::doKeyEvent(event);
    if (modal) return EditText::doKeyEvent(event);
    FinEdition();
    return true;
  }
  if (c == platform::kTabChar) return EditText::doKeyEvent(event);
  if (c < 32 && !ControleAdmis(c)) return true;
  return EditText::doKeyEvent(event);
}
