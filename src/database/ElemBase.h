// ElemBase, the root of every element of the drawing database: the element header (family links,
// use count, layer, flags, birth and death steps, drawings), the family walks, killing,
// renumbering, the clone table of duplication, the record header of the native file, and the
// element interface of 126 virtual operations through which the database, drawing, snapping and
// perspectives work.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/DFlag.h"
#include "foundation/Liste.h"
#include "geometry/XPoint3.h"

class Attribut;
class BaseDD;
class ElemParam;
class Historique;
class PntC;
class TKivDoc;
class TKivFile;
class TDessin;
class ProcAction;
class ProcDessin;
class EqListe;
class EqPers;
class PersFac;
class PrmPers;
class PrmCoupe;
class Viseur;
class XDroite;
class XPlan;
class TMatrice4;

// ---- Flag word of an element ----
enum : uint32_t {
  kElemSelect = 0x1,             // selected
  kElemSelectionnable = 0x2,     // selectable by the user
  kElemTue = 0x8,                // killed
  kElemFiltreType = 0x20,        // shown by the display filter of element kinds
  kElemCalqueVisible = 0x40,     // its layer is visible
  kElemNonCache = 0x80,          // not hidden by the user
  kElemDessinCourant = 0x100,    // member of the current drawing
  kElemVivant = 0x200,           // alive
  kElemDansClip = 0x400,         // inside the view's clip volume
  kElemTardif = 0x800,           // late element: stands in for a face of its pere
  kElemEncombrement = 0x1000,    // bounding box to be recomputed
  kElemSeul = 0x2000,            // drawing and explosion skip the children
  kElemHistorique = 0x4000,      // carries a history record
  kElemCalqueEditable = 0x8000,  // its layer may be edited
  kElemMarqueSelection = 0x10000,
  kElemListeGL = 0x20000,       // OpenGL list to be recompiled
  kElemListeGreenGL = 0x40000,  // OpenGL working-plane list to be recompiled
  kElemMarqueLien = 0x400000,   // transient mark of the selection by links
  kElemTransparent = 0x800000,  // contributes no volume and no mask to perspectives

  kElemFlagsDefaut = 0x697F2,
  kElemModifie = 0x61000,        // box, list and working-plane list to be rebuilt
  kElemAffichable = 0x3E0,       // displayable
  kElemDessinable = 0x7E0,       // displayable and inside the clip
  kElemEditable = 0x8002,        // editable and selectable
  kElemSelectEditable = 0x83E3,  // selected and editable
  kElemSelectEditableClip = 0x87E3,
};

// Size of an element header in the original layout (record memory sizes are given in it).
constexpr uint32_t kTailleOrigineElemBase = 96;

// The deepest family a walk goes into: a family nested deeper is cut there by the reader, and a
// walk up or down the links of a damaged one stops there, far below the depth that would exhaust
// the stack.
constexpr int32_t kProfondeurMaxFamille = 1000;

// One entry of the clone table, indexed by the source element's ID.
struct EntreeClone {
  uint32_t fMarque;    // 1 = to be cloned
  uint32_t fNouvelID;  // ID of the clone in the target database, 0 until made
  uint32_t fReserve;
};

// The selection colour of the application preferences (base colour 4 when none are loaded).
uint32_t CouleurSelection();

class ElemBase : public ElemListe {
 public:
  ElemBase();
  ElemBase(const ElemBase&) = default;
  // Copies the header (sizes and ID included) and gives the copy no OpenGL lists.
  ElemBase& operator=(const ElemBase& other);
  ~ElemBase() override;  // slots 1, 2; releases its OpenGL lists through ServicesDocument

  // ---- Creation and parameters ----
  int16_t IElemBase(BaseDD* base, ElemParam* param);
  void SetElemParam(ElemParam* param);
  void GetElemParam(ElemParam* param) const;

  // ---- Header fields ----
  uint32_t GetIDPere() const { return fIDPere; }
  void SetIDPere(uint32_t id) { fIDPere = id; }
  uint32_t GetIDFrereP() const { return fIDFrereP; }
  void SetIDFrereP(uint32_t id) { fIDFrereP = id; }
  uint32_t* GetIDFrerePPtr() { return &fIDFrereP; }
  uint32_t GetIDMere() const { return fIDMere; }
  void SetIDMere(uint32_t id) { fIDMere = id; }
  uint32_t GetIDFrereM() const { return fIDFrereM; }
  void SetIDFrereM(uint32_t id) { fIDFrereM = id; }
  uint32_t* GetIDFrereMPtr() { return &fIDFrereM; }
  uint32_t GetIDFils() const { return fIDFils; }
  void SetIDFils(uint32_t id) { fIDFils = id; }

