// VolTrou, the hole an opening cuts through a block: a ring of sides, each a segment from a start
// point to an end point, side faces between consecutive sides. A side may bound no face of its
// own (not useful) and may lie across the block's material (a reveal); only reveals hide or show
// anything. A hole hides nothing by itself: the block asks it for plane sets.
#pragma once

#include <cstdint>

#include "hiddenline/VolPers.h"

class VolBloc;

class VolTrou final : public VolPers {
 public:
  VolTrou() { fTaille = fTailleMax = sizeof(VolTrou); }
  static uint32_t EvalueTaille() { return sizeof(VolTrou); }
  static uint32_t EvalueTaille(int32_t n) {
    return sizeof(VolTrou) + sizeof(BipO) * static_cast<uint32_t>(n > 4 ? n - 4 : 0);
  }
  // The sides a capacity holds; a capacity of 0 sets no limit.
  static int32_t GetNbMax(uint32_t capacite);
  int32_t GetNbMax() const { return GetNbMax(fTailleMax); }

  // ---- set-up ----
  VolTrou& Init();
  VolTrou& Init(const BipO* t, int32_t n);
  // Sides (starts[i], ends[i]), each useful and a reveal.
  VolTrou& Init(const XPoint3* debuts, const XPoint3* fins, int32_t n);
  // The same with side i not useful.
  VolTrou& Init(int32_t i, const BipO* t, int32_t n);
  VolTrou& Init(int32_t i, const XPoint3* debuts, const XPoint3* fins, int32_t n);
  void Entoure(int32_t i) { Cote(i).UnSet(); }
  void SetTableau(int32_t i, bool r) { Cote(i).SetTableau(r ? 1 : 0); }
  bool EstTableau(int32_t i) const { return Cote(i).EstTableau() != 0; }
  bool EstUtile(int32_t i) const { return Cote(i).EstUtile() != 0; }
  // A useful side is a reveal when its reveal quadrilateral lies across the block's material for
  // the block's six reveal-test planes; a side that is not useful is no reveal.
  void SetTableaux(const XPlan* plans);
  void SetTableaux(VolBloc& bloc);
  // The same, and a side whose quadrilateral has no point in an opaque part of the run's section
  // is no reveal.
  void SetTableaux(const XPlan* plans, PrmMasque& coupe);
  const BipO& GetCote(int32_t i) const { return Cote(i); }
  // Side i of a ring of nb sides as its index. Sides are asked within two turns of the ring:
  // those need no division.
  static int32_t Rang(int32_t i, int32_t nb) {
    const int32_t n = nb > 0 ? nb : 1;
    if (i >= 0 && i < n) return i;
    if (i >= n && i - n < n) return i - n;
    return ((i % n) + n) % n;
  }

  // ---- questions ----
  void CalculTaille() override { fTaille = EvalueTaille(fNbElem); }
  uint32_t GetTailleMini() override { return sizeof(VolTrou); }
  Envelope GetVolume() override;
  void MAJ(Envelope&) override {}
  // At most two sides, or no side both useful and a reveal.
  bool EstVide() override;
  uint32_t GetTailleMasque() override { return 0; }
  void CalculEqV(EqListe&, const PVec3&) override {}
  void CalculAntiEq(EqListe&, const PVec3&) override {}
  CodeVue Voir(const XPlan& q) override;
  // Inside the reveals '__CA', outside '__VI', on one '__PA'.
  CodeVue IsIn(const XPoint3& p);

  // Side face i (start i, start i+1, end i+1, end i); i == count: the start outline of sides 0
  // to 3; past count: their end outline.
  void GetContourTrou(XPoint3* t, int32_t i) const;
  // The planes of the reveals, the hole's inside on the code's side; their count.
  int32_t GetTableaux(XPlan* plans, CodeVue code) const;
  // The same over sides 0 to 3 that are useful reveals, inside hidden: what the block's masks use.
  int32_t GetTableaux(XPlan* plans, const VolBloc& bloc) const;

