// The database's structure and lifetime: construction with its sub-lists and default layers, styles
// and section, copying and destruction, the module's scratch buffers and paste-buffer database,
// modification tracking, the sub-list accessors and the document's length unit.
#include "database/BaseDD.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/Unite.h"
#include "foundation/UniteListe.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/CoupeParam.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/PersParam.h"
#include "params/PntBParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "params/ViewParams.h"

// Each scratch buffer is a TMemo, the address it stays locked at and its size in bytes, shared by
// the whole module. OpenBuffer fills the three together and CloseBuffer puts them back to null and
// 0, so an address taken from here must not be kept past CloseBuffer.
TMemo* BaseDD::gBuffer0ZoneCalcul = nullptr;
char* BaseDD::gBuffer0Ptr = nullptr;
uint32_t BaseDD::gBuffer0Size = 0;
TMemo* BaseDD::gBuffer1ZoneCalcul = nullptr;
char* BaseDD::gBuffer1Ptr = nullptr;
uint32_t BaseDD::gBuffer1Size = 0;
TMemo* BaseDD::gBuffer2ZoneCalcul = nullptr;
char* BaseDD::gBuffer2Ptr = nullptr;
uint32_t BaseDD::gBuffer2Size = 0;
TMemo* BaseDD::gBuffer3ZoneCalcul = nullptr;
char* BaseDD::gBuffer3Ptr = nullptr;
uint32_t BaseDD::gBuffer3Size = 0;

// Made by AtLaunch with every sub-list but no undo snapshots, and deleted by AtExit; null before
// the first and after the second.
BaseDD* gPressePapier = nullptr;

namespace {

// Default hatch letter codes and names; see IBaseDD.
struct HachureDefaut {
  uint8_t kind;
  const char* name;
  // In radians.
  double angle;
  double spacing;
  // An index given to ColorFromClut, not a colour value.
  int32_t colour;
  const char* letter;
};

// A null list, left by a failed nothrow allocation, becomes an error code here, so that callers
// can OR the results together and test the status once.
int16_t NouvelleListe(Liste* liste, uint32_t type, void* owner) {
  if (liste == nullptr) return kMemoPasDeMemoire;
  return liste->IListe(type, owner, 10);
}

// Copies one sub-list into its existing counterpart. A list missing on either side is skipped,
// which lets LClone work between databases built with different sets of lists.
template <class L>
void Cloner(L* from, L* to) {
  if (from == nullptr || to == nullptr) return;
  from->Unlock();
  from->LClone(to);
}

// Null comes back both for a null source and for a failed allocation; the caller cannot tell the
// two apart.
template <class L>
L* Copie(L* source) {
  return source != nullptr ? new (std::nothrow) L(source) : nullptr;
}

}  // namespace

// =============================================================================================
// Construction and destruction

BaseDD::BaseDD() { I_BaseDD(); }

// Gives the fields a defined value without allocating anything. Both constructors start with it,
// so the destructor can delete the pointers even when IBaseDD never ran or stopped short.
void BaseDD::I_BaseDD() {
  fEncMin = XPoint3();
  fEncMax = XPoint3();
  fNOFonc = 1;
  SetModifiedFlag(0);
  SetModifiedCount(0);
  fAcc3Liste = fHuiListe = fAcc2Liste = nullptr;
  for (auto& slot : fUndo) slot = nullptr;
  fUndoDepth = fRedoCount = 0;
  fUndoOn = 0;
  fEnvListe = nullptr;
  fDListe = nullptr;
  fCoupeListe = nullptr;
  // Index 0 stands for no chosen unit, when the application preferences do not exist yet.
  fUniteIndex = gPref != nullptr ? gPref->fUnite.GetValeur() : 0;
  for (auto& u : fUnite) u = nullptr;
  fReglageCalque = nullptr;
  fListeCalque = nullptr;
  fStyleCot = nullptr;
  fStyleTxt = nullptr;
  fHachure = nullptr;
  fUseMatrice = 0;
  fMatrice.Identite();
  fVecteurMatrice = XVecteur3();
  fAplatir = 0;
  fProjAplatir = nullptr;
  fCouleurForceeOn = 0;
  fCouleurForcee = ColorFromClut(0);
  fBoiteMin = fBoiteMax = XPoint3();
  fBoiteVisible = 0;
  fCouleurFondGL = gPref != nullptr ? gPref->fCouleurFond.GetValeur() : 0x00FFFFFFu;
  // 0 means that no OpenGL list is held; the destructor releases the other values.
  for (auto& n : fListeGL) n = 0;
  for (auto& s : fListeGLPerimee) s = 1;
  fOrigineImpX = ELBDD(0.0);
  fOrigineImpY = ELBDD(0.0);
  fEchelleImp = EReel(100.0);
  fIndexPhoto = 0;
  fPhoto = Photo();
  fOriginePlan = XPoint3();
  fNormalePlan = XVecteur3(0.0, 0.0, 1.0);
  fCommandeActive = 0;
  fDrawingCourant = 0;
  for (int16_t i = 0; i < 4; ++i) fDrawingSet.SetFlag(i, 0xFFFFFFFFu);
  fHold = 0;
  // The modification count starts at 0 above, so -1 cannot match it at first.
  fModifiedCountGL = -1;
  fChangeGL = 1;
  fListeGLBase = 0;
  fModifiedCountEnc = -1;
}

