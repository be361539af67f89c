// The segment output object: cutting by masks, splitting into groups, small pieces, lighting,
// tracing and writing back as elements.
#include "hiddenline/PersSeg.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/ServicesPers.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersSeg";
}

PersSeg& PersSeg::Init() {
  PersObj::Init();
  SetAttribut();
  fP[0].Init();
  fP[1].Init();
  fCoupe.Vider();
  return *this;
}

PersSeg& PersSeg::Init(const XPoint3& p0, const XPoint3& p1) {
  SetAttribut();
  return SetContour(p0, p1);
}

// The ends and attribute are copied and the record is taken from coupe, which need not be the one
// of the segment that gave the ends: the split methods pass a record they worked out on the stack.
PersSeg& PersSeg::Init(const XPoint3* deux, CoupSeg& coupe, const Attribut& a) {
  SetAttribut(a);
  fP[0] = deux[0];
  fP[1] = deux[1];
  fCoupe.Init(coupe);
  fTaille = 0;
  return *this;
}

PersSeg& PersSeg::Init(PersSeg& autre) { return Init(autre, autre.fCoupe); }

PersSeg& PersSeg::Init(const PersSeg& autre, CoupSeg& coupe) {
  return Init(autre.fP, coupe, autre.fAttribut);
}

// t is a fixed point position along the segment: 524288000, half of 1048576000, gives the
// midpoint.
XPoint3 PersSeg::GetPoint(int32_t t) const { return Coupe(fP[0], fP[1], t); }

double PersSeg::GetLongueur() const { return Distance(fP[0], fP[1]); }

double PersSeg::GetPosSousElement(const XPoint3& p) const { return Distance(fP[0], p); }

// The length is a parameter so that a loop over the pieces measures it once. On a segment of
// length 8, a piece starting at 262144000, a quarter of the full range, starts at distance 2.
double PersSeg::GetPosDebutSousElement(int32_t i, double longueur) {
  return PrdReduit(longueur, fCoupe.GetDebutSousSegment(i));
}

double PersSeg::GetPosFinSousElement(int32_t i, double longueur) {
  return PrdReduit(longueur, fCoupe.GetFinSousSegment(i));
}

// Only the ends are compared: two segments with different attributes or visible pieces still
// match.
bool PersSeg::AMemeContour(const PersSeg& s) const {
  return (fP[0] == s.fP[0] && fP[1] == s.fP[1]) || (fP[0] == s.fP[1] && fP[1] == s.fP[0]);
}

// Counts the cuts held now, not the room reserved, so a copy can take less space than its source;
// 0 means there is nothing to copy.
uint32_t PersSeg::GetTailleCopie() {
  if (EstVide()) return 0;
  return EvalueTaille(fCoupe.GetNbCoupure());
}

uint32_t PersSeg::SetTaille(uint32_t n) {
  ChangeTailleMax(n);
  // A capacity no larger than the fixed part leaves no room for values; without the test the
  // unsigned subtraction would wrap to a huge one.
  fCoupe.SetMaxCoupure(CoupSeg::GetNbCoupure(n > Fixe() ? n - Fixe() : 0));
  return n;
}

void PersSeg::SetVraieTaille() {
  // The order matters: the record first gives up its spare room, then CalculTaille reads that
  // reduced room, and the capacity is set from the resulting size.
  fCoupe.SetVraieTaille();
  CalculTaille();
  ChangeTailleMax(fTaille);
}

PersObj* PersSeg::Copie(void* dest, uint32_t capacite) {
  return new (dest) PersSeg(fP, fCoupe, fAttribut, capacite);
}

Envelope PersSeg::GetVolume() {
  Envelope e;
  e.Init(fP[0], fP[1]);
  return e;
}

void PersSeg::Trace(DessinPers* d) {
  if (fAttribut.EstVide()) {
    gBilanPers.SetBug(589, __LINE__, kFichier, "PersSeg");
    return;
  }
  fAttribut.SelectPen(d);
  const int32_t n = GetNbSousElement();
  for (int32_t i = 0; i < n; ++i) d->DrawSegSansClip(GetDebutSousElement(i), GetFinSousElement(i));
}