  int32_t GetNbUtilisation() const { return fNbUtilisation; }
  void SetNbUtilisation(int32_t n) { fNbUtilisation = n; }
  void IncNbUtilisation() { ++fNbUtilisation; }
  void DecNbUtilisation() { --fNbUtilisation; }
  bool IsUsedInHistoric() const { return fNbUtilisation != 0; }

  int16_t GetReserve() const { return fReserve; }
  uint16_t GetCalquePropre() const { return fCalque; }  // the stored layer, without the pere's
  uint32_t GetNumPlan() const { return fNumPlan; }
  void SetNumPlan(uint32_t n) { fNumPlan = n; }
  uint32_t GetFlag() const { return fFlag; }
  uint32_t GetNaissance() const { return fNaissance; }
  void SetNaissance(uint32_t n) { fNaissance = n; }
  uint32_t GetDeces() const { return fDeces; }
  void SetDeces(uint32_t n) { fDeces = n; }
  uint8_t GetOption1() const { return fOption1; }
  uint8_t GetOption2() const { return fOption2; }
  int32_t GetReference() const { return fReference; }
  void SetReference(int32_t r) { fReference = r; }
  uint32_t GetIndexGL() const { return fIndexGL; }
  void SetIndexGL(uint32_t n) { fIndexGL = n; }
  uint32_t GetIndexGreenGL() const { return fIndexGreenGL; }
  void SetIndexGreenGL(uint32_t n) { fIndexGreenGL = n; }
  BaseDD* GetBase() const { return fBase; }
  void SetBase(BaseDD* base) { fBase = base; }

  // ---- Flags ----
  // Every write of the flag word goes through EcrireFlag: an element of a database's list that
  // enters or leaves the selection (kElemSelectEditable) tells its database, which keeps the
  // count of the selection (BaseDD::GetNbSelection) without walking its elements.
  bool Is(uint32_t mask) const { return (fFlag & mask) == mask; }
  void FlagON(uint32_t mask) { EcrireFlag(fFlag | mask); }
  void FlagOFF(uint32_t mask) { EcrireFlag(fFlag & ~mask); }
  void FlagONOFF(uint32_t mask) { EcrireFlag(fFlag ^ mask); }
  void SetFlag(uint32_t mask, bool on) { on ? FlagON(mask) : FlagOFF(mask); }
  void Modified() { FlagON(kElemModifie); }
  bool HasHistorique() const { return (fFlag & kElemHistorique) != 0; }
  bool IsTransparent() const { return (fFlag & kElemTransparent) != 0; }

  // ---- Drawings ----
  DFlag* GetDrawingFlagPtr() { return &fDessins; }
  void SetDrawingFlags(const DFlag& flags) { fDessins = flags; }
  // The drawing set that counts: the pere's (recursively) when there is one, else the own set.
  DFlag GetDrawingFlag();
  void SetDrawingFlag(uint32_t number, bool on);
  void SetDrawingFlagFamille(uint32_t number, bool on);

  // ---- Family walks (children are read through the database's list, which stays locked) ----
  // A child is one that names this element as its pere or mother; a link to any other element, or
  // a child that is its own next brother, ends the chain. Walks over children go through
  // EnfantsDe (below), which bounds them.
  ElemBase* GetFirstEnfant();
  ElemBase* GetFirstEnfant(uint32_t type);
  ElemBase* GetNextEnfant(ElemBase* child);
  ElemBase* GetNextEnfant(ElemBase* child, uint32_t type);
  uint32_t GetLastEnfantID();
  uint32_t GetNbElemFamille();
  uint32_t GetTailleFamille();
  void GetSeg(XDroite& line, uint32_t i);

  // ---- Layers ----
  void SetCalque(uint16_t layer);
  void SetCalqueFamille(uint16_t layer);
  void SetCalqueProthese(uint16_t layer);
  void UpdateCalque();

  // ---- Families ----
  void MiseAJourFamille(uint8_t all);
  void TuerFamille(uint32_t opNumber);
  int16_t ModifierFamille(TMatrice4* m, uint8_t mode);

  // ---- Use counting and history references ----
  int16_t DecNbUtilisationPntC();
  void EffaceUtilisation();

