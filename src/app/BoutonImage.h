// A palette's picture button as the document sees it: the picture it shows is the command it
// issues, it may stand for a family whose option palette it opens, and it shows pressed for the
// active tool. The palette library's buttons answer this; the document keeps the tool palette in
// step with the active tool through it (TKivDoc::MAJPictButton).
#pragma once

#include <cstdint>

class BoutonImage {
 public:
  virtual ~BoutonImage() = default;
  // The picture shown, which is also the command the button issues.
  virtual int32_t GetPictID() const = 0;
  virtual void SetPictureRsrcID(int32_t picture, bool redraw) = 0;
  // The identifier of the option palette of the family the button stands for; 0 for none.
  virtual int16_t GetPopViewID() const = 0;
  virtual bool IsEnfonce() const = 0;
  // Shows the button pressed or released, redrawn.
  virtual void SetEnfonce(bool pressed) = 0;
  // Shows the Option picture (or back the usual one) when the button has one; 1 when its picture
  // changed.
  virtual int16_t SetUpPict(bool option) {
    (void)option;
    return 0;
  }
};
