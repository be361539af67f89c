// VolBloc, the occluding volume of a block: eight corners (bottom b0..b3, top t0..t3 above them)
// and six faces, bottom 0, sides 1 to 4 (side i from b(i-1) to b(i%4)), top 5. A face whose
// corners are not coplanar, or that a replacing face widens, is a slab between two planes parallel
// to its three-point plane, through its inner (fInt) and outer (fExt) working corners. The block
// writes the plane sets that hide what lies behind it and, for the run's observer, its masks.
#pragma once

#include <cstdint>

#include "hiddenline/VolPers.h"

class BipO;
struct FaceBord;
struct FacesBloc;
class PFace4;
class PersFac;
class PrmMasque;
class VolTrou;

class VolBloc final : public VolPers {
 public:
  // The largest plane set for an eye: kept faces and silhouette planes.
  static constexpr int32_t kPlansMax = 11;

  VolBloc() { fTaille = fTailleMax = sizeof(VolBloc); }
  static uint32_t EvalueTaille() { return sizeof(VolBloc); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(VolBloc); }

  // ---- set-up ----
  VolBloc& Init(const XPoint3* bas, const XPoint3* haut);
  VolBloc& Init(const PFace4& bas, const PFace4& haut);
  // The corners, working corners, switched-off faces and ID of another block, without its holes.
  VolBloc& InitForme(const VolBloc& autre);
  void SetFace(int32_t i) { fFace[i] = 1; }
  void UnSetFace(int32_t i) { fFace[i] = 0; }
  bool IsFace(int32_t i) const { return fFace[i] != 0; }
  // Widens face i so that its slab holds the points (empty points skipped).
  void Epaissir(int32_t i, const XPoint3* t, int32_t n);
  void Epaissir(int32_t i, const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                const XPoint3& p4);
  void Epaissir(int32_t i, const XPoint3& p) { Epaissir(i, &p, 1); }
  // ---- holes, packed after the record; the block's capacity must cover them ----
  // A hole of the sides, its reveals judged by the planes (the block's FaceTestTableaux, computed
  // once by the caller for all its openings) (381, 382); the same with side i not useful (385,
  // 386); judged by the planes and the run's section, a side with nothing in an opaque part being
  // no reveal (383, 384); judged by the block's own planes (377, 378), side i not useful (379,
  // 380); the sides (starts[i], ends[i]) all taken as reveals (373, 374), side i not useful (375,
  // 376), four of them (371, 372).
  bool Ajoute(const XPlan* plans, const BipO* cotes, int32_t n);
  bool Ajoute(const XPlan* plans, int32_t i, const BipO* cotes, int32_t n);
  bool Ajoute(const XPlan* plans, const BipO* cotes, int32_t n, PrmMasque& coupe);
  bool Ajoute(const BipO* cotes, int32_t n);
  bool Ajoute(int32_t i, const BipO* cotes, int32_t n);
  bool Ajoute(const XPoint3* debuts, const XPoint3* fins, int32_t n);
  bool Ajoute(int32_t i, const XPoint3* debuts, const XPoint3* fins, int32_t n);
  bool Ajoute(const XPoint3* debuts, const XPoint3* fins) { return Ajoute4(debuts, fins); }
  // Commits the hole built at the block's end (387 when it does not fit).
  bool AjouteLeSuivant();
  VolTrou* GetFirst();
  VolTrou* GetNext(VolTrou* t);

  const XPoint3& GetBas(int32_t i) const { return fBas[i & 3]; }
  const XPoint3& GetHaut(int32_t i) const { return fHaut[i & 3]; }
  const XPoint3& GetInt(int32_t i) const { return fInt[i]; }
  const XPoint3& GetExt(int32_t i) const { return fExt[i]; }