  // ---- History (the record kept after the class part while flag 0x4000 is set) ----
  // out = GetHistoriquePos(); 1 when the element carries no history, else 0.
  int16_t GetHistorique(Historique** out);
  uint32_t GetTailleHistorique();
  // Sets 0x4000 and initialises the history in place; the caller sized the record beforehand.
  int16_t GetNewHistorique(Historique** out, uint32_t function, uint32_t n, uint32_t m);

  // ---- Cloning of families ----
  static Table* gCloneTable;
  static int16_t InitCloneTable();
  static void EmptyCloneTable();
  static void UnlockCloneTable();
  static void DeleteCloneTable();
  static uint32_t ClnAjouter();
  void ClnMarquerFamille();
  bool IsClnMarquer() const;
  void ClnVerifier(uint8_t sameBase);
  int16_t Cln(BaseDD* target, uint8_t flag);
  void ClnMajParent();
  void ClnMajFrere();
  void ClnMajGrandFrere(uint32_t ownerId);
  // Maps the history's references into the clone table; the OR of the look-ups' statuses.
  static int16_t CleanUpHistorique(Historique* history, BaseDD* source);

  // ---- Drawing of families (a pass of its own on a device is in src/render) ----
  void TraceGreenGL(ProcDessin* sink);

  // ---- Diagnostics ----
  void PrintElem(FILE* out);

  // ---- Record ----
  void DoNeedDiskSpaceHistoriques(int32_t& size);
  int16_t WriteHistoriques(TKivFile* file);
  // `place`: bytes of room the record has for its history (the reader's reserve).
  int16_t ReadHistoriques(TKivFile* file, uint32_t place = UINT32_MAX);
  int16_t WriteElemBase(TKivFile* file);  // Write, then WriteHistoriques
  // WriteElemBase with `flag` in place of the flag word, which is then put back as it was. The
  // word is swapped without telling the database: the selection it counts never moves, and the
  // elements of one document may be written on several threads at once.
  int16_t WriteElemBaseFlag(TKivFile* file, uint32_t flag);

  // ---- Start-up and exit ----
  static int16_t AtLaunch();
  static void AtExit();

  // =============================================================================================
  // The element interface. Slots 1 to 20 are those of ElemListe.
  // =============================================================================================
  void CorrigeID(Table* map) override;   // 3
  int16_t EClone(Liste* copy) override;  // 4
  // 5 GetType, 6 GetName, 7 GetNameForTri, 8 SetName: from ElemListe
  bool EstEffacable() override;   // 9
  bool EstAffichable() override;  // 10
  // 11 Affichable, 12 Effacer, 13 IsNotUsed, 14 MAJNbUsed: from ElemListe
  int16_t Edit(TKivDoc* doc) override;  // 15: no dialog in the root
  // 16 EditPlus, 17 GetDataPtr: from ElemListe
  int16_t Read(TKivFile* file) override;         // 18
  int16_t Write(TKivFile* file) override;        // 19
  void DoNeedDiskSpace(int32_t& size) override;  // 20
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Attributes (21 to 32)
  virtual void GetVElemParam(ElemParam* param);
  virtual uint32_t GetCouleur(uint8_t own) const;
  virtual uint32_t GetCouleurFac() const;
  virtual uint32_t GetCouleurSeg() const;
  virtual void SetCouleur(uint32_t colour);
  virtual int16_t GetEpaisseur() const;
  virtual int16_t GetTexture() const;
  virtual uint32_t GetBrosse() const;
  virtual int16_t GetPattern() const;
  virtual void SetBrosse(uint32_t brush);
  virtual void SetTexture(uint32_t texture);
  virtual void SetEpaisseur(uint32_t thickness);
  // The layer, colour (of lines; of faces for SetAttributFac), texture, thickness, brush and
  // drawing flags of a result's attribute (src/database/AttributElement.cpp).
  void SetAttribut(const Attribut& a);
  void SetAttributFac(const Attribut& a);

  // Drawing, explosion and box (33 to 48)
  virtual int16_t DoExplosion(ProcAction& sink) const;
  virtual int16_t DoExplosionFamille(ProcAction& sink) const;
  virtual int16_t DoExplosionGreenFamille(ProcDessin& sink) const;
  virtual int16_t DoTrace(ProcDessin& sink) const;
  virtual int16_t DoTraceFamille(ProcDessin& sink) const;
  virtual int16_t DoExplosionGreen(ProcDessin& sink) const;
  virtual int16_t DoTraceGreenFamille(ProcDessin& sink) const;
  virtual int16_t CoupeGreen(TDessin* device);
  virtual void TraceFamille(TDessin* device);
  virtual void Trace(TDessin* device);
  virtual void TraceEncombrement(TDessin* device);
  virtual void TraceGL(ProcDessin* sink);
  // The box operations may compute and store the box, so they are not const.
  virtual bool CalculEncombrement();
  virtual bool GetEncombrement(XPoint3* min, XPoint3* max);
  virtual bool GetCentreRayonEncombrement(XPoint3* centre, double* radius);
  virtual bool EstVide() const;

