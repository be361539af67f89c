// The journey of a library document's preview: the house saved under a new name carries a picture
// of its view beside it ("._name", the resource fork the library pages read), a small JPEG that
// shows the house as the window showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "journey/Journey.h"

using journey::Session;
using journey::Shot;
namespace fs = std::filesystem;

namespace {

// The JPEG file inside a fork: from its start marker to its last end marker.
std::string Jpeg(const std::string& fourche) {
  const size_t debut = fourche.find("\xFF\xD8\xFF");
  const size_t fin = fourche.rfind("\xFF\xD9");
  if (debut == std::string::npos || fin == std::string::npos || fin < debut) return {};
  return fourche.substr(debut, fin + 2 - debut);
}

}  // namespace

TEST(Journey, LibraryPreview) {
  JOURNEY_SESSION(s, "librarypreview");
  const std::string title = s.OpenHouse();
  ASSERT_FALSE(title.empty()) << s.error();
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  const fs::path bibliotheque = s.folder() / "library.kiv";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, bibliotheque)) << s.error();
  ASSERT_TRUE(journey::WaitFile(bibliotheque)) << "nothing saved";
  s.SetDocument("library.kiv");
  s.WaitIdle();
  s.Settle();
  JOURNEY_QUIET(s);

  // The fork beside the document: an AppleDouble file whose fork holds the picture.
  const fs::path cote = s.folder() / "._library.kiv";
  ASSERT_TRUE(journey::WaitFile(cote)) << "no preview beside the document";
  const std::string fourche = journey::ReadBytes(cote);
  ASSERT_GE(fourche.size(), 4u);
  EXPECT_EQ(fourche.substr(0, 4), std::string("\x00\x05\x16\x07", 4)) << "not an AppleDouble file";
  EXPECT_NE(fourche.find("pnot"), std::string::npos);
  const std::string jpeg = Jpeg(fourche);
  ASSERT_FALSE(jpeg.empty()) << "no JPEG in the preview";
  const fs::path image = s.folder() / "preview.jpg", pixels = s.folder() / "preview.ppm";
  {
    std::ofstream f(image, std::ios::binary);
    f.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
  }
  std::string sortie;
  ASSERT_EQ(journey::Run({"convert", image.string(), "ppm:" + pixels.string()}, {}, &sortie), 0)
      << sortie;
  const std::optional<Shot> apercu = journey::ReadPpm(pixels);
  ASSERT_TRUE(apercu) << "the preview does not decode";
  // At most 150 pixels on its longer side, which it reaches.
  EXPECT_EQ(std::max(apercu->w, apercu->h), 150);
  EXPECT_GT(std::min(apercu->w, apercu->h), 40);
  // The house's walls show in it, thin lines grey once scaled down, in the middle of the white
  // paper as the view shows them.
  int traits = 0, x0 = apercu->w, y0 = apercu->h, x1 = -1, y1 = -1;
  for (int y = 0; y < apercu->h; ++y)
    for (int x = 0; x < apercu->w; ++x) {
      const uint32_t c = apercu->at(x, y);
      if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) >= 3 * 235) continue;
      ++traits;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  const int total = apercu->w * apercu->h;
  EXPECT_GT(traits, 100) << "the preview shows nothing";
  EXPECT_LT(traits, total / 2) << "the preview is not the drawing on its paper";
  EXPECT_NEAR((x0 + x1) / 2.0 / apercu->w, 0.5, 0.2);
  EXPECT_NEAR((y0 + y1) / 2.0 / apercu->h, 0.5, 0.2);
  if (::testing::Test::HasFailure()) s.Record("screen");
}
