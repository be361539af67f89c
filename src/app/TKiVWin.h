// The document window: its content follows a change of size so that the message line keeps its
// place and spans the width, the drawing view takes the whole change, the scroll bars follow the
// right and bottom edges and the buttons stay at the bottom left. The document's palettes show
// while the window is active and hide when it is not, or when it is collapsed.
#pragma once

#include <cstdint>

#include "app/BoutonImage.h"
#include "platform/framework/Window.h"

class TKiVWin : public platform::Window {
 public:
  TKiVWin() { setIdleFrequency(6); }
  void setFrame(const platform::Rect& frame, bool invalidate = true) override;
  void activate(bool active) override;
  // Every mouse event of the window first lets the document check its automatic save, so that
  // work done with the mouse alone is saved too.
  void mouseEventArriving() override;
  // The framework's cascade, the size then cut to what the screen holds from the window's place.
  void simpleStagger(platform::Point offset, int32_t count) override;
  // Collapsed, the document's palettes go with the window; expanded, they come back with it and the
  // window takes the keyboard.
  void collapse(bool collapsed) override;
  // The bar's buttons that have an Option picture show it while Option is held.
  bool doIdle(platform::IdlePhase phase) override;
  // The message line's background: light red while history is recorded, pale yellow otherwise.
  // Nothing for a window without a message line.
  void SetCouleurMessage(bool historique);
  static constexpr uint32_t kCouleurHistorique = 0xFFBBBB;
  static constexpr uint32_t kCouleurSansHistorique = 0xFFFFAA;
};

// A button of the window's bottom bar ('HIST', 'SNAP', 'GRID', 'GRDO', 'LAYR', 'DRWG', 'PERS',
// 'PIPE') as the document knows it: the picture it shows (its command) and whether it shows
// pressed. The palette library registers its picture buttons under the same signatures, which draw
// and issue their command; this one stands in where that library is not linked.
class TKiVWinBouton : public platform::View, public BoutonImage {
 public:
  void readTemplate(const platform::ViewNode& node) override;
  int32_t GetPictID() const override { return fPicture; }
  void SetPictureRsrcID(int32_t picture, bool redraw) override;
  int16_t GetPopViewID() const override { return 0; }
  bool IsEnfonce() const override { return fEnfonce; }
  void SetEnfonce(bool pressed) override;

 private:
  int32_t fPicture = 0;
  bool fEnfonce = false;
};

// Registers the window, and the bar's buttons unless a class is registered for them already.
void InitUWinKiV(platform::ViewRegistry& registry);
