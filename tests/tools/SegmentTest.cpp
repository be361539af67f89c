// The segment tools by clicks: bundles of parallel copies and their sides, fixed lengths, closed
// lines, chains mitred and L-joined at their corners, perpendicular and parallel segments against a
// picked one; the end moves, the joins and the cut between two segments; one undo step each and the
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "OutilsEssai.h"
#include "database/Action.h"
#include "database/Historique.h"
#include "elements/drafting/Segment3.h"
#include "params/CercleParam.h"
#include "params/SegParam.h"
#include "tools/FoncCercle.h"
#include "tools/FoncEditSegment.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;
using outils_essai::Trait;

namespace {

struct Bouts {
  XPoint3 a, b;
};

class SegmentTest : public DocumentOutils {
 protected:
  SegParam& Segs() { return *doc_->GetPrefs()->fSegParam; }
  bool Refuse(double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
  Bouts Ends(uint32_t id) {
    auto* s = static_cast<Segment3*>(base_->GetElemBase(id));
    Bouts r{{-1, -1, -1}, {-1, -1, -1}};
    if (s != nullptr) r = {s->GetPt1(), s->GetPt2()};
    base_->Unlock();
    return r;
  }
  // Whether a living segment joins a and b (either way).
  bool Existe(const XPoint3& a, const XPoint3& b) {
    for (uint32_t id : Vivants(kTypeSegment3)) {
      const Bouts e = Ends(id);
      if ((Proche(e.a, a, 1e-3) && Proche(e.b, b, 1e-3)) ||
          (Proche(e.a, b, 1e-3) && Proche(e.b, a, 1e-3)))
        return true;
    }
    return false;
  }
  uint32_t Segment(double x0, double y0, double x1, double y1) {
    EXPECT_TRUE(host_.chooseCommand(kCmdSeg));
    const size_t avant = Vivants(kTypeSegment3).size();
    Clic(x0, y0);
    Clic(x1, y1);
    const std::vector<uint32_t> v = Vivants(kTypeSegment3);
    return v.size() > avant ? v.back() : 0;
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
};

TEST_F(SegmentTest, OneLineKeepsTheSnappedReferencesAndABundleIsCentredOnTheClicks) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t s = Segment(0, 0, 500000, 0);
  ASSERT_NE(s, 0u);
  EXPECT_TRUE(Existe({0, 0, 0}, {500000, 0, 0}));
  Historique* h = nullptr;
  ASSERT_EQ(base_->GetElemBase(s)->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNumFonction(), kFnSeg2Pt);
  EXPECT_EQ(h->GetNbPntC(), 2u);
  EXPECT_EQ(h->GetNbParam(), 0u);
  base_->Unlock();

  // Three lines centred: free segments 1 cm either side and on the clicked line, one undo step.
  Segs().fNombre.Set(3);
  Segs().fTypeSegment = 2;
  const size_t avant = Vivants(kTypeSegment3).size();
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 300000);
  host_.moveMouse(*vue_, Pixel(400000, 300000));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), avant);
  Clic(500000, 300000);
  const std::vector<uint32_t> trois = Vivants(kTypeSegment3);
  ASSERT_EQ(trois.size(), avant + 3);
  for (double y : {310000.0, 300000.0, 290000.0})
    EXPECT_TRUE(Existe({0, y, 0}, {500000, y, 0})) << y;
  // The copies are built on free points.
  PntC* ref = nullptr;
  ASSERT_EQ(base_->GetElemBase(trois.back())->GetHistorique(&h), 0);
  ASSERT_EQ(h->GetPntCPtr(&ref, 1), 0);
  EXPECT_EQ(ref->GetType(), eALaVole);
  base_->Unlock();
  Annuler();
  EXPECT_EQ(Vivants(kTypeSegment3).size(), avant);
}

