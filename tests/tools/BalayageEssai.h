// A small two-room house for the tests that click around walls as a user does: four walls 30 cm
// thick and 2.7 m high on a closed outline of 10 m along x by 8 m along y, centred on the origin,
// mitred at the corners by L joints, and a partition along y at x = 0 stopped against the long
// walls by T joints. The grid is off after the house is built, so that a click lands on the pixel
// it is made on (5 cm a pixel in a new document); clicks are given as a model point of the plan
// and an offset in pixels. The table of the long faces tells which face a pixel is nearest.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "tools/FoncRaccord.h"

namespace balayage_essai {

// Lengths of the house, in units of 10 micrometres.
constexpr double kEpaisseur = 30000;   // thickness of every wall
constexpr double kHauteur = 270000;    // height of every wall
constexpr double kDemiX = 500000;      // the outline's axes at x = -kDemiX and x = kDemiX
constexpr double kDemiY = 400000;      // and at y = -kDemiY and y = kDemiY
constexpr double kDemiEp = kEpaisseur / 2;

// A long face of a wall: its line in the plan from (x0, y0) to (x1, y1) (the stretch of it that
// stays clear of the joints), the wall's face number, and the unit normal out of the wall.
struct FaceMaison {
  const char* nom;
  uint32_t mur;
  int face;
  double x0, y0, x1, y1;
  double nx, ny;
  // The point of the face at a fraction t of its stretch.
  double X(double t) const { return x0 + (x1 - x0) * t; }
  double Y(double t) const { return y0 + (y1 - y0) * t; }
};

class MaisonOutils : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    if (HasFatalFailure()) return;
    Construire();
  }

  // The walls drawn by the wall tool, each from one corner of the outline to the next turning
  // left (so that face 0 of each outer wall is inside the house), then joined.
  void Construire() {
    Blocs().fLargeur.Set(kEpaisseur);
    Blocs().fHauteur.Set(kHauteur);
    sud_ = Mur(-kDemiX, -kDemiY, kDemiX, -kDemiY);
    est_ = Mur(kDemiX, -kDemiY, kDemiX, kDemiY);
    nord_ = Mur(kDemiX, kDemiY, -kDemiX, kDemiY);
    ouest_ = Mur(-kDemiX, kDemiY, -kDemiX, -kDemiY);
    cloison_ = Mur(0, kDemiY, 0, -kDemiY);
    ASSERT_TRUE(sud_ != 0 && est_ != 0 && nord_ != 0 && ouest_ != 0 && cloison_ != 0);

    // L joints: near the end of each wall, then near the start of the next.
    ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));
    const double d = 30000;
    const double l[4][4] = {{kDemiX - d, -kDemiY, kDemiX, -kDemiY + d},
                            {kDemiX, kDemiY - d, kDemiX - d, kDemiY},
                            {-kDemiX + d, kDemiY, -kDemiX, kDemiY - d},
                            {-kDemiX, -kDemiY + d, -kDemiX + d, -kDemiY}};
    for (const auto& c : l) {
      Clic(c[0], c[1]);
      Clic(c[2], c[3]);
    }
    ASSERT_EQ(Vivants(kTypeRaccordL).size(), 4u) << Ligne();
    // T joints: the partition's end, then the long wall beside it.
    ASSERT_TRUE(host_.chooseCommand(kCmdRaccordT));
    Clic(0, kDemiY - 60000);
    Clic(100000, kDemiY);
    Clic(0, -kDemiY + 60000);
    Clic(100000, -kDemiY);
    ASSERT_EQ(Vivants(kTypeRaccordT).size(), 2u) << Ligne();
    // The partition runs from the north wall's inner face to the south wall's.
    ASSERT_TRUE(outils_essai::Proche(Coin(cloison_, 0), XPoint3(kDemiEp, kDemiY - kDemiEp, 0)));
    ASSERT_TRUE(outils_essai::Proche(Coin(cloison_, 1), XPoint3(kDemiEp, -kDemiY + kDemiEp, 0)));

    // Clicks land where they are made from now on.
    doc_->GetPrefs()->fTrame->fActive = 0;
  }

  // The long faces of the house: of each outer wall, face 0 inside and face 2 outside; of the
  // partition, face 0 towards +x and face 2 towards -x. Each runs from corner to corner, or to
  // the partition.
  std::vector<FaceMaison> Faces() const {
    const double a = kDemiX - kDemiEp, b = kDemiY - kDemiEp;  // inner faces
    const double A = kDemiX + kDemiEp, B = kDemiY + kDemiEp;  // outer faces
    return {
        {"south inner, east room", sud_, 0, kDemiEp, -b, a, -b, 0, 1},
        {"south inner, west room", sud_, 0, -a, -b, -kDemiEp, -b, 0, 1},
        {"south outer", sud_, 2, -A, -B, A, -B, 0, -1},
        {"east inner", est_, 0, a, -b, a, b, -1, 0},
        {"east outer", est_, 2, A, -B, A, B, 1, 0},
        {"north inner, east room", nord_, 0, a, b, kDemiEp, b, 0, -1},
        {"north inner, west room", nord_, 0, -kDemiEp, b, -a, b, 0, -1},
        {"north outer", nord_, 2, A, B, -A, B, 0, 1},
        {"west inner", ouest_, 0, -a, b, -a, -b, 1, 0},
        {"west outer", ouest_, 2, -A, B, -A, -B, -1, 0},
        {"partition, east side", cloison_, 0, kDemiEp, b, kDemiEp, -b, 1, 0},
        {"partition, west side", cloison_, 2, -kDemiEp, b, -kDemiEp, -b, -1, 0},
    };
  }

  // The pixel `n` pixels out of a face from its point (x, y) (into the wall when n < 0), and
  // `le` pixels along it.
  platform::Point PixelFace(const FaceMaison& f, double x, double y, int n, int le = 0) const {
    const platform::Point p = Pixel(x, y);
    const platform::Point o = Pixel(x + f.nx * 100000, y + f.ny * 100000);
    const platform::Point t = Pixel(x + f.ny * 100000, y - f.nx * 100000);
    auto signe = [](int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    return platform::Point{p.x + n * signe(o.x - p.x) + le * signe(t.x - p.x),
                           p.y + n * signe(o.y - p.y) + le * signe(t.y - p.y)};
  }
  // The pixel of a model point of the plan moved by (dx, dy) pixels.
  platform::Point PixelDecale(double x, double y, int dx, int dy) const {
    const platform::Point p = Pixel(x, y);
    return platform::Point{p.x + dx, p.y + dy};
  }
  // The model point of the plan shown at a pixel.
  XPoint3 Modele(platform::Point p) const {
    double x = 0, y = 0;
    d_->DeviceToUserCoord(p.x, p.y, &x, &y);
    return XPoint3(x, y, 0);
  }
  // The pointer comes to the pixel, then presses and releases there.
  void ClicPixel(platform::Point p, platform::Modifiers m = platform::kNoModifier) {
    host_.moveMouse(*vue_, p, m);
    host_.click(*vue_, p, m);
  }
  void ClicDecale(double x, double y, int dx, int dy) { ClicPixel(PixelDecale(x, y, dx, dy)); }

  // The face of the table nearest a pixel, with its distance in pixels; nullptr beyond `rayon`
  // pixels of every face.
  const FaceMaison* FacePlusProche(platform::Point p, double rayon, double* distance = nullptr) {
    faces_ = Faces();
    const XPoint3 m = Modele(p);
    const double pas = std::fabs(Modele(platform::Point{p.x + 1, p.y}).x - m.x);
    const FaceMaison* meilleure = nullptr;
    double dmin = 1e300;
    for (const FaceMaison& f : faces_) {
      const double ux = f.x1 - f.x0, uy = f.y1 - f.y0, l2 = ux * ux + uy * uy;
      double t = ((m.x - f.x0) * ux + (m.y - f.y0) * uy) / l2;
      t = t < 0 ? 0 : t > 1 ? 1 : t;
      const double d = std::hypot(m.x - f.X(t), m.y - f.Y(t)) / pas;
      if (d < dmin) dmin = d, meilleure = &f;
    }
    if (distance != nullptr) *distance = dmin;
    return dmin <= rayon ? meilleure : nullptr;
  }

  uint32_t sud_ = 0, est_ = 0, nord_ = 0, ouest_ = 0, cloison_ = 0;
  std::vector<FaceMaison> faces_;
};

}  // namespace balayage_essai