// Second stage of construction. The results are ORed into status and the work goes on after a
// failure, so a nonzero return says that something failed but not what, and the database may then
// be partly built. With full at 0, the Acc3, Hui, Acc2, drawing, section and layer-setting lists
// stay null; environments, layers and styles are made in both cases.
int16_t BaseDD::IBaseDD(TKivDoc* owner, uint8_t withUndo, uint8_t full) {
  int16_t status = IListe(BaseDD::kTypeListe, owner, 1000);
  fNOFonc = 1;
  SetModifiedFlag(0);
  SetModifiedCount(0);
  fUndoOn = withUndo;
  fUndoDepth = fRedoCount = 0;

  if (withUndo) {
    for (auto& slot : fUndo) {
      slot = new (std::nothrow) ListeUnRe;
      status |= NouvelleListe(slot, kTypeUndo, nullptr);
    }
  }

  if (full) {
    fAcc3Liste = new (std::nothrow) BddListe;
    status |= NouvelleListe(fAcc3Liste, kBddAcc3, this);
    fHuiListe = new (std::nothrow) BddListe;
    status |= NouvelleListe(fHuiListe, kBddHui, this);
    fAcc2Liste = new (std::nothrow) BddListe;
    status |= NouvelleListe(fAcc2Liste, kBddAcc2, this);
    fUseMatrice = 0;
    fMatrice.Identite();
    fDListe = new (std::nothrow) DListe;
    status |= NouvelleListe(fDListe, FourCC("DRAW"), this);
    fCoupeListe = new (std::nothrow) CoupeListe;
    status |= NouvelleListe(fCoupeListe, FourCC("COUP"), this);
    if (fCoupeListe != nullptr) {
      CoupeParam standard;
      fCoupeListe->AddCoupeListe("Standard", &standard);
    }
    fReglageCalque = new (std::nothrow) LReglageCalque;
    status |= NouvelleListe(fReglageCalque, FourCC("RCAL"), this);
  }

  // The units are made only when the lists so far succeeded; otherwise the fUnite entries stay
  // null, which SetUniteLongeur allows for.
  if (status == 0) {
    for (int16_t genre = 1; genre <= 3; ++genre) {
      fUnite[genre - 1] = new Unite(genre);
      if (fUnite[genre - 1] == nullptr) {
        status = 1;
        break;
      }
    }
    if (fUnite[0] != nullptr) {
      // Index 0 keeps the current unit and loads its definition into fUnite[0]. That call returns
      // early when there are no preferences or no unit is chosen, hence the SetUnit that follows:
      // ELBDD must point at this unit in those cases too.
      SetUniteLongeur(0);
      ELBDD::SetUnit(fUnite[0]);
    }
  } else {
    SetUniteLongeur(0);
  }

  fEnvListe = new (std::nothrow) EnvListe;
  status |= NouvelleListe(fEnvListe, FourCC("ENVI"), this);

  fListeCalque = new (std::nothrow) LCalque;
  status |= NouvelleListe(fListeCalque, FourCC("CALQ"), this);
  if (fListeCalque != nullptr) {
    fListeCalque->AddECalque(GetKivMessage(401));
    fListeCalque->AddECalque(GetKivMessage(402));
  }

  fStyleTxt = new (std::nothrow) STxtListe;
  status |= NouvelleListe(fStyleTxt, FourCC("TEXT"), this);
  if (fStyleTxt != nullptr) {
    static constexpr int32_t kTailles[] = {1, 2, 3, 5, 8, 10, 16, 20};
    for (int32_t s : kTailles) {
      char name[64];
      // One-digit sizes get a second space so that they take as many characters as the two-digit
      // ones. Character 34 is the double quote: 5 gives Times, two spaces, 5 and the quote; 10
      // gives Times, one space, 10 and the quote.
      std::snprintf(name, sizeof name, s <= 9 ? "Times  %d%c" : "Times %d%c", static_cast<int>(s),
                    34);
      // Both dimensions grow with the size, the second being a quarter more than the first: size 8
      // gives 20320 and 25400.
      fStyleTxt->AddStyleTexte(0, name, s * 2540.0, s * 3175.0, 1.0, 0, 1, 1, "Times",
                               "Times New Roman");
    }
  }

  fStyleCot = new (std::nothrow) SCotListe;
  status |= NouvelleListe(fStyleCot, FourCC("COTA"), this);
  if (fStyleCot != nullptr) fStyleCot->AddStylesDefaut();

  fHachure = new (std::nothrow) SHachureListe;
  status |= NouvelleListe(fHachure, FourCC("HACH"), this);
  if (fHachure != nullptr) {
    // The H45 names carry the angle in degrees and the spacing divided by 100: H45-200 is 45
    // degrees at 20000.
    const HachureDefaut defauts[] = {
        {1, "H45-100", M_PI / 4.0, 10000.0, 0, "A"},
        {2, "Solid Fill 1", M_PI / 6.0, 10000.0, 0, "B"},
        {1, "H45-200", M_PI / 4.0, 20000.0, 6, "C"},
    };
    for (const auto& h : defauts)
      fHachure->AddStyleHachure(0, h.kind, h.name, h.angle, h.spacing, 0.0, 0, 0,
                                ColorFromClut(h.colour), 0, h.letter, 1, 50000.0, 50000.0, 0.0, 0.0,
                                50000.0, 50000.0, 0, nullptr);
  }

  fAplatir = 0;
  fProjAplatir = nullptr;
  // Filling the lists with default records may have marked them modified. Flag 0 clears the mark
  // on the database and its sub-lists, so this has to come after the last default is added.
  Modified(0);
  return status;
}

