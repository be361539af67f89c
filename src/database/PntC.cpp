// Construction points: their initialisers, their resolution against the database (which follows
// the elements they name to their current geometry), their transformation and their file record.
#include "database/PntC.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesElements.h"
#include "foundation/FileArchive.h"
#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "geometry/PlanProj.h"
#include "geometry/TMatrice4.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

namespace {

// The element of that ID, locked in the database's list; null for 0 or a missing one.
ElemBase* Element(BaseDD* base, uint32_t id) {
  if (id == 0) return nullptr;
  return base->GetElemBase(id);
}

}  // namespace

int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) {
  ServicesElements* elements = ServicesElements::Actifs();
  return elements != nullptr ? elements->IntersectionElement(a, b, p) : -1;
}

PntC::PntC() : fType(eIndefini), fFlags(0), fId1(0), fId2(0), fMod1(0), fMod2(0) {
  SetPtStocke(XPoint3());
  SetVecStocke(XVecteur3());
}

void PntC::Init(const XPoint3* p) {
  fType = eALaVole;
  SetPtStocke(*p);
  fId1 = fId2 = 0;
  fMod1 = fMod2 = 0;
}

void PntC::Init(PntCType type, const XPoint3* p, uint32_t id1, int32_t mod1, uint32_t id2,
                int32_t mod2, const XVecteur3* v, uint8_t projeterSurPlan, uint8_t vertical) {
  fType = type;
  SetPtStocke(*p);
  fId1 = id1;
  fMod1 = mod1;
  fId2 = id2;
  fMod2 = mod2;
  if (v != nullptr) SetVecStocke(*v);
  fFlags = 0;
  if (projeterSurPlan) fFlags |= kPntCProjeter;
  if (vertical) fFlags |= kPntCVertical;
}

void PntC::Init(const XVecteur3* v) {
  fType = eVecteur;
  SetVecStocke(*v);
}

void PntC::SetPt(const XPoint3* p) {
  if (fType == eVecteur || fType == eIndefini) {
    KivPrintf("PntC::SetPt refused: fType!=eVecteur && fType!=-1 (type %d)", fType);
    return;
  }
  SetPtStocke(*p);
}

XPoint3 PntC::GetPtStocke() const {
  XPoint3 p;
  std::memcpy(&p, fPoint, sizeof fPoint);
  return p;
}

XVecteur3 PntC::GetVecStocke() const {
  XVecteur3 v;
  std::memcpy(&v, fVecteur, sizeof fVecteur);
  return v;
}

void PntC::ForceALaVole() {
  fType = eALaVole;
  fId1 = fId2 = 0;
  fMod1 = fMod2 = 0;
}

bool PntC::IsDefined() const {
  switch (fType) {
    case eALaVole:
    case eVecteur: return true;
    case eSurElement:
    case eSommet:
    case eProche:
    case eCoupeSegment:
    case eCoupeFace: return fId1 != 0;
    case eIntersection: return fId1 != 0 && fId2 != 0;
    default:  // unset, no construction, and every type above 8
      return false;
  }
}

int16_t PntC::GetVec(XVecteur3* out) const {
  *out = GetVecStocke();
  return 0;
}

void PntC::Projeter(XPoint3* out) const {
  if (!(fFlags & kPntCProjeter)) return;
  const XVecteur3 normale = GetVecStocke();
  // Without a normal there is no plane to project on.
  if (normale.EstVide()) return;
  if (fFlags & kPntCVertical) {
    PlanProj plan;
    plan.Init(GetPtStocke(), normale);
    *out = plan.Projette(*out, XVecteur3(0.0, 0.0, 1.0));
  } else {
    const XPlan plan(GetPtStocke(), normale);
    *out = plan.Projette(*out);
  }
}