  // Geometry, history and hit testing (49 to 64)
  virtual int16_t ModifierElem(TMatrice4* m, uint8_t mode);
  virtual double DistPtElem(XPoint3* p);
  // Where the history lives: the byte after the class part; none in the root.
  virtual Historique* GetHistoriquePos();
  virtual int16_t ChangeTaille();
  virtual int16_t ExecuteHistos();
  virtual int16_t ExecuteHisto(Historique* history);
  virtual int16_t GetPt(XPoint3* out, uint32_t i) const;
  virtual int32_t CoinProche(XPoint3* p);
  virtual int32_t SegProche(XPoint3* p, TDessin* device);
  // Face nearest to p, usable with GetPlan; faces whose bit is set in `exclusion` are skipped.
  virtual int32_t FaceProche(XPoint3* p, TDessin* device, uint32_t exclusion);
  virtual void PointProche(XPoint3* p);
  virtual XVecteur3 VecteurNormal(XVecteur3 v, XPoint3* p);
  virtual void GetPlan(XPlan& plane, uint32_t i) const;
  virtual bool IsPlan() const;
  virtual uint32_t GetNbSegment() const;
  virtual void GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const;

  // Family, layer, killing and cloning (65 to 77)
  virtual uint16_t GetCalque() const;
  virtual void Tuer(uint32_t opNumber);
  virtual void Ressuciter();
  virtual bool IsIn(EqListe* masks);
  virtual void EffaceHistorique(uint32_t size);
  virtual void EffaceHist(uint32_t opNumber);
  virtual void MakeCln(ElemBase* target);
  virtual bool ClnAutorisationPere();
  virtual bool ClnAutorisationMere();
  virtual void MajListeAnnexe(BaseDD* source);
  virtual XVecteur3 GetNormal(uint32_t i) const;
  virtual void GetOrigine(XPoint3* out) const;
  virtual bool IsChefDeFamille() const;

  // Perspective and section (78 to 126). Visibility answers are the codes '__VI', '__CA', '__PA'.
  virtual int32_t VisibleGlobal(EqListe& masks);
  virtual int32_t ExactVisibleGlobal(EqListe& masks);
  virtual int32_t InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max);
  virtual int32_t InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max);
  virtual int32_t InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max);
  virtual int32_t InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                                   PrmCoupe& section);
  virtual int32_t InterBip2(XDroite& line, double* params, int32_t max);
  virtual int32_t InterDroite2(XDroite& line, double* params, int32_t max);
  virtual bool IsInSight(Viseur& sight);
  virtual bool GetPointProche(Viseur& sight, XPoint3* out);
  virtual double DistanceOeil(Viseur& sight);
  virtual double DistanceLat(Viseur& sight);
  virtual void MAJTailles(PrmPers& prm);
  virtual void MAJTaillesC(PrmPers& prm);
  virtual int32_t GetTailleSeg(PrmPers& prm);
  virtual int32_t GetTailleFac(PrmPers& prm);
  virtual int32_t GetTailleCer(PrmPers& prm);
  virtual int32_t GetTaillePnt(PrmPers& prm);
  virtual int32_t GetTailleObj(PrmPers& prm);
  virtual int32_t GetTailleObjCoupe(PrmPers& prm);
  virtual int32_t GetTailleVolume(PrmPers& prm);
  virtual int32_t GetTailleMasque(PrmPers& prm);
  virtual int32_t GetTailleMasqueCoupe(PrmPers& prm);
  virtual void CreeSeg(PrmPers& prm);
  virtual void CreeFac(PrmPers& prm);
  virtual void CreeCer(PrmPers& prm);
  virtual void CreePnt(PrmPers& prm);
  virtual void CreeObj(PrmPers& prm);
  virtual void CreeObjOrient(PrmPers& prm);
  virtual void CreeVolume(PrmPers& prm);
  virtual void CreeMasque(PrmPers& prm);
  virtual void CreeMasqueGlobal(PrmPers& prm);
  virtual void CreeObjMasque(PrmPers& prm);
  virtual void CreeObjMasqueCoupe(PrmPers& prm);
  virtual bool IsMasqueCoupe(PrmPers& prm);
  virtual void CreeMasqueCoupe(PrmPers& prm);
  virtual void CreeMasqueSansCoupe(PrmPers& prm);
  virtual void CreeMasqueInterCoupe(PrmPers& prm, int32_t interval);
  virtual bool IsObjCoupe(PrmPers& prm);
  virtual void CreeObjCoupe(PrmPers& prm);
  virtual void CreeObjSansCoupe(PrmPers& prm);
  virtual void CreeFaceCoupe(PrmPers& prm, int32_t plane);
  virtual void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane);
  virtual void CoupeFace(PersFac& face) const;
  virtual void CreeObjInterCoupe(PrmPers& prm, int32_t interval);
  virtual void FCreeObj(PrmPers& prm, uint8_t flag);
  virtual void FCreeObjMasque(PrmPers& prm, EqPers* mask, uint8_t flag);
  virtual void FCreeObjMasqueCoupe(PrmPers& prm, EqPers* mask, uint8_t flag);
  virtual void FCreeObjCoupe(PrmPers& prm);

 protected:
  // The element of the own database with that ID (the list stays locked), none for 0.
  ElemBase* Element(uint32_t id) const;

 private:
  void EcrireFlag(uint32_t flag) {
    if (((fFlag & kElemSelectEditable) == kElemSelectEditable) !=
        ((flag & kElemSelectEditable) == kElemSelectEditable))
      SelectionChange(flag);
    fFlag = flag;
  }
  // Tells the database whose list holds the element that it enters or leaves the selection.
  void SelectionChange(uint32_t flag);

  uint32_t fIDPere;
  uint32_t fIDFrereP;
  uint32_t fIDMere;
  uint32_t fIDFrereM;
  uint32_t fIDFils;
  int32_t fNbUtilisation;
  int16_t fReserve;
  uint16_t fCalque;
  uint32_t fNumPlan;
  uint32_t fFlag;
  uint32_t fNaissance;
  uint32_t fDeces;
  uint8_t fOption1;
  uint8_t fOption2;
  int32_t fReference;
  uint32_t fIndexGL;
  uint32_t fIndexGreenGL;
  BaseDD* fBase;
  DFlag fDessins;
};

