// What the database asks of the element folders about the kinds it does not define itself: blocks,
// multi-faces, openings and placed objects (building elements); segments, circles, texts,
// dimensions and contours (drafting elements). Each element folder derives the class of the folder
// below it and answers for its own kinds (ServicesBatiment in the building folder); the program
// installs the topmost at start-up. What no folder answers, the database does without, as it does
// while nothing is installed: joints and history actions do not replay, the consistency check
// passes over the kinds it cannot inspect, no style counts a user, no element is a library element
// and no two elements cross.
//
// The element records themselves are constructed and read by type code through the registry of
// ElemTypes.h, which the element folders fill at start-up.
#pragma once

#include <cstdint>

class BaseDD;
class CotationA;
class CotationL;
class DFlag;
class Texte;
class ElemBase;
class Projection;
class XPlan;
class XPoint3;

class ServicesElements {
 public:
  virtual ~ServicesElements();

  // ---- Blocks (type 1) ----
  // Moves face fa of block a onto the plane of face fb of block b; true on success.
  virtual bool IntersectionBlocT(ElemBase* a, ElemBase* b, int16_t fa, int16_t fb);
  // Trims the two blocks to each other on working copies of their geometry, writes the copies
  // back only on success, and may update the face numbers; true on success.
  virtual bool IntersectionBlocL(ElemBase* a, ElemBase* b, int16_t* fa, int16_t* fb);
  // Set or clear bits of a block's edge-visibility word, or the edges of one face.
  virtual void VisibiliteON(ElemBase* bloc, uint32_t bits);
  virtual void VisibiliteOFF(ElemBase* bloc, uint32_t bits);
  virtual void VisibiliteFaceON(ElemBase* bloc, int16_t face);
  virtual void VisibiliteFaceOFF(ElemBase* bloc, int16_t face);
  // Geometry consistency; the four bottom and four top corners through the database's placement;
  // moving the corners of a face onto a plane.
  virtual bool BlocIsCoherent(ElemBase* bloc);
  virtual void BlocGetPtBasHaut(ElemBase* bloc, XPoint3* bas, XPoint3* haut);
  virtual void BlocAjusteSurPlan(ElemBase* bloc, XPlan* plan, int16_t face);
  // The block and opening modifications that history actions replay. Each changes the element's
  // geometry in place and answers 0 on success.
  virtual int16_t Elargir(ElemBase* e, XPoint3* p, double d, int16_t face, uint8_t mode);
  // Face through p, its opposite face moved outward by as much (symmetric widening).
  virtual int16_t ElargirSym(ElemBase* e, XPoint3* p, int16_t face);
  virtual int16_t ForceLargeur(ElemBase* e, double largeur, int16_t face);
  virtual int16_t ForceLargeurSym(ElemBase* e, double largeur, int16_t face);
  virtual int16_t Dep4Faces(ElemBase* e, XPoint3* p1, XPoint3* p2);
  virtual int16_t ChangeCoin(ElemBase* e, XPoint3* p, int16_t coin);
  virtual int16_t RotFacePoint(ElemBase* e, XPoint3* p, int16_t a, int16_t b);
  virtual int16_t RotFaceAngle(ElemBase* e, double* angle, int16_t a, int16_t b);
  virtual int16_t ForceFaceAng(ElemBase* e, double* angle, int16_t a, int16_t b, uint8_t mode);

  // ---- Multi-faces (0x10000004) ----
  // The block face (0 to 5) that a multi-face stands in for.
  virtual int16_t GetTypeMF(ElemBase* multiFace);
  // Whether every segment and face index refers to an existing point (findings go to the
  // anomaly register).
  virtual bool MultiFaceIsCoherent(ElemBase* multiFace);

  // ---- Openings (type 6) ----
  // True when no part of the opening's outline stays visible through the wide anti-equations of
  // its pere's first volume, i.e. the opening lies wholly outside its wall.
  virtual bool OuvertureHorsPere(ElemBase* ouverture, ElemBase* pere);

