// The Qt picture reader: images decoded by Qt's image readers, PDF pages by poppler, both from the
// bytes of their file held in memory.
#pragma once

#include "platform/Images.h"

namespace platform {

class QtPictureReader : public PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>& file, double* width, double* height) override;
  int32_t pdfPageCount(const std::vector<uint8_t>& file) override;
  // Poppler's Qt interface gives the crop box only: it answers for the media box too.
  bool pdfPageBox(const std::vector<uint8_t>& file, int32_t page, bool media,
                  PageBox* box) override;
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>& file, int32_t page, bool media,
                                    double scale) override;
};

// Installs one Qt picture reader for the life of the program.
void installQtPictureReader();

}  // namespace platform
