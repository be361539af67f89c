// A connection to the test's X display held open for the life of a test. An X server that loses
// its last client resets itself, and a program that connects during the reset is refused; while
// the test holds its own connection, the programs it starts never meet a reset.
#pragma once

namespace kivtest {

class HeldDisplay {
 public:
  // Connects to $DISPLAY, trying again for a few seconds when the server refuses (it may be in
  // the middle of a reset); held() tells whether it succeeded.
  HeldDisplay();
  ~HeldDisplay();
  HeldDisplay(const HeldDisplay&) = delete;
  HeldDisplay& operator=(const HeldDisplay&) = delete;

  bool held() const { return display_ != nullptr; }

 private:
  void* display_ = nullptr;
};

}  // namespace kivtest