// I_BaseDD leaves the sub-list pointers null, so the LClone call copies only the elements; the
// sub-lists are then made by their own copy constructors. The copy gets no Unite objects: its
// fUnite entries stay null.
BaseDD::BaseDD(BaseDD* source) {
  I_BaseDD();
  if (source == nullptr) return;
  source->LClone(this);
  source->Unlock();
  fAcc3Liste = Copie(source->fAcc3Liste);
  fHuiListe = Copie(source->fHuiListe);
  fAcc2Liste = Copie(source->fAcc2Liste);
  // The snapshots are byte copies too; their twins must not share the OpenGL lists (or anything
  // else an element duplicates through EClone) of the source's elements.
  for (uint32_t i = 0; i < kNbUndo; ++i) {
    fUndo[i] = Copie(source->fUndo[i]);
    // A non-null copy also proves that the source slot is not null, since Copie returns null for a
    // null source.
    if (fUndo[i] != nullptr) {
      source->fUndo[i]->DoToAll(ActionClone, fUndo[i]);
      fUndo[i]->Unlock();
    }
  }
  fEnvListe = Copie(source->fEnvListe);
  fDListe = Copie(source->fDListe);
  fCoupeListe = Copie(source->fCoupeListe);
  fReglageCalque = Copie(source->fReglageCalque);
  fListeCalque = Copie(source->fListeCalque);
  fStyleCot = Copie(source->fStyleCot);
  fStyleTxt = Copie(source->fStyleTxt);
  fHachure = Copie(source->fHachure);
  // The depth and the redo count describe the snapshots copied above and would be meaningless
  // without them.
  fUndoOn = source->fUndoOn;
  fUndoDepth = source->fUndoDepth;
  fRedoCount = source->fRedoCount;
}

// Works on a partly built database, as deleting null does nothing. The pointers are reset because
// the destructor goes on to empty the element list and announce the change, and must not find
// deleted lists there.
void BaseDD::SupprimerSousListes() {
  for (auto& slot : fUndo) {
    delete slot;
    slot = nullptr;
  }
  delete fAcc3Liste;
  delete fHuiListe;
  delete fAcc2Liste;
  delete fEnvListe;
  delete fDListe;
  delete fCoupeListe;
  delete fListeCalque;
  delete fReglageCalque;
  delete fStyleCot;
  delete fStyleTxt;
  delete fHachure;
  fAcc3Liste = fHuiListe = fAcc2Liste = nullptr;
  fEnvListe = nullptr;
  fDListe = nullptr;
  fCoupeListe = nullptr;
  fListeCalque = nullptr;
  fReglageCalque = nullptr;
  fStyleCot = nullptr;
  fStyleTxt = nullptr;
  fHachure = nullptr;
  for (auto& u : fUnite) {
    delete u;
    u = nullptr;
  }
}

