// The drawing database of one document: the record list of its elements, the sub-lists the
// elements refer to by number (layers, styles, named drawings, views, sections, library documents),
// the undo ring of four snapshots, the placement matrix and the view and print state.
#pragma once

#include <cstdint>

#include "database/MiseEnPage.h"
#include "database/Photo.h"
#include "foundation/DFlag.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/TObject.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPoint3.h"

class EqListe;
class PntC;
class PrefSnap;
class TDessin;
class TKivDoc;
class TMemo;
class XPoint2;
class Unite;
class Attribut;
class ElemBase;
class ElemParam;
class MultiFace;
class PreferenceDoc;
class PersParam;
class PrmPers;
class Projection;
class ProcAction;
class CotationA;
class CotationL;
class Texte;
class BddListe;
class EnvListe;
class DListe;
class CoupeListe;
class LReglageCalque;
class LCalque;
class SCotListe;
class STxtListe;
class SHachureListe;

// The list type of an undo slot.
constexpr uint32_t kTypeUndo = FourCC("UNRE");

class BaseDD;

// One slot of the undo ring: a record list of type 'UNRE' whose storage the database can exchange
// with its own (an undo or redo swaps storage, it copies no element).
class ListeUnRe : public Liste {
 public:
  ListeUnRe() = default;
  explicit ListeUnRe(ListeUnRe* other) : Liste(other) {}
  ~ListeUnRe() override = default;

  Table& Index() { return GetIndex(); }
  TMemo& Bloc() { return GetBloc(); }
  void SetTaille(uint32_t taille) { SetTailleData(taille); }

  // Set by a snapshot whose records all copied as bytes: they hold nothing to give back, so the
  // next snapshot into this slot need not destroy them. Any other content leaves it false.
  bool fRienARendre = false;
  // Set by a snapshot whose records all name the database that took it (that database, else
  // none): an undo into the slot leaves their database as it is. Any other content leaves it none.
  const BaseDD* fBaseDe = nullptr;
};

// An element filter of the searches: true SKIPS the element.
using FiltreElem = bool (*)(ElemBase* e);
// The database's filters: each skips every element except those named.
bool BlocSeul(ElemBase* e);           // blocks
bool ContourSeul(ElemBase* e);        // contours and rooms
bool ContourPieceSeul(ElemBase* e);   // rooms
bool Acc2DSeul(ElemBase* e);          // 2D accessories
bool Acc3DSeul(ElemBase* e);          // 3D accessories other than door and window frames
bool CercleSeul(ElemBase* e);         // circles
bool SegmentSeul(ElemBase* e);        // segments
bool SegmentBlocCercle(ElemBase* e);  // segments, blocks and circles
bool SegmentOuCercle(ElemBase* e);    // segments and circles
bool ElementAvecPlan(ElemBase* e);    // texts, blocks, circles, dimensions and contours
bool UneCotation(ElemBase* e);        // dimensions
bool UneCotationL(ElemBase* e);       // linear dimensions
// The tools' default: lets openings through, skips children, and top elements not drawable.
bool Visible(ElemBase* e);

// Walker over the database's sub-lists (DoToAllListe); it receives absent lists too.
using ActionSousListe = void (*)(Liste* liste, void* data);

class BaseDD : public Liste {
 public:
  static constexpr uint32_t kNbUndo = 4;
  // The list type of a database (its undo slots are plain lists of another type).
  static constexpr uint32_t kTypeListe = FourCC("BDD ");

  // ======== Structure and lifetime (BaseDD.cpp) ========
  BaseDD();
  // Copy of the source's elements and of each sub-list it has, with its undo state.
  explicit BaseDD(BaseDD* source);
  ~BaseDD() override;

  void I_BaseDD();
  // Finishes the database: 0, or the OR of the list statuses, or 1 when a unit record could not be
  // made. owner is the document (absent for the paste buffer).
  int16_t IBaseDD(TKivDoc* owner, uint8_t withUndo, uint8_t full);

