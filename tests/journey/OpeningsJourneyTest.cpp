// The journey of a window and its frame made with real input: a wall drawn left to right, the
// openings' sill and the frame library chosen on their pages, then a window with its frame made by
// Building ▸ Opening with Frame from each long side of the wall, and a frame put by Building ▸
// Frame into a plain opening. The frame of two leaves (written by journey_casement) is found
// inside the wall in the plan, in the hidden-line elevation and in the shaded view.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "journey/Journey.h"

namespace {

namespace fs = std::filesystem;
using journey::Rect;
using journey::Session;
using journey::Shot;

// The box of the ink of a rectangle of the screen; w = 0 when there is none.
Rect InkBox(const Shot& shot, const Rect& r) {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (shot.inked(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Opens a page of the tool palette by a double click on its button (which takes its tool too).
void OpenPage(Session& s, int dx, int dy, const std::string& title) {
  const auto tools = s.Window("Tools");
  ASSERT_TRUE(tools);
  s.DoubleClick(tools->x + dx, tools->y + dy);
  ASSERT_TRUE(s.WaitWindow(title)) << "the page " << title << " did not open";
  s.WaitIdle();
  s.Settle();
}

// The openings' sill: 90 cm, typed on the Openings page, which is closed again.
void SillOf90(Session& s) {
  OpenPage(s, 42, 42, "Openings");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  {
    const auto sill = s.DialogItem("Openings", "aleg");
    ASSERT_TRUE(sill) << s.error();
    s.Click(sill->cx(), sill->cy());
    s.Key("ctrl+a");
    s.Type("90");
    s.Key("Tab");
    s.Settle();
  }
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Openings"));
  ASSERT_TRUE(s.WaitGone("Openings"));
}

// The frame library chosen on the open Frames page (New…, then the file), and the page closed.
void ChooseLibrary(Session& s, const fs::path& croisee) {
  {
    const auto library = s.DialogItem("Frames", "poph");
    ASSERT_TRUE(library) << s.error();
    const std::vector<std::string> before = s.Titles();
    s.Click(library->cx(), library->cy());
    s.Settle();
    s.Key("Down Return");
    ASSERT_TRUE(s.AnswerFileDialog(before, croisee)) << s.error();
    s.WaitIdle();
    s.Settle();
  }
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Frames"));
  ASSERT_TRUE(s.WaitGone("Frames"));
}

}  // namespace

TEST(Journey, OpeningsWithFrame) {
  JOURNEY_SESSION(s, "openings-frame");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const fs::path croisee = s.folder() / "casement.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, croisee.string()}, {}, &out), 0) << out;
  }
  const int dehorsX = w->x + 600, dehorsY = w->y + 500;

  // A wall of 20 m (400 pixels at 5 cm a pixel) drawn left to right; its two faces in the plan.
  const int y = w->y + 250, x0 = w->x + 150, x1 = w->x + 550;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  s.Move(dehorsX, dehorsY);
  const Shot wall = s.Settle();
  JOURNEY_QUIET(s);
  const Rect band = InkBox(wall, {x0 + 20, y - 20, 40, 40});
  ASSERT_GT(band.h, 4) << "no wall drawn";
  const int top = band.y, bottom = band.y + band.h - 1;

  ASSERT_NO_FATAL_FAILURE(SillOf90(s));

  // The frame library: New… on the Frames page, the casement chosen. Its button takes the frame
  // tool too, without a word: a new drawing has the starter library's window chosen already.
  OpenPage(s, 16, 172, "Frames");
  JOURNEY_QUIET(s);
  ASSERT_NO_FATAL_FAILURE(ChooseLibrary(s, croisee));

  // With the library chosen, the opening and frame tools are taken without a word.
  for (const char* item : {"Opening", "Frame", "Opening with Frame"}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(s.Menu("Building", item)) << s.error();
    s.Settle();
    JOURNEY_QUIET(s);
  }

  // A window with its frame from each long side: a press and its release on the face. The frame
  // (1 m wide, 20 pixels) fills the opening: the ends of its leaves cross the wall at its middle,
  // inside the wall, and nothing is drawn beside the wall.
  struct Side {
    const char* name;
    int x, y;
  };
  const Side sides[] = {{"upper side", x0 + 100, top}, {"lower side", x0 + 300, bottom}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    const Shot before = s.Settle();
    s.Move(side.x, side.y);
    s.Settle();
    s.Click(side.x, side.y);
    s.Move(dehorsX, dehorsY);
    const Shot after = s.Settle();
    s.Record(std::string("plan-") + side.name);
    JOURNEY_QUIET(s);
    // The gap between the leaves: ink across the wall within 4 pixels of the click's column, on
    // every row strictly between the faces.
    int across = 0;
    for (int r = top + 1; r < bottom; ++r) {
      bool ink = false;
      for (int x = side.x - 4; x <= side.x + 4; ++x) ink = ink || after.inked(x, r);
      across += ink ? 1 : 0;
    }
    EXPECT_EQ(across, bottom - top - 1) << "no frame across the wall at the opening's middle";
    // Nothing new beside the wall, on either side.
    const Rect above{side.x - 30, top - 30, 60, 28}, below{side.x - 30, bottom + 3, 60, 28};
    EXPECT_LT(after.differences(before, above), 3) << "drawn above the wall";
    EXPECT_LT(after.differences(before, below), 3) << "drawn below the wall";
  }

  // A plain opening from the lower side (the page's 1.4 m, 28 pixels), then Building ▸ Frame
  // clicked inside it, off its middle: the frame is drawn at once, its leaves' gap in the middle.
  const int xf = x0 + 200;
  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  s.Move(xf, bottom);
  s.Settle();
  s.Click(xf, bottom);
  s.Move(dehorsX, dehorsY);
  const Shot opened = s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Building", "Frame")) << s.error();
  s.Move(xf + 7, (top + bottom) / 2);
  s.Settle();
  s.Click(xf + 7, (top + bottom) / 2);
  s.Move(dehorsX, dehorsY);
  const Shot framed = s.Settle();
  s.Record("plan-frame");
  JOURNEY_QUIET(s);
  {
    int across = 0;
    for (int r = top + 1; r < bottom; ++r) {
      bool ink = false, avant = false;
      for (int x = xf - 4; x <= xf + 4; ++x) {
        ink = ink || framed.inked(x, r);
        avant = avant || opened.inked(x, r);
      }
      across += ink && !avant ? 1 : 0;
    }
    EXPECT_EQ(across, bottom - top - 1) << "the frame placed does not show in the opening";
    const Rect above{xf - 30, top - 30, 60, 28}, below{xf - 30, bottom + 3, 60, 28};
    EXPECT_LT(framed.differences(opened, above), 3) << "drawn above the wall";
    EXPECT_LT(framed.differences(opened, below), 3) << "drawn below the wall";
  }
  if (::testing::Test::HasFailure()) return;

  // The elevation from -Y with hidden lines: the wall's outline, and in each of the three openings
  // (sill 0.9 m on a wall of 2.5 m) the leaves' edges at the gap, in the middle, 1.4 m up.
  const Rect vue{w->x + 2, w->y + 44, w->w - 22, w->h - 64};
  ASSERT_TRUE(s.Menu("View", "Elevation from -Y")) << s.error();
  s.WaitIdle();
  s.Move(dehorsX, dehorsY);
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Perspective", "Hidden Lines")) << s.error();
  s.WaitIdle();
  s.Move(w->x + w->w - 9, w->y + w->h / 2 + 40);
  const Shot cache = s.Settle();
  s.Record("hidden-lines");
  JOURNEY_QUIET(s);
  const Rect mur = InkBox(cache, vue);
  ASSERT_GT(mur.w, 100) << "no wall in the elevation";
  // Along the wall from its left end (the plan's x0) to its right end, up from its bottom.
  const auto at = [&](int planX, double z) {
    return std::pair<int, int>{mur.x + (planX - x0) * (mur.w - 1) / (x1 - x0),
                               mur.y + mur.h - 1 - static_cast<int>(z / 2.5 * (mur.h - 1))};
  };

  // The shaded view of the same elevation (the OpenGL palette opened by its key): in each opening
  // the leaves' faces cover the hole on either side of the middle, the background shows through
  // the gap between them, and the wall stands under the sill.
  s.WaitIdle();
  s.Key("ctrl+alt+w");
  ASSERT_TRUE(s.WaitWindow("OpenGL")) << "no OpenGL palette";
  s.WaitIdle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("View", "OpenGL Shaded Faces")) << s.error();
  s.WaitIdle();
  s.Move(w->x + w->w - 9, w->y + w->h / 2 + 40);
  const Shot faces = s.Settle(60000, 200);
  s.Record("shaded");
  JOURNEY_QUIET(s);
  for (int planX : {x0 + 100, x0 + 300, xf}) {
    SCOPED_TRACE(planX);
    const auto [cx, cy] = at(planX, 1.4);
    const uint32_t fond = faces.at(cx, mur.y - 20);
    const int leaf = planX == xf ? 7 : 5;  // a quarter of the frame's width, in pixels
    EXPECT_NE(faces.at(cx - leaf, cy), fond)
        << "no left leaf at (" << cx - leaf << ", " << cy << ")";
    EXPECT_NE(faces.at(cx + leaf, cy), fond)
        << "no right leaf at (" << cx + leaf << ", " << cy << ")";
    bool gap = false;
    for (int x = cx - 2; x <= cx + 2; ++x) gap = gap || faces.at(x, cy) == fond;
    EXPECT_TRUE(gap) << "the hole does not show between the leaves at (" << cx << ", " << cy << ")";
    // The wall under the sill.
    const int sy = at(planX, 0.45).second;
    EXPECT_NE(faces.at(cx, sy), fond) << "no wall under the window at (" << cx << ", " << sy << ")";
  }

  // The hidden-line elevation taken above: the leaves' edges at the gap.
  for (int planX : {x0 + 100, x0 + 300, xf}) {
    SCOPED_TRACE(planX);
    const auto [cx, cy] = at(planX, 1.4);
    int ink = 0;
    for (int x = cx - 3; x <= cx + 3; ++x) ink += cache.inked(x, cy) ? 1 : 0;
    EXPECT_GT(ink, 0) << "no frame in the opening at (" << cx << ", " << cy << ")";
  }
}

namespace {

// Whether a column of the screen is inked on every row strictly between two rows.
bool Across(const Shot& shot, int x, int top, int bottom) {
  for (int r = top + 1; r < bottom; ++r)
    if (!shot.inked(x, r)) return false;
  return true;
}
// The same along a row, between two columns.
bool AcrossRow(const Shot& shot, int y, int left, int right) {
  for (int c = left + 1; c < right; ++c)
    if (!shot.inked(c, y)) return false;
  return true;
}

}  // namespace

// Opening with Frame pressed as a user presses: on each face line of a wall along x and 2 pixels
// inside it, and on a face line and 2 pixels inside the other face of a wall along y. Each press
// makes the window of the frame's width (1 m, 20 pixels): its jambs cross the wall 10 pixels
// either side of the press, and nothing crosses it in between but the leaves' ends and their gap.
TEST(Journey, OpeningsWithFrameEveryFace) {
  JOURNEY_SESSION(s, "openings-frame-faces");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const fs::path croisee = s.folder() / "casement.kiv";
  {
    std::string out;
    ASSERT_EQ(journey::Run({KIV_JOURNEY_CASEMENT, croisee.string()}, {}, &out), 0) << out;
  }
  const int dehorsX = w->x + 600, dehorsY = w->y + 500;

  // A wall along x, and one along y below it, apart.
  const int y = w->y + 200, x0 = w->x + 150, x1 = w->x + 550;
  const int xv = w->x + 350, yv0 = w->y + 260, yv1 = w->y + 480;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(x0, y);
  s.Click(x1, y);
  s.Click(xv, yv0);
  s.Click(xv, yv1);
  s.Move(dehorsX, dehorsY);
  const Shot walls = s.Settle();
  JOURNEY_QUIET(s);
  const Rect band = InkBox(walls, {x0 + 20, y - 20, 40, 40});
  const Rect bandV = InkBox(walls, {xv - 20, yv0 + 20, 40, 40});
  ASSERT_GT(band.h, 4) << "no wall along x drawn";
  ASSERT_GT(bandV.w, 4) << "no wall along y drawn";
  const int top = band.y, bottom = band.y + band.h - 1;
  const int left = bandV.x, right = bandV.x + bandV.w - 1;

  ASSERT_NO_FATAL_FAILURE(SillOf90(s));
  OpenPage(s, 16, 172, "Frames");
  JOURNEY_QUIET(s);
  ASSERT_NO_FATAL_FAILURE(ChooseLibrary(s, croisee));
  ASSERT_TRUE(s.Menu("Building", "Opening with Frame")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);

  struct Press {
    const char* name;
    int x, y;
    bool alongX;
  } presses[] = {
      {"upper face line", x0 + 60, top, true},
      {"2 px inside the upper face", x0 + 140, top + 2, true},
      {"lower face line", x0 + 220, bottom, true},
      {"2 px inside the lower face", x0 + 300, bottom - 2, true},
      {"left face line", left, yv0 + 60, false},
      {"2 px inside the right face", right - 2, yv0 + 150, false},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    s.Move(dehorsX, dehorsY);
    s.Settle();
    s.Move(p.x, p.y);
    s.Settle();
    s.Click(p.x, p.y);
    s.Move(dehorsX, dehorsY);
    const Shot after = s.Settle();
    s.Record(std::string("frame-") + p.name);
    JOURNEY_QUIET(s);
    // Along the wall from the press: the jambs 8 to 12 pixels away on either side, and no line
    // across the wall 4 to 6 pixels away (where a window as narrow as the wall is thick ends).
    const int c = p.alongX ? p.x : p.y;
    auto across = [&](int at) {
      return p.alongX ? Across(after, at, top, bottom) : AcrossRow(after, at, left, right);
    };
    for (int sens : {-1, 1}) {
      bool jamb = false;
      for (int d = 8; d <= 12; ++d) jamb = jamb || across(c + sens * d);
      EXPECT_TRUE(jamb) << "no jamb 1 m wide on side " << sens;
      for (int d = 4; d <= 6; ++d) EXPECT_FALSE(across(c + sens * d)) << "a line across at " << d;
    }
  }
}

// Building ▸ Opening beside a partition: a wall along x, a wall along y at its right end and a
// partition 4.8 m (96 pixels) left of it. With the pointer passed over the partition, a click
// 2 pixels into the room beside the right wall's face cuts the opening (1.4 m, 28 pixels) into the
// right wall; a click on the upper wall's face into that wall; a click in the middle of the room,
// far from every wall, makes nothing and says why.
TEST(Journey, OpeningsBesidePartition) {
  JOURNEY_SESSION(s, "openings-partition");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int dehorsX = w->x + 600, dehorsY = w->y + 500;
  const int ya = w->y + 120, yb = w->y + 440, xa = w->x + 150, xb = w->x + 450, xp = xb - 96;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(xa, ya);
  s.Click(xb, ya);
  s.Click(xb, ya);
  s.Click(xb, yb);
  s.Click(xp, ya);
  s.Click(xp, yb);
  s.Move(dehorsX, dehorsY);
  const Shot walls = s.Settle();
  JOURNEY_QUIET(s);
  const Rect haut = InkBox(walls, {xa + 20, ya - 20, 40, 40});
  const Rect droit = InkBox(walls, {xb - 20, ya + 100, 40, 40});
  const Rect cloison = InkBox(walls, {xp - 20, ya + 100, 40, 40});
  ASSERT_GT(haut.h, 4);
  ASSERT_GT(droit.w, 4);
  ASSERT_GT(cloison.w, 4);

  ASSERT_TRUE(s.Menu("Building", "Opening")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);
  struct Click {
    const char* name;
    int x, y;
    bool alongX;      // the wall clicked runs along x
    const Rect* mur;  // its band
  } clicks[] = {
      {"2 px into the room beside the right wall", droit.x - 2, w->y + 330, false, &droit},
      {"the upper wall's lower face line", xp + 48, haut.y + haut.h - 1, true, &haut},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.name);
    const Shot before = s.Settle();
    s.Move(xp, w->y + 250);
    s.Settle();
    s.Move(c.x, c.y);
    s.Settle();
    s.Click(c.x, c.y);
    s.Move(dehorsX, dehorsY);
    const Shot after = s.Settle();
    s.Record(std::string("opening-") + c.name);
    JOURNEY_QUIET(s);
    // The jambs across the clicked wall 14 pixels either side of the click.
    const Rect& m = *c.mur;
    for (int sens : {-1, 1}) {
      bool jamb = false;
      for (int d = 12; d <= 16; ++d) {
        jamb = jamb || (c.alongX ? Across(after, c.x + sens * d, m.y, m.y + m.h - 1)
                                 : AcrossRow(after, c.y + sens * d, m.x, m.x + m.w - 1));
      }
      EXPECT_TRUE(jamb) << "no jamb in the clicked wall on side " << sens;
    }
    // The partition unchanged.
    const Rect autour{cloison.x - 4, ya + 20, cloison.w + 8, yb - ya - 40};
    EXPECT_LT(after.differences(before, autour), 3) << "the partition changed";
  }
  // In the middle of the east room, far from every wall.
  const Shot before = s.Settle();
  s.Move(xp + 48, w->y + 280);
  s.Settle();
  s.Click(xp + 48, w->y + 280);
  s.Move(dehorsX, dehorsY);
  const Shot after = s.Settle();
  const std::vector<std::string> said = s.Said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("No wall under the click"), std::string::npos) << said[0];
  EXPECT_LT(after.differences(before, {xa, ya - 10, xb - xa + 10, yb - ya + 20}), 3);
}