BaseDD::~BaseDD() {
  SupprimerSousListes();
  // The elements go here rather than with the list, so that the views forget the database only
  // once every list of its elements was released.
  Unlock();
  // Must be called here: once this destructor ends, the object is a plain Liste and BaseDD::Vider,
  // with its ContenuChange, can no longer run.
  Vider();
  ServicesDocument& services = ServicesDocument::Actifs();
  if (fListeGLBase != 0) services.LibererListeGL(this, static_cast<uint32_t>(fListeGLBase));
  for (int32_t name : fListeGL)
    if (name != 0) services.LibererListeGL(this, static_cast<uint32_t>(name));
  fListeGLBase = 0;
  for (auto& n : fListeGL) n = 0;
  services.OublierBaseGL(this);
}

// =============================================================================================
// Start-up and exit of the module

int16_t BaseDD::OpenBuffer() {
  // Points at the static variables themselves, so that one loop can fill all four buffers.
  struct Tampon {
    TMemo** memo;
    char** ptr;
    uint32_t* size;
    uint32_t taille;
  };
  const Tampon tampons[] = {
      {&gBuffer0ZoneCalcul, &gBuffer0Ptr, &gBuffer0Size, 32000},
      {&gBuffer1ZoneCalcul, &gBuffer1Ptr, &gBuffer1Size, 64000},
      {&gBuffer2ZoneCalcul, &gBuffer2Ptr, &gBuffer2Size, 32000},
      {&gBuffer3ZoneCalcul, &gBuffer3Ptr, &gBuffer3Size, 32000},
  };
  for (const auto& t : tampons) {
    if (*t.memo != nullptr) continue;  // made by an earlier start-up
    *t.size = t.taille;
    TMemo* memo = new TMemo;
    char* address = nullptr;
    // The buffer is published in the static variables only after both Init and Lock succeed, so a
    // non-null memo always comes with a locked address.
    if (memo == nullptr || memo->Init(static_cast<int32_t>(t.taille)) != 0 ||
        memo->Lock(address) != 0) {
      delete memo;
      *t.size = 0;
      // Buffers made in earlier passes stay allocated. A later OpenBuffer skips them and
      // CloseBuffer frees them.
      return kMemoPasDeMemoire;
    }
    *t.memo = memo;
    *t.ptr = address;
  }
  return 0;
}

// Resetting the memo pointers to null is what lets a later OpenBuffer allocate again, since it
// skips the non-null ones. Calling this twice, or after a partial OpenBuffer, does nothing for the
// missing buffers.
int16_t BaseDD::CloseBuffer() {
  TMemo** memos[] = {&gBuffer0ZoneCalcul, &gBuffer1ZoneCalcul, &gBuffer2ZoneCalcul,
                     &gBuffer3ZoneCalcul};
  char** ptrs[] = {&gBuffer0Ptr, &gBuffer1Ptr, &gBuffer2Ptr, &gBuffer3Ptr};
  for (int i = 0; i < 4; ++i) {
    if (*memos[i] != nullptr) {
      (*memos[i])->Unlock();
      delete *memos[i];
    }
    *memos[i] = nullptr;
    *ptrs[i] = nullptr;
  }
  gBuffer0Size = gBuffer1Size = gBuffer2Size = gBuffer3Size = 0;
  return 0;
}

// A start-up that fails is reported to the caller, which stops the application's start.
int16_t BaseDD::AtLaunch() {
  int16_t status = OpenBuffer();
  if (status != 0) return status;
  gPressePapier = new (std::nothrow) BaseDD;
  if (gPressePapier == nullptr) {
    FileEntete entete;
    entete.IFileEntete();
    entete.WriteTexte();
    return 1;
  }
  // No owner document and no undo, but the full set of sub-lists.
  status |= gPressePapier->IBaseDD(nullptr, 0, 1);
  return status;
}

// Deleting the paste buffer calls the active ServicesDocument to release its OpenGL lists, so this
// must run while those services still exist.
int16_t BaseDD::AtExit() {
  CloseBuffer();
  delete gPressePapier;
  gPressePapier = nullptr;
  return 0;
}

// =============================================================================================
// Modification tracking

