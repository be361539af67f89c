// Pop-up menus of the dialogs and palettes: a menu bound to a number (the chosen position, or the
// identifier of the chosen record of a list, behind up to six fixed items and a separator), the
// same counted from 0, and a menu whose items post their commands. A list menu is rebuilt from its
// list on every click, so it always shows the list as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/EValue.h"
#include "ui/Controles.h"
#include "ui/UBItem.h"

class Liste;

inline constexpr uint32_t kSignatureBPopMenu = platform::fourCharCode("bpop");
inline constexpr uint32_t kSignatureBPopMenuAttach = platform::fourCharCode("bpoa");
inline constexpr uint32_t kSignatureBCmdPopMenu = platform::fourCharCode("bcpo");

// The message that names a record without a name in a list menu.
inline constexpr int16_t kMessageSansNom = 710;

class BPopMenu : public ui::TPopup {
 public:
  static constexpr int kNbFixes = 6;
  static constexpr int kTailleFixe = 32;

  BPopMenu();
  uint32_t standardSignature() const override { return kSignatureBPopMenu; }

  // Binds the value and the list; the callback and the user reference only when given. With a
  // first-item text (given only with a list) the menu starts with it and a separator.
  void InitBPopMenu(EValue* valeur, Liste* liste, uint8_t trier, const char* premier, ProcItem proc,
                    char* userRef);
  // Fixed item `index` (1 to 6): shown from the next rebuild on.
  void AddItemPopMenu(int16_t index, const char* texte);

  virtual uint32_t GetVal();
  virtual void SetVal(uint32_t v);
  bool StoreValue();
  void RestoreValue();
  // Checks the item of the current value (before the menu opens).
  void CheckSelectItem();
  // Runs the list's add dialog; a new record becomes current.
  void Add();

  // A number the menu keeps for itself, for a choice that belongs to the window it shows in (two
  // windows showing the same page each keep their own); bind it with InitBPopMenu.
  EUShort* ValeurPropre();

  Liste* GetListe() const { return fListe; }
  EValue* GetValCur() const { return fValeur; }
  // The value the menu was bound to before its last choice was stored.
  uint32_t ValeurAvantChoix() const { return fValeurAvantChoix; }
  char* GetUserRef() const { return fUserRef; }
  void SetProcPtr(ProcItem proc) { fProc = proc; }
  int16_t GetNbFixes() const { return fNbFixes; }
  // The record identifier each item stands for (0 for fixed items and separators).
  uint32_t IdentifiantItem(int32_t position) const;
  bool GriseVide() const { return fGriseVide != 0; }

  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  std::unique_ptr<BPopMenu> Clone() const;

  // What the closed menu shows: a path "A:B:Name" shows only " Name".
  std::string TexteFerme() const override;

 protected:
  void CopierDans(BPopMenu& copie) const;

 private:
  Liste* fListe = nullptr;
  ProcItem fProc = nullptr;
  char fFixes[kNbFixes][kTailleFixe] = {};
  int16_t fNbFixes = 0;
  EValue* fValeur = nullptr;
  uint8_t fTrier = 0;
  char* fUserRef = nullptr;
  uint8_t fGriseVide = 0;
  std::vector<uint32_t> fIdentifiants;  // per item, the record it stands for
  std::optional<EUShort> fValeurPropre;
  uint32_t fValeurAvantChoix = 0;
};

class BPopMenuAttach : public BPopMenu {
 public:
  uint32_t standardSignature() const override { return kSignatureBPopMenuAttach; }
  uint32_t GetVal() override;
  void SetVal(uint32_t v) override;
  std::unique_ptr<BPopMenuAttach> Clone() const;
};

class BCmdPopMenu : public ui::TPopup {
 public:
  uint32_t standardSignature() const override { return kSignatureBCmdPopMenu; }
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  std::unique_ptr<BCmdPopMenu> Clone() const;
};