  // ---- questions ----
  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(VolBloc); }
  Envelope GetVolume() override;
  void MAJ(Envelope& e) override;
  // A bottom corner on its top corner, or two consecutive bottom or top corners equal.
  bool EstVide() override;
  uint32_t GetTailleMasque() override;
  // The mask room of a block with that many holes: the larger of two recipes, so that neither the
  // volume's nor the element's estimate undersizes the area. The volume's own: a list with its
  // fixed entry and the block's set of at most 11 planes, then for each hole three times a list
  // with its fixed entry and a set of 4 planes. The element's, which also covers the masks of the
  // holes seen from the eye: one 11-plane set alone without holes; with holes three of them and two
  // lists, then for each hole a 6-plane set, six 8-plane sets and three lists with their entries.
  static uint32_t EvalueTailleMasque(uint32_t nbTrous);
  CodeVue Voir(const XPlan& q) override;
  // Outside '__VI', on the surface '__PA', inside '__CA'.
  CodeVue IsIn(const XPoint3& p);
  // In the block's material (anomaly 418 for a point not outside a block without hole).
  CodeVue IsInStone(const XPoint3& p);
  // The four corners lie across the material: no plane has all of them on it or visible.
  static bool IsTableau(const XPlan* plans, const XPoint3* coins);
  // The same with the planes' norms given.
  static bool IsTableau(const XPlan* plans, const double* normes, const XPoint3* coins);
  static bool IsTableau(const XPlan* plans, const double* normes, const XPoint3& c0,
                        const XPoint3& c1, const XPoint3& c2, const XPoint3& c3);
  bool IsTableau(const XPoint3* coins);

  // The corners of face i; face i's plane through its three points and its orienting point.
  void GetFace(XPoint3* t, int32_t i) const;
  void GetFace(XPlan& q, int32_t i, XPoint3& ref) const;
  // Faces 0 to 5 as above; 6 and 7 the block's sections by the first and second of m cut planes,
  // the rectangle of the plane enclosing them. False after an anomaly (916 to 919).
  bool GetFace(XPoint3* t, int32_t i, const XPlan* coupes, int32_t m) const;

  // ---- plane sets into the caller's six planes ----
  void CalculFaceS(XPlan* plans) const;
  void MakeCachCentre(XPlan* plans) const;
  void MakeVisiCentre(XPlan* plans) const;
  void CalculFace(XPlan* plans) const;
  void CalculAntiFace(XPlan* plans) const;
  void FaceTestTableaux(XPlan* plans) const;

  // Fitting the caller's six planes to the inner or outer working corners.
  void AjusterICA(XPlan* plans) const;
  void AjusterECA(XPlan* plans) const;
  void AjusterIVI(XPlan* plans) const;
  void AjusterEVI(XPlan* plans) const;

  // ---- the six face planes into a list: clip forms (inside visible) ----
  void CalculEqCFiltre(EqListe& liste) const;
  // The active faces only, in face order.
  void CalculEqCS(EqListe& liste) const;
  void CalculCacheExt(EqListe& liste) const;
  void CalculCacheFaces(EqListe& liste) const;
  void CalculAntiEqSLarge(EqListe& liste) const;
  void CalculAntiEqSEtroite(EqListe& liste) const;
  void CalculMasqueFiltre(EqListe& liste);
  // The switched-off faces only; nothing when every face is on.
  void MasqueFiltreRaccord(EqListe& liste);
  // A fixed '__PA' entry, then the switched-off faces pushed 5000 into the block.
  void CalculFiltreFaceCachee(EqListe& liste);
  // ---- face forms (inside hidden) ----
  void AntiMasqueFiltreRaccord(EqListe& liste);
  // The block swollen by the tolerance, by twice the tolerance; shrunk by it.
  void CalculAirBag(EqListe& liste) const;
  void CalculBigAirBag(EqListe& liste) const;
  void CalculAntiAirBag(EqListe& liste) const;
  // Four planes chosen by s: 1 or 3 faces 0, 5, 1, 3; 0 or 2 faces 0, 5, 2, 4; 4 or 5 the sides.
  void CalculEqTS(EqListe& liste, int32_t s) const;
  // Nested forms: the slab set, the air bag, and the self-hiding mask (the block's material
  // hidden except through its holes' open prisms).
  void CalculEqT(EqListe& liste, int32_t s);
  void CalculAirBagO(EqListe& liste);
  void CalculAutoCache(EqListe& liste);
  // The block widened, inside visible, with the holes' widened planes (396, 397).
  void CalculAntiEqLarge(EqListe& liste);
  // The active faces' planes and each hole's reveal planes, straight into the list.
  void CalculEqC(EqListe& liste);

  // ---- plane sets for an eye ----
  // Face form of the faces turned to the eye and the silhouette planes; clip form the other way.
  void CalculVEq(EqListe& liste, const PVec3& oeil);
  void CalculAntiEqS(EqListe& liste, const PVec3& oeil);
  void CalculEqV(EqListe& liste, const PVec3& oeil) override;
  void CalculAntiEq(EqListe& liste, const PVec3& oeil) override;

  // ---- masks for the run's observer ----
  // The hiding planes of the block alone (room for kPlansMax): their count, 0 on failure, -1 for
  // an observer outside the material with no face turned to it.
  int32_t MasqueBlocSeul(PrmMasque& prm, XPlan* plans);
  // The same for an envelope: an eye outside the material goes on to the silhouette.
  int32_t MasqueBlocSeulEnv(PrmMasque& prm, XPlan* plans);
  void CalculMasque(PrmMasque& prm) override;
  // The same for one section domain: the material beyond the domain's planes hides nothing.
  void CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) override;
  // Face-based masks: each face turned to the eye, less its holes, and the reveals.
  void CalculMasque2(PrmMasque& prm);
  // The block's cut face in the plane hides what lies behind it, for an eye on the plane's
  // visible side.
  void MasqueBlocPlan(PrmMasque& prm, const XPlan& plan);
  // Cuts a face by the block's self-hiding mask: its parts in the material are hidden.
  void CoupeFace(PersFac& face);
  // For an observer standing in one of the openings: the reveals of that opening.
  void CalculMasqueInOuv(PrmMasque& prm);
  void CalculMasqueInOuv(PrmMasque& prm, int32_t domaine);
  // Border masks where the section leaves the block's material: every domain of a hiding section
  // that is not opaque is seen through; one opaque domain: what lies beyond each of its planes.
  void CalculMasqueC(PrmMasque& prm);
  void CalculMasqueIPC(PrmMasque& prm, int32_t domaine);
  // The border masks around one hole's reveals; with the m cut planes of a domain, the block's
  // sections by them count as faces 6 and 7. faces, when given, keeps the block's faces from one
  // hole to the next.
  void CalculMasqueB(PrmMasque& prm, VolTrou& trou, FacesBloc* faces = nullptr);
  void CalculMasqueB(PrmMasque& prm, VolTrou& trou, const XPlan* coupes, int32_t m,
                     FacesBloc* faces = nullptr);
  // The masks of the block's faces around n limiting planes (shifted and reversed in place).
  void CalculMasqueT(PrmMasque& prm, int32_t n, XPlan* plans, FacesBloc* faces = nullptr);
  void CalculMasqueT(PrmMasque& prm, int32_t n, XPlan* plans, const XPlan* coupes, int32_t m,
                     FacesBloc* faces = nullptr);
  // Face i seen around the limiting planes (room for 10 planes).
  void BorOuv(PrmMasque& prm, EqListe& liste, int32_t i, const XPlan& face, int32_t n,
              const XPlan* plans);
  void BorOuv(PrmMasque& prm, EqListe& liste, int32_t i, const XPlan& face, int32_t n,
              const XPlan* plans, const XPlan* coupes, int32_t m, FacesBloc* faces = nullptr);

 private:
  enum Ajustage : int8_t { kSans, kVIInt, kVIExt, kCAInt, kCAExt };
  // The six face planes oriented (inside hidden or visible), fitted, then shifted by s fEcart.
  void Prepare(XPlan* plans, bool cache, Ajustage a, int32_t s) const;
  // The six planes prepared so, added to the list as one clip.
  void AjouteClip6(EqListe& liste, bool cache, Ajustage a, int32_t s) const;
  // faces, when given, takes the six face planes and the eye's side of each.
  int32_t MasqueSeul(PrmMasque& prm, XPlan* plans, bool env, FacesBloc* faces = nullptr);
  // The silhouette plane of the edge p-q for the run's observer.
  static XPlan BorLat(PrmMasque& prm, const XPoint3& p, const XPoint3& q, const XPoint3& r1,
                      const XPoint3& r2);
  void Equation(EqListe& liste, const PVec3& oeil, bool anti);
  // The planes of the faces picked by the mask (bit i for face i), in face order.
  static int32_t Choisit(const XPlan* f, uint32_t masque, XPlan* out);
  uint32_t Eteintes() const;
  // Opens a nested list with the block's ID and a fixed '__PA' global entry; none without room.
  // (Each caller reports its own codes: the register files an anomaly by its source line.)
  EqListe* Groupe(EqListe& liste, CodeVue v);
  // Runs f on each hole in order.
  template <class F>
  void PourChaqueTrou(F f) {
    VolTrou* t = GetFirst();
    for (int32_t k = 0; k < fNbElem; ++k, t = GetNext(t)) f(*t);
  }
  // Why a hole of n sides cannot be added: 0 it can, 1 the block is empty, 2 no room.
  int32_t Refus(int32_t n);
  // A zero-filled hole at the block's end.
  VolTrou* Place();
  bool Ajoute4(const XPoint3* debuts, const XPoint3* fins);
  // The shared bodies of the masks answer 0, or which of their lists failed (1 the run's list,
  // then each nested list in order); their callers report it.
  // CalculMasque from step 4 on, for the whole block or for a domain (cut planes coupes).
  int32_t Masques(PrmMasque& prm, const XPlan* plans, int32_t d, bool inter, int32_t domaine,
                  const XPlan* coupes, int32_t m, FacesBloc& faces);
  int32_t InOuv(PrmMasque& prm, bool inter, int32_t domaine);
  int32_t MasqueT(PrmMasque& prm, int32_t n, XPlan* plans, const XPlan* coupes, int32_t m,
                  FacesBloc* faces);
  // BorOuv's body for one face.
  void Bord(PrmMasque& prm, EqListe& liste, const XPlan& face, int32_t n, const XPlan* plans,
            const FaceBord& f);

  uint8_t fFace[6] = {1, 1, 1, 1, 1, 1};
  XPoint3 fInt[6];
  XPoint3 fExt[6];
  XPoint3 fBas[4];
  XPoint3 fHaut[4];
};
