// The bound buttons, radio buttons, check boxes, slider, up-down arrows and changing static text.
#include "ui/BControles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "foundation/EValue.h"
#include "foundation/Numeric.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "render/TDessin.h"

namespace {

// The drawing of the document the control's window belongs to; null when there is none.
TDessin* DessinDe(platform::View& vue) {
  // dynamic_cast gives null for a null pointer as well as for another class, so a view without a
  // document, or with one that is not a TKivDoc, ends at the next test.
  auto* doc = dynamic_cast<TKivDoc*>(vue.document());
  if (doc == nullptr) return nullptr;
  auto* kiv = dynamic_cast<TKiVView*>(doc->GetKiVView());
  return kiv != nullptr ? kiv->GetDessin() : nullptr;
}

// The clip type a 'clp.' identifier stands for; -1 for any other identifier.
int16_t TypeClip(uint32_t identifiant) {
  // Type 1 has no identifier here, so a drawing of type 1 leaves all three kinds of button off.
  // The -1 lets callers tell an unknown identifier from type 0.
  switch (identifiant) {
    case platform::fourCharCode("clpn"): return 0;
    case platform::fourCharCode("clpc"): return 2;
    case platform::fourCharCode("clps"): return 3;
    default: return -1;
  }
}

}  // namespace

// ---- Button -------------------------------------------------------------------------------------

void BButton::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  // The callback runs for any event the button itself sends, whatever its number, and before the
  // base class handles it. It must leave the button alive, since the next line still uses it.
  if (source == this && fProc != nullptr) fProc(this);
  Control::doEvent(eventNumber, source);
}

std::unique_ptr<BButton> BButton::Clone() const {
  auto copie = std::make_unique<BButton>();
  CopierVue(*this, *copie);
  copie->fProc = fProc;
  return copie;
}

// ---- Radio button on a long ---------------------------------------------------------------------

void BRadio::Init(int32_t* valeur, int32_t vaut, ProcItem proc) {
  // The control keeps the bare pointer and never frees it: the long must outlive the button, or be
  // unbound by another Init. The fields are set first because RestoreValue reads them.
  fValeur = valeur;
  fVaut = vaut;
  fProc = proc;
  RestoreValue();
}

bool BRadio::StoreValue() {
  if (fValeur == nullptr) return false;
  // Only the button that is on writes. One being switched off leaves the long alone, so it cannot
  // undo the value another button of the group has just stored. The result is true in both cases.
  if (value() != 0) *fValeur = fVaut;
  return true;
}

void BRadio::RestoreValue() {
  if (fValeur != nullptr) setValue(*fValeur == fVaut ? 1 : 0);
}

void BRadio::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    // Every event of the button stores its state, but only a radio hit calls the callback, which
    // therefore finds the long already up to date.
    StoreValue();
    if (eventNumber == platform::kRadioHit && fProc != nullptr) fProc(this);
  }
  Control::doEvent(eventNumber, source);
}

std::unique_ptr<BRadio> BRadio::Clone() const {
  auto copie = std::make_unique<BRadio>();
  CopierVue(*this, *copie);
  // The copy is bound to the same long, not to a copy of it: both buttons write to one variable.
  copie->fValeur = fValeur;
  copie->fVaut = fVaut;
  copie->fProc = fProc;
  return copie;
}

// ---- Radio button of the clip type --------------------------------------------------------------

void BRadio1::RestoreValue() {
  TDessin* dessin = DessinDe(*this);
  const int16_t type = TypeClip(identifier());
  // Without a drawing or a known identifier the button keeps the state it had.
  if (dessin == nullptr || type < 0) return;
  setValue(dessin->GetTypeClip() == type ? 1 : 0);
}

bool BRadio1::StoreValue() {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  TDessin* dessin = DessinDe(*this);
  if (doc == nullptr || dessin == nullptr) return false;
  // A button that is off has nothing to apply; returning here avoids a needless redraw of the
  // document. When it is on, the type is set first, then the clip volume is updated, and the
  // document is traced last.
  if (value() == 0) return true;
  const int16_t type = TypeClip(identifier());
  if (type >= 0) dessin->SetTypeClip(type);
  dessin->MiseAJourClipVol();
  // The clip is the device's own: no reading of the document sees it.
  doc->Tracer(3);
  focus();
  return true;
}

void BRadio1::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) StoreValue();
  Control::doEvent(eventNumber, source);
}

// The buttons always show the drawing's current clip type.
void BRadio1::draw(platform::gfx::Surface* surface, const platform::Rect& area) {
  // The state is read again at each drawing because the clip type belongs to the drawing and
  // nothing notifies the buttons when it changes.
  RestoreValue();
  Control::draw(surface, area);
}

