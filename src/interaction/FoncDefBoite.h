// The box tool and the base of the element-editing tools. FoncDefBoite: two clicks give two
// opposite corners of the database's box, the axis-aligned working volume the database shows and
// the base parameters keep. FoncDeformer: one click picks the element a concrete tool edits.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class FoncDefBoite : public FonctionT {
 public:
  static constexpr int16_t kCommande = 32208;

  explicit FoncDefBoite(int16_t commande) : FonctionT(static_cast<uint32_t>(commande)) {}

  // The base crosshair; with the first corner in, the box between it and the point.
  void Reticule(XPoint3& point) override;
  // Stores the box of the two corners (minimum and maximum per coordinate) in the database and
  // the base parameters, then redraws; -1 when the corners are the same point.
  int16_t Do() override;

  // Builds the tool of command 32208: the box is shown first (base parameters and database).
  static int16_t Commande(TKivDoc& doc, int16_t commande);
};

class FoncDeformer : public FonctionT {
 public:
  explicit FoncDeformer(uint32_t commande);

  int16_t Do() override { return -1; }
  // The edited element's family is drawn again, which takes off the marks the tool put on it.
  void DoBeforeDelete(int16_t suivante) override;

  uint32_t GetElementEdite() const { return fElementEdite; }
  void SetElementEdite(uint32_t id) { fElementEdite = id; }

 protected:
  uint32_t fElementEdite = 0;  // the element being edited, 0 when none
};
