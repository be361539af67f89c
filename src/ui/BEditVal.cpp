// The value edit field: binding, the exact write-back of an untouched text, and the key rules.
#include "ui/BEditVal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/TKivDoc.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/Messages.h"
#include "foundation/TAngle.h"
#include "foundation/Unite.h"
#include "platform/Locale.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Window.h"

namespace {

constexpr uint32_t kIdentTexte = platform::fourCharCode("text");
// Home, End, Backspace, Return and the four arrows: the mask of a template that gives none.
constexpr uint32_t kMasqueParDefaut =
    (1u << 1) | (1u << 4) | (1u << 8) | (1u << 13) | (0xFu << 28);
constexpr platform::CommandNumber kCommandeToutChoisir = 110;
// The windows of the preference pages.
constexpr uint32_t kFenetresPref[] = {
    platform::fourCharCode("PRF1"), platform::fourCharCode("PRF2"), platform::fourCharCode("PRFA")};

// The decimals of the length unit: those of its sub-units when it shows them as a power of ten
// after its separator; none otherwise.
int32_t DecimalesUnite(Unite& unite) {
  if (!unite.IsMetric() || unite.GetDrapeau(Unite::kAfficheSous) == 0) return 0;
  int32_t f = unite.SousUnitesParUnite().GetValeur(), n = 0;
  while (f >= 10 && f % 10 == 0) {
    f /= 10;
    ++n;
  }
  return f == 1 ? n : 0;
}

// The unit's decimal separator: the single ',' or '.' it writes between units and sub-units, else
// the locale's.
char SeparateurUnite(Unite& unite) {
  const char* s = unite.IsMetric() ? unite.Suffixe(2).GetPtr() : nullptr;
  if (s != nullptr && (s[0] == ',' || s[0] == '.') && s[1] == 0) return s[0];
  return platform::currentLocale().decimalSeparator;
}

bool KindReelOuAngle(EValue* valeur) {
  const uint32_t k = valeur->GetTypeCode();
  return k == kEValueReel || k == kEValueAngle;
}

// The value's text form: reals and angles (in degrees) as the document writes numbers.
std::string TexteDe(EValue* valeur) {
  if (valeur->GetTypeCode() == kEValueAngle) {
    if (auto* angle = dynamic_cast<EAngle*>(valeur)) return TexteNombre(angle->GetAngleDegres());
  } else if (valeur->GetTypeCode() == kEValueReel) {
    if (auto* reel = dynamic_cast<EReel*>(valeur)) return TexteNombre(reel->Get());
  }
  std::vector<char> tampon(kTailleTexteValeur, '\0');
  valeur->Get(tampon.data(), kTailleTexteValeur);
  return std::string(tampon.data());
}

// The text as the value's parser reads it: a real or an angle typed with either separator (the
// unit's one as shown, or the locale's) reads as the number meant.
std::vector<char> TexteLu(EValue* valeur, const std::string& texte) {
  std::vector<char> tampon(texte.begin(), texte.end());
  if (KindReelOuAngle(valeur) && platform::currentLocale().decimalSeparator != ',')
    for (char& c : tampon)
      if (c == ',') c = '.';
  tampon.push_back('\0');
  return tampon;
}

int32_t Analyser(EValue* valeur, const std::string& texte) {
  std::vector<char> tampon = TexteLu(valeur, texte);
  return valeur->SetStr(tampon.data());
}

// A limit beyond what the unit writes (the lengths' open ends) is no limit to name: no text.
constexpr double kBorneOuverte = 1e20;

std::string TexteLongueur(double v) {
  if (!(std::fabs(v) < kBorneOuverte)) return {};
  char t[kTailleTexteValeur];
  ELBDD(v).Get(t);
  return t;
}

// A limit as the unit writes it, on the unit's smallest step that the limits allow: written to
// the nearest step, a lower limit of one database unit would read 0,0 cm, a length it refuses.
std::string TexteBorneLongueur(double v, bool basse) {
  const double pas = ELBDD::GetUnit()->GetRapCmUnite() * 100.0;
  if (std::fabs(v) < kBorneOuverte && pas > 0 && std::isfinite(pas)) {
    const double n = std::rint(v / pas);
    if (basse ? n * pas < v : n * pas > v)
      v = (basse ? std::ceil(v / pas) : std::floor(v / pas)) * pas;
  }
  return TexteLongueur(v);
}

std::string TexteBorne(double v) {
  return std::fabs(v) < kBorneOuverte ? TexteNombre(v, 6) : std::string();
}

bool ContientChiffre(const std::string& texte) {
  return texte.find_first_of("0123456789") != std::string::npos;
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

std::string TexteNombre(double v, int32_t decimalesMax) {
  Unite& unite = *ELBDD::GetUnit();
  const int32_t minimum = DecimalesUnite(unite);
  const int32_t decimales = std::max(minimum, decimalesMax);
  if (!std::isfinite(v)) return "0";
  char texte[400];
  std::snprintf(texte, sizeof texte, "%.*f", static_cast<int>(decimales), v);
  std::string t = texte;
  const size_t point = t.find('.');
  if (point != std::string::npos) {
    size_t fin = t.size();
    while (fin > point + 1 + static_cast<size_t>(minimum) && t[fin - 1] == '0') --fin;
    if (fin == point + 1) fin = point;
    t.resize(fin);
    if (fin > point) t[point] = SeparateurUnite(unite);
  }
  // No "-0" for a value that rounds to zero.
  if (!t.empty() && t[0] == '-' && t.find_first_of("123456789") == std::string::npos) t.erase(0, 1);
  return t;
}

void BEditVal::readTemplate(const platform::ViewNode& node) {
  EditText::readTemplate(node);
  fMasqueControle = static_cast<uint32_t>(node.intSetting("controlMask", kMasqueParDefaut));
  fMessage = static_cast<int16_t>(node.intSetting("message", kMessageHorsLimites));
  double min = 0.0, max = 0.0;
  if (LireLimites(node.textSetting("limits"), &min, &max)) SetLimites(min, max);
}

void BEditVal::SetLimites(double min, double max) {
  fAvecLimites = true;
  fMinChamp = min;
  fMaxChamp = max;
}

bool LireLimites(const std::string& texte, double* min, double* max) {
  const char* p = texte.data();
  const char* fin = p + texte.size();
  double v[2] = {};
  for (double& x : v) {
    while (p < fin && *p == ' ') ++p;
    const auto [apres, erreur] = std::from_chars(p, fin, x);
    if (erreur != std::errc() || !std::isfinite(x)) return false;
    p = apres;
  }
  while (p < fin && *p == ' ') ++p;
  if (p != fin || !(v[0] < v[1])) return false;
  *min = v[0];
  *max = v[1];
  return true;
}

// Outline: only a changed, non-empty text can be refused. Reals and lengths are read into a copy
// of the value by the value's own parser (a length through the current unit), integers scanned as
// the integer kinds scan them (a real, before their clamping); the number is compared with the
// value's limits. Angles fold into their turn and strings are cut, so neither is ever outside.
bool BEditVal::HorsLimites(std::string* min, std::string* max) const {
  if (fValeur == nullptr) return false;
  const std::string texte = text();
  if (texte.empty() || texte == fTexteReference) return false;
  double v = 0.0;
  std::vector<char> tampon = TexteLu(fValeur, texte);
  switch (fValeur->GetTypeCode()) {
    case kEValueLongueur: {
      auto* l = dynamic_cast<ELBDD*>(fValeur);
      if (l == nullptr) return false;
      ELBDD copie(*l);
      if (copie.SetStr(tampon.data()) == 0 && copie.Get() == l->Get()) return false;
      v = copie.Get();
      break;
    }
    case kEValueReel: {
      auto* r = dynamic_cast<EReel*>(fValeur);
      if (r == nullptr) return false;
      EReel copie(*r);
      if (copie.SetStr(tampon.data()) == 0 && copie.Get() == r->Get()) return false;
      v = copie.Get();
      break;
    }
    case kEValueAngle:
      // Degrees, as typed: only the field's own limits hold them.
      if (!fAvecLimites || !LireNombre(std::string(tampon.data()), v)) return false;
      break;
    case kEValueLong:
    case kEValueShort:
      if (!LireNombre(texte, v)) return false;
      break;
    default: return false;
  }
  double bas = 0.0, haut = 0.0;
  if (!Bornes(&bas, &haut)) return false;
  if (std::isnan(v) || (v >= bas && v <= haut)) return false;
  if (min != nullptr || max != nullptr) {
    std::string texteBas, texteHaut;
    TextesLimites(&texteBas, &texteHaut);
    if (min != nullptr) *min = texteBas;
    if (max != nullptr) *max = texteHaut;
  }
  return true;
}

bool BEditVal::Bornes(double* bas, double* haut) const {
  if (fValeur == nullptr) return false;
  switch (fValeur->GetTypeCode()) {
    case kEValueLongueur:
    case kEValueReel:
    case kEValueLong:
    case kEValueShort:
      *bas = fValeur->Min();
      *haut = fValeur->Max();
      if (fAvecLimites) {
        *bas = std::max(*bas, fMinChamp);
        *haut = std::min(*haut, fMaxChamp);
      }
      return true;
    case kEValueAngle:
      // The turn the angle folds into, in degrees, narrowed by the field's own limits.
      *bas = fValeur->Min() * 180.0 / TAngle::kPi;
      *haut = fValeur->Max() * 180.0 / TAngle::kPi;
      if (fAvecLimites) {
        *bas = fMinChamp;
        *haut = fMaxChamp;
      }
      return true;
    default: return false;
  }
}

bool BEditVal::SansNombre() const {
  if (fValeur == nullptr) return false;
  switch (fValeur->GetTypeCode()) {
    case kEValueReel:
    case kEValueAngle:
    case kEValueLongueur:
    case kEValueLong:
    case kEValueShort: break;
    default: return false;
  }
  const std::string texte = text();
  return !texte.empty() && texte != fTexteReference && !ContientChiffre(texte);
}

bool BEditVal::TextesLimites(std::string* min, std::string* max) const {
  double bas = 0.0, haut = 0.0;
  if (!Bornes(&bas, &haut)) return false;
  switch (fValeur->GetTypeCode()) {
    case kEValueLongueur:
      *min = TexteBorneLongueur(bas, true);
      *max = TexteBorneLongueur(haut, false);
      return true;
    case kEValueAngle:
      *min = TexteNombre(bas, 6);
      *max = TexteNombre(haut, 6);
      return true;
    case kEValueReel:
      *min = TexteBorne(bas);
      *max = TexteBorne(haut);
      return true;
    default:
      *min = TexteEntier(bas);
      *max = TexteEntier(haut);
      return true;
  }
}

std::string BEditVal::NomChamp() const {
  // The label is the static text on the field's row that ends nearest before it.
  const platform::View* parent = superView();
  if (parent == nullptr) return {};
  const platform::Rect f = frame();
  const platform::Control* etiquette = nullptr;
  for (const auto& v : parent->subViews()) {
    if (v->signature() != platform::kStaticTextSignature) continue;
    const auto* texte = dynamic_cast<const platform::Control*>(v.get());
    if (texte == nullptr || texte->text().empty()) continue;
    const platform::Rect e = texte->frame();
    const int32_t milieu = (e.top + e.bottom) / 2;
    if (milieu < f.top || milieu > f.bottom || e.right > f.left + 4) continue;
    if (etiquette == nullptr || e.right > etiquette->frame().right) etiquette = texte;
  }
  if (etiquette == nullptr) return {};
  std::string nom = etiquette->text();
  while (!nom.empty() && (nom.back() == ':' || nom.back() == ' ')) nom.pop_back();
  return nom;
}

void BEditVal::Refuser(const std::string& min, const std::string& max, bool nombre) {
  // A field's own message names both limits; the default one names the field, when it has a
  // label, and says only the limits there are.
  if (fMessage != kMessageHorsLimites) {
    Question1(fMessage, min.c_str(), max.c_str());
    return;
  }
  const std::string nom = NomChamp();
  if (!nom.empty()) {
    const int16_t n = nombre ? kMessageChampNombre : kMessageChampLimites;
    if (!min.empty() && !max.empty())
      Question1(n, nom.c_str(), min.c_str(), max.c_str());
    else if (!min.empty())
      Question1(n + 1, nom.c_str(), min.c_str());
    else if (!max.empty())
      Question1(n + 2, nom.c_str(), max.c_str());
    else
      Question1(kMessageChampNombre + 3, nom.c_str());
    return;
  }
  if (!min.empty() && !max.empty())
    Question1(fMessage, min.c_str(), max.c_str());
  else if (!min.empty())
    Question1(kMessageAuMoins, min.c_str());
  else if (!max.empty())
    Question1(kMessageAuPlus, max.c_str());
  else
    Question1(kMessageNombre);
}

bool BEditVal::willingToResignTarget() {
  if (fRefusEnCours) return false;
  platform::Window* w = window();
  platform::ModalWindow* dialogue = platform::modalDialogOf(w);
  // A preference page or a palette refuses a number outside the limits or a text without one,
  // then shows the value again; a posed dialog refuses them and keeps the field the target.
  const bool page = dialogue == nullptr && w != nullptr &&
                    (w->isFloating() ||
                     std::find(std::begin(kFenetresPref), std::end(kFenetresPref),
                               w->identifier()) != std::end(kFenetresPref));
  if (dialogue == nullptr && !page) return true;
  if (dialogue != nullptr && dialogue->cancelling()) return true;
  std::string min, max;
  bool nombre = false;
  if (!HorsLimites(&min, &max)) {
    nombre = SansNombre();
    if (!nombre) return true;
    TextesLimites(&min, &max);
  }
  fRefusEnCours = true;
  Refuser(min, max, nombre);
  fRefusEnCours = false;
  if (dialogue != nullptr) return false;
  SetEValue(fValeur, true);
  return true;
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
  copie->fAvecLimites = fAvecLimites;
  copie->fMinChamp = fMinChamp;
  copie->fMaxChamp = fMaxChamp;
  copie->fSuiviFrappe = fSuiviFrappe;
  copie->fTexteSignale = fTexteSignale;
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
  fTexteSignale = fDernierTexte;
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

// A field whose state changes is drawn again at once, greyed or not.
void BEditVal::SetEnable(bool actif) {
  const bool etat = fPermission != 0 && actif;
  if (etat == isEnabled()) return;
  setEnabled(etat);
  invalidateAll();
}

void BEditVal::becameTarget() {
  EditText::becameTarget();
  chooseAll();
}

void BEditVal::ChoisirTout() { chooseAll(); }

// The click that gives the field the keys chooses its text; a click in the field being typed in
// puts the insertion point there.
bool BEditVal::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                              platform::Point hysteresis) {
  const bool avant = isTarget();
  const bool pris = EditText::doMouseCommand(where, event, hysteresis);
  if (!avant && isTarget()) ChoisirTout();
  return pris;
}

bool BEditVal::doMenuCommand(platform::CommandNumber command) {
  if (command == kCommandeToutChoisir) {
    ChoisirTout();
    return true;
  }
  // A command chosen while a palette or a page is being typed in acts on what is typed: the text
  // goes into the value first, as when the field gives up the keys. A text the field would refuse
  // is left for that moment, which refuses it.
  if (!platform::inModalState() && fValeur != nullptr && text() != TexteDe(fValeur) &&
      !HorsLimites() && !SansNombre())
    Valider();
  return EditText::doMenuCommand(command);
}

void BEditVal::doSetupMenus(platform::MenuSetup& menus) {
  EditText::doSetupMenus(menus);
  menus.enable(kCommandeToutChoisir);
}

void BEditVal::resignedTarget() {
  // A cancelled dialog writes nothing back: its working values are not worth storing into.
  platform::ModalWindow* dialogue = platform::modalDialogOf(window());
  if (dialogue == nullptr || !dialogue->cancelling()) Valider();
  EditText::resignedTarget();
}

void BEditVal::Valider() {
  fValeurEcrite = StoreValue();
  // A field followed at each key has told its action of every text it showed: a text it already
  // told of (nothing typed since) is not a change.
  if (fProc != nullptr && (!fSuiviFrappe || text() != fTexteSignale)) {
    fTexteSignale = text();
    fProc(this);
  }
  // A number typed in is shown again as the value writes it ("30" becomes "30,0"); a field left
  // empty shows the value it gave back, which stays its reference.
  if (fValeur != nullptr && fValeur->GetTypeCode() != kEValueStr) {
    if (text().empty())
      RestoreValue();
    else if (text() != fTexteReference)
      SetEValue(fValeur, true);
  }
  fTexteSignale = text();
}

void BEditVal::SignalerFrappe() {
  if (!fSuiviFrappe || fProc == nullptr || text() == fTexteSignale) return;
  fTexteSignale = text();
  fProc(this);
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
  if (c == platform::kTabChar) {
    // Outside a posed dialog Tab goes to the next field of this window (Shift-Tab: the one
    // before), whichever window the application holds as the front one.
    platform::Window* w = window();
    if (modal || w == nullptr) return EditText::doKeyEvent(event);
    const std::vector<platform::View*> cibles =
        platform::findSubViewTargets(*w, !event.has(platform::kShiftKey));
    auto ici = std::find(cibles.begin(), cibles.end(), static_cast<platform::View*>(this));
    if (cibles.empty() || ici == cibles.end()) return EditText::doKeyEvent(event);
    platform::View* suivante = ici + 1 == cibles.end() ? cibles.front() : *(ici + 1);
    if (suivante != this) {
      suivante->becomeTarget();
    } else {
      // The only field of its window keeps the keys: it takes what was typed all the same, and
      // its text is chosen again for the next entry.
      Valider();
      Capturer();
      ChoisirTout();
    }
    return true;
  }
  // Escape typed in a field of a posed dialog is the dialog's: it cancels it, whichever field has
  // the keys (the first one has them as the dialog opens).
  if (c == platform::kEscapeChar && modal) return EditText::doKeyEvent(event);
  // Escape typed in a field of a settings window is the window's (it closes it, as its close
  // box does); in a palette's field it is swallowed.
  if (c == platform::kEscapeChar && !modal && !ControleAdmis(c)) {
    const platform::Window* w = window();
    if (w != nullptr && w->isFloating() && w->takesKeyboard()) return EditText::doKeyEvent(event);
  }
  if (c < 32 && !ControleAdmis(c)) return true;
  const bool pris = EditText::doKeyEvent(event);
  SignalerFrappe();
  return pris;
}