std::unique_ptr<BRadio1> BRadio1::Clone() const {
  auto copie = std::make_unique<BRadio1>();
  CopierVue(*this, *copie);
  return copie;
}

// ---- Check box on a byte ------------------------------------------------------------------------

void BCheckBox::Init(uint8_t* drapeau, ProcItem proc) {
  // The byte is borrowed, as with the radio button's long. Null leaves the box unbound: it keeps
  // its own state and StoreValue returns false.
  fDrapeau = drapeau;
  fProc = proc;
  RestoreValue();
}

bool BCheckBox::StoreValue() {
  if (fDrapeau == nullptr) return false;
  *fDrapeau = value() != 0 ? 1 : 0;
  return true;
}

void BCheckBox::RestoreValue() {
  // Any byte other than 0 shows as on, but StoreValue writes only 0 or 1: a byte of 4 becomes 1 at
  // the box's next event.
  if (fDrapeau != nullptr) setValue(*fDrapeau != 0 ? 1 : 0);
}

void BCheckBox::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    StoreValue();
    if (eventNumber == platform::kCheckBoxHit && fProc != nullptr) fProc(this);
  }
  Control::doEvent(eventNumber, source);
}

std::unique_ptr<BCheckBox> BCheckBox::Clone() const {
  auto copie = std::make_unique<BCheckBox>();
  CopierVue(*this, *copie);
  copie->fDrapeau = fDrapeau;
  copie->fProc = fProc;
  return copie;
}

// ---- Check box on a bit -------------------------------------------------------------------------

void BCheckBoxField::Init(void* mot, int16_t bit, int16_t largeur, ProcItem proc) {
  // The pointer carries no type, so the width must match the word really bound: it alone decides
  // whether 2 or 4 bytes are read and written.
  fMot = mot;
  fBit = bit;
  fLargeur = largeur;
  fProc = proc;
  RestoreValue();
}

bool BCheckBoxField::StoreValue() {
  if (fMot == nullptr) return false;
  // The remainder keeps the shift below 32, as the language requires: bit 3 gives mask 8, bit 35
  // the same. With a 2-byte word, bits 16 to 31 change nothing and read as off.
  const uint32_t masque = 1u << (static_cast<uint16_t>(fBit) % 32);
  const bool on = value() != 0;
  if (fLargeur == 2) {
    auto* mot = static_cast<uint16_t*>(fMot);
    *mot = static_cast<uint16_t>(on ? (*mot | masque) : (*mot & ~masque));
  } else if (fLargeur == 4) {
    auto* mot = static_cast<uint32_t*>(fMot);
    *mot = on ? (*mot | masque) : (*mot & ~masque);
  }
  // A width other than 2 or 4 also comes here, with the word untouched.
  return true;
}

void BCheckBoxField::RestoreValue() {
  if (fMot == nullptr) return;
  const uint32_t masque = 1u << (static_cast<uint16_t>(fBit) % 32);
  bool on = false;
  if (fLargeur == 2)
    on = (*static_cast<uint16_t*>(fMot) & masque) != 0;
  else if (fLargeur == 4)
    on = (*static_cast<uint32_t*>(fMot) & masque) != 0;
  setValue(on ? 1 : 0);
}

void BCheckBoxField::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    StoreValue();
    if (eventNumber == platform::kCheckBoxHit && fProc != nullptr) fProc(this);
  }
  Control::doEvent(eventNumber, source);
}

std::unique_ptr<BCheckBoxField> BCheckBoxField::Clone() const {
  auto copie = std::make_unique<BCheckBoxField>();
  CopierVue(*this, *copie);
  copie->fMot = fMot;
  copie->fBit = fBit;
  copie->fLargeur = fLargeur;
  copie->fProc = fProc;
  return copie;
}

// ---- Slider -------------------------------------------------------------------------------------

void BSlider::Init(EValue* valeur, ProcItem proc) {
  fValeur = valeur;
  fProc = proc;
  if (valeur == nullptr) return;
  if (valeur->GetTypeCode() == kEValueLong) {
    // The range must be set before the value, which is clamped to the limits read back from the
    // slider. Limits with decimals are cut toward zero.
    setRange(SaturerLong(std::trunc(valeur->Min())), SaturerLong(std::trunc(valeur->Max())));
    setValue(static_cast<int32_t>(std::clamp<int64_t>(LireEntier(valeur), minimum(), maximum())));
  } else {
    // Every kind other than a long uses this scale. One that is not an EReel stands at 0, the
    // position of the value 1. A real of 2 gives 10 × ln 2 = 6.93, so position 6.
    setRange(-50, 50);
    auto* reel = dynamic_cast<EReel*>(valeur);
    const double x = reel != nullptr ? reel->Get() : 1.0;
    // ln of 0 or less has no position: the slider's left end stands for it.
    const double position = x > 0 ? std::trunc(10.0 * std::log(x)) : -50.0;
    setValue(std::clamp(SaturerLong(position), -50, 50));
  }
}

