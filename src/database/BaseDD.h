// The drawing database of one document: the record list of its elements, the sub-lists the
// elements refer to by number (layers, styles, named drawings, views, sections, library documents),
// the undo ring of four snapshots, the placement matrix and the view and print state.
#pragma once

#include <cstdint>
#include <vector>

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
  // The background colour itself, which the document's drawing devices erase with.
  uint32_t* AdresseCouleurFond() { return &fCouleurFondGL; }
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
  // For each element, the actions of the first replay pass to replay right after it: those for
  // which it is the last element of that pass they read (their pere, their mere, the elements
  // their construction points name).
  std::vector<std::vector<uint32_t>> ActionsApres();
  // Replays the actions listed after element id, each followed by those listed after it, and
  // marks them in `faite` (none twice); the OR of their statuses.
  int16_t RejouerActionsApres(uint32_t id, const std::vector<std::vector<uint32_t>>& apres,
                              std::vector<bool>& faite);
  // The elements of the earlier replay passes whose construction points name a room (a room's
  // label): replayed once more after the rooms.
  std::vector<uint32_t> SurLesPieces();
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
  uint8_t GetAplatir() const { return fAplatir; }
  void TransformePt(XPoint3* p);
  void TransformeVec(XVecteur3* v);
  void TransformeLongueur(double* len);

  int16_t CalculEncombrement(uint8_t markStale);
  int16_t GetEncombrement(XPoint3* min, XPoint3* max);
  uint32_t GetTaille();
  uint32_t GetTailleSelection();
  uint32_t GetNbSelectionFamille();
  // The selected and editable elements from ID `from` on. The whole list's count (from 0 or 1)
  // is kept as the elements enter and leave the selection (SelectionChange) and walked again only
  // after records were added, removed or replaced as a whole (Liste::GetRemaniements).
  uint32_t GetNbSelection(uint32_t from);
  // The same count walked over the elements, for the checks of the kept one.
  uint32_t CompterSelection(uint32_t from);
  // An element of this database's list entered (entre) or left the selection; one outside the
  // list (a copy, a snapshot, a record not yet added) counts for nothing.
  void SelectionChange(const ElemBase* e, bool entre);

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
  void DoPostCreate();

  // ======== Counts of the last walk on a device (the walks are in src/render) ========
  // The elements the last walk drew and those its clip list rejected.
  uint32_t GetNbTraces() const { return fNbTraces; }
  uint32_t GetNbNonTraces() const { return fNbNonTraces; }
  void RemettreCompteTraces() { fNbTraces = fNbNonTraces = 0; }
  void CompterTrace(bool trace) { ++(trace ? fNbTraces : fNbNonTraces); }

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
  // The kept count of the selection, good while the list's records are those it was taken on.
  uint32_t fNbSelection = 0;
  uint32_t fSelectionRemaniements = 0;
  bool fSelectionComptee = false;
};

// The application's paste-buffer database (full, without undo), made by BaseDD::AtLaunch.
extern BaseDD* gPressePapier;
