// Groupe: box and distance from its members, record of an Element3D; its room in perspective.
#include "database/Groupe.h"

#include <cstring>

#include "database/ElemTypes.h"
#include "database/ServicesDocument.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/PersGroupe.h"

// The size set here is that of the class part alone, the same sizeof(Groupe) at which
// GetHistoriquePos places the history, so the two must change together.
Groupe::Groupe() { SetTaille(static_cast<uint32_t>(sizeof(Groupe))); }

void Groupe::GetName(char* buffer) { std::strcpy(buffer, "Groupe"); }

Historique* Groupe::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Groupe));
}

bool Groupe::CalculEncombrement() {
  XPoint3 min;
  XPoint3 max;
  bool trouve = false;
  for (ElemBase* e : EnfantsDe(this)) {
    XPoint3 a;
    XPoint3 b;
    if (!e->GetEncombrement(&a, &b)) continue;
    // The first box found seeds both corners; starting from the initial points instead would pull
    // them into the union. On x, members spanning 2 to 5 and 4 to 9 give 2 to 9.
    if (!trouve) {
      min = a;
      max = b;
      trouve = true;
      continue;
    }
    if (a.x < min.x) min.x = a.x;
    if (a.y < min.y) min.y = a.y;
    if (a.z < min.z) min.z = a.z;
    if (b.x > max.x) max.x = b.x;
    if (b.y > max.y) max.y = b.y;
    if (b.z > max.z) max.z = b.z;
  }
  // Stored even when no member had a box, so a former box does not outlive its members.
  SetEncombrement(min, max);
  return trouve;
}

double Groupe::DistPtElem(XPoint3* p) {
  double plusPetite = 2147483647.0;
  for (ElemBase* e : EnfantsDe(this)) {
    const double d = e->DistPtElem(p);
    if (d < plusPetite) plusPetite = d;
  }
  return plusPetite;
}

bool Groupe::IsChefDeFamille() const {
  if (GetIDFils() == 0) return false;
  // The chain of members: a second one makes a family.
  Groupe* self = const_cast<Groupe*>(this);
  ElemBase* premier = self->GetFirstEnfant();
  // With a single member the next one is null, so the group does not count as a head.
  return premier != nullptr && self->GetNextEnfant(premier) != nullptr;
}

int16_t EnregistrerGroupe() {
  return EnregistrerTypeElem<Groupe>(kTypeGroupe, kTailleOrigineElement3D);
}

void Groupe::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  // Selection is tested first, so an element both selected and alone gets the selection pen; one
  // merely alone is traced without setting a pen here.
  if (Is(kElemSelect)) {
    ServicesDocument::Actifs().PlumeDessin(device, 2, 0, CouleurSelection());
    TraceEncombrement(device);
  } else if (Is(kElemSeul)) {
    TraceEncombrement(device);
  }
}

int32_t Groupe::ExactVisibleGlobal(EqListe& masks) {
  for (ElemBase* c : EnfantsDe(this)) {
    // The first answer other than kCodeND settles it, even kCodeVI, and later members are not
    // asked.
    if (c->ExactVisibleGlobal(masks) != kCodeND) return kCodePA;
  }
  gBilanPers.SetBug(528, __LINE__, "Groupe", "Groupe");
  return kCodeVI;
}

int32_t Groupe::GetTailleSeg(PrmPers&) { return static_cast<int32_t>(PersGroupe::EvalueTaille()); }
int32_t Groupe::GetTailleFac(PrmPers&) { return static_cast<int32_t>(PersGroupe::EvalueTaille()); }
int32_t Groupe::GetTailleCer(PrmPers&) { return static_cast<int32_t>(PersGroupe::EvalueTaille()); }
int32_t Groupe::GetTailleObj(PrmPers&) { return 0; }