void BaseDD::Modified(uint8_t flag) {
  // The count rises even when the flag is being cleared: it numbers the calls and does not tell
  // whether the database is modified. A nonzero flag marks the database alone, while 0 also clears
  // the sub-lists; otherwise IsModified would find their marks and answer true again.
  SetModifiedCount(ModifiedCount() + 1);
  SetModifiedFlag(flag);
  if (flag == 0)
    DoToAllListe(
        [](Liste* liste, void*) {
          if (liste != nullptr) liste->Modified(0);
        },
        nullptr);
}

// Not a pure query: a modification found in a sub-list is recorded in the database's own flag.
// Later calls then stop at the first test, until the flag is cleared.
bool BaseDD::IsModified() {
  if (Liste::IsModified()) return true;
  bool any = false;
  DoToAllListe(
      [](Liste* liste, void* data) {
        if (liste != nullptr && liste->IsModified()) *static_cast<bool*>(data) = true;
      },
      &any);
  if (any) SetModifiedFlag(1);
  return any;
}

// Missing lists are passed as null, so the action must test its argument. The undo snapshots are
// not visited. A sub-list added to the class must be added here, in LClone, in the copy
// constructor and in SupprimerSousListes.
void BaseDD::DoToAllListe(ActionSousListe action, void* data) {
  action(fEnvListe, data);
  action(fCoupeListe, data);
  action(fAcc3Liste, data);
  action(fHuiListe, data);
  action(fAcc2Liste, data);
  action(fListeCalque, data);
  action(fStyleCot, data);
  action(fStyleTxt, data);
  action(fReglageCalque, data);
  action(fDListe, data);
  action(fHachure, data);
}

int16_t BaseDD::LClone(Liste* copy) {
  const int16_t status = Liste::LClone(copy);
  BaseDD* other = dynamic_cast<BaseDD*>(copy);
  // A target that is a plain list receives the elements only. The status returned is that of the
  // element copy in both cases.
  if (other == nullptr) return status;
  Cloner(fEnvListe, other->fEnvListe);
  Cloner(fCoupeListe, other->fCoupeListe);
  Cloner(fAcc3Liste, other->fAcc3Liste);
  Cloner(fHuiListe, other->fHuiListe);
  Cloner(fAcc2Liste, other->fAcc2Liste);
  Cloner(fListeCalque, other->fListeCalque);
  Cloner(fStyleCot, other->fStyleCot);
  Cloner(fStyleTxt, other->fStyleTxt);
  Cloner(fReglageCalque, other->fReglageCalque);
  Cloner(fDListe, other->fDListe);
  Cloner(fHachure, other->fHachure);
  return status;
}

// Empties the elements and leaves the sub-lists alone. ContenuChange comes second so that it finds
// the list already emptied.
void BaseDD::Vider() {
  Liste::Vider(true);
  ContenuChange();
}

// Goes through the records chosen in the document's preferences and hands each list the address of
// the choice that refers to it, so that the list works on the stored preference itself. Lists and
// parameter blocks that do not exist are skipped.
void BaseDD::ForceInListe() {
  PreferenceDoc* p = ServicesDocument::Actifs().PreferenceDuDocument(GetDocument());
  if (p == nullptr) return;
  if (fAcc3Liste != nullptr && p->fAcc3Param != nullptr)
    fAcc3Liste->ForceInListe(&p->fAcc3Param->fAccessoire);
  if (fHuiListe != nullptr && p->fHuiParam != nullptr)
    fHuiListe->ForceInListe(&p->fHuiParam->fHuisserie);
  if (fAcc2Liste != nullptr && p->fAcc2Param != nullptr)
    fAcc2Liste->ForceInListe(&p->fAcc2Param->fBibliotheque);
  if (fListeCalque != nullptr) {
    // Each of these blocks holds its own layer choice, so the layer list has to see them one by
    // one.
    ElemParam* blocs[] = {p->fElemParam, p->fBlocParam, p->fCercleParam,  p->fContourParam,
                          p->fCotaParam, p->fHuiParam,  p->fMltFaceParam, p->fOuvParam,
                          p->fPntBParam, p->fSegParam,  p->fTexteParam,   p->fRaccordParam};
    for (ElemParam* bloc : blocs)
      if (bloc != nullptr) fListeCalque->ForceInListe(&bloc->fCalque);
  }
  if (p->fPersParam != nullptr) {
    if (fCoupeListe != nullptr) fCoupeListe->ForceInListe(&p->fPersParam->fCoupe);
    if (fEnvListe != nullptr) fEnvListe->ForceInListe(&p->fPersParam->fEnvironnement);
  }
  if (fStyleCot != nullptr && p->fCotaParam != nullptr)
    fStyleCot->ForceInListe(&p->fCotaParam->fStyle);
  if (fStyleTxt != nullptr && p->fTexteParam != nullptr)
    fStyleTxt->ForceInListe(&p->fTexteParam->fStyle);
}