// Sides and variants, from clicks (0, 0) and (300000, 0), spacing 1 cm.
TEST_F(SegmentTest, SidesFixedLengthsOffsetAndClosedLines) {
  struct Cas {
    int16_t commande;
    uint32_t nombre;
    int32_t cote;
    std::vector<Bouts> attendus;
  };
  const std::vector<Cas> cas = {
      // Side 3 is on the right of the first-to-second direction, side 1 on the left.
      {kCmdSeg, 2, 3, {{{0, 0, 0}, {300000, 0, 0}}, {{0, -10000, 0}, {300000, -10000, 0}}}},
      {kCmdSeg, 2, 1, {{{0, 0, 0}, {300000, 0, 0}}, {{0, 10000, 0}, {300000, 10000, 0}}}},
      {kCmdSegLongueur, 1, 3, {{{0, 0, 0}, {100000, 0, 0}}}},
      {kCmdSegCentre, 1, 3, {{{100000, 0, 0}, {200000, 0, 0}}}},
      // One copy at index 1 whatever the count; centred, it still follows the count.
      {kCmdSegDecale, 4, 3, {{{0, -10000, 0}, {300000, -10000, 0}}}},
      {kCmdSegDecale, 1, 2, {{{0, -10000, 0}, {300000, -10000, 0}}}},
      // Two lines closed at both ends.
      {kCmdSegFerme,
       2,
       3,
       {{{0, 0, 0}, {300000, 0, 0}},
        {{0, -10000, 0}, {300000, -10000, 0}},
        {{0, 0, 0}, {0, -10000, 0}},
        {{300000, 0, 0}, {300000, -10000, 0}}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    Segs().fNombre.Set(c.nombre);
    Segs().fTypeSegment = c.cote;
    Segs().fLongueur.Set(100000);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Clic(0, 0);
    Clic(300000, 0);
    EXPECT_EQ(Vivants(kTypeSegment3).size(), c.attendus.size());
    for (const Bouts& b : c.attendus) EXPECT_TRUE(Existe(b.a, b.b));
    Annuler();
    EXPECT_TRUE(Vivants(kTypeSegment3).empty());
  }
}

TEST_F(SegmentTest, TheSideKeyCyclesAndNoLinesCountAsOne) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Segs().fTypeSegment = 3;
  Fonction* f = doc_->FonctionActive();
  for (int32_t attendu : {1, 2, 3}) {
    f->SwapParam1();
    EXPECT_EQ(Segs().fTypeSegment, attendu);
  }
  Segs().fNombre.Set(0);
  Clic(0, 0);
  Clic(300000, 0);
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 1u);
}

TEST_F(SegmentTest, AZeroLengthSegmentIsRefused) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 0);
  // One pixel aside snaps back onto the same grid point.
  std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
  platform::Point p = Pixel(0, 0);
  p.x += 1;
  host_.click(*vue_, p);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_TRUE(Vivants(kTypeSegment3).empty());
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

TEST_F(SegmentTest, AChainIsMitredAndJoinedAtItsCorners) {
  Segs().fNombre.Set(2);
  Segs().fTypeSegment = 3;
  doc_->GetPrefs()->fRaccordParam->fRaccord = 1;
  // The corner is moved in the previous leg itself, or in its history when it keeps one.
  for (uint8_t historique : {0, 1}) {
    SCOPED_TRACE(historique);
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = historique;
    ASSERT_TRUE(host_.chooseCommand(kCmdSegChaine));
    Clic(0, 0);
    Clic(500000, 0);
    Clic(500000, -400000);
    EXPECT_TRUE(Vivants(kTypeSegment3).empty());
    Clic(500000, -400000);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    // The clicked polyline and its copy 1 cm to the right, meeting at their corners.
    EXPECT_EQ(Vivants(kTypeSegment3).size(), 4u);
    EXPECT_TRUE(Existe({0, 0, 0}, {500000, 0, 0}));
    EXPECT_TRUE(Existe({500000, 0, 0}, {500000, -400000, 0}));
    EXPECT_TRUE(Existe({0, -10000, 0}, {490000, -10000, 0}));
    EXPECT_TRUE(Existe({490000, -10000, 0}, {490000, -400000, 0}));
    EXPECT_EQ(Vivants(kTypeAction).size(), 2u);
    Annuler();
    EXPECT_TRUE(Vivants(kTypeSegment3).empty());
    EXPECT_TRUE(Vivants(kTypeAction).empty());
  }

  // A chain left unfinished is built when another tool takes over; a lone vertex builds nothing.
  ASSERT_TRUE(host_.chooseCommand(kCmdSegChaine));
  Clic(0, 0);
  Clic(0, 300000);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 2u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSegChaine));
  Clic(200000, 0);
  Clic(200000, 0);
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 2u);
}

