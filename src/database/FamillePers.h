// The family entries of the element perspective protocol: the functors that carry a family head
// and its children into nested sub-groups for volumes and masks, and the admission of an element
// and of a child to a calculation. Every element folder and the database walk call them.
#pragma once

#include <cstdint>

#include "hiddenline/PrmPers.h"

class Attribut;
class ElemBase;
class EqPers;

// The attribute of an element's output objects: its colours, texture, thickness, brush, layer,
// identifier and database.
Attribut GetAttributPers(const ElemBase& e);
// The same for what an element builds from the run's filter: when the run draws every line in one
// colour, its lines and faces both take that colour.
Attribut GetAttributPers(const ElemBase& e, const PrmPers& prm);

// A child takes part in its family's conversion: not empty, shown (0x7E0), not killed (0x8),
// selected (0x8003) unless everything is taken, with a box that the clip mask does not hide whole.
bool IsChildForPers(ElemBase& e, EqPers* clip, bool tous);
// A top-level element is admitted by the walk: the same, and neither a father nor a mother.
bool IsGoodForPers(ElemBase& e, EqPers* clip, bool tous);

// A family functor: opens the family's sub-context, converts an element, converts a child
// (through the child's own family entry, so that families nest), commits. A child's family entry
// is DoFamille with a functor of the same kind, so a child without children is converted by
// ActionObj alone.
class CreePers {
 public:
  virtual ~CreePers() = default;
  virtual bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) = 0;
  virtual void IncPrm(PrmPers& sous, PrmPers& parent) = 0;
  virtual void ActionObj(PrmPers& prm, ElemBase& e) = 0;
  virtual void ActionEnf(PrmPers& prm, ElemBase& enfant) = 0;
};

// The family walk: a plain element converts itself then each admitted child in the context; a
// head does the same inside a sub-context that the functor opens and commits (anomaly 0, "ElemBase
// Famille", and nothing for the family when it cannot be opened).
void DoFamille(ElemBase& e, PrmPers& prm, CreePers& f);

// Family entries that the element interface leaves to the walk. Transparent elements make no
// volume and no mask (their objects are still built).
void FCreeVolume(ElemBase& e, PrmPers& prm);
void FCreeMasque(ElemBase& e, PrmPers& prm);
void FCreeMasqueCoupe(ElemBase& e, PrmPers& prm);
void FCreeMasqueSansCoupe(ElemBase& e, PrmPers& prm);
void FCreeMasqueInterCoupe(ElemBase& e, PrmPers& prm, int32_t domaine);
// Family entries of the objects: oriented by the element's own masks, without the sections, in
// one section domain, and the cut faces on one section plane.
void FCreeObjOrient(ElemBase& e, PrmPers& prm);
void FCreeObjSansCoupe(ElemBase& e, PrmPers& prm);
void FCreeObjInterCoupe(ElemBase& e, PrmPers& prm, int32_t domaine);
void FCreeFaceCoupe(ElemBase& e, PrmPers& prm, int32_t plan);
// The global entry of a family's mask sub-list: the mask of the box of the head and of every
// member below it (an element without children gives its own global mask).
void FCreeMasqueGlobal(ElemBase& e, PrmPers& prm);

// The object entries of the element root (ElemBase::FCreeObj, FCreeObjCoupe, FCreeObjMasque and
// FCreeObjMasqueCoupe): the family walk with the object leaves, so that a head's objects and its
// admitted children's land in one sub-group and a killed, hidden or (with the selection only)
// unselected child gives nothing.
void FCreeObjFamille(ElemBase& e, PrmPers& prm, uint8_t tous);
void FCreeObjCoupeFamille(ElemBase& e, PrmPers& prm);
void FCreeObjMasqueFamille(ElemBase& e, PrmPers& prm, EqPers* clip, uint8_t tous, bool coupe);