bool BSlider::StoreValue() {
  if (fValeur == nullptr) return false;
  if (fValeur->GetTypeCode() == kEValueLong) {
    EcrireEntier(fValeur, value());
  } else if (auto* reel = dynamic_cast<EReel*>(fValeur)) {
    // The inverse of the scale in Init: position 6 gives e^0.6, about 1.82, and the ends give
    // about 0.0067 and 148.4. The result is then held within the value's own limits.
    double x = std::exp(value() / 10.0);
    if (x < reel->Min()) x = reel->Min();
    if (x > reel->Max()) x = reel->Max();
    reel->Set(x);
  }
  return true;
}

void BSlider::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    // The value is stored at each event of the slider, so the callback reads the new one.
    StoreValue();
    if (fProc != nullptr) fProc(this);
  }
  TSlider::doEvent(eventNumber, source);
}

std::unique_ptr<BSlider> BSlider::Clone() const {
  auto copie = std::make_unique<BSlider>();
  CopierVue(*this, *copie);
  copie->fValeur = fValeur;
  copie->fProc = fProc;
  return copie;
}

// ---- Up-down arrows -----------------------------------------------------------------------------

void BUpDownControl::Init(EValue* valeur, ProcItem proc) {
  fValeur = valeur;
  fProc = proc;
  platform::Control* champ = ChampLie();
  // The fields are bound before this test, so doEvent can still use the value if a linked field is
  // found later.
  if (champ == nullptr || valeur == nullptr) return;
  const uint32_t type = valeur->GetTypeCode();
  if (type == kEValueLong || type == kEValueShort)
    champ->setText(std::to_string(LireEntier(valeur)), false);
}

void BUpDownControl::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    // The number is taken from the linked field's text, not from the arrows. Text that does not
    // start with a number reads as 0. The callback runs even when there is no field or value.
    platform::Control* champ = ChampLie();
    if (champ != nullptr && fValeur != nullptr) {
      const uint32_t type = fValeur->GetTypeCode();
      if (type == kEValueLong || type == kEValueShort)
        EcrireEntier(fValeur, std::atoll(champ->text().c_str()));
    }
    if (fProc != nullptr) fProc(this);
  }
  TUpDownControl::doEvent(eventNumber, source);
}

std::unique_ptr<BUpDownControl> BUpDownControl::Clone() const {
  auto copie = std::make_unique<BUpDownControl>();
  CopierVue(*this, *copie);
  copie->fValeur = fValeur;
  copie->fProc = fProc;
  return copie;
}

// ---- Changing static text -----------------------------------------------------------------------

BChangeStaticText::BChangeStaticText() { setIdleFrequency(0); }

void BChangeStaticText::Init(int16_t liste, int32_t periode) {
  // The index is left as it is, so a new list starts at the current position, not at its first
  // text.
  fListe = liste;
  fPeriode = periode;
}

bool BChangeStaticText::doIdle(platform::IdlePhase) {
  const uint32_t maintenant = platform::frameworkTicks();
  // The period is in seconds and a second counts 60 ticks: 2 seconds make 120. The product is
  // taken in 64 bits so that a long period cannot overflow.
  if (static_cast<int64_t>(maintenant - gDernierTickTexte) < int64_t(fPeriode) * 60) return true;
  gDernierTickTexte = maintenant;
  const platform::Application* app = platform::Application::current();
  const platform::ResourceBundle& bundle =
      app != nullptr ? app->bundle() : platform::ResourceBundle::shared();
  // The list's length is never asked for: an empty string marks its end. After text 3 of a list of
  // three, text 4 comes back empty, the index returns to 1 and text 3 stays shown until the next
  // period. An empty string inside a list therefore hides those after it.
  std::string texte = bundle.string(fListe, fIndex);
  if (texte.size() > 255) texte.resize(255);
  if (!texte.empty()) {
    setText(texte, true);
    ++fIndex;
  } else {
    fIndex = 1;
  }
  return true;
}

std::unique_ptr<BChangeStaticText> BChangeStaticText::Clone() const {
  auto copie = std::make_unique<BChangeStaticText>();
  CopierVue(*this, *copie);
  copie->fListe = fListe;
  // The copy goes on from the same place in the list.
  copie->fIndex = fIndex;
  copie->fPeriode = fPeriode;
  return copie;
}
