// The desktop's clipboard behind the framework's: text as plain text, a picture under the MIME
// type of its flavour ("image/x-pict" for 'PICT', "application/x-kiv-XXXX" for another).
#pragma once

#include "platform/framework/Clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  void clear() override;
  void putText(const std::string& text) override;
  void putPicture(uint32_t flavour, const std::vector<uint8_t>& data) override;
};

}  // namespace platform
