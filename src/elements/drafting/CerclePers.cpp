// The circle in a perspective: its explosion (a full circle or an arc) as perspective circles, and
// the arc as a cut of its support circle's turn.
#include "database/FamillePers.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/RelaisPers.h"
#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersBDDC";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Cercle"); }

}  // namespace

int32_t Cercle::GetTailleCer(PrmPers&) {
  ProcActionNbCerPers n;
  n.RAZ();
  RelaisPers r(n);
  if (DoExplosion(r) != 0) Bug(744, __LINE__);
  return static_cast<int32_t>(n.GetTailleNecessaire());
}

int32_t Cercle::GetTailleObj(PrmPers& prm) { return prm.IsCer() ? GetTailleCer(prm) : 0; }

void Cercle::CreeCer(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) {
    Bug(745, __LINE__);
    return;
  }
  ProcActionCerPers puits;
  puits.SetBuffer(prm.GetObjet());
  puits.SetAttribut(GetAttributPers(*this, prm));
  RelaisPers r(puits);
  if (DoExplosion(r) != 0) Bug(746, __LINE__);
}

void Cercle::CreeObj(PrmPers& prm) {
  if (prm.IsCer()) CreeCer(prm);
}

void Cercle::GetSupport(PCercle& c) const { c.Init(GetCentre(), GetNormal(0), GetRayon()); }

void Cercle::GetCoup(PCercle& c) const {
  if (EstEntier()) {
    c.SetEntier();
    return;
  }
  XPoint3 a, m, b;
  c.SetCoupe(*GetPDep(&a), *GetPInter(&m), *GetPFin(&b));
}

void Cercle::GetSupportArc(PCercle& c) const {
  GetSupport(c);
  GetCoup(c);
}

// The turn's positions of the start and end bound one interval; the arc is the other one when
// its intermediate point lies outside it.
void Cercle::GetCoup(const PersCer& c, CoupSeg& coupe) const {
  if (EstEntier()) {
    coupe.Init(kCodeVI);
    return;
  }
  XPoint3 d, m, f;
  const int32_t a = c.GetPos(*GetPDep(&d)), b = c.GetPos(*GetPFin(&f));
  if (a == b) {
    coupe.Init(kCodeCA);
    Bug(200, __LINE__);
    return;
  }
  const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
  coupe.Init(lo, hi, kUnReduit);
  const int32_t pm = c.GetPos(*GetPInter(&m));
  if (pm < lo || pm > hi) coupe.Inverser();
}

void Cercle::GetCercleSeul(PersCer& c) const {
  c.Init(GetCentre(), GetNormal(0), GetRayon());
  CoupSeg coupe;
  GetCoup(c, coupe);
  c.SetCoupe(coupe);
}

int32_t Cercle::ExactVisibleGlobal(EqListe& masks) {
  PCercle c;
  GetSupport(c);
  return masks.ExactVoirC(c);
}