  // The parameters along the line from a to b (0 at a, 1 at b) where it crosses the volume of an
  // opening, at most max of them; their number. None until openings have their geometry.
  virtual int32_t InterDroiteOuverture(ElemBase* ouverture, const XPoint3& a, const XPoint3& b,
                                       double* params, int32_t max);
  // Whether a point lies in an opening's volume; false until openings have their geometry.
  virtual bool PointDansOuverture(ElemBase* ouverture, const XPoint3& p);
  // ---- Texts ----
  // Whether a text (0x1000000D) contains a point of its plane; false until texts exist.
  virtual bool TexteContient(ElemBase* texte, const XPoint3& p);
  // ---- Placed objects ----
  // The class word of a 3D accessory (type 5); bit 0x80000000 marks door and window frames. 0
  // until accessories exist.
  virtual uint32_t ClasseAccessoire(ElemBase* accessoire);
  // The library number that a placed element stores; 0 for any other element.
  virtual uint32_t LireBibID(ElemBase* elem);

  // ---- Segments (type 3) and circles (type 10) ----
  virtual void GetPts(ElemBase* segment, XPoint3* p1, XPoint3* p2);
  virtual void SetPts(ElemBase* segment, const XPoint3* p1, const XPoint3* p2);
  // Start, end and intermediate points, centre and radius of a circle or arc.
  virtual void GetCercle(ElemBase* cercle, XPoint3* dep, XPoint3* fin, XPoint3* inter,
                         XPoint3* centre, double* rayon);
  // False when the two ends of a segment are exactly equal.
  virtual bool SegmentIsCoherent(ElemBase* segment);
  // False when a coordinate of a circle's centre, reference point or normal lies outside -1e20
  // to 1e20.
  virtual bool CercleIsCoherent(ElemBase* cercle);
  // The crossing of two elements for intersection points: on entry p holds the reference point;
  // 0 and the crossing nearest to it, or -1 with p untouched for a pair that does not cross.
  virtual int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p);

  // BaseDD::ExploseAcc3D: replaces 3D accessory id of the base by copies of its library's elements,
  // one set per repetition. Nothing while no folder answers.
  virtual void ExploseAcc3D(BaseDD* base, uint32_t id);
  // BaseDD::RecalculAcc2: fills placed drawing id (0x20000011) of the base again from its library,
  // as its own recomputation does. Nothing while no folder answers.
  virtual void RecalculAcc2(BaseDD* base, uint32_t id);

  // ---- Dimensions ----
  // The first and last measured points of a linear dimension (0x10C), through the placement.
  virtual void CotationGetPoints(ElemBase* cotation, XPoint3* origine, XPoint3* extremite);
  // BaseDD::ExploseCotationL: splits linear dimension id of the base into one dimension per part.
  virtual void ExploseCotationL(BaseDD* base, uint32_t id);
  // BaseDD::CreerCotaL and CreerCotaA: a dimension of another base brought into this one along a
  // projection; 0, or -1 without room. -1 while no folder answers.
  virtual int16_t CreerCotaL(BaseDD* base, CotationL* cotation, Projection* projection);
  virtual int16_t CreerCotaA(BaseDD* base, CotationA* cotation, Projection* projection);
  // BaseDD::CreerTexte: a text exploded into the base along a projection; 0. Nothing is made
  // while no folder answers.
  virtual int16_t CreerTexte(BaseDD* base, Texte* texte, Projection* projection);
  // BaseDD::GetDrawingAdd: the texts and dimensions of another base that show in one of the
  // drawings, exploded into the base along a projection. Nothing while no folder answers.
  virtual void GetDrawingAdd(BaseDD* base, BaseDD* source, DFlag* drawings, Projection* projection);

  // ---- Users of the styles ----
  // The texts and dimensions of a database that use the text style `id` (the dimension styles
  // that use it are counted by the style itself); the dimensions whose dimension style is `id`;
  // the contours whose brush is the hatch style `id`.
  virtual int32_t CompterStyleTexte(BaseDD* base, uint32_t id);
  virtual int32_t CompterStyleCotation(BaseDD* base, uint32_t id);
  virtual int32_t CompterStyleHachure(BaseDD* base, uint32_t id);

  // Installs the element folders' services, which the caller keeps alive; null uninstalls them.
  static void Installer(ServicesElements* services);
  // The installed services; null while none is installed.
  static ServicesElements* Actifs();
};