  // Module start-up and exit: the four scratch buffers and the paste-buffer database.
  static int16_t AtLaunch();
  static int16_t AtExit();
  // 0, or 512 when a buffer cannot be made (the buffers made before stay).
  static int16_t OpenBuffer();
  static int16_t CloseBuffer();

  // Modification tracking: the element list's flag and counter, and those of every sub-list.
  void Modified(uint8_t flag) override;
  bool IsModified();
  void DoToAllListe(ActionSousListe action, void* data);

  int16_t LClone(Liste* copy) override;
  // Empties the elements (the sub-lists stay). The element block keeps its memory, since a
  // database is emptied to be filled again (a document read into it, a paste buffer refilled):
  // the next fill reuses the pages instead of faulting in new ones. Compaction or destruction
  // gives it back.
  void Vider();
  void ForceInListe();

  // The document that owns the database (absent for the paste buffer and in tests).
  TKivDoc* GetDocument() const { return static_cast<TKivDoc*>(GetProprietaire()); }
  // The owner document's automatic-history switch; 0 without document or parameter blocks.
  uint8_t GetHistoriqueAuto() const;

  // Typed record access: element id, the list locked (as GetElement), or absent.
  ElemBase* GetElemBase(uint32_t id);

  // Sub-lists (absent when the database was made without them).
  BddListe* GetAcc3Liste() { return fAcc3Liste; }
  BddListe* GetHuiListe() { return fHuiListe; }
  BddListe* GetAcc2Liste() { return fAcc2Liste; }
  void SetAcc3BaseListe(BddListe* liste) { fAcc3Liste = liste; }
  EnvListe* GetListeEnvTrv() { return fEnvListe; }
  CoupeListe* GetCoupeListe() { return fCoupeListe; }
  DListe* GetDrawingListe() { return fDListe; }
  LReglageCalque* GetReglageCalque() { return fReglageCalque; }
  LCalque* GetListeCalque() { return fListeCalque; }
  SCotListe* GetListeStyleCot() { return fStyleCot; }
  STxtListe* GetListeStyleTxt() { return fStyleTxt; }
  SHachureListe* GetListeHachure() { return fHachure; }
  // The given list is cloned into the own one and deleted: 1; 0 without list.
  int16_t SetCoupeListe(CoupeListe* liste);
  int16_t SetReglageCalque(LReglageCalque* liste);
  // The database takes the given list as its layer list: 1; 0 without list.
  int16_t SetListeCalque(LCalque* liste);

  // Length unit: the first unit record, the index in the application's unit list.
  Unite* GetUniteLongeur() { return fUnite[0]; }
  uint32_t GetUniteLongeurIndex() const { return fUniteIndex; }
  // Makes unit index of the application's unit list the document's length unit (0: the
  // current one).
  void SetUniteLongeur(uint32_t index);

  uint32_t GetNOFonc() const { return fNOFonc; }
  // Raises the operation counter (document reading sets it from the stored steps).
  void SetNOFonc(uint32_t n) { fNOFonc = n; }
  void IncNOFonc() { ++fNOFonc; }

  // Colour override: elements are drawn in the override colour while it is on.
  uint8_t GetCouleurForcee(uint32_t* colour) const {
    if (colour != nullptr) *colour = fCouleurForcee;
    return fCouleurForceeOn;
  }
  void SetCouleurForcee(uint8_t on, uint32_t colour) {
    fCouleurForceeOn = on;
    fCouleurForcee = colour;
  }

