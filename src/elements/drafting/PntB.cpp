// The construction point: its record, marker, picking and placements from history.
#include "elements/drafting/PntB.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/GeoDessin.h"
#include "elements/drafting/Segment3.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "hiddenline/EqListe.h"
#include "params/PntBParam.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

// Keeps a point's stored position, mark size and colour, and serves drawing, picking, file storage
// and history replay from them. ExecuteHisto computes the position and size again from the
// recorded inputs, while drawing, explosion, bounds and picking take the position through GetPnt,
// which applies the base's transform. The mark size is also the half extent of the bounds and the
// pick radius.
PntB::PntB() : fCouleur(ColorFromClut(0)) { SetTaille(static_cast<uint32_t>(sizeof(PntB))); }

int16_t PntB::IPntB(const XPoint3* p, BaseDD* base, ElemParam* param, double force) {
  const int16_t status = IElemBase(base, param);
  fPnt = *p;
  fForce = force;
  return status;
}

// fPnt is held before the base's transform, so code that needs the point where the base places it
// must call this instead of reading the field.
XPoint3 PntB::GetPnt() const {
  XPoint3 p = fPnt;
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  return p;
}

void PntB::GetName(char* buffer) { std::strcpy(buffer, "Point"); }

void PntB::GetVElemParam(ElemParam* param) {
  static_cast<PntBParam*>(param)->fTaille.Set(fForce);
  GetElemParam(param);
}

// A nonzero c asks for the stored colour whatever the state. Otherwise selection wins over the
// base's forced colour, which wins over the stored one.
uint32_t PntB::GetCouleur(uint8_t c) const {
  if (c != 0) return fCouleur;
  if (Is(kElemSelect)) return CouleurSelection();
  if (GetBase() != nullptr) {
    uint32_t forcee = 0;
    if (GetBase()->GetCouleurForcee(&forcee) != 0) return forcee;
  }
  return fCouleur;
}

int16_t PntB::DoExplosion(ProcAction& sink) const {
  if (!Is(0x7E0)) return 0;
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), 0);
  const XPoint3 p = GetPnt();
  const double f = fForce;
  // Each arm reaches fForce to both sides: at x = 10 with a size of 2 it runs from 8 to 12.
  sink.ActionSeg(XPoint3(p.x - f, p.y, p.z), XPoint3(p.x + f, p.y, p.z));
  sink.ActionSeg(XPoint3(p.x, p.y - f, p.z), XPoint3(p.x, p.y + f, p.z));
  sink.ActionSeg(XPoint3(p.x, p.y, p.z - f), XPoint3(p.x, p.y, p.z + f));
  return 0;
}

void PntB::Trace(TDessin* device) {
  if (!Is(0x7E0)) return;
  device->SelectPen(0, 0, Is(kElemSelect) ? CouleurSelection() : ColorFromClut(0));
  device->DrawPntB(*this);
}

bool PntB::GetEncombrement(XPoint3* min, XPoint3* max) {
  const XPoint3 p = GetPnt();
  *min = p - fForce;
  *max = p + fForce;
  return true;
}

// With a usable history and a mode other than 1, the matrix goes to the history and fPnt is not
// touched here; otherwise the stored point itself is transformed.
int16_t PntB::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr)
    m->Transforme(&fPnt, 1);
  else
    h->Modifier(m);
  return 1;
}

// Within the mark size the distance counts as 0; beyond it the full distance to the centre is
// returned. With a size of 5, a point 5 away gives 0 and one 6 away gives 6, not 1.
double PntB::DistPtElem(XPoint3* p) {
  const double d = Distance(GetPnt(), *p);
  return d <= fForce ? 0.0 : d;
}

// The history sits directly behind the object, at the sizeof(PntB) that the constructor also gives
// to SetTaille.
Historique* PntB::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(PntB));
}

int16_t PntB::GetPt(XPoint3* out, uint32_t i) const {
  if (i != 0) return -1;
  *out = GetPnt();
  return 0;
}

