// Groupe: an element that gathers its members, which name it as their pere. Its box is the union of
// its members' boxes; it is drawn as its box when selected or drawn alone, its members drawing
// themselves as its family.
#pragma once

#include <cstdint>

#include "database/Element3D.h"

constexpr uint32_t kTypeGroupe = 7;

class Groupe : public Element3D {
 public:
  Groupe();
  ~Groupe() override = default;

  uint32_t GetType() const override { return kTypeGroupe; }
  void GetName(char* buffer) override;
  Historique* GetHistoriquePos() override;
  // Its box when selected (in the selection pen) or drawn alone; the members draw themselves as
  // its family.
  void Trace(TDessin* device) override;

  // The union of the boxes of the members that have one; stored, 0x1000 cleared. False when no
  // member had a box (the stored box is then (0, 0, 0)-(0, 0, 0)).
  bool CalculEncombrement() override;
  // The smallest distance to a member; 2147483647.0 without members.
  double DistPtElem(XPoint3* p) override;
  // Leads a family from two members on.
  bool IsChefDeFamille() const override;
  // Partly seen ('__PA') as soon as a member gives a defined answer; '__VI' with anomaly 528 when
  // none does (or there is no member): what a group shows is decided by its members.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // Room in perspective: one output group header for each kind of object the group may hold; as
  // an object of its own it needs nothing (its members' records go to their own groups).
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleFac(PrmPers& prm) override;
  int32_t GetTailleCer(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
};

// Registers the group in the table of element type codes.
int16_t EnregistrerGroupe();
