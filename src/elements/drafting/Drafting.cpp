// Start-up of the drafting elements, their drawers on the model device and their answers to the
// database.
#include "elements/drafting/Drafting.h"

#include <cmath>

#include "elements/drafting/Cercle.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Intersection.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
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
  TDessin::InstallerDessinateurs(table);
}

int16_t DraftingAtLaunch() {
  int16_t status = EnregistrerPntB();
  status |= EnregistrerSegment3();
  status |= EnregistrerCercle();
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
