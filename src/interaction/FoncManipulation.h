// The manipulation tools: the selection moved, turned, mirrored or scaled by snapped clicks, in
// place or by copies (commands 11000 to 11020). Two clicks (FoncManipulation), one click
// (FoncManipulation1: half turns and fixed rotations) or three (FoncManipulation3: rotations and
// arcs about a centre); with nothing selected the first click selects the element under it.
#pragma once

#include <cstdint>

#include "interaction/FoncSelect.h"

class FoncManipulation : public FoncSelect {
 public:
  explicit FoncManipulation(uint32_t commande);

  // The Shift angle constraint applies to every click.
  bool AvecContrainte(XPoint2&) override { return true; }
  // The selection previewed under the transform the pointer would give, once one click is missing.
  void Reticule(XPoint3& point) override;
  // Transforms the selection; a selection made by the first click is dropped again.
  int16_t Do() override;
  // Option at a click (but for the fixed rotations) clears the selection and starts again.
  int16_t Do0() override;
  // With nothing selected, selects the element under the click.
  int16_t Do1() override;

  bool SelectionParPremierClic() const { return fSelectionPremierClic != 0; }

 protected:
  // Click n's point, from its point reference.
  XPoint3 Clic(int16_t n) const;
  // After an action: the first click's selection dropped, the view redrawn, the band drawn again,
  // step 0.
  void Finir();

  uint8_t fSelectionPremierClic = 0;
};

class FoncManipulation1 : public FoncManipulation {
 public:
  explicit FoncManipulation1(uint32_t commande);
  void Reticule(XPoint3& point) override { Fonction::Reticule(point); }
  int16_t Do() override;
};

class FoncManipulation3 : public FoncManipulation {
 public:
  explicit FoncManipulation3(uint32_t commande);
  int16_t Do() override;
  // The three-point rotations take their last click in the plane through the centre parallel to
  // the working plane, when the selection parameters ask for it.
  bool UseAutreGreen(XPoint3& origine, XVecteur3& normale) override;
};

// The manipulation commands in the tool command table.
void EnregistrerManipulation();