// Building ▸ T Joint with real input: a wall stops 8 pixels short of another's upper face; the
// first click falls in it near its end, the second 2 pixels above the other wall's face, in the
// gap. The wall's sides now run down to that face, and nothing says the operation failed.
TEST(Journey, TJointBesideTheFace) {
  JOURNEY_SESSION(s, "t-joint-beside");
  const auto w = s.Window("Untitled");
  ASSERT_TRUE(w);
  const int dehorsX = w->x + 600, dehorsY = w->y + 500;
  const int xa = w->x + 150, xb = w->x + 550, yh = w->y + 350, xv = w->x + 300;
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Click(xa, yh);
  s.Click(xb, yh);
  s.Click(xv, w->y + 100);
  s.Click(xv, yh - 40);
  s.Move(dehorsX, dehorsY);
  const Shot walls = s.Settle();
  JOURNEY_QUIET(s);
  const Rect long_ = InkBox(walls, {xa + 200, yh - 20, 40, 40});
  const Rect arret = InkBox(walls, {xv - 20, w->y + 200, 40, 40});
  ASSERT_GT(long_.h, 4) << "no long wall drawn";
  ASSERT_GT(arret.w, 4) << "no stopped wall drawn";
  const int face = long_.y;
  // The stopped wall's end: the last row of its band's side line.
  int fin = w->y + 200;
  while (fin < face && walls.inked(arret.x, fin + 1)) ++fin;
  ASSERT_GT(face - fin, 4) << "the walls already meet";

  ASSERT_TRUE(s.Menu("Building", "T Joint")) << s.error();
  s.Settle();
  s.Lines();
  JOURNEY_QUIET(s);
  s.Move(xv, fin - 10);
  s.Settle();
  s.Click(xv, fin - 10);
  s.Move(xv + 80, face - 2);
  s.Settle();
  s.Click(xv + 80, face - 2);
  s.Move(dehorsX, dehorsY);
  const Shot joined = s.Settle();
  s.Record("t-joint");
  JOURNEY_QUIET(s);
  for (const std::string& line : s.Lines())
    EXPECT_EQ(line.find("could not be completed"), std::string::npos) << line;
  // Both side lines of the stopped wall run on through the gap to the face.
  for (const int x : {arret.x, arret.x + arret.w - 1}) {
    int inked = 0;
    for (int r = fin + 1; r < face; ++r) {
      bool ink = false;
      for (int dx = -1; dx <= 1; ++dx) ink = ink || joined.inked(x + dx, r);
      inked += ink ? 1 : 0;
    }
    EXPECT_EQ(inked, face - fin - 1) << "the side at x " << x << " does not reach the face";
  }
}
