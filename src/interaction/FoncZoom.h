// The zoom family (31007 to 31022, 31044): the commands that change the drawing view's centre and
// scale at once, and the three one-shot zoom tools: a zoom box (FoncZoom), a zoom by a fixed factor
// on a clicked point (FoncZoomP) and a dynamic zoom that follows the pointer (FoncZoomD).
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "geometry/Rect2.h"
#include "geometry/XPoint2.h"

class TKivDoc;

// The zoom box: a press and a release give two opposite corners; the view is fitted to the box.
class FoncZoom : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 31012;

  explicit FoncZoom(int16_t commande);

  // No snapping: the corners are the positions as clicked.
  bool AvecSnapSpecial(uint32_t* masque) override;
  void Reticule(XPoint3&) override {}
  // The widened box from the first corner to the pointer, or a cross through the pointer.
  void Reticule2(XPoint3& point) override;
  int16_t Do() override;

  // The rectangle centred between a and b, widened along one axis to the proportions of the
  // view's current rectangle; false when a and b are the same point.
  bool GetRectZoom(Rect2& rect, const XPoint2& a, const XPoint2& b) const;
};

// A zoom on the clicked point by a factor k: 0 full size (one length unit per pixel), otherwise
// the scale multiplied by k (1 re-centres only).
class FoncZoomP : public FonctionEtat {
 public:
  explicit FoncZoomP(int16_t commande) : FonctionEtat(static_cast<uint32_t>(commande)) {
    fNbClicks = 1;
  }

  int16_t IFoncZoomP(TKivDoc* doc, int16_t commande, uint32_t facteur);
  void Reticule(XPoint3&) override {}
  // The rectangle the view will show around the pointer, and the cross through the pointer.
  void Reticule2(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetFacteur() const { return fFacteur; }

 private:
  // The scale the factor gives from n / d; false when it leaves the range of a long.
  bool NouvelleEchelle(int32_t n, int32_t d, int32_t* num, int32_t* den) const;
  Rect2 RectApercu(const XPoint2& centre) const;

  uint32_t fFacteur = 1;
};

// The dynamic zoom: click 1 fixes the centre; moving the pointer up enlarges and down shrinks, the
// whole view drawn at the scale it would take; click 2 keeps it.
class FoncZoomD : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 31044;

  explicit FoncZoomD(int16_t commande);

  void Reticule(XPoint3& point) override;
  void Reticule2(XPoint3& point) override;
  bool AutoFlush() override { return false; }
  // Click 1 saves the view's centre and scale and starts at the factor 1.
  int16_t Do0() override;
  int16_t Do() override;

  double GetFacteur() const { return fFacteur; }

 private:
  // The live factor for a pointer at height qy, from click 1 at py.
  double Facteur(double py, double qy) const;

  XPoint2 fCentreGarde{0, 0};
  int32_t fNumGarde = 1;
  int32_t fDenGarde = 1;
  double fFacteur = 1.0;
};

// The commands of the family: 0 handled, 2 for a number that is not a zoom command, or the failure
// of a tool's initialisation.
int16_t DoCmdZoom(TKivDoc& doc, int16_t commande);
// Registers the family in the tool command table.
void EnregistrerZoom();