  // View, print and OpenGL state kept with the document.
  uint32_t GetCouleurFondGL() const { return fCouleurFondGL; }
  void SetCouleurFondGL(uint32_t colour) { fCouleurFondGL = colour; }
  void GetBoite(XPoint3* min, XPoint3* max) const;
  void SetBoite(const XPoint3* min, const XPoint3* max);
  uint8_t GetBoiteVisible() const { return fBoiteVisible; }
  void SetBoiteVisible(uint8_t on) { fBoiteVisible = on; }
  ELBDD& GetOrigineImpX() { return fOrigineImpX; }
  ELBDD& GetOrigineImpY() { return fOrigineImpY; }
  EReel& GetEchelleImp() { return fEchelleImp; }
  // The paper, orientation and margins of page setup, kept with the print origin and scale.
  MiseEnPage& GetMiseEnPage() { return fMiseEnPage; }
  int32_t GetIndexPhoto() const { return fIndexPhoto; }
  void SetIndexPhoto(int32_t n) { fIndexPhoto = n; }
  Photo& GetPhoto() { return fPhoto; }
  void GetPlanTravail(XPoint3* origin, XVecteur3* normal) const;
  void SetPlanTravail(const XPoint3* origin, const XVecteur3* normal);
  int32_t GetCommandeActive() const { return fCommandeActive; }
  void SetCommandeActive(int32_t command) { fCommandeActive = command; }
  int32_t GetDrawingCourant() const { return fDrawingCourant; }
  void SetDrawingCourant(int32_t n) { fDrawingCourant = n; }
  DFlag& GetDrawingSet() { return fDrawingSet; }
  uint8_t GetChangeGL() const { return fChangeGL; }
  void SetChangeGL(uint8_t on) { fChangeGL = on; }
  int32_t GetListeGL(int16_t i) const { return fListeGL[i]; }
  void SetListeGL(int16_t i, int32_t name) { fListeGL[i] = name; }
  uint8_t GetListeGLPerimee(int16_t i) const { return fListeGLPerimee[i]; }
  void SetListeGLPerimee(int16_t i, uint8_t on) { fListeGLPerimee[i] = on; }
  int32_t GetListeGLBase() const { return fListeGLBase; }
  void SetListeGLBase(int32_t name) { fListeGLBase = name; }
  int32_t GetModifiedCountGL() const { return fModifiedCountGL; }
  void SetModifiedCountGL(int32_t n) { fModifiedCountGL = n; }

  // ======== Element storage and history replay (BaseDDStockage.cpp) ========
  // Room for a new record of size bytes at the end of the block, locked; absent without room.
  void* GetNouveau(uint32_t size) { return Liste::GetNouveau(size); }
  // Commits the element built at the address given by GetNouveau. With snapshot 1 an undo snapshot
  // is taken first (none while the hold is set) and the hold becomes `hold`. -1 when the element
  // could not be added (no index entry or no room); otherwise 0, or the last reference lookup's
  // status when the history holds references. The list keeps GetNouveau's lock.
  int16_t AjouterElement(ElemBase* e, uint8_t snapshot, uint8_t hold);
  // Replays one element in a work area; an element whose rebuilt record does not fit answers
  // kHistoPlaceManque from its ExecuteHisto and is replayed again with twice the room.
  int16_t ExecuteHistorique(uint32_t id);
  static constexpr int16_t kHistoPlaceManque = 0x7F01;
  int16_t ExecuteAllHistorique(uint8_t doIt);
  int16_t ExecuteAllEnfantMultiFaceHistorique(uint32_t id);
  void Effacer(uint8_t newStep);
  int16_t Transformer(TMatrice4& m, uint32_t n);

  void SetMatrice(const TMatrice4* m, const XVecteur3* v);
  void GetMatrice(TMatrice4* m, XVecteur3* v) const;
  void SetUseMatrice(uint8_t on) { fUseMatrice = on; }
  uint8_t UseMatrice() const { return fUseMatrice; }
  // Flattening into a projection before the placement matrix.
  void SetAplatir(uint8_t on, Projection* projection) {
    fAplatir = on;
    fProjAplatir = projection;
  }
  void TransformePt(XPoint3* p);
  void TransformeVec(XVecteur3* v);
  void TransformeLongueur(double* len);

