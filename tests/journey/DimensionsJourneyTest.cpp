// Automatic dimensions by real clicks: a line across a plain wall finds nothing to measure and the
// program says why; once the wall is exploded into lines (Edit ▸ Select All, Convert ▸ Explode), a
// line across it gives one dimension of the wall's thickness, read back from the saved file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Session;

// How many spans of the document's bytes measure `value` with the default template: a span is
// written as its value, its extension length and its text offset (doubles), then its template.
int SpansOf(const std::string& bytes, double value) {
  char v[sizeof value];
  std::memcpy(v, &value, sizeof value);
  const std::string key(v, sizeof v), modele = std::string("^0") + '\0';
  int n = 0;
  for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1))
    if (bytes.compare(at + 4 * sizeof(double), modele.size(), modele) == 0) ++n;
  return n;
}

TEST(Journey, AutomaticDimensions) {
  JOURNEY_SESSION(s, "automatic-dimensions");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int y = w->y + w->h / 2, x0 = w->x + 120, x1 = w->x + w->w - 160, xm = (x0 + x1) / 2;

  // A wall of the plan, 40 cm thick (8 pixels).
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);

  // The line from 3 m before the wall to 3 m past it, then the dimension line beside it.
  auto dimension = [&](int x) {
    EXPECT_TRUE(s.Menu("Drafting", "Automatic Dimensions")) << s.error();
    s.Click(x, y - 60);
    s.Click(x, y + 60);
    s.Click(x + 60, y - 100);
    EXPECT_TRUE(s.WaitIdle());
  };
  dimension(xm - 80);
  const std::vector<std::string> said = s.Said();
  ASSERT_EQ(said.size(), 1u) << (said.empty() ? "nothing said" : said.back());
  EXPECT_NE(said[0].find("The line crosses fewer than two segments, jambs or faces."),
            std::string::npos)
      << said[0];
  EXPECT_NE(said[0].find("Convert > Explode"), std::string::npos) << said[0];

  ASSERT_TRUE(s.Menu("Edit", "Select All")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  ASSERT_TRUE(s.Menu("Convert", "Explode")) << s.error();
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  dimension(xm + 80);
  JOURNEY_QUIET(s);

  const fs::path file = s.folder() / "dimensions.kiv";
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As\u2026")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(before, file)) << s.error();
  ASSERT_TRUE(journey::WaitFile(file)) << "nothing saved";
  s.SetDocument(s.WaitTitle("dimensions"));
  ASSERT_TRUE(s.WaitIdle());
  JOURNEY_QUIET(s);
  const std::string bytes = journey::ReadBytes(file);
  ASSERT_FALSE(bytes.empty());
  // One dimension of one span: the wall's thickness, 40 cm (1 cm is 1000 units).
  EXPECT_EQ(SpansOf(bytes, 40000.0), 1);
  EXPECT_TRUE(s.ErrorsClean()) << s.Errors();
}

}  // namespace
