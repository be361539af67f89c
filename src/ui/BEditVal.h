// The value edit field: a text field bound to one typed value, shown in the value's own text form
// (an angle in degrees, a length in the document's unit). It remembers the exact value and the
// text it showed; a text left as shown writes the exact value back, so a rounded display never
// degrades the value. Only a changed text is parsed. Typed keys follow the rules of palettes and
// of modal dialogs, and control characters pass only when the field's mask allows them. In a posed
// dialog a number typed outside the field's limits (its value's, narrowed by the template's own),
// or a text without a number, is refused: the field shows its message, naming the field by its
// label, and keeps the target; on a preference page or a palette it is refused with the same
// message and the field shows its value again. Reals and angles
// are shown as the document writes numbers: the length unit's separator and decimals. A click, Tab
// or Select All selects the whole text, so that the next character typed replaces it. A command
// chosen while the field is typed in, outside a posed dialog, acts on the text typed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/View.h"
#include "ui/UBItem.h"

class EValue;

inline constexpr uint32_t kSignatureBEditVal = platform::fourCharCode("bevl");
// The message of a field whose template names none ("message"): the limits, as two texts.
inline constexpr int16_t kMessageHorsLimites = 950;
// What that message says of a value with one limit only (a length at least 0, say), or none.
inline constexpr int16_t kMessageAuMoins = 953;
inline constexpr int16_t kMessageAuPlus = 954;
inline constexpr int16_t kMessageNombre = 955;
// The same messages naming the field by its label: its limits (942, then 943 and 944 for one limit
// only), and a text without a number (945, 946, 947; 948 for a value without limits).
inline constexpr int16_t kMessageChampLimites = 942;
inline constexpr int16_t kMessageChampNombre = 945;
// The most decimals a real or an angle shows in a field (never fewer than the length unit's).
inline constexpr int32_t kDecimalesNombre = 2;

// A number as the document writes it: the decimal separator of the length unit (of the locale for
// a unit without one), at least the unit's decimals and at most `decimalesMax`, the zeros beyond
// the unit's dropped.
std::string TexteNombre(double v, int32_t decimalesMax = kDecimalesNombre);

// A value field's "limits" setting: two numbers, the smaller first, separated by blanks; false
// for any other text.
bool LireLimites(const std::string& texte, double* min, double* max);

class BEditVal : public platform::EditText {
 public:
  BEditVal() = default;

  uint32_t standardSignature() const override { return kSignatureBEditVal; }
  void readTemplate(const platform::ViewNode& node) override;
  std::unique_ptr<BEditVal> Clone() const;

  // Binds the field to the value and the callback and shows the value.
  void Init(EValue* valeur, ProcItem proc);
  // Sets the bound value; when there is one, shows its text (always redrawing). Neither the
  // reference text nor the saved values change.
  virtual void SetEValue(EValue* valeur, bool redraw);
  // Shows the bound value again and takes it, with the text shown, as the new reference.
  void RestoreValue();
  // Writes the field into the value; true when it wrote something new.
  bool StoreValue();
  virtual void StartEdit(bool tout);
  virtual void StopEdit();
  // Enabling asked by the dialogs: passed on only while the permission is set, otherwise the
  // field is disabled.
  void SetEnable(bool actif);
  void SetPermission(uint8_t permission) { fPermission = permission; }
  uint8_t GetPermission() const { return fPermission; }

  // In a posed dialog, a typed number outside the bound value's limits, or a text without a
  // number, keeps the field the target after showing the field's message; nothing is stored. The
  // dialog's cancel is never refused.
  bool willingToResignTarget() override;
  void becameTarget() override;
  void resignedTarget() override;
  bool doKeyEvent(const platform::KeyEvent& event) override;
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  bool doMenuCommand(platform::CommandNumber command) override;
  void doSetupMenus(platform::MenuSetup& menus) override;
  // The whole text is selected: the next character typed replaces it.
  bool ToutChoisi() const { return allChosen(); }
  void ChoisirTout();

