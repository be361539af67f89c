// The held connection, apart from the tests so that Xlib's macros stay out of them.
#include "HeldDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace kivtest {

HeldDisplay::HeldDisplay() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (display_ == nullptr) {
    display_ = XOpenDisplay(nullptr);
    if (display_ != nullptr || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

HeldDisplay::~HeldDisplay() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace kivtest
