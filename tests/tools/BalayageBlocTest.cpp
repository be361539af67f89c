// The tools that pick a wall, a face or a room by the pointer, clicked as a user clicks: on a grid
// of pixels around every long face of the two-room house (on the face line, 1 to 3 pixels inside
// and outside it, near its ends) and around the T joints. After each click a table of invariants
// holds: the face tools move the face of the clicked wall nearest the click and change no other
// wall, or change nothing and say so; an automatic room is the room that holds the click; a T
// joint puts the partition's end on the face of the wall clicked, or makes nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BalayageEssai.h"
#include "elements/drafting/ContourPiece.h"
#include "params/ElargirBlocParam.h"
#include "tools/FoncEditBloc.h"
#include "tools/FoncPiece.h"

using balayage_essai::FaceMaison;
using balayage_essai::kDemiEp;
using balayage_essai::kDemiX;
using balayage_essai::kDemiY;

namespace {

using Coins = std::array<XPoint3, 8>;

class BalayageBlocTest : public balayage_essai::MaisonOutils {
 protected:
  std::vector<uint32_t> Murs() const { return {sud_, est_, nord_, ouest_, cloison_}; }
  std::map<uint32_t, Coins> Etat() {
    std::map<uint32_t, Coins> r;
    for (uint32_t id : Murs())
      for (uint32_t i = 0; i < 8; ++i) r[id][i] = Coin(id, i);
    return r;
  }
  static bool Meme(const XPoint3& a, const XPoint3& b) { return (a - b).Norme() <= 1.0; }
  static bool Memes(const std::map<uint32_t, Coins>& a, const std::map<uint32_t, Coins>& b) {
    for (const auto& [id, c] : a)
      for (int i = 0; i < 8; ++i)
        if (!Meme(c[i], b.at(id)[i])) return false;
    return true;
  }

  static double DistanceSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p) {
    const double ux = b.x - a.x, uy = b.y - a.y, l2 = ux * ux + uy * uy;
    double t = l2 > 0 ? ((p.x - a.x) * ux + (p.y - a.y) * uy) / l2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - a.x - ux * t, p.y - a.y - uy * t);
  }
  // Whether the point of the plan lies in the wall's footprint (within a length unit).
  static bool Dans(const Coins& c, const XPoint3& p) {
    bool gauche = false, droite = false;
    for (int i = 0; i < 4; ++i) {
      const XPoint3 &a = c[i], &b = c[(i + 1) % 4];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      const double cote = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / l;
      if (cote > 1.0) gauche = true;
      if (cote < -1.0) droite = true;
    }
    return !(gauche && droite);
  }
  // Whether the wall `mur` holds the point or passes nearest it (to within a length unit: on the
  // line where two walls meet, either).
  bool ParmiLesPlusProches(const std::map<uint32_t, Coins>& murs, const XPoint3& p, uint32_t mur) {
    std::map<uint32_t, double> d;
    double dmin = 1e300;
    for (const auto& [id, c] : murs) {
      d[id] = 1e300;
      for (int i = 0; i < 4; ++i) d[id] = std::min(d[id], DistanceSegment(c[i], c[(i + 1) % 4], p));
      if (Dans(c, p)) d[id] = 0.0;
      dmin = std::min(dmin, d[id]);
    }
    return d.at(mur) <= dmin + 1.0;
  }
  // The side face of the wall nearest the point (by the bottom edges), and whether another face
  // is as near to within a length unit.
  static int FaceProche(const Coins& c, const XPoint3& p, bool* egalite) {
    double d[4];
    for (int i = 0; i < 4; ++i) d[i] = DistanceSegment(c[i], c[(i + 1) % 4], p);
    const int f = static_cast<int>(std::min_element(d, d + 4) - d);
    *egalite = false;
    for (int i = 0; i < 4; ++i)
      if (i != f && std::fabs(d[i] - d[f]) <= 1.0) *egalite = true;
    return f;
  }

  // The clicks of the sweep: around each long face, at three places along it and from three
  // pixels inside to three outside; around each end of the partition, on a square of pixels.
  std::vector<platform::Point> Clics() const {
    std::vector<platform::Point> v;
    for (const FaceMaison& f : Faces())
      for (double t : {0.03, 0.5, 0.97})
        for (int n = -3; n <= 3; ++n) v.push_back(PixelFace(f, f.X(t), f.Y(t), n));
    for (double y : {kDemiY - kDemiEp, -kDemiY + kDemiEp})
      for (int dx = -4; dx <= 4; dx += 2)
        for (int dy = -4; dy <= 4; dy += 2) v.push_back(PixelDecale(0, y, dx, dy));
    return v;
  }
  // Whether a change of wall `a` carries over to wall `b` through their joints: the outer walls
  // are mitred to their neighbours, the partition stopped against the long walls.
  bool Joints(uint32_t a, uint32_t b) const {
    const auto paire = [&](uint32_t x, uint32_t y) {
      return (a == x && b == y) || (a == y && b == x);
    };
    for (uint32_t longs : {sud_, nord_})
      if (paire(longs, est_) || paire(longs, ouest_)) return true;
    return (a == sud_ || a == nord_) && b == cloison_;
  }
  // A corner of a search area that holds the whole house, from a click within it.
  void CoinLoin(const XPoint3& m) { Clic(m.x > 0 ? -700000 : 700000, m.y > 0 ? -600000 : 600000); }
  // Whether the message line says something other than a prompt of the tool.
  bool Dit(uint32_t commande) const {
    const std::string l = Ligne();
    if (l.empty()) return false;
    for (int32_t etape = 0; etape < 3; ++etape) {
      const char* invite = Fonction::GetTexte(commande, etape);
      if (invite != nullptr && *invite != 0 && l.find(invite) != std::string::npos) return false;
    }
    return true;
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
};

