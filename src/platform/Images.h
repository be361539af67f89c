// Library pictures: the file URL of a library file, and the reader of image files and PDF pages
// that the drawing devices use for accessories whose library is a picture. The reader is an
// interface installed by a back end (the Qt one reads images with Qt's image readers and PDF pages
// with poppler); while none is installed no picture can be read and pictures draw nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// "file://" and the absolute path, every byte outside the unreserved characters and '/'
// percent-encoded; empty for an empty path.
std::string fileUrl(const std::filesystem::path& path);
// The path of a "file://" URL (percent escapes decoded); empty for any other text.
std::filesystem::path pathFromFileUrl(const std::string& url);

// A page box in points (1/72 inch), its origin at the lower left.
struct PageBox {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

class PictureReader {
 public:
  virtual ~PictureReader() = default;
  // The size of an image file in pixels; false when the file cannot be read as an image.
  virtual bool imageSize(const std::filesystem::path& file, double* width, double* height) = 0;
  // The number of pages of a PDF file; 0 when it cannot be opened.
  virtual int32_t pdfPageCount(const std::filesystem::path& file) = 0;
  // The media box (media true) or the crop box of page (from 1); false when there is none.
  virtual bool pdfPageBox(const std::filesystem::path& file, int32_t page, bool media,
                          PageBox* box) = 0;
  // That box of the page rendered at `scale` pixels per point, as the bytes of a PNG file; empty
  // on failure.
  virtual std::vector<uint8_t> pdfPageImage(const std::filesystem::path& file, int32_t page,
                                            bool media, double scale) = 0;
};

// The installed reader (kept by the caller), none by default.
void installPictureReader(PictureReader* reader);
PictureReader* pictureReader();

}  // namespace platform