// Leaves the record undefined, where CacherTout leaves it defined as hidden; EstVide answers true
// for both.
void PersSeg::Vider() {
  fCoupe.Vider();
  fTaille = 0;
}

CodeVue PersSeg::VisibleGlobal() { return EstVide() ? kCodeCA : fCoupe.VisibleGlobal(); }

void PersSeg::ModifierSeg(const ModifAttribut& m) { m.Modifier(fAttribut); }

void PersSeg::ModifierSegFixe(const ModifAttribut& m) {
  // The colour exemption is set on a local copy, so the caller's modifier can go on to the next
  // object unchanged.
  ModifAttribut sans = m;
  sans.CouleurVariable();
  sans.Modifier(fAttribut);
}

void PersSeg::Colorer(const ColorLight& l) {
  fCouleur[0] = l.GetCouleur(fP[0], fCouleur[0], fAttribut.GetCouleurSeg());
  fCouleur[1] = l.GetCouleur(fP[1], fCouleur[1], fAttribut.GetCouleurSeg());
}

void PersSeg::LumiereSimple() { fCouleur[0] = fCouleur[1] = fAttribut.GetCouleurSeg(); }

// Pieces of at most one length unit vanish: the threshold is the length of one unit in fixed
// point, never below 10. Below one unit of length the whole segment is that short: the threshold
// is taken in double and capped at the whole length, so that it cannot overflow.
void PersSeg::KillPetitSeg() {
  const double l = GetLongueur();
  // No length (or none that can be measured: an end out of the number range): nothing to show.
  if (l == 0.0 || !std::isfinite(l)) {
    Vider();
    return;
  }
  const double k = static_cast<double>(kUnReduit) / l;
  // Length 4 gives 262144000. Length 0.1 would give 10485760000, beyond 32 bits, so the cap
  // applies before the conversion and the whole segment counts as small. Length 200000000 gives 5,
  // raised to 10.
  int32_t seuil = k >= kUnReduit ? kUnReduit : static_cast<int32_t>(k);
  if (seuil < 10) seuil = 10;
  fCoupe.KillPetitSeg(seuil);
  fTaille = 0;
}

void PersSeg::CacherTout() {
  fCoupe.Vider();
  fCoupe.Init(kCodeCA);
  fTaille = 0;
}

void PersSeg::PartVisible(EqPers& masque) {
  if (fCoupe.VisibleGlobal() == kCodeCA) return;
  CoupSegE w;
  masque.Couper(fP, w);
  // The mask hides nothing, so the record and the stored size both stay valid.
  if (w.VisibleGlobal() == kCodeVI) return;
  // What was already hidden stays hidden: a segment visible over its first 60 percent, under a
  // mask hiding everything past 40 percent, keeps its first 40 percent.
  fCoupe.AjouterPA(w, kCodeCA);
  fTaille = 0;
}

void PersSeg::PartieVisible(PersGroupe& out, EqPers& masque) {
  if (fCoupe.VisibleGlobal() == kCodeCA) return;
  if (out.IsNotTailleDispo(EvalueTaille())) {
    gBilanPers.SetBug(259, __LINE__, kFichier, "PersSeg");
    return;
  }
  CoupSegE m;
  masque.Couper(fP, m);
  // The segment's own hidden pieces are merged into the mask's answer on the stack, so this object
  // keeps its record; out receives the ends and attribute with the merged record.
  m.AjouterPA(fCoupe, kCodeCA);
  if (m.VisibleGlobal() != kCodeCA) out.AjouteSeg(*this, m);
}

void PersSeg::PartieCache(PersGroupe& out, EqPers& masque) {
  if (out.IsNotTailleDispo(EvalueTaille())) {
    gBilanPers.SetBug(260, __LINE__, kFichier, "PersSeg");
    return;
  }
  CoupSegE m;
  masque.Couper(fP, m);
  m.AjouterPA(fCoupe, kCodeCA);
  if (m.VisibleGlobal() == kCodeVI) return;
  m.Inverser();
  out.AjouteSeg(*this, m);
}