// Push or pull a face by the distance of the settings (10 cm): one click.
TEST_F(BalayageBlocTest, FaceToolsMoveTheFaceNearestTheClickOfTheWallClicked) {
  const double distance = 10000;
  doc_->GetPrefs()->fElargirBlocParam->fElargissement.Set(distance);
  const std::map<uint32_t, Coins> avant = Etat();
  ASSERT_EQ(Clics().size(), 12u * 3 * 7 + 2 * 25);
  for (int16_t commande : {kCmdElargirBloc, kCmdRetrecirBloc}) {
    for (const platform::Point& pixel : Clics()) {
      const XPoint3 m = Modele(pixel);
      SCOPED_TRACE(::testing::Message() << "command " << commande << ", click " << m.x << ", "
                                        << m.y << " (pixel " << pixel.x << ", " << pixel.y << ")");
      std::vector<uint32_t> sous;
      for (const auto& [id, c] : avant)
        if (Dans(c, m)) sous.push_back(id);
      ASSERT_TRUE(host_.chooseCommand(commande));
      const uint32_t nb = base_->GetNbElem();
      base_->Unlock();
      gAfficheMessageBuffer[0] = 0;
      ClicPixel(pixel);
      const std::map<uint32_t, Coins> apres = Etat();
      std::vector<uint32_t> changes;
      for (const auto& [id, c] : avant)
        for (int i = 0; i < 8; ++i)
          if (!Meme(c[i], apres.at(id)[i])) {
            changes.push_back(id);
            break;
          }
      if (sous.empty()) {
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(Ligne(), GetKivMessage(kMessagePasDeBloc));
        continue;
      }
      // The wall clicked changes; of the others only those joined to it, which follow it. An
      // end face pushed is held back by its joint: the walls may stay as they were.
      uint32_t mur = 0;
      for (uint32_t id : changes)
        if (std::find(sous.begin(), sous.end(), id) != sous.end()) mur = id;
      if (changes.empty()) {
        // On a T joint's line the partition's end is as near as the long wall's face.
        bool tenue = false;
        for (uint32_t id : sous) {
          bool egalite = false;
          const int f = FaceProche(avant.at(id), m, &egalite);
          tenue = tenue || egalite || f == 1 || f == 3;
        }
        EXPECT_TRUE(tenue) << Ligne();
      } else {
        ASSERT_NE(mur, 0u) << Ligne();
        for (uint32_t id : changes)
          EXPECT_TRUE(id == mur || Joints(mur, id)) << "wall " << id << " changed with " << mur;
        bool egalite = false;
        const int f = FaceProche(avant.at(mur), m, &egalite);
        // The face's corners move across it; the others stay.
        const std::array<int, 4> siens = {f, (f + 1) % 4, f + 4, (f + 1) % 4 + 4};
        for (int i = 0; i < 8 && !egalite; ++i) {
          const bool sien = std::find(siens.begin(), siens.end(), i) != siens.end();
          EXPECT_EQ(!Meme(avant.at(mur)[i], apres.at(mur)[i]), sien)
              << "wall " << mur << ", face " << f << ", corner " << i << " from "
              << avant.at(mur)[i].x << ", " << avant.at(mur)[i].y << " to " << apres.at(mur)[i].x
              << ", " << apres.at(mur)[i].y;
        }
      }
      // Without histories the edit changes the wall alone, in a step of its own.
      const bool ajout = base_->GetNbElem() != nb;
      base_->Unlock();
      if (!ajout && changes.empty()) continue;
      Annuler();
      ASSERT_TRUE(Memes(Etat(), avant));
    }
  }
}