  // ---- plane sets ----
  // The useful side planes, then the start and end planes; the inside on the code's side.
  int32_t GetEqTrouBase(XPlan* plans, CodeVue code) const;
  // The same for a ring of sides given apart (the sides a hole would hold after Init(cotes, nb)).
  static int32_t GetEqTrouBase(const BipO* cotes, int32_t nb, XPlan* plans, CodeVue code);
  // The useful side planes alone: the prism open at both ends.
  int32_t GetEqTrouBase2(XPlan* plans, CodeVue code) const;
  // The hole family: the closed prism, inside visible (clip form) or hidden (face form), as it is,
  // narrowed (Etroite) or widened (Large) by the tolerance.
  void GetEqTrou(EqListe& liste) const { Trou(liste, kCodeVI, 0); }
  void GetEqTrouEtroite(EqListe& liste) const { Trou(liste, kCodeVI, 1); }
  void GetEqTrouLarge(EqListe& liste) const { Trou(liste, kCodeVI, -1); }
  void GetAntiEqTrou(EqListe& liste) const { Trou(liste, kCodeCA, 0); }
  void GetAntiEqTrouEtroite(EqListe& liste) const { Trou(liste, kCodeCA, 1); }
  void GetAntiEqTrouLarge(EqListe& liste) const { Trou(liste, kCodeCA, -1); }
  // The prism inside hidden, its end planes pushed out by the tolerance; nothing when empty.
  void CalculEqT(EqListe& liste);
  // The open prism, inside visible.
  void GetEqTrou2(EqListe& liste) const;
  // Every side's plane, the hole's inside visible (clip form).
  void CalculEqC(EqListe& liste) const;
  // The reveals' planes, the inside hidden 0.01 in (face form).
  void CalculEqCS(EqListe& liste) const;
  // The useful reveals' planes fitted to the sides and widened, inside hidden (face form).
  void CalculCacheExt(EqListe& liste) const;
  // Direction i: the normal of side face i's plane, pointing into the hole.
  void GetDirTrou(XVecteur3* dirs) const;
  // The planes through the eye and the hole's outline on the plane (at most four): with '__VI'
  // the sight lines through the hole are inside.
  int32_t GetPlanEqContour(const XPlan& q, XPlan* out, CodeVue code, const PVec3& oeil) const;
  // The contour family: those planes as a clip form ('__VI') or a face form ('__CA'), as they
  // are, narrowed or widened.
  void GetEqContour(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeVI, 0);
  }
  void GetEqContourEtroite(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeVI, 1);
  }
  void GetEqContourLarge(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeVI, -1);
  }
  void GetAntiEqContour(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeCA, 0);
  }
  void GetAntiEqContourEtroite(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeCA, 1);
  }
  void GetAntiEqContourLarge(const XPlan& q, EqListe& l, const PVec3& oeil) const {
    Contour(q, l, oeil, kCodeCA, -1);
  }
  // The hole's part of the block's equation (anti-equation) for an eye: what is seen through the
  // hole past the block's faces, in three nested lists. The anti form widened takes no eye too:
  // the hole's planes alone.
  void CalculEq(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculEqLarge(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculEqEtroite(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculAntiEqu(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculAntiEqLarge(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  // One-sided forms straight into the list: the outlines on the faces turned away (Ar, with the
  // hole's planes) or turned to the eye (Av).
  void CalculEqAr(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculEqAv(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculAntiEqAr(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  void CalculAntiEqAv(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const;
  // For an observer standing in the opening: behind each reveal face as seen from the eye is
  // hidden; with a hiding section, only the part of each face the section keeps (the principal
  // plane, or the planes of the domain).
  void CalculMasqueInOuv(PrmMasque& prm, EqListe& liste, const XPoint3& oeil) const;
  void CalculMasqueInOuv(PrmMasque& prm, int32_t domaine, EqListe& liste,
                         const XPoint3& oeil) const;
  // The reveal faces turned to the eye, cut by the block's self-hiding mask (work), reversed:
  // each piece adds its masks.
  void MasqueParFace(EqListe& liste, const PVec3& oeil, EqListe& travail) const;

 private:
  BipO& Cote(int32_t i) { return reinterpret_cast<BipO*>(fCote)[Mod(i)]; }
  const BipO& Cote(int32_t i) const { return reinterpret_cast<const BipO*>(fCote)[Mod(i)]; }
  int32_t Mod(int32_t i) const { return Rang(i, fNbElem); }
  // The reveal quadrilateral of side i: start i, end i, end i+1, start i+1.
  void Quad(XPoint3* t, int32_t i) const;
  // A hole or contour set with the inside on the code's side, shifted (1 EcarterP, -1 EcarterM),
  // appended as a clip form for '__VI', a face form for '__CA'.
  void Trou(EqListe& liste, CodeVue code, int32_t decal) const;
  void Contour(const XPlan& q, EqListe& liste, const PVec3& oeil, CodeVue code,
               int32_t decal) const;
  // The sets for an eye: anti forms from the block's inner faces; sansOeil lets an empty eye give
  // the hole's planes alone. 0, or which of g1, g2, g3 was not placed (the caller reports it).
  int32_t PourOeil(EqListe& liste, const PVec3& oeil, const VolBloc& bloc, bool anti, int32_t decal,
                   bool sansOeil) const;
  void UnCote(EqListe& liste, const PVec3& oeil, const VolBloc& bloc, bool anti,
              bool arriere) const;
  void InOuv(PrmMasque& prm, const XPlan* bornes, int32_t nb, EqListe& liste,
             const XPoint3& oeil) const;

  BipO fCote[4];
};