TEST_F(SegmentTest, PerpendicularAndParallelToAPickedSegment) {
  const uint32_t ref = Segment(0, 0, 500000, 0);
  ASSERT_NE(ref, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSegPerp));
  EXPECT_TRUE(Refuse(200000, 300000));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_FALSE(Refuse(250000, 0));
  Clic(100000, 100000);
  Clic(300000, 300000);
  EXPECT_TRUE(Existe({100000, 100000, 0}, {100000, 300000, 0}));
  // The reference stays: the next pair of clicks makes another one.
  Clic(200000, 100000);
  Clic(400000, 200000);
  EXPECT_TRUE(Existe({200000, 100000, 0}, {200000, 200000, 0}));
  Annuler();
  EXPECT_FALSE(Existe({200000, 100000, 0}, {200000, 200000, 0}));
  EXPECT_TRUE(Existe({100000, 100000, 0}, {100000, 300000, 0}));

  ASSERT_TRUE(host_.chooseCommand(kCmdSegPar));
  EXPECT_FALSE(Refuse(250000, 0));
  Clic(100000, 100000);
  Clic(300000, 300000);
  EXPECT_TRUE(Existe({100000, 100000, 0}, {300000, 100000, 0}));
  // A third click straight above the second gives nothing: said, and nothing added.
  const size_t avant = Vivants(kTypeSegment3).size();
  Clic(100000, 200000);
  EXPECT_TRUE(Refuse(100000, 400000));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), avant);
}

TEST_F(SegmentTest, TangentFromAPickedCircle) {
  const uint32_t autre = Segment(600000, -100000, 600000, 100000);
  ASSERT_NE(autre, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentre));
  Clic(0, 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdSegTang));
  // A segment is no circle.
  EXPECT_TRUE(Refuse(600000, 0));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  // Picked on its right, the tangent point on the right is taken.
  EXPECT_FALSE(Refuse(100000, 0));
  host_.moveMouse(*vue_, Pixel(0, 300000));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 1u);
  EXPECT_FALSE(Refuse(0, 200000));
  ASSERT_EQ(Vivants(kTypeSegment3).size(), 2u);
  const Bouts b = Ends(Vivants(kTypeSegment3)[1]);
  EXPECT_TRUE(Proche(b.a, {100000 * std::sqrt(3.0) / 2, 50000, 0}, 1e-3));
  EXPECT_TRUE(Proche(b.b, {0, 200000, 0}, 1e-3));
  // From inside the circle there is no tangent: said, nothing added.
  EXPECT_FALSE(Refuse(0, -100000));
  EXPECT_TRUE(Refuse(0, -50000));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 2u);
}

TEST_F(SegmentTest, JoinsMeetAtACornerOrReachTheTarget) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t s1 = Segment(0, 0, 400000, 0);
  const uint32_t s2 = Segment(500000, 100000, 500000, 400000);
  const uint32_t s3 = Segment(0, 200000, 300000, 200000);
  ASSERT_TRUE(s1 != 0 && s2 != 0 && s3 != 0);

  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordLSeg));
  EXPECT_FALSE(Refuse(380000, 0));
  EXPECT_FALSE(Refuse(500000, 120000));
  EXPECT_TRUE(Proche(Ends(s1).b, {500000, 0, 0}));
  EXPECT_TRUE(Proche(Ends(s1).a, {0, 0, 0}));
  EXPECT_TRUE(Proche(Ends(s2).a, {500000, 0, 0}));
  EXPECT_EQ(Vivants(kTypeAction).size(), 1u);
  Annuler();
  EXPECT_TRUE(Proche(Ends(s1).b, {400000, 0, 0}));
  EXPECT_TRUE(Vivants(kTypeAction).empty());

  // T: the end of s3 goes onto s2; the same segment twice does nothing; with Shift the target
  // stays and each further click extends another segment to it.
  const uint32_t s4 = Segment(0, 300000, 300000, 300000);
  ASSERT_NE(s4, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordTSeg));
  EXPECT_TRUE(Refuse(700000, 500000));
  EXPECT_FALSE(Refuse(280000, 200000));
  EXPECT_FALSE(Refuse(100000, 200000));
  EXPECT_TRUE(Proche(Ends(s3).b, {300000, 200000, 0}));
  EXPECT_FALSE(Refuse(280000, 200000));
  EXPECT_FALSE(Refuse(500000, 300000));
  EXPECT_TRUE(Proche(Ends(s3).b, {500000, 200000, 0}));
  EXPECT_TRUE(Proche(Ends(s3).a, {0, 200000, 0}));
  Clic(280000, 300000, platform::kShiftKey);
  EXPECT_TRUE(Proche(Ends(s4).b, {500000, 300000, 0}));
}