// An automatic room by a click and a search corner far beyond the house: the room of the click,
// between the faces of its walls; a click in a wall makes none and says so.
TEST_F(BalayageBlocTest, AnAutomaticRoomIsTheRoomThatHoldsTheClick) {
  const double a = kDemiX - kDemiEp, b = kDemiY - kDemiEp;
  const std::map<uint32_t, Coins> murs = Etat();
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
  int32_t dansUnePiece = 0, dansLesMurs = 0;
  for (const platform::Point& pixel : Clics()) {
    const XPoint3 m = Modele(pixel);
    SCOPED_TRACE(::testing::Message() << "click " << m.x << ", " << m.y);
    // Within a room or on the face of one of its walls; outside the house the room is the area
    // about it.
    const bool dedans = std::fabs(m.x) >= kDemiEp && std::fabs(m.x) <= a && std::fabs(m.y) <= b;
    if (!dedans) continue;
    ++dansUnePiece;
    const size_t n = Vivants(kTypeContourPiece).size();
    gAfficheMessageBuffer[0] = 0;
    ClicPixel(pixel);
    CoinLoin(m);
    const std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
    ASSERT_EQ(pieces.size(), n + 1) << Ligne();
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    auto* p = static_cast<ContourPiece*>(base_->GetElemBase(pieces.back()));
    XPoint3 q;
    for (uint32_t i = 0; p->GetPt(&q, i) == 0; ++i) {
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    const double surface = p->GetSurface(nullptr);
    base_->Unlock();
    const bool est = m.x > 0;
    EXPECT_NEAR(x0, est ? kDemiEp : -a, 1);
    EXPECT_NEAR(x1, est ? a : -kDemiEp, 1);
    EXPECT_NEAR(y0, -b, 1);
    EXPECT_NEAR(y1, b, 1);
    EXPECT_NEAR(surface, (a - kDemiEp) * 2 * b / 1e10, 1e-4);
    ClicPixel(pixel);  // its label
  }
  // A click in a wall (clear of its faces: on a face the floor meets it): no room, and a message.
  for (const platform::Point& pixel : Clics()) {
    const XPoint3 m = Modele(pixel);
    bool dansUnMur = false;
    for (const auto& [id, c] : murs) {
      double d = 1e300;
      for (int i = 0; i < 4; ++i) d = std::min(d, DistanceSegment(c[i], c[(i + 1) % 4], m));
      dansUnMur = dansUnMur || (Dans(c, m) && d > 2.0);
    }
    if (!dansUnMur) continue;
    ++dansLesMurs;
    SCOPED_TRACE(::testing::Message() << "click " << m.x << ", " << m.y);
    const size_t n = Vivants(kTypeContourPiece).size();
    gAfficheMessageBuffer[0] = 0;
    ClicPixel(pixel);
    CoinLoin(m);
    EXPECT_EQ(Vivants(kTypeContourPiece).size(), n);
    EXPECT_TRUE(Dit(kCmdPieceAuto)) << Ligne();
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  }
  // Of the sweep's 302 clicks, 108 fall in a room and 140 in a wall today; the view's scale moves
  // a few across the faces, not the bulk of them.
  EXPECT_GE(dansUnePiece, 90);
  EXPECT_GE(dansLesMurs, 120);
}

// The partition's north end T-joined again to the north wall, the first click around its end,
// the second around the north wall's inner face, in the walls or a few pixels beside them: either
// the end lies on that face as before, or nothing changed and the message line says why.
TEST_F(BalayageBlocTest, ATJointJoinsTheWallsClickedOrSaysWhyNot) {
  const std::map<uint32_t, Coins> avant = Etat();
  const double b = kDemiY - kDemiEp;
  std::vector<platform::Point> premiers, seconds;
  for (int dx = -4; dx <= 4; ++dx) premiers.push_back(PixelDecale(0, b - 60000, dx, 0));
  for (int dy = -4; dy <= 4; ++dy) premiers.push_back(PixelDecale(0, b, 0, dy));
  for (int dy = -4; dy <= 4; dy += 2) seconds.push_back(PixelDecale(100000, b, 0, dy));
  for (const platform::Point& p1 : premiers) {
    for (const platform::Point& p2 : seconds) {
      const XPoint3 m1 = Modele(p1), m2 = Modele(p2);
      SCOPED_TRACE(::testing::Message()
                   << "clicks " << m1.x << ", " << m1.y << " then " << m2.x << ", " << m2.y);
      ASSERT_TRUE(host_.chooseCommand(kCmdRaccordT));
      const uint32_t nb = base_->GetNbElem();
      base_->Unlock();
      gAfficheMessageBuffer[0] = 0;
      ClicPixel(p1);
      const bool dit = Dit(kCmdRaccordT);
      ClicPixel(p2);
      const bool fait = base_->GetNbElem() != nb;
      base_->Unlock();
      if (!fait) {
        EXPECT_TRUE(Memes(Etat(), avant));
        EXPECT_TRUE(dit || Dit(kCmdRaccordT)) << Ligne();
        continue;
      }
      // The partition against the wall's inner face, the walls as they were: each click took the
      // wall it lies in or beside.
      EXPECT_TRUE(ParmiLesPlusProches(avant, m1, cloison_)) << Ligne();
      EXPECT_TRUE(ParmiLesPlusProches(avant, m2, nord_)) << Ligne();
      const std::map<uint32_t, Coins> apres = Etat();
      for (uint32_t id : Murs())
        for (int i = 0; i < 8; ++i)
          EXPECT_TRUE(Meme(avant.at(id)[i], apres.at(id)[i])) << "wall " << id << ", corner " << i;
      Annuler();
    }
  }
}

}  // namespace
