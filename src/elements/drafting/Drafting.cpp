// Start-up of the drafting elements, their drawers on the model device and their answers to the
// database.
#include "elements/drafting/Drafting.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "database/BaseDD.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Intersection.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

Segment3* EnSegment(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeSegment3 ? static_cast<Segment3*>(e) : nullptr;
}

Cercle* EnCercle(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeCercle ? static_cast<Cercle*>(e) : nullptr;
}

void DessinerSegment(TDessin& device, Segment3& s) { device.DrawSeg(s.GetPt1(), s.GetPt2(), 0); }

void DessinerCercle(TDessin& device, Cercle& c) {
  XPoint3 d, f, i;
  c.GetPDep(&d);
  c.GetPFin(&f);
  c.GetPInter(&i);
  device.DrawArc(&d, &f, &i, c.EstEntier() ? 1 : 0);
}

// The marker: a cross along the model axes, each arm of the marker size.
void DessinerPntB(TDessin& device, PntB& p) {
  const XPoint3 c = p.GetPnt();
  const double f = p.GetForce();
  device.DrawSeg(XPoint3(c.x - f, c.y, c.z), XPoint3(c.x + f, c.y, c.z), 0);
  device.DrawSeg(XPoint3(c.x, c.y - f, c.z), XPoint3(c.x, c.y + f, c.z), 0);
  device.DrawSeg(XPoint3(c.x, c.y, c.z - f), XPoint3(c.x, c.y, c.z + f), 0);
}

bool DansZone(const XPoint3& p) {
  for (double v : {p.x, p.y, p.z})
    if (!(v >= -1e20 && v <= 1e20)) return false;
  return true;
}

}  // namespace

void InstallerDessinDessin() {
  TableDessinateurs table = TDessin::Dessinateurs();
  table.fDrawSegment3 = DessinerSegment;
  table.fDrawCercle = DessinerCercle;
  table.fDrawPntB = DessinerPntB;
  table.fDrawContour = DrawContour;
  table.fDrawTexte = DessinerTexte;
  TDessin::InstallerDessinateurs(table);
}

int16_t DraftingAtLaunch() {
  int16_t status = EnregistrerPntB();
  status |= EnregistrerSegment3();
  status |= EnregistrerCercle();
  status |= EnregistrerContour();
  status |= EnregistrerContourPiece();
  status |= EnregistrerTexte();
  status |= EnregistrerCotationL();
  status |= EnregistrerCotationA();
  InstallerDessinDessin();
  return status;
}

// ---- ServicesDessin ----

void ServicesDessin::GetPts(ElemBase* e, XPoint3* p1, XPoint3* p2) {
  if (Segment3* s = EnSegment(e)) {
    *p1 = s->GetPt1();
    *p2 = s->GetPt2();
  }
}

void ServicesDessin::SetPts(ElemBase* e, const XPoint3* p1, const XPoint3* p2) {
  if (Segment3* s = EnSegment(e)) {
    s->SetPt1(p1);
    s->SetPt2(p2);
  }
}

void ServicesDessin::GetCercle(ElemBase* e, XPoint3* dep, XPoint3* fin, XPoint3* inter,
                               XPoint3* centre, double* rayon) {
  if (Cercle* c = EnCercle(e)) {
    c->GetPDep(dep);
    c->GetPFin(fin);
    c->GetPInter(inter);
    c->GetCentre(centre);
    *rayon = c->GetRayon();
  }
}

bool ServicesDessin::SegmentIsCoherent(ElemBase* e) {
  Segment3* s = EnSegment(e);
  return s != nullptr ? s->IsCoherent() : ServicesBatiment::SegmentIsCoherent(e);
}

// Only what lies out of range counts: aligned points (centre at the origin) stay.
bool ServicesDessin::CercleIsCoherent(ElemBase* e) {
  Cercle* c = EnCercle(e);
  if (c == nullptr) return ServicesBatiment::CercleIsCoherent(e);
  XPoint3 dep;
  const XVecteur3 n = c->GetNormal(0);
  return DansZone(c->GetCentre()) && DansZone(*c->GetPDep(&dep)) &&
         DansZone(XPoint3(n.x, n.y, n.z));
}

int16_t ServicesDessin::IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) {
  return IntersectionElementDessin(a, b, p);
}

// A hatch style is in use while a live contour or room names it as its brush.
int32_t ServicesDessin::CompterStyleHachure(BaseDD* base, uint32_t id) {
  if (base == nullptr) return 0;
  int32_t n = 0;
  const bool verrouillee = base->IsLocked();
  const uint32_t nb = base->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base->GetElemBase(i);
    if (e == nullptr || e->Is(kElemTue) || !e->Is(kElemVivant)) continue;
    if ((e->GetType() == kTypeContour || e->GetType() == kTypeContourPiece) && e->GetBrosse() == id)
      ++n;
  }
  if (!verrouillee) base->Unlock();
  return n + ServicesBatiment::CompterStyleHachure(base, id);
}

// ---- Texts ----

bool ServicesDessin::TexteContient(ElemBase* e, const XPoint3& p) {
  if (e == nullptr || e->GetType() != kTypeTexte) return ServicesBatiment::TexteContient(e, p);
  XPoint3 q = p;
  return static_cast<Texte*>(e)->Contient(&q);
}

int32_t ServicesDessin::CompterStyleTexte(BaseDD* base, uint32_t id) {
  if (base == nullptr) return 0;
  const bool verrouillee = base->IsLocked();
  int32_t n = 0;
  for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
    ElemBase* e = base->GetElemBase(i);
    if (e != nullptr && !e->Is(kElemTue) && e->GetType() == kTypeTexte &&
        static_cast<Texte*>(e)->GetStyleIndex() == id)
      ++n;
  }
  if (!verrouillee) base->Unlock();
  return n + CompterCotationsStyleTexte(base, id) + ServicesBatiment::CompterStyleTexte(base, id);
}

bool ServicesDessin::EtiquettePiece(ElemBase* piece, char* out, int32_t size) {
  if (piece == nullptr || piece->GetType() != kTypeContourPiece || out == nullptr || size <= 0)
    return false;
  // A label that does not hold in the room's field leaves the buffer as it was: no label.
  char etiquette[kTailleTextePiece] = {'\x01', '\0'};
  static_cast<ContourPiece*>(piece)->GenererTexte(etiquette);
  if (etiquette[0] == '\x01' && etiquette[1] == '\0') return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", etiquette);
  return true;
}