TEST_F(SegmentTest, TJoinReachesTheNearFaceOfABlockOrACircle) {
  // A wall 40 cm thick along x = 600000 (its faces at 580000 and 620000) and a circle of radius
  // 100000 about (300000, -500000).
  const uint32_t mur = Mur(600000, -200000, 600000, 600000);
  ASSERT_NE(mur, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentre));
  doc_->GetPrefs()->fCercleParam->fRayon.Set(100000);
  Clic(300000, -500000);
  const uint32_t s1 = Segment(0, 0, 400000, 0);
  const uint32_t s2 = Segment(300000, -100000, 300000, 200000);
  ASSERT_TRUE(s1 != 0 && s2 != 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdRaccordTSeg));
  EXPECT_FALSE(Refuse(380000, 0));
  EXPECT_FALSE(Refuse(600000, 100000));
  EXPECT_TRUE(Proche(Ends(s1).b, {580000, 0, 0}, 1e-6));
  EXPECT_TRUE(Proche(Ends(s1).a, {0, 0, 0}));
  EXPECT_FALSE(Refuse(300000, -80000));
  EXPECT_FALSE(Refuse(300000, -400000));
  EXPECT_TRUE(Proche(Ends(s2).a, {300000, -400000, 0}, 1e-6));
}

TEST_F(SegmentTest, EndMovesSlideMoveAndCarrySharedEnds) {
  const uint32_t s1 = Segment(0, 0, 300000, 0);
  const uint32_t s2 = Segment(300000, 0, 300000, 300000);
  const uint32_t s3 = Segment(300000, 0, 600000, 100000);
  ASSERT_TRUE(s1 != 0 && s2 != 0 && s3 != 0);

  // Nothing under the pick: said on the message line, the tool waits.
  ASSERT_TRUE(host_.chooseCommand(kCmdAllongerSeg));
  Clic(100000, 200000);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessagePasDeSegment));
  // Lengthened along its own line only.
  Clic(280000, 0);
  host_.moveMouse(*vue_, Pixel(400000, 100000));
  Clic(400000, 100000);
  EXPECT_TRUE(Proche(Ends(s1).b, {400000, 0, 0}));
  Annuler();
  EXPECT_TRUE(Proche(Ends(s1).b, {300000, 0, 0}));

  // From the pick to the second click the views leave the segment out: the rubber band alone
  // shows it. Another tool taken then shows it again where it was.
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFinSeg));
  Clic(20000, 0);
  host_.moveMouse(*vue_, Pixel(0, -100000));
  std::vector<Trait> vus = Traits();
  EXPECT_FALSE(Trace(vus, 0, 0, 300000, 0));
  EXPECT_TRUE(Trace(vus, 300000, 0, 300000, 300000));
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFinSeg));
  EXPECT_TRUE(Trace(Traits(), 0, 0, 300000, 0));
  Clic(20000, 0);
  Clic(0, -100000);
  vus = Traits();
  EXPECT_TRUE(Trace(vus, 0, -100000, 300000, 0));
  EXPECT_FALSE(Trace(vus, 0, 0, 300000, 0));
  EXPECT_TRUE(Proche(Ends(s1).a, {0, -100000, 0}));
  EXPECT_TRUE(Proche(Ends(s1).b, {300000, 0, 0}));

  // The shared end: all three segments follow.
  ASSERT_TRUE(host_.chooseCommand(kCmdDeplacerFinCommune));
  Clic(300000, 20000);
  Clic(300000, -100000);
  EXPECT_TRUE(Proche(Ends(s1).b, {300000, -100000, 0}));
  EXPECT_TRUE(Proche(Ends(s2).a, {300000, -100000, 0}));
  EXPECT_TRUE(Proche(Ends(s3).a, {300000, -100000, 0}));
  Annuler();
  EXPECT_TRUE(Proche(Ends(s2).a, {300000, 0, 0}));
}

TEST_F(SegmentTest, TheCutRemovesThePartBetweenTwoSegments) {
  const uint32_t g = Segment(0, 0, 0, 400000);
  const uint32_t d = Segment(200000, 0, 200000, 400000);
  const uint32_t c = Segment(-100000, 200000, 300000, 200000);
  ASSERT_TRUE(g != 0 && d != 0 && c != 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdTrimT));
  Clic(0, 150000);
  Clic(200000, 250000);
  // The crossing segment is gone; two pieces remain outside the two lines.
  const std::vector<uint32_t> v = Vivants(kTypeSegment3);
  EXPECT_EQ(std::count(v.begin(), v.end(), c), 0);
  EXPECT_TRUE(Existe({-100000, 200000, 0}, {0, 200000, 0}));
  EXPECT_TRUE(Existe({300000, 200000, 0}, {200000, 200000, 0}));
  Annuler();
  EXPECT_TRUE(Existe({-100000, 200000, 0}, {300000, 200000, 0}));
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 3u);

  // A crossing segment that stops short of a click's line: refused, nothing changed.
  const uint32_t court = Segment(-100000, 300000, 100000, 300000);
  ASSERT_NE(court, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdTrimT));
  Clic(0, 250000);
  std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
  Clic(200000, 350000);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_TRUE(Existe({-100000, 300000, 0}, {100000, 300000, 0}));
}

}  // namespace
