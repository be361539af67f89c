// Tests of the camera record: its 72-byte form, field by field at fixed offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/Photo.h"
#include "foundation/TKivFile.h"
#include "support/MemoryFile.h"

namespace {

TEST(PhotoTest, RecordIsSeventyTwoBytesAtFixedOffsetsAndReadsBackBitForBit) {
  // The values are all different and hard to keep: a negative zero, 1e9 and -1e-300 would change
  // if a field were narrowed or rounded on its way.
  const Photo camera(XPoint3(1.5, -2.25, 1e9), XPoint3(-0.0, 3.0, 7.125), -3, 5000,
                     XPoint2(0.1, -1e-300));
  const std::vector<uint8_t> bytes = kivtest::Ecrire(camera);
  ASSERT_EQ(bytes.size(), 72u);
  int32_t size = 0;
  camera.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 72);

  // Offsets count 24 bytes for each three-coordinate point, then two 4-byte integers at 48 and 52,
  // then the last pair of doubles at 56 and 64.
  const auto dbl = [&](size_t at) {
    double d;
    std::memcpy(&d, &bytes[at], 8);
    return d;
  };
  const auto lng = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  EXPECT_EQ(dbl(0), 1.5);
  EXPECT_EQ(dbl(16), 1e9);
  EXPECT_EQ(dbl(32), 3.0);
  EXPECT_EQ(lng(48), -3);
  EXPECT_EQ(lng(52), 5000);
  EXPECT_EQ(dbl(56), 0.1);
  EXPECT_EQ(dbl(64), -1e-300);

  Photo lue;
  EXPECT_EQ(kivtest::Lire(lue, bytes), 0);
  // A comparison by == would take 0.0 and -0.0 as equal, so the bytes are compared.
  EXPECT_EQ(std::memcmp(&lue, &camera, sizeof(Photo)), 0);  // -0.0 stays -0.0
}

}  // namespace