// The children of an element in chain order, for a range-for: for (ElemBase* c : EnfantsDe(e)).
// Every walk over children goes through it, so that no damaged link can make one loop or recurse
// without end. A family walk (the default) recurses into the children's own families: the walks
// nested in one another form a path; an owner already on the path (a cycle of family links) or a
// path deeper than kProfondeurMaxFamille gives no children, and a walk with the walks that go down
// from it (into the families of its children) gives at most four children per element of the
// database (a sound family reaches an element once through each of its owners). A walk started
// inside another for an owner that is not a child of that walk's owner counts its children apart.
// A chain walk (famille false) only looks at the owner's own chain, whatever walk it is called
// from, and gives at most one child per element.
class EnfantsDe {
 public:
  explicit EnfantsDe(ElemBase* owner, bool famille = true);
  ~EnfantsDe();
  EnfantsDe(const EnfantsDe&) = delete;
  EnfantsDe& operator=(const EnfantsDe&) = delete;

  class Iterateur {
   public:
    ElemBase* operator*() const { return fEnfant; }
    Iterateur& operator++();
    bool operator!=(const Iterateur& other) const { return fEnfant != other.fEnfant; }

   private:
    friend class EnfantsDe;
    Iterateur(EnfantsDe* walk, ElemBase* enfant) : fWalk(walk), fEnfant(enfant) {}
    EnfantsDe* fWalk;
    ElemBase* fEnfant;
  };
  Iterateur begin();
  Iterateur end() { return Iterateur(this, nullptr); }

 private:
  ElemBase* Compter(ElemBase* c);

  ElemBase* fOwner;             // null when the walk may not go into this owner
  bool fSurChemin;              // a family walk that entered the path
  bool fPropre = false;         // a family walk with its own count of children
  int64_t fReste = 0;           // children a chain walk may still give
  int64_t fResteEnglobant = 0;  // the count of the walk it was started in, given back at its end
};
// One step of a question that climbs the pere links (the layer, the drawings, a prosthesis's
// colour come from the top of the family). The steps of one question nest; past
// kProfondeurMaxFamille of them (a cycle of pere links) the element answers for itself.
class MonteeFamille {
 public:
  MonteeFamille();
  ~MonteeFamille();
  MonteeFamille(const MonteeFamille&) = delete;
  MonteeFamille& operator=(const MonteeFamille&) = delete;
  bool Permise() const;
};
