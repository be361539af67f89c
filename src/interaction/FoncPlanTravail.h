// The working-plane tools: the plane set by pointing on a face or on an element's plane, on the
// median plane of a block, through three points, perpendicular to the current plane through two
// points, through a point (horizontal or parallel to itself), the side its normal faces chosen by
// a drag; and the section-plane tool, which sets a perpendicular plane and looks at it face-on.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "geometry/XPoint2.h"

class TDessin;
class TKivDoc;

// The plane of a face or of an element: a press on it, then the release orients the normal by the
// drag. 32010 the face nearest the press, 32011 the block's median plane parallel to that face;
// 32016 and 32019 the same on the face the press snapped onto.
class FoncChoixGreen : public FonctionEtat {
 public:
  static constexpr int16_t kFace = 32010;
  static constexpr int16_t kMediane = 32011;
  static constexpr int16_t kFaceCalee = 32016;
  static constexpr int16_t kMedianeCalee = 32019;

  explicit FoncChoixGreen(uint32_t commande);

  // 32016 and 32019 snap onto the surface of the elements alone.
  bool AvecSnapSpecial(uint32_t* masque) override;
  // The crosshair; while the button is held, the normal as the drag would orient it.
  void Reticule(XPoint3& point) override;
  // The press sets the plane (-1 with no element under it); the release orients its normal.
  int16_t Do() override;

 protected:
  // Two clicks, a press and its release at the same point taken: the base of the drag tools.
  FoncChoixGreen();

  XPoint2 fPosClic{0, 0};  // view point of the press
};

// The plane perpendicular to the working plane through two points (32012): the plane is set at
// the second press, and the drag from there orients its normal.
class FoncChoixGreenPer : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 32012;

  explicit FoncChoixGreenPer(uint32_t commande);

  // The crosshair; then the segment from the first click; then the normal arrow.
  void Reticule(XPoint3& point) override;
  int16_t Do2() override;
  int16_t Do3() override;
  int16_t Do() override;

 protected:
  XPoint2 fPosClic{0, 0};  // view point of the second click
};

// The working plane through a point (the element point near it, else the point itself): horizontal
// for 32239, parallel to itself for 32251.
class FoncChoixGreenH : public FonctionEtat {
 public:
  static constexpr int16_t kHorizontal = 32239;
  static constexpr int16_t kParallele = 32251;

  explicit FoncChoixGreenH(uint32_t commande);

  int16_t Do() override;
};

// The side the working plane's normal faces (32018): towards the viewer for a drag to the right or
// upwards, away from it otherwise.
class FoncChoixSensGreen : public FoncChoixGreen {
 public:
  static constexpr int16_t kCommande = 32018;

  FoncChoixSensGreen();

  bool AvecSnapSpecial(uint32_t* masque) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

// The plane through three points (32014), the element points near the clicks taken; the release
// of the third click orients its normal. Three points in a line make no plane and are refused.
class FoncGreen3Pt : public FoncChoixGreen {
 public:
  static constexpr int16_t kCommande = 32014;

  FoncGreen3Pt();

  bool AvecSnapSpecial(uint32_t* masque) override;
  // The crosshair; before the third press, a marker on the point the next click would take;
  // while it is held, the normal arrow.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

// The section-plane tool: a plane perpendicular to the working plane through two points, as
// FoncChoixGreenPer sets it, then shown face-on in the section view's camera slot (32204) or the
// cut view's (32207). It stays active: each later press or release orients the normal anew from
// the second click and shows the plane again. Once the view shows another camera slot (the plan
// chosen meanwhile), a press starts a new plane at its first click.
class FoncCoup : public FoncChoixGreenPer {
 public:
  static constexpr int16_t kSection = 32204;
  static constexpr int16_t kCoupe = 32207;

  explicit FoncCoup(uint32_t commande = kCoupe);

  int16_t DoMouseDown() override;
  int16_t Do() override;

 private:
  // The camera slot the tool shows its plane in.
  uint32_t Emplacement() const { return fCommande == kCoupe ? 3u : 4u; }
};

// The plan is shown again after a cut or section view: a working plane seen edge-on from above
// (the section plane left by the section-plane tool) gives no point of the plan, so the plan takes back the previous working
// plane when that one is seen from above, else the horizontal plane through the origin. The plane
// left is kept as the previous one.
void PlanTravailDuPlan(TKivDoc& doc, TDessin& d);

// Registers the tools in the tool command table, for drawing documents.
void EnregistrerPlanTravail();

// Whether the working plane of `d` is seen edge-on along the line of sight through the view point
// `v` (a vertical plane in a plan): a click there cannot be carried onto it.
bool PlanTravailDeChant(const TDessin& d, const XPoint2& v);