  int16_t CalculEncombrement(uint8_t markStale);
  int16_t GetEncombrement(XPoint3* min, XPoint3* max);
  uint32_t GetTaille();
  uint32_t GetTailleSelection();
  uint32_t GetNbSelectionFamille();
  uint32_t GetNbSelection(uint32_t from);

  // Element sizes above this many bytes are replayed in a block of their own.
  static constexpr uint32_t kTailleZoneCalcul = 32000;

  // ======== Undo ring (BaseDDUndo.cpp) ========
  int16_t ReserveData();
  void Undo(TKivDoc* doc);
  void Redo(TKivDoc* doc);
  void PermuteData();
  bool IsUndoable() const;
  bool IsRedoable() const;
  void PushUndoRedoListe();
  void PullUndoRedoListe();
  // The hold: while set, ReserveData takes no snapshot. A tool that makes one undoable step of
  // several additions sets it; the document releases it after every tool action and menu command.
  void SetHold(uint8_t hold) { fHold = hold; }
  void ReleaseHold() { fHold = 0; }
  uint8_t GetHold() const { return fHold; }
  uint32_t GetUndoDepth() const { return fUndoDepth; }
  // A gesture is one undo step, and none when it changes nothing: with `avant` the count of
  // snapshots taken (GetNbReserves) before it, FinGeste drops every snapshot taken since when
  // nothing changed, and all but the first (the state before the gesture, taken again) otherwise.
  uint32_t GetNbReserves() const { return fNbReserves; }
  void FinGeste(uint32_t avant, bool change);
  uint32_t GetRedoCount() const { return fRedoCount; }
  uint8_t IsUndoEnabled() const { return fUndoOn; }
  Liste* GetUndoSlot(uint32_t i) const { return i < kNbUndo ? fUndo[i] : nullptr; }

  // ======== Paste buffer, duplication, grouping, explosion (BaseDDEdition.cpp) ========
  void Copier();
  void Couper();
  void Coller(TKivDoc* doc);
  int16_t Dupliquer(BaseDD* target);
  int16_t CreerDupliquer(uint32_t id, ElemBase** out);
  void Grouper(ElemParam* param, uint8_t select, uint32_t from, uint8_t snapshot,
               uint8_t withSelectable);
  int32_t Degrouper();
  void ExploseAcc3D(uint32_t id);
  void ExploseCotationL(uint32_t id);
  int16_t CreerCotaA(CotationA* d, Projection* p);
  int16_t CreerCotaL(CotationL* d, Projection* p);
  int16_t CreerTexte(Texte* t, Projection* p);
  void GetDrawingAdd(BaseDD* source, DFlag* drawings, Projection* p);
  void Isoler();
  // Walks the elements in table order: each one the sink accepts is exploded (sink modes 1 and 2)
  // or traced (mode 3); 0. Defined with the sinks (src/render).
  int16_t Do(ProcAction& sink);
  void DoPostCreate();

  // ======== Tracing on a device (defined with the devices, src/render) ========
  // Fills of contours, rooms and multi-faces first, then the lines of everything but contours and
  // rooms; elements outside the device's clip list are skipped and a key stops the walk after the
  // current element (an arrow key leaves the bounding box drawn). extraClip joins the device's
  // clip list for the walk.
  void Trace(TDessin* device, EqListe* extraClip, uint8_t forceFlush);
  void TraceBDD(TDessin* device);
  // Flag 0x400 of every element from the device's screen clip list (without device: every
  // displayable element with a box).
  void UpdateScreenClipping(TDessin* device, uint8_t resetScale);
  // ---- defined in src/render (render/TDessinGL.cpp) ----
  // The elements' stale lists compiled again and the model list rebuilt: 1, or 0 when the device
  // has no OpenGL context.
  int16_t CreerGL(TDessin* device);
  // One OpenGL frame of the database with the current camera and the document's lighting, shown
  // in the view: 1, or 0 without a context (1 at once while a band list is being compiled).
  int16_t FlushGL(TDessin* device, EqListe* unused);
  // The body of the model list: the lists of the elements the walk draws, cut by the working
  // plane in a cut view, and their working-plane lists.
  void CreateGL(TDessin* device, EqListe* unused);
  void TraceBoite(TDessin* device);
  void TraceEncombrement(TDessin* device);
  // The elements the last walk drew and those its clip list rejected.
  uint32_t GetNbTraces() const { return fNbTraces; }
  uint32_t GetNbNonTraces() const { return fNbNonTraces; }