// Resolution, by type:
//   0, 1, 2, 6, unset and unknown types: the stored point.
//   3: the crossing of both elements nearest the stored point.
//   4: the first element's point number mod1; 12: its point nearest the stored point.
//   5: the first element's point nearest the stored point.
//   7: the line of its segment mod1 meets the stored plane (stored point, stored vector).
//   8: the line where the plane of its face mod1 meets the stored plane, nearest the stored point.
// Types 4 and 5 are then projected as the flags ask. The element look-ups lock the database's
// list; the locks are given back when the list was not locked on entry.
int16_t PntC::GetPt(XPoint3* out, BaseDD* base) const {
  const XPoint3 stocke = GetPtStocke();
  *out = stocke;
  if (base == nullptr) return 0;
  switch (fType) {
    case eIntersection:
    case eSommet:
    case eProche:
    case eCoupeSegment:
    case eCoupeFace:
    case eCoinProche: break;
    default: return 0;
  }

  const bool verrouillee = base->IsLocked();
  int16_t status = 0;
  ElemBase* e1 = Element(base, fId1);
  switch (fType) {
    case eIntersection: {
      ElemBase* e2 = Element(base, fId2);
      if (e1 != nullptr && e2 != nullptr) status = IntersectionElement(e1, e2, out);
      break;
    }
    case eSommet:
      if (e1 != nullptr) status = e1->GetPt(out, static_cast<uint32_t>(fMod1));
      Projeter(out);
      break;
    case eProche:
      if (e1 != nullptr) e1->PointProche(out);
      Projeter(out);
      break;
    case eCoupeSegment:
      // A negative segment number (an element with no edge across the plane) names no segment:
      // the stored point stays.
      if (e1 != nullptr && fMod1 >= 0) {
        XPoint3 a, b;
        e1->GetSegment(static_cast<uint32_t>(fMod1), a, b);
        const XDroiteInfinie ligne(a, b);
        const XPlan plan(stocke, GetVecStocke());
        XPoint3 p;
        if (ligne.Intersection(plan, p)) *out = p;
      }
      break;
    case eCoupeFace:
      if (e1 != nullptr) {
        XPlan face;
        e1->GetPlan(face, static_cast<uint32_t>(fMod1));
        if (!face.EstVide()) {
          const XPlan plan(stocke, GetVecStocke());
          XDroiteInfinie ligne;
          ligne.Init(face, plan);
          // Parallel planes have no common line: the stored point stays.
          if (!ligne.EstVide()) *out = ligne.PlusProche(stocke);
        }
      }
      break;
    case eCoinProche:
      if (e1 != nullptr) {
        XPoint3 p = stocke;
        const int32_t coin = e1->CoinProche(&p);
        status = e1->GetPt(out, static_cast<uint32_t>(coin));
      }
      break;
    default: break;
  }
  if (!verrouillee) base->Unlock();
  return status;
}

int16_t PntC::Modifier(const TMatrice4* m) {
  if (fType == eVecteur || fType == eCoupeSegment || fType == eCoupeFace) {
    XPoint3 t[2] = {XPoint3(), XPoint3() + GetVecStocke()};
    m->Transforme(t, 2);
    SetVecStocke(t[1] - t[0]);
  }
  XPoint3 p = GetPtStocke();
  m->Transforme(&p, 1);
  SetPtStocke(p);
  return 0;
}

template <class Archive>
void PntC::Transfer(Archive& ar) {
  // The point and the vector are stored as they are kept, whatever the reference's kind.
  XPoint3 p = Archive::kReading ? XPoint3() : GetPtStocke();
  XVecteur3 v = Archive::kReading ? XVecteur3() : GetVecStocke();
  ar(fType, fFlags, p, v, fId1, fMod1, fId2, fMod2);
  if constexpr (Archive::kReading) {
    SetPtStocke(p);
    SetVecStocke(v);
  }
}

int16_t PntC::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t PntC::Write(TKivFile* file) const { return WriteFields(*this, file); }

void PntC::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
