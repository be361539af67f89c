// Library pictures: the file URL of a library file, the checked read of a picture file, and the
// decoder of images and PDF pages that the drawing devices use for accessories whose library is a
// picture. The decoder is an interface installed by a back end (the Qt one decodes images with Qt's
// image readers and PDF pages with poppler); while none is installed pictures draw nothing.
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

// Pictures are decoded from the bytes of their file, read beforehand through readPictureFile: the
// decoders never open a name themselves.
class PictureReader {
 public:
  virtual ~PictureReader() = default;
  // The size of an image in pixels; false when the bytes are no image.
  virtual bool imageSize(const std::vector<uint8_t>& file, double* width, double* height) = 0;
  // The number of pages of a PDF file; 0 when it cannot be opened.
  virtual int32_t pdfPageCount(const std::vector<uint8_t>& file) = 0;
  // The media box (media true) or the crop box of page (from 1); false when there is none.
  virtual bool pdfPageBox(const std::vector<uint8_t>& file, int32_t page, bool media,
                          PageBox* box) = 0;
  // That box of the page rendered at `scale` pixels per point, as the bytes of a PNG file; empty
  // on failure.
  virtual std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>& file, int32_t page,
                                            bool media, double scale) = 0;
};

// The largest picture file that is read (256 MB).
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 28;

// The bytes of a picture file: only a regular file of at most kMaxPictureFileBytes, opened without
// waiting (see readRegularFile). False, with `bytes` empty, for anything else.
bool readPictureFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes);

// The installed reader (kept by the caller), none by default.
void installPictureReader(PictureReader* reader);
PictureReader* pictureReader();

}  // namespace platform
