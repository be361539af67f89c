// The small-icon arrow buttons of the observer's moves: each icon issues a turn or move command,
// repeated for as long as the button is held; with the Control key the first four show their
// Control variants, which move instead of turning.
#pragma once

#include <cstdint>

#include "platform/framework/Command.h"
#include "platform/framework/View.h"

inline constexpr uint32_t kSignatureSmallIcon = platform::fourCharCode("sicn");

// The command an icon issues: 2000-2009 their camera commands, any other icon its own number.
int32_t CommandeIcone(int32_t icone);

class BSmallIcon : public platform::Control {
 public:
  // Counted with the picture buttons where a palette sizes itself.
  uint32_t standardSignature() const override { return platform::fourCharCode("pctb"); }
  // Template setting "icon": the icon number.
  void readTemplate(const platform::ViewNode& node) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  std::string helpText() const;

  int32_t GetIcon() const { return fIcone; }
  void SetIcon(int32_t icone, bool redraw);
  int32_t GetCommande() const { return CommandeIcone(fIcone); }
  // With the flag, icons 2000-2003 show their Control variants (icon + 6); without it, 2006-2009
  // come back (icon - 6). 1 when the icon changed.
  int16_t SetUpIcon(bool controle);
  bool Hilite() const { return fHilite; }
  void SetHilite(bool on);

 private:
  int32_t fIcone = 0;
  bool fHilite = false;
};

// Follows a press on a small icon: its command goes to the document at every step.
class TSIconTracker : public platform::Tracker {
 public:
  TSIconTracker(BSmallIcon* icone, platform::Point debut);
  platform::Tracker* trackMouse(platform::TrackPhase phase, platform::Point anchor,
                                platform::Point previous, platform::Point next,
                                bool mouseDidMove) override;

 private:
  BSmallIcon* fIcone;
};

// Registers BSmallIcon by its class name (and by 'sicn' for the templates); later calls do
// nothing.
void InitUIconKiV();