uint8_t BaseDD::GetHistoriqueAuto() const {
  PreferenceDoc* p = ServicesDocument::Actifs().PreferenceDuDocument(GetDocument());
  if (p == nullptr || p->fPrefSnap == nullptr) return 0;
  return p->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto];
}

// The cast is unchecked: the database's own list must hold nothing but ElemBase objects. A null
// from GetElement passes through as null.
ElemBase* BaseDD::GetElemBase(uint32_t id) { return static_cast<ElemBase*>(GetElement(id)); }

// =============================================================================================
// Sub-lists and state

int16_t BaseDD::SetCoupeListe(CoupeListe* liste) {
  // Takes ownership: the records are copied into the existing list, then the argument is deleted
  // and must not be used again. The database keeps its own list object, so pointers to it stay
  // valid. It must not be given fCoupeListe itself. Returns 0 for null, otherwise 1, even when
  // there is no list to copy into.
  if (liste == nullptr) return 0;
  if (fCoupeListe != nullptr) liste->LClone(fCoupeListe);
  delete liste;
  return 1;
}

// Same ownership rule as SetCoupeListe.
int16_t BaseDD::SetReglageCalque(LReglageCalque* liste) {
  if (liste == nullptr) return 0;
  if (fReglageCalque != nullptr) liste->LClone(fReglageCalque);
  delete liste;
  return 1;
}

int16_t BaseDD::SetListeCalque(LCalque* liste) {
  if (liste == nullptr) return 0;
  // Here the given list replaces the old object instead of being copied into it, so pointers to
  // the former layer list become invalid. The test lets the current list be passed again without
  // deleting it.
  if (liste != fListeCalque) delete fListeCalque;
  fListeCalque = liste;
  return 1;
}

void BaseDD::GetBoite(XPoint3* min, XPoint3* max) const {
  if (min != nullptr) *min = fBoiteMin;
  if (max != nullptr) *max = fBoiteMax;
}

void BaseDD::SetBoite(const XPoint3* min, const XPoint3* max) {
  // A null argument leaves that corner as it was, so one corner can be changed alone.
  if (min != nullptr) fBoiteMin = *min;
  if (max != nullptr) fBoiteMax = *max;
}

void BaseDD::GetPlanTravail(XPoint3* origin, XVecteur3* normal) const {
  if (origin != nullptr) *origin = fOriginePlan;
  if (normal != nullptr) *normal = fNormalePlan;
}

void BaseDD::SetPlanTravail(const XPoint3* origin, const XVecteur3* normal) {
  if (origin != nullptr) fOriginePlan = *origin;
  // Stored as given, without being normalised.
  if (normal != nullptr) fNormalePlan = *normal;
}

// =============================================================================================
// Length unit

void BaseDD::SetUniteLongeur(uint32_t index) {
  // Asking for the current unit does nothing, and neither does index 0 when no unit is chosen.
  if (gPref == nullptr || index == fUniteIndex) return;
  UniteListe* unites = gPref->fUniteListe;
  if (unites == nullptr) return;
  // Index 0 reloads the current unit: with fUniteIndex at 3, a call with 0 uses entry 3, and a
  // call with 5 uses entry 5.
  const uint32_t utilise = index != 0 ? index : fUniteIndex;
  // Looking an entry up may lock the list; the former state is put back at the end, so a caller
  // that already held the lock keeps it.
  const bool wasLocked = unites->IsLocked();
  auto* entree = static_cast<ElemUnite*>(unites->GetElement(utilise));
  // An index without an entry changes neither the database nor the preferences.
  if (entree != nullptr) {
    if (index != 0) fUniteIndex = index;
    // I_BaseDD reads this preference, so databases created from now on start with the same unit.
    gPref->fUnite = EULong(utilise);
    if (fUnite[0] != nullptr) {
      // The Unite object is refilled in place, not replaced, so a pointer already given to ELBDD
      // stays valid.
      fUnite[0]->IUnite(entree->GetUnitePtr());
      ELBDD::SetUnit(fUnite[0]);
    }
  }
  if (!wasLocked) unites->Unlock();
}
