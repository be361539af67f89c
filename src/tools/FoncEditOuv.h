// The edits of an opening already cut: one of its jambs, its sill or its head moved to a point
// (1101) or with the opposite face following symmetrically (1102), the whole opening shifted by the
// vector between two clicks (1122), its property dialog (1107); and the pipette, which copies the
// parameters of any element under the pointer into the parameter blocks (31054, 31055).
#pragma once

#include <cstdint>

#include "tools/FoncOuv.h"

constexpr int16_t kCmdDeformerOuv = 1101;     // a face of the opening moved to a point
constexpr int16_t kCmdDeformerOuvSym = 1102;  // a face and its opposite moved symmetrically
constexpr int16_t kCmdEditOuv = 1107;         // the opening's property dialog
constexpr int16_t kCmdDeplacerOuv = 1122;     // the opening shifted by the vector of two clicks
constexpr int16_t kCmdPipette = 31054;        // an element's parameters into its kind's block
constexpr int16_t kCmdPipetteCommun = 31055;  // an element's common part into every block

// Nothing under the first click of a face or shift edit.
constexpr int16_t kMessageOuvRienSousClic = 158;
// Question: an opening with a history cannot be edited as a copy.
constexpr int16_t kMessageCopieOuvHistorique = 157;
// No jamb, sill or head of the picked opening near the first click.
constexpr int16_t kMessageOuvSansFace = 619;

// Two clicks: the first picks the opening (the one under it, else the one the pointer passed over
// last) and the face nearest it among the jambs, the sill and the head; the second gives where
// that face goes (1101, 1102) or the end of the shift (1122). The edit is an action on the opening,
// replayed with the model, and one undo step.
class FoncDeformerOuv : public FoncEffaceOuv {
 public:
  explicit FoncDeformerOuv(uint32_t commande);

  // The document's snap set, not the openings' faces.
  bool AvecSnapSpecial(uint32_t*) override { return false; }
  // An edit left half-way shows its opening again.
  void DoBeforeDelete(int16_t suivante) override;
  // Before the pick, the opening under the pointer; after it, a copy edited towards the pointer.
  void Reticule(XPoint3& point) override;
  // First click: picks (message 158 when nothing is picked). Second: edits; 0 (message 619 when no
  // face of the opening is near the first click), or -1 when the copy is refused, there is no
  // room or the edit fails.
  int16_t Do() override;

  // The copy of the opening with the edit towards q applied: false when it cannot be made.
  bool Apercu(const Ouv& ouv, const XPoint3& p1, const XPoint3& q, Ouv& copie) const;

 private:
  int16_t Editer(uint32_t id);
};

// One click on an opening opens its property dialog, its wall erased and drawn again around it.
class FoncEditOuv : public FoncEffaceOuv {
 public:
  using FoncEffaceOuv::FoncEffaceOuv;
  int16_t Do() override;
};

// The pipette: the element under the pointer is highlighted; a click copies its parameters into
// the parameter block of its kind (31054), or its layer, reference, drawings and colour into every
// parameter block (31055).
class FoncPipette : public FonctionT {
 public:
  explicit FoncPipette(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetIdElem() const { return fIdElem; }

  // Shows palette n's values again when it is open.
  void UpdatePal(uint32_t n);
  // The same, or when palette n is closed opens it beside the tool palette.
  void OpenOrSelectPal(uint32_t n);

 private:
  uint32_t fIdElem = 0;  // the element under the pointer, 0 = none
};

void EnregistrerEditionsOuv();
void RetirerEditionsOuv();
