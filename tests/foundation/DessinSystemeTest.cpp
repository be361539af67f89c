// The drawing system's shared fill buffers and PostScript comment lines.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/Palette.h"
#include "foundation/TObject.h"
#include "platform/Memory.h"
#include "platform/gfx/Recorder.h"

namespace {

int32_t Taille(TMemo* m) {
  int32_t size = 0;
  m->GetSize(size);
  return size;
}

// Capacities are counted in points of each buffer's kind: 24, 16 and 32 bytes a point.
TEST(FillBuffers, SizedInPointsAndNeverShrunk) {
  ASSERT_EQ(AllouerBuffersFillArea(2000), 0);
  EXPECT_EQ(Taille(gBuffer0ForArea), 2000 * 24);
  EXPECT_EQ(Taille(gBuffer1ForArea), 2000 * 16);
  EXPECT_EQ(Taille(gBuffer2ForArea), 2000 * 32);
  // A polygon goes through the second buffer (projected) before the third: the second's 2000
  // points are the limit, not the third's 4000.
  EXPECT_EQ(GetNBPointsMaxContour(), 2000);
  TMemo* avant = gBuffer0ForArea;
  EXPECT_EQ(AllouerBuffersFillArea(1999), 0);  // all three hold more: kept
  EXPECT_EQ(gBuffer0ForArea, avant);
  EXPECT_EQ(AllouerBuffersFillArea(2000), 0);  // not more than 2000: made anew
  EXPECT_EQ(Taille(gBuffer0ForArea), 2000 * 24);
  EXPECT_EQ(AllouerBuffersFillArea(3000), 0);
  EXPECT_EQ(Taille(gBuffer0ForArea), 3000 * 24);
  EXPECT_EQ(Taille(gBuffer2ForArea), 3000 * 32);
  LibererBuffersFillArea();
  EXPECT_EQ(gBuffer2ForArea, nullptr);
  EXPECT_EQ(GetNBPointsMaxContour(), 0);
}

TEST(FillBuffers, OutOfMemoryLeavesNoBuffer) {
  platform::ScopedAllocationLimit limite(100000);
  EXPECT_EQ(AllouerBuffersFillArea(5000), 512);
  EXPECT_EQ(gBuffer0ForArea, nullptr);
  EXPECT_EQ(gBuffer1ForArea, nullptr);
  EXPECT_EQ(gBuffer2ForArea, nullptr);
}

TEST(PicComment, CommentLinesOnlyWhenAskedFor) {
  platform::gfx::Recorder port;
  platform::gfx::setCurrentPort(&port);
  platform::Handle buffer = platform::newHandleClear(64);
  PS_PUT_COMMENT = false;
  EXPECT_EQ(MyPicComment(buffer, 1, "%d setlinewidth", 2), 0);
  EXPECT_EQ(MyPicComment(buffer, 0, "%d setlinewidth", 2), 14);
  PS_PUT_COMMENT = true;
  MyPicComment(buffer, 1, "page %d", 3);
  PS_PUT_COMMENT = false;
  const auto comments = port.only("picComment");
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0].args[0], 192);
  EXPECT_EQ(comments[0].text, u"2 setlinewidth");
  EXPECT_EQ(comments[1].text, u"%--KPW--page 3");
  EXPECT_FALSE(platform::isHandleLocked(buffer));
  platform::disposeHandle(buffer);
  platform::gfx::setCurrentPort(nullptr);
}

}  // namespace
