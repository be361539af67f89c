// The scroll bars 'hsrl' and 'vsrl' of a document window: each bar's value is the drawing view's
// centre along its axis in pixels at the current scale, so moving a bar pans the view. The drawing
// view sets their ranges, page steps and values whenever its scale or centre changes.
#pragma once

#include <cstdint>

#include "platform/framework/View.h"

class TKiVView;

class TKiVScrollBar : public platform::ScrollBar {
 public:
  // The arrows step by an eighth of the page step.
  static constexpr int32_t kPageStepInitial = 1000;

  // The page step, with its lowest 2c bits cleared where the maximum must be halved c times to be
  // at most 32767 (the step itself when that leaves less than 1).
  void SetPageStep(int32_t step);
  int32_t GetPageStep() const { return fPageStep; }
  // Value and range at once, without moving the view.
  void SetValues(int32_t value, int32_t minimum, int32_t maximum, bool redraw);
  // The arrows move the value by an eighth of the page step, the page areas by the page step.
  void trackScrollBar(int16_t part) override;
  // The value becomes the drawing view's centre (remembered as the view before, for the previous
  // view command); the view is drawn again.
  void Update();

  void doScroll(int32_t oldValue, int32_t newValue) override;

 private:
  TKiVView* VueDessin() const;

  int32_t fPageStep = kPageStepInitial;
  bool fReglage = false;  // the drawing view is setting the bar: the value moves nothing
};