  // ======== Picking and snapping (defined with the devices, src/render) ========
  // The element nearest p by its DistPtElem, at most radius (the later one on a tie); the list
  // stays locked when one is found.
  ElemBase* ChercherUn(XPoint3* p, double radius, uint32_t mask, FiltreElem filter);
  // The nearest and second nearest segments or circles strictly within radius; the list stays
  // locked. 1 when both were found.
  int16_t ChercherDeuxSegCer(XPoint3* p, ElemBase** first, ElemBase** second, double radius,
                             uint32_t mask);
  ElemBase* ChercherEnfant(ElemBase* owner, XPoint3* p, uint32_t type, double radius);
  // The points of e nearer the cursor on screen (|dx| + |dy|) than *best; true when one was.
  bool TrouvePt(ElemBase* e, XPoint2* cursor, TDessin* device, double* best, XPoint3* out,
                uint32_t* id, int16_t* index);
  // The characteristic point nearest the cursor on screen, strictly within radius.
  bool ChercherPt(XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* index,
                  double radius);
  // The point of an opening nearest the cursor on screen, strictly within radius.
  bool GetPtOuv(XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* index,
                double radius);
  // Where the line of sight enters the nearest opening's volume.
  bool GetPtOnOuv(XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* face,
                  int16_t* segment, double radius, uint8_t option);
  // The point on the nearest object along the line of sight.
  bool GetPtOnObj(XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* face,
                  int16_t* segment, double radius, FiltreElem filter);
  // Resolves c; *distance its distance to p on the device's projection; true when resolved and
  // at most radius away.
  bool PntCIsOK(PntC* c, double* distance, XPoint3* p, double radius, TDessin* device);
  // The construction point a pointer position snaps to: 1 and out when a source found one, else
  // 0 and out a free point at p.
  int16_t ChercherPntC(TDessin* device, XPoint3* p, PntC* out, PrefSnap* prefs, double radius,
                       uint32_t mask, uint8_t option, FiltreElem filter);

  // ======== Elements built from a perspective or section result (defined with the perspective
  // generation, src/perspective, which sees the element kinds) ========
  // Each is registered without an undo snapshot nor a new user step and answers false (none)
  // with the database unchanged when there is no room.
  // A segment p-q; nothing is added, and the answer is true, when p is near q.
  bool AjouteSeg(const XPoint3* p, const XPoint3* q, const Attribut& a, ElemParam* param);
  // A circle (entier 1; element flag 0x80000000) or an arc through start, end and a point between.
  bool AjouteCercle(const XPoint3* trois, uint8_t entier, const Attribut& a, ElemParam& param);
  bool AjoutePntB(const XPoint3& p, double taille, const Attribut& a, ElemParam& param);
  // A new empty face mesh of that room with the attribute of faces; not registered: the caller
  // fills and registers it (the list stays locked until then).
  MultiFace* GetMultiFace(uint32_t taille, const Attribut& a);
  // The visible result of a run on this base (PersToBaseDD.cpp in src/perspective), written into
  // the target as elements, lit when the settings ask for shadows, together with what they need
  // of this base: its saved views, its layers (every one active), hatch, dimension and text styles
  // and length unit. 0; -1 without an output group or without room in the target, which is then
  // left as it was.
  int16_t PersToBaseDD(BaseDD* target, PrmPers* prm, const PersParam* settings,
                       Projection* projection);
  // A closed, filled contour of one polyline through the n points, in the brush's hatch style,
  // its outline not drawn.
  bool AjouterContourN(const XPoint3* points, int32_t n, const Attribut& a, uint32_t brosse);
  // The contour of a quadrilateral whose corners may have merged: 3 or 4 distinct corners, else
  // none (anomaly 675).
  bool AjouterContour34(const XPoint3* quatre, const Attribut& a, uint32_t brosse);
  // The region of the plan around point bounded by the walls (the room detector of the automatic
  // rooms): a rectangle centred on point, perpendicular to normal, of half-extents the
  // projections of extent on its axes (a square of half-side |extent| when flat), less every
  // block's interior, kept around point; its outline (at most max points) and area; 0.
  int16_t GenererSurface(const XPoint3& point, const XVecteur3& normal, const XVecteur3& extent,
                         int32_t max, XPoint3* out, int32_t& count, double& area);
  // A hipped roof over that region: the outline's eaves pushed out by overhang, its panes rising
  // at angle, one face mesh of the roof attribute added as a user step; 0, or the failing step's
  // code (GenerationToit.cpp in src/perspective).
  int16_t GenererRoof(const XPoint3& point, const XVecteur3& normal, const XVecteur3& extent,
                      double angle, double overhang);

