// Start-up of the drafting elements, their drawers on the model device and their answers to the
// database.
#include "elements/drafting/Drafting.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>
#include <utility>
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
#include "hiddenline/EqListe.h"
#include "hiddenline/PersCer.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

Segment3* EnSegment(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeSegment3 ? static_cast<Segment3*>(e) : nullptr;
}

Cercle* EnCercle(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeCercle ? static_cast<Cercle*>(e) : nullptr;
}

// A segment looks the same whichever way it was entered: its dash pattern starts afresh from the
// smaller end in (x, then y, then z) order, so that a dashed or exclusive-or line drawn over its
// mirror image covers it exactly.
bool AvantSegment(const XPoint3& a, const XPoint3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

void DessinerSegment(TDessin& device, Segment3& s) {
  XPoint3 a = s.GetPt1(), b = s.GetPt2();
  if (AvantSegment(b, a)) std::swap(a, b);
  device.SetDashPhase(0);
  device.StartPath();
  device.DrawSeg(a, b, 1);
  device.EndPath();
}

// Room of the visibility record of a circle cut by a clip list: the view volume's four sides and
// the two planes of a section cross a circle at most twelve times.
constexpr int32_t kCoupuresCercle = 16;

// The stretches of a visibility record, to tell whether a cut changed it.
std::vector<int32_t> Etendues(PersCer& cer) {
  std::vector<int32_t> t;
  const CodeVue etat = cer.GetCoupe().VisibleGlobal();
  if (etat != kCodePA) return {etat};
  for (int32_t k = 0; k < cer.GetNbSousElement(); ++k) {
    t.push_back(cer.GetCoefDebutSousElement(k));
    t.push_back(cer.GetCoefFinSousElement(k));
  }
  return t;
}

// A circle or arc is cut by the current clip list as a segment is. What the list leaves whole is
// drawn through the element's own three points; otherwise each visible stretch of the turn is an
// arc from its start to its end through its middle.
void DessinerCercle(TDessin& device, Cercle& c) {
  XPoint3 d, f, i;
  c.GetPDep(&d);
  c.GetPFin(&f);
  c.GetPInter(&i);
  const int entier = c.EstEntier() ? 1 : 0;
  EqListe* clip = device.GetClip();
  // An arc whose ends meet has no stretch of its own: it is drawn as it stands.
  if (clip == nullptr || (entier == 0 && d == f) || !(c.GetRayon() > 0.0)) {
    device.DrawArc(&d, &f, &i, entier);
    return;
  }
  const uint32_t taille = PersCer::EvalueTaille(kCoupuresCercle);
  std::vector<std::max_align_t> place(taille / sizeof(std::max_align_t) + 1);
  PersCer* cer = new (place.data()) PersCer;
  c.GetCercleSeul(*cer);
  cer->SetTaille(taille);
  const std::vector<int32_t> avant = Etendues(*cer);
  clip->PartVisible(*cer);
  if (cer->EstPlein() || Etendues(*cer) == avant) {
    if (cer->GetCoupe().VisibleGlobal() != kCodeCA) device.DrawArc(&d, &f, &i, entier);
  } else if (!cer->EstVide()) {
    const int32_t n = cer->GetNbSousElement();
    for (int32_t k = 0; k < n; ++k) {
      const XPoint3 a = cer->GetDebutSousElement(k), b = cer->GetFinSousElement(k),
                    m = cer->GetMillieuSousElement(k);
      device.DrawArc(&a, &b, &m, 0);
    }
  }
  cer->Vider();
  cer->~PersCer();
}

// A circle or arc a sink received: a circle element in no database, drawn as a stored one.
void DessinerCercleTemporaire(TDessin& device, const XPoint3& start, const XPoint3& end,
                              const XPoint3& through, bool full) {
  Cercle c;
  c.SetPDep(&start);
  c.SetPFin(&end);
  c.SetPInter(&through);
  if (full)
    c.FlagON(kCercleEntier);
  else
    c.FlagOFF(kCercleEntier);
  DessinerCercle(device, c);
}

// The marker: a cross along the model axes, each arm of the marker size.
// On screen a point is a square of its marker size around it, in the view's plane, with a radius to
// the middle of its right side; a marker smaller than a pixel is a dot.
void DessinerPntB(TDessin& device, PntB& p) { device.DrawMarquePoint(p.GetPnt(), p.GetForce()); }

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
  table.fDrawCercleTemporaire = DessinerCercleTemporaire;
  table.fDrawPntB = DessinerPntB;
  table.fDrawContour = DrawContour;
  table.fDrawTexte = DessinerTexte;
  table.fDrawTexteTemporaire = DessinerTexteTemporaire;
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
