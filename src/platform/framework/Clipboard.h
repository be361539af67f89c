// The system clipboard, where the program leaves data for other applications: plain text and
// pictures in a named flavour. The Qt back end installs the desktop's clipboard; the headless back
// end installs a recording one that tests read back. Without either, a recording one stands in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empties the clipboard of every flavour.
  virtual void clear() = 0;
  // Adds UTF-8 text.
  virtual void putText(const std::string& text) = 0;
  // Adds a picture in the flavour (a four-character code, 'PICT' for the program's own pictures).
  virtual void putPicture(uint32_t flavour, const std::vector<uint8_t>& data) = 0;
};

// What was put last since the last clear.
class RecordingClipboard : public Clipboard {
 public:
  void clear() override {
    text_.clear();
    flavour_ = 0;
    picture_.clear();
    ++clears_;
  }
  void putText(const std::string& text) override { text_ = text; }
  void putPicture(uint32_t flavour, const std::vector<uint8_t>& data) override {
    flavour_ = flavour;
    picture_ = data;
  }
  const std::string& text() const { return text_; }
  uint32_t pictureFlavour() const { return flavour_; }
  const std::vector<uint8_t>& picture() const { return picture_; }
  int clears() const { return clears_; }

 private:
  std::string text_;
  uint32_t flavour_ = 0;
  std::vector<uint8_t> picture_;
  int clears_ = 0;
};

// The installed clipboard, else a recording one of the process.
Clipboard& systemClipboard();
void setSystemClipboard(Clipboard* clipboard);

}  // namespace platform