  // ======== Selection, hiding, layers, drawings (BaseDDSelection.cpp) ========
  void SelectAll(TKivDoc* doc);
  void DeselectAll(TKivDoc* doc, uint8_t redraw);
  // The dialogs of a selection of several elements: the general group dialog, and the point
  // group dialog for a selection of points alone; 1 when something changed (BaseDDDialogues.cpp).
  int16_t EditAll(TKivDoc* doc);
  int16_t EditAllPntB(TKivDoc* doc);
  void SelectConjoint(TKivDoc* doc);
  void SelectAntecedant(TKivDoc* doc);
  void SelectDependant(TKivDoc* doc);
  ElemBase* PremierSelectionner(uint32_t type);
  void Cacher();
  void AnnulerCacher();
  void InverserCacher();
  void CacherParCalque();
  uint32_t Selection2Calque(TKivDoc* doc, uint16_t layer, uint8_t family);
  void MAJListeCalque();
  void ShowOnlyDrawingAndLayer(int32_t n, int16_t preset);
  int16_t CompacteListe();
  void MAJListeElemD();
  int32_t EffaceHist();
  int32_t EffaceAllHist();
  int32_t EffaceLiaison();
  void Recentre();
  void RecalculAcc2(uint8_t all);
  void SetAccListeVisibleClip();
  BaseDD* GetAcc3Base(uint32_t n);
  BaseDD* GetHuiBase(uint32_t n);
  BaseDD* GetAcc2Base(uint32_t n);
  int16_t SetAcc3Base();
  int16_t SetHuiBase();
  int16_t SetAcc2Base();
  uint32_t GetNbUseAcc(uint32_t n);
  uint32_t GetNbUseHui(uint32_t n);
  uint32_t GetNbUseAcc2D(uint32_t n);
  uint32_t CopyStyleTexteFromBase(BaseDD* other, uint32_t n);
  uint32_t CopyStyleCotationFromBase(BaseDD* other, uint32_t n);
  uint32_t CopyStyleHachureFromBase(BaseDD* other, uint32_t n);
  int16_t Chercher(void* data);
  int16_t ChercherEncore(void* data);
  int16_t SetFileAutoPersParam(TKivDoc* doc);
  int16_t ReCalculAutoPers();

  // ======== Consistency check and repair (BaseDDControle.cpp) ========
  // The ordered checks and repairs of the Edit menu's clean-up; one line per finding goes to
  // "CleanUp.txt" in the preferences folder.
  void CleanUp();
  // The family links as read from a file, made safe to walk: a link that names no element of the
  // base or the element itself, a pere or mother link that closes a cycle or nests a family deeper
  // than kProfondeurMaxFamille are cleared; a child chain that reaches an element that is not the
  // owner's child or that it has passed is made again from the owner links. Each repair is a
  // line of "CleanUp.txt" (created with its first line). The number of repairs.
  int32_t ReparerLiensDeFamille();
  // Asks every multi-face for its consistency; the findings go to the anomaly register.
  void ControlBDD();