void PersSeg::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  // Gives up only when neither group has room; if one is full, the part meant for the other can
  // still be appended.
  if (vis.IsNotTailleDispo(EvalueTaille()) && cac.IsNotTailleDispo(EvalueTaille())) {
    gBilanPers.SetBug(261, __LINE__, kFichier, "PersSeg");
    return;
  }
  CoupSegE m;
  masque.Couper(fP, m);
  CoupSegE h;
  h.Init(m);
  // Inverted before the segment's own hidden pieces are merged in; the other way round, pieces
  // hidden earlier would come out as visible in cac. With the first 80 percent visible and a mask
  // that sees the first 50, vis gets 0 to 50 and cac gets 50 to 80.
  h.Inverser();
  m.AjouterPA(fCoupe, kCodeCA);
  h.AjouterPA(fCoupe, kCodeCA);
  if (m.VisibleGlobal() != kCodeCA) vis.AjouteSeg(*this, m);
  if (h.VisibleGlobal() != kCodeCA) cac.AjouteSeg(*this, h);
}

// ---- writing back into a database ----

uint32_t PersSeg::GetTailleBDD() {
  const int32_t n = GetNbSousElement();
  if (n <= 0) return 0;
  ServicesPers* s = GetServicesPers();
  if (s == nullptr) return 0;
  const uint32_t u = static_cast<uint32_t>(n);
  // Three pieces ask for 6 ends and 3 edges, the same sizes EcritMultiFace passes when it writes;
  // a single piece is written as a plain segment and is sized as one.
  return n == 1 ? s->TailleElement(ElementResultat::kSegment) : s->TailleMultiFace(2 * u, u, 0, 0);
}

uint32_t PersSeg::GetTailleBDDSeg() {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr) return 0;
  return s->TailleElement(ElementResultat::kSegment) *
         static_cast<uint32_t>(std::max(GetNbSousElement(), 0));
}

void PersSeg::EcritSegments(BaseDD* b, Projection* p) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr || EstVide()) return;
  const int32_t n = GetNbSousElement();
  for (int32_t i = 0; i < n; ++i) {
    XPoint3 a = GetDebutSousElement(i);
    XPoint3 c = GetFinSousElement(i);
    if (p != nullptr) {
      a = s->ProjettePlan(p, a);
      c = s->ProjettePlan(p, c);
      // A piece seen end on projects to a point and is left out, so GetTailleBDDSeg, which counts
      // every piece, is an upper bound when projecting.
      if (a.EstProcheDe(c)) continue;
    }
    if (!s->AjouteSeg(b, a, c, fAttribut)) {
      gBilanPers.SetBug(p == nullptr ? 264 : 265, __LINE__, kFichier, "PersSeg");
      // Stops at the first element refused; the pieces written before it remain.
      return;
    }
  }
}

void PersSeg::EcritMultiFace(BaseDD* b, Projection* p) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr || EstVide()) return;
  const int32_t n = GetNbSousElement();
  if (n == 1) {
    EcritSegments(b, p);
    return;
  }
  std::vector<XPoint3> bouts;
  bouts.reserve(2 * static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3 a = GetDebutSousElement(i);
    const XPoint3 c = GetFinSousElement(i);
    // Unlike in EcritSegments, a piece that projects to a point is kept, so bouts holds exactly
    // two ends for each of the n pieces announced to EcritAretes.
    bouts.push_back(p != nullptr ? s->ProjettePlan(p, a) : a);
    bouts.push_back(p != nullptr ? s->ProjettePlan(p, c) : c);
  }
  const uint32_t u = static_cast<uint32_t>(n);
  switch (s->EcritAretes(b, s->TailleMultiFace(2 * u, u, 0, 0), bouts.data(), n, fAttribut)) {
    case ServicesPers::Aretes::kEcrites: break;
    case ServicesPers::Aretes::kSansPlace:
      gBilanPers.SetBug(p == nullptr ? 262 : 263, __LINE__, kFichier, "PersSeg");
      break;
    case ServicesPers::Aretes::kRemiseAZero:
      gBilanPers.SetBug(p == nullptr ? 648 : 832, __LINE__, kFichier, "PersSeg");
      break;
  }
}
