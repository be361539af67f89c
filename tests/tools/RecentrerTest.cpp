// Edit > Recentre on elements built from their construction histories: the histories move with
// the elements, so that a replay afterwards leaves everything where the command put it, and what
// is drawn there is picked there.
#include <gtest/gtest.h>

#include <vector>

#include "OutilsEssai.h"
#include "elements/drafting/Segment3.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

constexpr int16_t kCommandeRecentrer = 23006;
constexpr int16_t kCommandeRejouer = 32229;

class RecentrerTest : public DocumentOutils {
 protected:
  // Every corner of the blocks and every end of the segments, in identifier order.
  std::vector<XPoint3> Points() {
    std::vector<XPoint3> out;
    for (uint32_t id : Vivants(kTypeBloc))
      for (uint32_t i = 0; i < 8; ++i) out.push_back(Coin(id, i));
    for (uint32_t id : Vivants(kTypeSegment3)) {
      auto* s = static_cast<Segment3*>(base_->GetElemBase(id));
      out.push_back(s->GetPt1());
      out.push_back(s->GetPt2());
      base_->Unlock();
    }
    return out;
  }
  static bool Pareils(const std::vector<XPoint3>& a, const std::vector<XPoint3>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Proche(a[i], b[i], 1e-6)) return false;
    return true;
  }
};

TEST_F(RecentrerTest, ElementsWithHistoriesStayWhereRecentrePutThem) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 200000);
  Clic(500000, 200000);
  const std::vector<uint32_t> segments = Vivants(kTypeSegment3);
  ASSERT_EQ(segments.size(), 1u);
  for (uint32_t id : {Vivants(kTypeBloc).front(), segments.front()}) {
    EXPECT_TRUE(base_->GetElemBase(id)->HasHistorique()) << id;
    base_->Unlock();
  }
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
  const std::vector<XPoint3> avant = Points();

  // The wall spans y -20000..200000 with the segment and z 0..250000: the model moves by
  // (-250000, -90000, -125000).
  ASSERT_TRUE(host_.chooseCommand(kCommandeRecentrer));
  app_.processCommands();
  const std::vector<XPoint3> centre = Points();
  ASSERT_EQ(centre.size(), avant.size());
  for (size_t i = 0; i < avant.size(); ++i)
    EXPECT_TRUE(Proche(centre[i], avant[i] + XVecteur3(-250000, -90000, -125000), 1e-6)) << i;

  // Rebuilt from the histories, nothing moves.
  ASSERT_TRUE(host_.chooseCommand(kCommandeRejouer));
  app_.processCommands();
  EXPECT_TRUE(Pareils(Points(), centre));

  // The segment is picked where it is drawn now.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeOutilDefaut));
  const XPoint2 milieu = d_->Projette(XPoint3(0, 110000, -125000));
  double px = 0, py = 0;
  d_->UserToDeviceCoord(milieu.x, milieu.y, &px, &py);
  const platform::Point ou{static_cast<int32_t>(std::lround(px)),
                           static_cast<int32_t>(std::lround(py))};
  host_.moveMouse(*vue_, ou);
  host_.click(*vue_, ou);
  app_.processCommands();
  ElemBase* s = base_->GetElemBase(segments.front());
  EXPECT_TRUE(s != nullptr && s->Is(kElemSelect));
  base_->Unlock();
}

}  // namespace