bool PntB::IsIn(EqListe* masks) {
  EqPers* premier = masks != nullptr ? masks->GetFirst() : nullptr;
  return premier != nullptr && premier->ExactVoirP(GetPnt()) != kCodeVI;
}

int16_t PntB::ExecuteHisto(Historique* h) {
  // Failed reads do not stop the replay: their codes gather in l.code, so fields may have been
  // assigned even when the result is nonzero.
  dessin::LectureHisto l{h, GetBase()};
  switch (h->GetNumFonction()) {
    case kFnPntB:
      fPnt = l.Pt(1);
      fForce = l.Param(1);
      return l.code;
    case kFnPntBDistance:
    case kFnPntBPourcent:
    case kFnPntBDivise: {
      const XPoint3 p1 = l.Pt(1), p2 = l.Pt(2);
      fForce = l.Param(1);
      const double q = l.Param(2);
      const XVecteur3 v = p2 - p1;
      double longueur;
      if (h->GetNumFonction() == kFnPntBDistance) {
        longueur = q;
      } else if (h->GetNumFonction() == kFnPntBPourcent) {
        // Over a length of 8, 25 percent gives 2, as does a divisor of 4 in the branch below.
        longueur = v.Norme() * q / 100.0;
      } else {
        if (q == 0.0) return -1;  // no fraction of the way for a divisor of 0
        longueur = v.Norme() / q;
      }
      fPnt = p1 + XVecteur3(v).Normer(longueur);
      return l.code;
    }
    case kFnPntBSurElement: {
      PntC* c = nullptr;
      if (h->GetPntCPtr(&c, 1) != 0 || c == nullptr || c->GetId1() == 0) return -1;
      // The point read is dropped; only its status matters, through l.code.
      l.Pt(1);
      // Kept in a local until the element is accepted, so a refusal leaves both position and size
      // unchanged.
      const double force = l.Param(1);
      const double q = l.Param(2);
      ElemBase* e = GetBase() != nullptr ? GetBase()->GetElemBase(c->GetId1()) : nullptr;
      if (e == nullptr) return -1;
      if (e->GetType() == kTypeSegment3) {
        const auto* s = static_cast<Segment3*>(e);
        const XPoint3 p1 = s->GetPt1(), p2 = s->GetPt2();
        fPnt = p1 + (p2 - p1) * (q / 100.0);
      } else if (e->GetType() == kTypeCercle) {
        const auto* k = static_cast<Cercle*>(e);
        double a0, a1, pas;
        uint32_t n;
        XPoint3 centre;
        XVecteur3 vx, vy;
        k->GetParam(a0, a1, pas, n, centre, vx, vy);
        // On a full circle 25 is a quarter turn from a0; on an arc 50 is halfway between its end
        // angles.
        const double t = k->EstEntier() ? a0 + 2.0 * M_PI * q / 100.0 : a0 + (a1 - a0) * q / 100.0;
        fPnt = centre + (vx * std::cos(t) + vy * std::sin(t)).Normer(k->GetRayon());
      } else {
        return -1;
      }
      fForce = force;
      return l.code;
    }
    default: return -1;
  }
}

// The order of fields must match Write.
int16_t PntB::Read(TKivFile* file) {
  int16_t status = ElemBase::Read(file);
  status |= file->Read(&fForce);
  status |= file->Read(&fPnt);
  status |= file->ReadColor(&fCouleur);
  return status;
}

int16_t PntB::Write(TKivFile* file) {
  int16_t status = ElemBase::Write(file);
  status |= file->Write(&fForce);
  status |= file->Write(&fPnt);
  status |= file->Write(&fCouleur);
  return status;
}

void PntB::DoNeedDiskSpace(int32_t& size) {
  ElemBase::DoNeedDiskSpace(size);
  // Must follow what Write adds to the root's record: size 8, point 24 and colour 4 bytes.
  size += 36;
}

int16_t EnregistrerPntB() { return EnregistrerTypeElem<PntB>(kTypePntB, kTailleOriginePntB); }