  // Walkers over the elements (Liste::DoToAll).
  static void Action(ElemListe* e, void* data);              // inside the view's clip
  static void ActionSetCalque(ElemListe* e, void* layer);    // uint16_t layer
  static void ActionSetDFlag(ElemListe* e, void* drawings);  // DFlag
  static void ShowAllDrawing(ElemListe* e, void* data);
  static void ShowOnlyDrawing(ElemListe* e, void* n);            // uint32_t drawing number
  static void ActionCompterDrawing(ElemListe* e, void* counts);  // uint32_t[129]

  // ======== Scratch buffers shared by every database ========
  static TMemo* gBuffer0ZoneCalcul;
  static char* gBuffer0Ptr;
  static uint32_t gBuffer0Size;
  static TMemo* gBuffer1ZoneCalcul;
  static char* gBuffer1Ptr;
  static uint32_t gBuffer1Size;
  static TMemo* gBuffer2ZoneCalcul;
  static char* gBuffer2Ptr;
  static uint32_t gBuffer2Size;
  static TMemo* gBuffer3ZoneCalcul;
  static char* gBuffer3Ptr;
  static uint32_t gBuffer3Size;

 private:
  // Advances the list counter without touching the modified flag, so that the bounding box is
  // computed again after any change of the elements.
  void ContenuChange() { SetModifiedCount(ModifiedCount() + 1); }
  void SupprimerSousListes();
  int16_t CopierElements(ListeUnRe* slot);

  XPoint3 fEncMin;
  XPoint3 fEncMax;
  uint32_t fNOFonc;
  BddListe* fAcc3Liste;
  BddListe* fHuiListe;
  BddListe* fAcc2Liste;
  ListeUnRe* fUndo[kNbUndo];
  uint32_t fUndoDepth;
  uint32_t fRedoCount;
  uint32_t fNbReserves = 0;  // snapshots taken, for FinGeste
  uint8_t fUndoOn;
  EnvListe* fEnvListe;
  DListe* fDListe;
  CoupeListe* fCoupeListe;
  uint32_t fUniteIndex;
  Unite* fUnite[3];
  LReglageCalque* fReglageCalque;
  LCalque* fListeCalque;
  SCotListe* fStyleCot;
  STxtListe* fStyleTxt;
  SHachureListe* fHachure;
  uint8_t fUseMatrice;
  TMatrice4 fMatrice;
  XVecteur3 fVecteurMatrice;
  uint8_t fAplatir;
  Projection* fProjAplatir;
  uint8_t fCouleurForceeOn;
  uint32_t fCouleurForcee;
  XPoint3 fBoiteMin;
  XPoint3 fBoiteMax;
  uint8_t fBoiteVisible;
  uint32_t fCouleurFondGL;
  int32_t fListeGL[4];
  uint8_t fListeGLPerimee[3];
  ELBDD fOrigineImpX;
  ELBDD fOrigineImpY;
  EReel fEchelleImp;
  MiseEnPage fMiseEnPage;
  int32_t fIndexPhoto;
  Photo fPhoto;
  XPoint3 fOriginePlan;
  XVecteur3 fNormalePlan;
  int32_t fCommandeActive;
  int32_t fDrawingCourant;
  DFlag fDrawingSet;
  uint8_t fHold;
  int32_t fModifiedCountGL;
  uint8_t fChangeGL;
  int32_t fListeGLBase;
  int32_t fModifiedCountEnc;
  uint32_t fNbTraces = 0;
  uint32_t fNbNonTraces = 0;
};

// The application's paste-buffer database (full, without undo), made by BaseDD::AtLaunch.
extern BaseDD* gPressePapier;
