// The disclosure triangle that folds a group of a dialog or palette away and back: closing it hides
// the view that follows it (its identifier plus one), pulls the views below up by that view's
// height and shortens the window by as much; opening it does the reverse.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Controles.h"

inline constexpr uint32_t kSignatureDisclosureTriangle = platform::fourCharCode("bdit");

class TKiVDisclosureTriangle : public ui::TDisclosureTriangle {
 public:
  uint32_t standardSignature() const override { return kSignatureDisclosureTriangle; }
  // Takes the folded view's size as its full size; folds at once when closed in the template.
  void doPostCreate(platform::Document* document) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  // Folds (false) or unfolds (true).
  void ChangeSize(bool ouvrir);
  // The view folded: the one of the superview whose identifier is this one's plus 1; null when
  // none.
  platform::View* GetModifiedView() const;
  int32_t GetHauteurPleine() const { return fHauteur; }
  int32_t GetLargeurPleine() const { return fLargeur; }
  std::unique_ptr<TKiVDisclosureTriangle> Clone() const;

 private:
  int32_t fHauteur = 0;
  int32_t fLargeur = 0;
};
