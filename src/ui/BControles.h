// The small bound controls of the dialogs and palettes: a push button with a callback, a radio
// button standing for one value of a long, the radio buttons of the drawing's clip type, a check
// box on a byte flag, a check box on one bit of a word, a slider on a long or (logarithmically) on
// a real, up-down arrows on a short or long value, and a static text that cycles through a string
// list while the window is idle.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/View.h"
#include "ui/Controles.h"
#include "ui/UBItem.h"

class EValue;

inline constexpr uint32_t kSignatureBUpDownControl = platform::fourCharCode("budc");
inline constexpr uint32_t kSignatureBChangeStaticText = platform::fourCharCode("bcst");
inline constexpr uint32_t kSignatureBButton = platform::fourCharCode("bbut");
inline constexpr uint32_t kSignatureBRadio = platform::fourCharCode("brad");
inline constexpr uint32_t kSignatureBRadio1 = platform::fourCharCode("bra1");
inline constexpr uint32_t kSignatureBSlider = platform::fourCharCode("bsli");
inline constexpr uint32_t kSignatureBCheckBox = platform::fourCharCode("bchk");
inline constexpr uint32_t kSignatureBCheckBoxField = platform::fourCharCode("bckf");

class BButton : public platform::Control {
 public:
  uint32_t standardSignature() const override { return kSignatureBButton; }
  uint32_t controlKind() const override { return platform::kButtonSignature; }
  void Init(ProcItem proc) { fProc = proc; }
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BButton> Clone() const;
  ProcItem GetProc() const { return fProc; }

 private:
  ProcItem fProc = nullptr;
};

class BRadio : public platform::Control {
 public:
  uint32_t standardSignature() const override { return kSignatureBRadio; }
  uint32_t controlKind() const override { return platform::kRadioSignature; }
  // Binds the long and the value the button stands for; on exactly when they are equal.
  void Init(int32_t* valeur, int32_t vaut, ProcItem proc);
  bool StoreValue();
  void RestoreValue();
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BRadio> Clone() const;

 private:
  int32_t* fValeur = nullptr;
  ProcItem fProc = nullptr;
  int32_t fVaut = 0;
};

// Its identifier says which clip type of the document's drawing it stands for: 'clpn' none (0),
// 'clpc' cut (2), 'clps' section (3).
class BRadio1 : public platform::Control {
 public:
  uint32_t standardSignature() const override { return kSignatureBRadio1; }
  uint32_t controlKind() const override { return platform::kRadioSignature; }
  bool StoreValue();
  void RestoreValue();
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  std::unique_ptr<BRadio1> Clone() const;
};

class BCheckBox : public platform::Control {
 public:
  uint32_t standardSignature() const override { return kSignatureBCheckBox; }
  uint32_t controlKind() const override { return platform::kCheckBoxSignature; }
  void Init(uint8_t* drapeau, ProcItem proc);
  bool StoreValue();
  void RestoreValue();
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BCheckBox> Clone() const;

 private:
  uint8_t* fDrapeau = nullptr;
  ProcItem fProc = nullptr;
};

// One bit of a 16-bit (width 2) or 32-bit (width 4) word.
class BCheckBoxField : public platform::Control {
 public:
  uint32_t standardSignature() const override { return kSignatureBCheckBoxField; }
  uint32_t controlKind() const override { return platform::kCheckBoxSignature; }
  void Init(void* mot, int16_t bit, int16_t largeur, ProcItem proc);
  bool StoreValue();
  void RestoreValue();
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BCheckBoxField> Clone() const;

 private:
  void* fMot = nullptr;
  int16_t fLargeur = 0;
  int16_t fBit = 0;
  ProcItem fProc = nullptr;
};

// A long shown linearly within its limits, or a real shown as 10 × ln(value) from -50 to 50.
class BSlider : public ui::TSlider {
 public:
  uint32_t standardSignature() const override { return kSignatureBSlider; }
  void Init(EValue* valeur, ProcItem proc);
  bool StoreValue();
  // Shows the bound value again.
  void RestoreValue() { Init(fValeur, fProc); }
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BSlider> Clone() const;

 private:
  EValue* fValeur = nullptr;
  ProcItem fProc = nullptr;
};

class BUpDownControl : public ui::TUpDownControl {
 public:
  uint32_t standardSignature() const override { return kSignatureBUpDownControl; }
  void Init(EValue* valeur, ProcItem proc);
  // Shows the bound value again in the linked field.
  void RestoreValue() { Init(fValeur, fProc); }
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BUpDownControl> Clone() const;

 private:
  EValue* fValeur = nullptr;
  ProcItem fProc = nullptr;
};

// Shows text 1, 2, ... of string list `liste` in turn, one each `periode` seconds, then again.
class BChangeStaticText : public platform::Control {
 public:
  BChangeStaticText();
  uint32_t standardSignature() const override { return kSignatureBChangeStaticText; }
  uint32_t controlKind() const override { return platform::kStaticTextSignature; }
  void Init(int16_t liste, int32_t periode);
  bool doIdle(platform::IdlePhase phase) override;
  std::unique_ptr<BChangeStaticText> Clone() const;
  int16_t GetIndex() const { return fIndex; }

 private:
  int16_t fListe = 0;
  int16_t fIndex = 1;
  int32_t fPeriode = 1;
};