  EValue* GetEValue() const { return fValeur; }
  ProcItem GetProc() const { return fProc; }
  // A followed field runs its action as soon as a key changes its text (its value is still stored
  // only when it lets the keys go), and when it lets them go only for a text the action has not
  // been told of: an action that shows the change at once (an apply box ticked) sees each change
  // once, and letting the keys go with nothing typed since is no change.
  void SetSuiviFrappe(bool suivi) { fSuiviFrappe = suivi; }
  bool SuiviFrappe() const { return fSuiviFrappe; }
  uint32_t GetMasqueControle() const { return fMasqueControle; }
  void SetMasqueControle(uint32_t masque) { fMasqueControle = masque; }
  // Whether the control character `c` (0 to 31) is allowed by the mask.
  bool ControleAdmis(uint8_t c) const { return c < 32 && (fMasqueControle >> c & 1u) != 0; }
  const std::string& GetTexteReference() const { return fTexteReference; }
  // Whether the last validation (the field giving up the keys) wrote something new into the
  // bound value; a field only passed through writes nothing.
  bool ValeurEcrite() const { return fValeurEcrite; }
  // Whether the text shown, once stored, would put a number outside the field's limits: the bound
  // value's, narrowed by the field's own; the limits in the value's own text form into `min` and
  // `max` when it would. A text left as shown, an empty one, one without a number and a string are
  // never outside, nor an angle (which folds into its turn) but by the field's own limits.
  bool HorsLimites(std::string* min = nullptr, std::string* max = nullptr) const;
  // The field's own limits, in the bound value's stored unit (an angle's in degrees): from its
  // template's "limits" setting, two numbers; a field without them has only its value's.
  void SetLimites(double min, double max);
  bool ALimites() const { return fAvecLimites; }
  double MinChamp() const { return fMinChamp; }
  double MaxChamp() const { return fMaxChamp; }
  // Whether the text shown is a changed, non-empty text without a digit in a field of a number,
  // an angle or a length.
  bool SansNombre() const;
  int16_t GetMessage() const { return fMessage; }
  // The field's label: the static text that ends nearest before it on its row, without a colon;
  // empty when it has none.
  std::string NomChamp() const;

 private:
  // Saves the bound value's exact value and the shown text as the reference.
  void Capturer();
  // Editing ends from a key: the document's drawing view becomes the target; true when the key is
  // taken.
  void FinEdition();
  // What is typed goes into the bound value, the field's action runs and the field shows the value
  // as it writes it: when the field gives up the keys, and when Tab finds no other field.
  void Valider();
  // A key changed the text: a followed field runs its action (see SetSuiviFrappe).
  void SignalerFrappe();
  // The limits of the bound value in its own text form; false for a kind without limits.
  bool TextesLimites(std::string* min, std::string* max) const;
  // The limits a typed number must keep: the bound value's narrowed by the field's own (an
  // angle's in degrees, its turn unless the field has its own); false for a kind without limits.
  bool Bornes(double* bas, double* haut) const;
  // Shows the field's message for the limits (an empty text: no limit on that side).
  // `nombre`: the text holds no number.
  void Refuser(const std::string& min, const std::string& max, bool nombre = false);

  EValue* fValeur = nullptr;
  ProcItem fProc = nullptr;
  std::string fDernierTexte;    // the text the last reported change stored
  std::string fTexteReference;  // the text shown at binding
  int64_t fLongSauve = 0;       // any value of the long and short kinds, exactly
  double fReelSauve = 0.0;      // reals, angles (radians) and lengths
  uint8_t fPermission = 1;
  uint32_t fMasqueControle = 0;
  int16_t fMessage = kMessageHorsLimites;
  bool fRefusEnCours = false;  // the refusal's message is being shown
  bool fAvecLimites = false;
  double fMinChamp = 0.0;
  double fMaxChamp = 0.0;
  bool fValeurEcrite = false;  // the last validation wrote something new
  bool fSuiviFrappe = false;
  std::string fTexteSignale;  // the last text the action was told of (a followed field)
};
