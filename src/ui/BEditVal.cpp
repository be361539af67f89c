// The value edit field: binding, the exact write-back of an untouched text, and the key rules.
#include "ui/BEditVal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/TKivDoc.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/Messages.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ModalWindow.h"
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

// The number an integer kind reads from the text (scanned as a real, without the separator
// exchange); false when the text holds none.
bool LireNombre(const std::string& texte, double& v) {
  size_t debut = texte.find_first_not_of(" \t");
  if (debut == std::string::npos) return false;
  if (texte[debut] == '+') ++debut;
  const char* fin = texte.data() + texte.size();
  const auto [apres, erreur] = std::from_chars(texte.data() + debut, fin, v);
  return erreur == std::errc() && !std::isnan(v);
}

// The text of a limit of a kind that is not a real.
std::string TexteEntier(double v) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.0f", v);
  return texte;
}

}  // namespace

void BEditVal::readTemplate(const platform::ViewNode& node) {
  EditText::readTemplate(node);
  fMasqueControle = static_cast<uint32_t>(node.intSetting("controlMask", kMasqueParDefaut));
  fMessage = static_cast<int16_t>(node.intSetting("message", kMessageHorsLimites));
}

// Outline: only a changed, non-empty text can be refused. Reals and lengths are read into a copy
// of the value by the value's own parser (a length through the current unit), integers scanned as
// the integer kinds scan them (a real, before their clamping); the number is compared with the
// value's limits. Angles fold into their turn and strings are cut, so neither is ever outside.
bool BEditVal::HorsLimites(std::string* min, std::string* max) const {
  if (fValeur == nullptr) return false;
  const std::string texte = text();
  if (texte.empty() || texte == fTexteReference) return false;
  double v = 0.0, bas = 0.0, haut = 0.0;
  std::string texteBas, texteHaut;
  std::vector<char> tampon(texte.begin(), texte.end());
  tampon.push_back('\0');
  switch (fValeur->GetTypeCode()) {
    case kEValueLongueur: {
      auto* l = dynamic_cast<ELBDD*>(fValeur);
      if (l == nullptr) return false;
      ELBDD copie(*l);
      if (copie.SetStr(tampon.data()) == 0 && copie.Get() == l->Get()) return false;
      v = copie.Get();
      bas = l->Min();
      haut = l->Max();
      char t[kTailleTexteValeur];
      ELBDD(bas).Get(t);
      texteBas = t;
      ELBDD(haut).Get(t);
      texteHaut = t;
      break;
    }
    case kEValueReel: {
      auto* r = dynamic_cast<EReel*>(fValeur);
      if (r == nullptr) return false;
      EReel copie(*r);
      if (copie.SetStr(tampon.data()) == 0 && copie.Get() == r->Get()) return false;
      v = copie.Get();
      bas = r->Min();
      haut = r->Max();
      char t[kTailleTexteValeur];
      EReel(bas).Get(t);
      texteBas = t;
      EReel(haut).Get(t);
      texteHaut = t;
      break;
    }
    case kEValueLong:
    case kEValueShort:
      if (!LireNombre(texte, v)) return false;
      bas = fValeur->Min();
      haut = fValeur->Max();
      texteBas = TexteEntier(bas);
      texteHaut = TexteEntier(haut);
      break;
    default: return false;
  }
  if (std::isnan(v) || (v >= bas && v <= haut)) return false;
  if (min != nullptr) *min = texteBas;
  if (max != nullptr) *max = texteHaut;
  return true;
}

bool BEditVal::willingToResignTarget() {
  if (fRefusEnCours) return false;
  // Palettes and pages store what is typed as the value takes it (its kind's own rules).
  platform::ModalWindow* dialogue = platform::modalDialogOf(window());
  if (dialogue == nullptr || dialogue->cancelling()) return true;
  std::string min, max;
  if (!HorsLimites(&min, &max)) return true;
  fRefusEnCours = true;
  Question1(fMessage, min.c_str(), max.c_str());
  fRefusEnCours = false;
  return false;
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
  copie->fMessage = fMessage;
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
  // A cancelled dialog writes nothing back: its working values are not worth storing into.
  platform::ModalWindow* dialogue = platform::modalDialogOf(window());
  if (dialogue == nullptr || !dialogue->cancelling()) {
    StoreValue();
    if (fProc != nullptr) fProc(this);
  }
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
