// Tests of the database's structure and lifetime (sub-lists, defaults, scratch buffers, paste
// buffer, modification tracking, copies) and of element storage (adding, use counts, birth steps,
// history replay and its order, deletion, transformation, placement matrix, box and counts).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "BaseDDEssai.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/ServicesEssai.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CotaParam.h"
#include "params/ElemParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/Memory.h"

using namespace basedd_essai;

namespace {

std::string NomStyleTexte(BaseDD& b, uint32_t id) {
  char nom[256] = {};
  b.GetListeStyleTxt()->GetElement(id)->GetName(nom);
  b.GetListeStyleTxt()->Unlock();
  return nom;
}

// Current positions of every element, in identifier order.
std::vector<XPoint3> Positions(BaseDD& b) {
  std::vector<XPoint3> out;
  for (uint32_t id = 1; id <= b.GetNbElem(); ++id) out.push_back(Elem(b, id)->fPos);
  b.Unlock();
  return out;
}

void SelectionnerEssai(BaseDD& b, uint32_t id, bool on = true) {
  Elem(b, id)->SetFlag(kElemSelect, on);
  b.Unlock();
}

// Makes element `child` a child of `parent` by its pere link (appended to the chain).
void Rattacher(BaseDD& b, uint32_t parent, uint32_t child) {
  ElemBase* c = b.GetElemBase(child);
  c->SetIDPere(parent);
  c->FlagOFF(kElemSelectionnable);
  b.GetElemBase(parent)->MiseAJourFamille(0);
  b.Unlock();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Structure and lifetime

TEST_F(BaseDDTest, NewDocumentDatabaseHasItsDefaultTables) {
  EXPECT_EQ(base.GetListeCalque()->GetNbElem(), 2u);
  EXPECT_EQ(base.GetListeStyleTxt()->GetNbElem(), 8u);
  EXPECT_EQ(base.GetListeStyleCot()->GetNbElem(), 9u);
  EXPECT_EQ(base.GetListeHachure()->GetNbElem(), 3u);
  ASSERT_EQ(base.GetCoupeListe()->GetNbElem(), 1u);
  char nom[256] = {};
  base.GetCoupeListe()->GetElement(1)->GetName(nom);
  base.GetCoupeListe()->Unlock();
  EXPECT_STREQ(nom, "Standard");
  EXPECT_EQ(base.GetListeEnvTrv()->GetNbElem(), 0u);
  EXPECT_EQ(base.GetDrawingListe()->GetNbElem(), 0u);
  EXPECT_EQ(base.GetReglageCalque()->GetNbElem(), 0u);
  ASSERT_NE(base.GetAcc3Liste(), nullptr);
  EXPECT_EQ(base.GetAcc3Liste()->GetType(), FourCC("ACC3"));
  EXPECT_EQ(base.GetHuiListe()->GetType(), FourCC("HUI3"));
  EXPECT_EQ(base.GetAcc2Liste()->GetType(), FourCC("ACC2"));
  EXPECT_NE(base.GetUniteLongeur(), nullptr);
  EXPECT_EQ(base.GetUndoDepth(), 0u);
  EXPECT_FALSE(base.IsUndoable());
  EXPECT_FALSE(base.IsRedoable());
  EXPECT_EQ(base.GetNOFonc(), 1u);
  EXPECT_FALSE(base.IsModified());
  // One blank before two-digit sizes, two before one-digit ones; the inch sign ends both.
  EXPECT_EQ(NomStyleTexte(base, 5), "Times  8\"");
  EXPECT_EQ(NomStyleTexte(base, 6), "Times 10\"");
}

TEST(BaseDD, PasteBufferDatabaseHasNoUndo) {
  BaseDD pp;
  ASSERT_EQ(pp.IBaseDD(nullptr, 0, 1), 0);
  for (uint32_t i = 0; i < BaseDD::kNbUndo; ++i) EXPECT_EQ(pp.GetUndoSlot(i), nullptr);
  EXPECT_EQ(pp.ReserveData(), -1);
  EXPECT_EQ(Ajouter(pp, {XPoint3(1, 0, 0)}, 1), 1u);
  EXPECT_FALSE(pp.IsUndoable());
  EXPECT_FALSE(pp.IsRedoable());
}

TEST(BaseDD, PartialDatabaseHasOnlyTheAlwaysMadeLists) {
  BaseDD b;
  ASSERT_EQ(b.IBaseDD(nullptr, 0, 0), 0);
  EXPECT_EQ(b.GetAcc3Liste(), nullptr);
  EXPECT_EQ(b.GetDrawingListe(), nullptr);
  EXPECT_EQ(b.GetCoupeListe(), nullptr);
  EXPECT_EQ(b.GetReglageCalque(), nullptr);
  EXPECT_NE(b.GetListeEnvTrv(), nullptr);
  EXPECT_EQ(b.GetListeCalque()->GetNbElem(), 2u);
  EXPECT_EQ(b.GetListeHachure()->GetNbElem(), 3u);
  // Walks over the sub-lists skip the absent ones.
  b.GetListeCalque()->AddECalque("C3");
  EXPECT_TRUE(b.IsModified());
  b.Modified(0);
  EXPECT_FALSE(b.IsModified());
}

TEST_F(BaseDDTest, SubListChangeMakesTheDatabaseModifiedAndModifiedZeroClearsAll) {
  ASSERT_FALSE(base.IsModified());
  base.GetListeHachure()->Modified(1);
  EXPECT_TRUE(base.IsModified());
  base.Modified(0);
  EXPECT_FALSE(base.IsModified());
  EXPECT_FALSE(base.GetListeHachure()->IsModified());

  const int32_t avant = base.ModifiedCount();
  base.Modified(1);
  EXPECT_EQ(base.ModifiedCount(), avant + 1);
  EXPECT_TRUE(base.IsModified());
}

TEST(BaseDD, LaunchMakesLockedScratchBuffersAndThePasteBuffer) {
  ASSERT_EQ(BaseDD::AtLaunch(), 0);
  EXPECT_EQ(BaseDD::gBuffer0Size, 32000u);
  EXPECT_EQ(BaseDD::gBuffer1Size, 64000u);
  EXPECT_EQ(BaseDD::gBuffer2Size, 32000u);
  EXPECT_EQ(BaseDD::gBuffer3Size, 32000u);
  for (TMemo* m : {BaseDD::gBuffer0ZoneCalcul, BaseDD::gBuffer1ZoneCalcul,
                   BaseDD::gBuffer2ZoneCalcul, BaseDD::gBuffer3ZoneCalcul}) {
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->GetLockCount(), 0);
  }
  EXPECT_EQ(BaseDD::gBuffer0Ptr, BaseDD::gBuffer0ZoneCalcul->GetAddress());
  ASSERT_NE(gPressePapier, nullptr);
  EXPECT_EQ(gPressePapier->GetUndoSlot(0), nullptr);
  EXPECT_NE(gPressePapier->GetDrawingListe(), nullptr);
  EXPECT_EQ(BaseDD::AtExit(), 0);
  EXPECT_EQ(gPressePapier, nullptr);
  EXPECT_EQ(BaseDD::gBuffer0Ptr, nullptr);
}

// A scratch buffer that cannot be made is a failed start-up, not a silent success.
TEST(BaseDD, LaunchFailsWhenAScratchBufferCannotBeMade) {
  {
    platform::ScopedAllocationLimit limite(40000);
    EXPECT_EQ(BaseDD::OpenBuffer(), kMemoPasDeMemoire);
    EXPECT_NE(BaseDD::gBuffer0Ptr, nullptr);  // the first one fitted
    EXPECT_EQ(BaseDD::gBuffer1Ptr, nullptr);
    BaseDD::CloseBuffer();
    EXPECT_NE(BaseDD::AtLaunch(), 0);
    EXPECT_EQ(gPressePapier, nullptr);
  }
  BaseDD::AtExit();
}

TEST_F(BaseDDTest, CopyAndCloneCarryElementsAndSubLists) {
  Ajouter(base, {XPoint3(1, 2, 3)}, 1);
  Ajouter(base, {XPoint3(4, 5, 6)}, 1);
  base.GetListeCalque()->AddECalque("Murs");

  BaseDD copie(&base);
  ASSERT_EQ(copie.GetNbElem(), 2u);
  EXPECT_EQ(Elem(copie, 2)->fPos, XPoint3(4, 5, 6));
  EXPECT_EQ(Elem(copie, 2)->GetBase(), &copie);
  copie.Unlock();
  EXPECT_EQ(copie.GetListeCalque()->GetNbElem(), 3u);
  EXPECT_NE(copie.GetListeCalque(), base.GetListeCalque());
  EXPECT_EQ(copie.GetUndoDepth(), 2u);
  EXPECT_TRUE(copie.IsUndoable());

  // Elements swapped into a snapshot by an undo keep their OpenGL list; the copy's twins do not.
  base.GetElemBase(2)->SetIndexGL(5);
  base.Unlock();
  base.Undo(nullptr);
  BaseDD copieApresUndo(&base);
  auto* jumeau = static_cast<ElemBase*>(copieApresUndo.GetUndoSlot(3)->GetElement(2));
  EXPECT_EQ(jumeau->GetIndexGL(), 0u);
  copieApresUndo.GetUndoSlot(3)->Unlock();
  EXPECT_EQ(static_cast<ElemBase*>(base.GetUndoSlot(3)->GetElement(2))->GetIndexGL(), 5u);
  base.GetUndoSlot(3)->Unlock();
  base.Redo(nullptr);
  EXPECT_EQ(base.GetElemBase(2)->GetIndexGL(), 5u);
  base.GetElemBase(2)->SetIndexGL(0);
  base.Unlock();

  BaseDD autre;
  ASSERT_EQ(autre.IBaseDD(nullptr, 1, 1), 0);
  ASSERT_EQ(base.LClone(&autre), 0);
  EXPECT_EQ(autre.GetNbElem(), 2u);
  EXPECT_EQ(Elem(autre, 1)->GetBase(), &autre);
  autre.Unlock();
  EXPECT_EQ(autre.GetListeCalque()->GetNbElem(), 3u);
  EXPECT_EQ(autre.GetListeStyleTxt()->GetNbElem(), 8u);
}

TEST(BaseDD, ForceInListeKeepsParameterNumbersInsideTheirLists) {
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  DocumentEssai document(&prefs);
  kivtest::ServicesInstalles installes(&document);
  TKivDoc doc;
  {
    BaseDD b;
    ASSERT_EQ(b.IBaseDD(&doc, 1, 1), 0);
    prefs.fBlocParam->fCalque = EUShort(7);
    prefs.fElemParam->fCalque = EUShort(2);
    prefs.fCotaParam->fStyle = EULong(12);
    prefs.fTexteParam->fStyle = EULong(3);
    prefs.fAcc3Param->fAccessoire = EULong(4);
    b.ForceInListe();
    EXPECT_EQ(prefs.fBlocParam->fCalque.GetValeur(), 1u);
    EXPECT_EQ(prefs.fElemParam->fCalque.GetValeur(), 2u);
    EXPECT_EQ(prefs.fCotaParam->fStyle.GetValeur(), 1u);
    EXPECT_EQ(prefs.fTexteParam->fStyle.GetValeur(), 3u);
    EXPECT_EQ(prefs.fAcc3Param->fAccessoire.GetValeur(), 0u);  // empty library list
  }
}

// ---------------------------------------------------------------------------------------------
// Adding elements

TEST_F(BaseDDTest, AddingGivesIdentifiersBirthStepsAndUseCounts) {
  EXPECT_EQ(Ajouter(base, {XPoint3(0, 0, 0)}, 1), 1u);  // born at 1, counter 2
  EXPECT_EQ(Ajouter(base, {XPoint3(1, 0, 0)}, 0), 2u);  // born at 1, in the step just made
  EXPECT_EQ(Ajouter(base, {XPoint3(2, 0, 0)}, 1), 3u);  // born at 2, counter 3
  // Referring twice to element 1 (both identifiers of one reference) counts twice.
  EXPECT_EQ(Ajouter(base, {XPoint3(3, 0, 0), {{1, 1}, {3}}}, 1), 4u);
  EXPECT_EQ(base.GetNOFonc(), 4u);
  const uint32_t naissances[] = {1, 1, 2, 3};
  const int32_t usages[] = {2, 0, 1, 0};
  for (uint32_t id = 1; id <= 4; ++id) {
    ElemBase* e = base.GetElemBase(id);
    EXPECT_EQ(e->GetID(), id);
    EXPECT_EQ(e->GetNaissance(), naissances[id - 1]) << id;
    EXPECT_EQ(e->GetNbUtilisation(), usages[id - 1]) << id;
    EXPECT_EQ(e->GetTailleMax(), e->GetTaille());
  }
  base.Unlock();
  EXPECT_EQ(base.GetChangeGL(), 1);
}

TEST_F(BaseDDTest, HoldJoinsTwoAdditionsIntoOneUndoStep) {
  Ajouter(base, {XPoint3(0, 0, 0)}, 1, 1);
  EXPECT_EQ(base.GetUndoDepth(), 1u);
  EXPECT_EQ(base.GetHold(), 1);
  Ajouter(base, {XPoint3(1, 0, 0)}, 1, 0);
  EXPECT_EQ(base.GetUndoDepth(), 1u);  // no second snapshot
  EXPECT_EQ(base.GetHold(), 0);        // released by the second addition
  // The second snapshot request took no snapshot but still made a new step.
  EXPECT_EQ(base.GetElemBase(1)->GetNaissance(), 1u);
  EXPECT_EQ(base.GetElemBase(2)->GetNaissance(), 2u);
  base.Unlock();
  base.Undo(nullptr);
  EXPECT_EQ(base.GetNbElem(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Replay

TEST_F(BaseDDTest, ReplayFollowsTheReferencedElement) {
  Ajouter(base, {XPoint3(5, 5, 0)}, 1);
  const uint32_t id = Ajouter(base, {XPoint3(0, 0, 0), {{1}}}, 1);
  Elem(base, 1)->fPos = XPoint3(7, 8, 9);
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(id), 0);
  EXPECT_EQ(Elem(base, id)->fPos, XPoint3(7, 8, 9));
  EXPECT_TRUE(Elem(base, id)->HasHistorique());
  base.Unlock();
}

TEST_F(BaseDDTest, ReplaySkipsKilledUnbornAndDeadElements) {
  struct Cas {
    const char* nom;
    void (*preparer)(ElemBase*);
  };
  const Cas cas[] = {
      {"killed", [](ElemBase* e) { e->FlagON(kElemTue); }},
      {"unborn", [](ElemBase* e) { e->SetNaissance(e->GetBase()->GetNOFonc() + 1); }},
      {"dead", [](ElemBase* e) { e->SetDeces(1); }},
  };
  for (const Cas& c : cas) {
    const uint32_t id = Ajouter(base, {XPoint3(1, 1, 1), {}, {3}}, 1);
    c.preparer(base.GetElemBase(id));
    base.Unlock();
    gRejoues.clear();
    EXPECT_EQ(base.ExecuteHistorique(id), 0) << c.nom;
    EXPECT_TRUE(gRejoues.empty()) << c.nom;
    EXPECT_EQ(Elem(base, id)->fNbDonnees, 0u) << c.nom;
    base.Unlock();
  }
}

// The record grows and shrinks in place; the records after it move with it and keep their bytes,
// and the history stays at the end of the record.
TEST_F(BaseDDTest, ReplayResizesTheRecordInPlace) {
  const uint32_t a = Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  const uint32_t b = Ajouter(base, {XPoint3(2, 0, 0), {{a}}, {5}}, 1);
  const uint32_t c = Ajouter(base, {XPoint3(3, 0, 0), {{b}}}, 1);
  const uint32_t tailleB = base.GetElemBase(b)->GetTaille();
  base.Unlock();
  XPoint3 posC(3, 0, 0);

  for (double n : {5.0, 40.0, 2.0, 0.0}) {
    Historique* h = nullptr;
    Elem(base, b)->GetHistorique(&h);
    h->SetParam(n, 1);
    base.Unlock();
    ASSERT_EQ(base.ExecuteHistorique(b), 0) << n;
    ElemEssai* eb = Elem(base, b);
    EXPECT_EQ(eb->fNbDonnees, static_cast<uint32_t>(n));
    EXPECT_EQ(eb->GetTaille(), tailleB + 8u * static_cast<uint32_t>(n));
    ASSERT_EQ(eb->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNbPntC(), 1u);
    EXPECT_EQ(h->GetPntCPtr(nullptr, 2), -1);
    double p = 0;
    h->GetParam(&p, 1);
    EXPECT_EQ(p, n);
    ElemEssai* ec = Elem(base, c);
    EXPECT_EQ(ec->GetID(), c);
    EXPECT_EQ(ec->fPos, posC);
    ASSERT_EQ(ec->GetHistorique(&h), 0);
    PntC* r = nullptr;
    h->GetPntCPtr(&r, 1);
    EXPECT_EQ(r->GetId1(), b);
    base.Unlock();
    EXPECT_EQ(base.ExecuteHistorique(c), 0);
    posC = XPoint3(1, 0, 0);  // b's vertex, which follows a
    EXPECT_EQ(Elem(base, c)->fPos, posC);
    base.Unlock();
  }
}

TEST_F(BaseDDTest, FailedReplayLeavesTheRecordUnchanged) {
  const uint32_t id = Ajouter(base, {XPoint3(1, 2, 3), {}, {4}}, 1);
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  std::vector<char> avant(Elem(base, id)->GetTaille());
  Historique* h = nullptr;
  Elem(base, id)->GetHistorique(&h);
  h->SetParam(-1.0, 1);
  std::memcpy(avant.data(), static_cast<void*>(Elem(base, id)), avant.size());
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(id), -1);
  ASSERT_EQ(Elem(base, id)->GetTaille(), avant.size());
  EXPECT_EQ(std::memcmp(avant.data(), static_cast<void*>(Elem(base, id)), avant.size()), 0);
  base.Unlock();
}

// An element larger than the scratch buffer is replayed in a block of exactly its size: it may
// change within that size, not beyond it.
TEST_F(BaseDDTest, LargeElementIsReplayedInItsOwnBlock) {
  const uint32_t a = Ajouter(base, {XPoint3(9, 9, 9)}, 1);
  Nouveau grand{XPoint3(0, 0, 0), {{a}}, {4100}};
  grand.donnees = 4100;
  const uint32_t id = Ajouter(base, grand, 1);
  const uint32_t taille = base.GetElemBase(id)->GetTaille();
  ASSERT_GT(taille, BaseDD::kTailleZoneCalcul);
  Elem(base, a)->fPos = XPoint3(1, 1, 1);
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  EXPECT_EQ(Elem(base, id)->fPos, XPoint3(1, 1, 1));
  EXPECT_EQ(Elem(base, id)->GetTaille(), taille);
  base.Unlock();

  Historique* h = nullptr;
  Elem(base, id)->GetHistorique(&h);
  h->SetParam(4101, 1);
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(id), -1);
  EXPECT_EQ(Elem(base, id)->fNbDonnees, 4100u);

  Elem(base, id)->GetHistorique(&h);
  h->SetParam(10, 1);
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  EXPECT_EQ(Elem(base, id)->GetTaille(), taille - 8u * 4090);
  EXPECT_EQ(Elem(base, id)->fNbDonnees, 10u);
  base.Unlock();
}

// Four passes: ordinary elements, then 3D accessories, then late elements, then dimensions and
// room contours; an element in two passes is replayed twice.
TEST_F(BaseDDTest, FullReplayRunsFourPassesInOrder) {
  struct Cas {
    uint32_t type;
    uint32_t flags;
  };
  const Cas cas[] = {
      {0x10C, 0},       // 1 dimension (low byte 12): pass 4
      {5, 0},           // 2 accessory: pass 2
      {0x7E, 0x800},    // 3 late: pass 3
      {0x1000010B, 0},  // 4 room contour: pass 4
      {0x7E, 0},        // 5 ordinary: pass 1
      {5, 0x800},       // 6 late accessory: passes 2 and 3
      {0x205, 0},       // 7 low byte 5 but not an accessory: no pass
      {0x1000010C, 0},  // 8 dimension: pass 4
  };
  for (const Cas& c : cas) {
    Nouveau n{XPoint3(0, 0, 0), {}, {0}, c.type, c.flags};
    Ajouter(base, n, 1);
  }
  EXPECT_EQ(base.ExecuteAllHistorique(0), 0);
  EXPECT_TRUE(gRejoues.empty());
  EXPECT_EQ(base.ExecuteAllHistorique(1), 0);
  EXPECT_EQ(gRejoues, (std::vector<uint32_t>{5, 2, 6, 3, 6, 1, 4, 8}));
  EXPECT_FALSE(base.IsLocked());
}

TEST_F(BaseDDTest, MultiFaceChildrenAreReplayedInChildOrder) {
  const uint32_t p = Ajouter(base, {XPoint3(0, 0, 0)}, 1);
  const uint32_t c1 = Ajouter(base, {XPoint3(), {}, {0}, 0x10000004}, 1);
  const uint32_t autre = Ajouter(base, {XPoint3(), {}, {0}, 0x7E}, 1);
  const uint32_t c2 = Ajouter(base, {XPoint3(), {}, {1}, 0x10000004}, 1);
  for (uint32_t c : {c1, autre, c2}) Rattacher(base, p, c);
  EXPECT_EQ(base.ExecuteAllEnfantMultiFaceHistorique(p), 0);
  EXPECT_EQ(gRejoues, (std::vector<uint32_t>{c1, c2}));
  EXPECT_EQ(base.ExecuteAllEnfantMultiFaceHistorique(99), 0);
}

// ---------------------------------------------------------------------------------------------
// Deleting and transforming the selection

TEST_F(BaseDDTest, DeletingKillsFamiliesCompactsAndRenumbersReferences) {
  const uint32_t a = Ajouter(base, {XPoint3(1, 0, 0)}, 1);   // used by d: survives killed
  const uint32_t b = Ajouter(base, {XPoint3(2, 0, 0)}, 1);   // deleted with its child
  const uint32_t bc = Ajouter(base, {XPoint3(2, 1, 0)}, 1);  // child of b
  const uint32_t d = Ajouter(base, {XPoint3(4, 0, 0), {{a}, {b}}}, 1);
  Rattacher(base, b, bc);
  EXPECT_EQ(base.GetElemBase(b)->GetNbUtilisation(), 1);
  base.Unlock();
  SelectionnerEssai(base, a);
  const uint32_t pas = base.GetNOFonc();
  base.Effacer(1);
  EXPECT_EQ(base.GetNOFonc(), pas + 1);
  // a is killed but still used by d; nothing else was selected.
  ASSERT_EQ(base.GetNbElem(), 4u);
  EXPECT_TRUE(base.GetElemBase(a)->Is(kElemTue));
  EXPECT_EQ(base.GetElemBase(a)->GetDeces(), pas);
  base.Unlock();

  // d no longer uses anything once killed: deleting d and b frees a, b, b's child and d.
  SelectionnerEssai(base, b);
  SelectionnerEssai(base, d);
  base.Effacer(0);
  EXPECT_EQ(base.GetNOFonc(), pas + 1);
  EXPECT_EQ(base.GetNbElem(), 0u);
  (void)bc;
}

// A joint names both joined elements; deleting one kills the joint, and the other one's chain
// keeps only its remaining children.
TEST_F(BaseDDTest, DeletingAnOwnerLeavesTheOtherOwnersChainConsistent) {
  const uint32_t a = Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  const uint32_t b = Ajouter(base, {XPoint3(2, 0, 0)}, 1);
  const uint32_t joint = Ajouter(base, {XPoint3(3, 0, 0)}, 1);
  const uint32_t k = Ajouter(base, {XPoint3(4, 0, 0)}, 1);
  base.GetElemBase(joint)->SetIDMere(b);
  base.Unlock();
  Rattacher(base, a, joint);
  Rattacher(base, b, k);
  ASSERT_EQ(base.GetElemBase(b)->GetNbElemFamille(), 3u);
  base.Unlock();
  SelectionnerEssai(base, a);
  base.Effacer(1);
  ASSERT_EQ(base.GetNbElem(), 2u);  // a and the joint are gone; b and k renumbered 1 and 2
  ElemBase* eb = base.GetElemBase(1);
  EXPECT_EQ(eb->GetIDFils(), 2u);
  EXPECT_EQ(eb->GetNbElemFamille(), 2u);
  EXPECT_EQ(base.GetElemBase(2)->GetIDPere(), 1u);
  EXPECT_EQ(base.GetElemBase(2)->GetIDFrereP(), 0u);
  base.Unlock();
}

TEST_F(BaseDDTest, CompactionRenumbersReferencesOfSurvivors) {
  Ajouter(base, {XPoint3(1, 0, 0)}, 1);                            // 1, deleted
  const uint32_t b = Ajouter(base, {XPoint3(2, 0, 0)}, 1);         // 2 -> 1
  const uint32_t c = Ajouter(base, {XPoint3(3, 0, 0), {{b}}}, 1);  // 3 -> 2
  SelectionnerEssai(base, 1);
  base.Effacer(1);
  ASSERT_EQ(base.GetNbElem(), 2u);
  EXPECT_EQ(Elem(base, 1)->fPos, XPoint3(2, 0, 0));
  Historique* h = nullptr;
  ASSERT_EQ(Elem(base, 2)->GetHistorique(&h), 0);
  PntC* r = nullptr;
  h->GetPntCPtr(&r, 1);
  EXPECT_EQ(r->GetId1(), 1u);
  EXPECT_EQ(Elem(base, 2)->GetID(), 2u);
  base.Unlock();
  (void)c;
}

TEST_F(BaseDDTest, TransformMovesOrCopiesTheSelection) {
  ASSERT_EQ(ElemBase::AtLaunch(), 0);
  TMatrice4 m;
  m.InitTranslate(10, 0, 0);
  struct Cas {
    uint32_t n;
    std::vector<XPoint3> attendu;  // element 1 selected at (1, 0, 0), element 2 not selected
  };
  const Cas cas[] = {
      {0, {XPoint3(11, 0, 0), XPoint3(2, 0, 0)}},
      {1, {XPoint3(11, 0, 0), XPoint3(2, 0, 0)}},
      {2, {XPoint3(1, 0, 0), XPoint3(2, 0, 0), XPoint3(11, 0, 0)}},
      {3, {XPoint3(1, 0, 0), XPoint3(2, 0, 0), XPoint3(11, 0, 0), XPoint3(21, 0, 0)}},
  };
  for (const Cas& c : cas) {
    BaseDD b;
    ASSERT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
    Ajouter(b, {XPoint3(1, 0, 0)}, 1);
    Ajouter(b, {XPoint3(2, 0, 0)}, 1);
    SelectionnerEssai(b, 1);
    EXPECT_EQ(b.Transformer(m, c.n), 0) << c.n;
    EXPECT_EQ(Positions(b), c.attendu) << c.n;
    // Only the moved element, or the newest copy, stays selected.
    const uint32_t selection = c.n < 2 ? 1 : b.GetNbElem();
    EXPECT_EQ(b.GetNbSelection(1), 1u) << c.n;
    EXPECT_EQ(b.GetNbSelection(selection), 1u) << c.n;
  }
  ElemBase::AtExit();
}

// ---------------------------------------------------------------------------------------------
// Placement matrix

TEST_F(BaseDDTest, PlacementMatrixActsOnlyWhenSwitchedOn) {
  TMatrice4 m;
  m.InitTranslate(100, 200, 300);
  XVecteur3 v0(1, 1, 1);
  base.SetMatrice(&m, &v0);
  XPoint3 p(1, 2, 3);
  XVecteur3 v(1, 2, 3);
  double l = 5;
  base.TransformePt(&p);
  base.TransformeVec(&v);
  base.TransformeLongueur(&l);
  EXPECT_EQ(p, XPoint3(1, 2, 3));
  EXPECT_EQ(l, 5.0);

  base.SetUseMatrice(1);
  base.TransformePt(&p);
  base.TransformeVec(&v);  // the translation does not act on vectors
  EXPECT_EQ(p, XPoint3(101, 202, 303));
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);

  TMatrice4 echelle;
  echelle.InitScale(2, 3, 4);
  base.SetMatrice(&echelle, nullptr);
  TMatrice4 lue;
  XVecteur3 vl;
  base.GetMatrice(&lue, &vl);
  EXPECT_EQ(vl.x, 1.0);
  struct Cas {
    double avant, apres;
  };
  for (const Cas c : {Cas{5, 10}, Cas{-5, -10}}) {
    double len = c.avant;
    base.TransformeLongueur(&len);
    EXPECT_EQ(len, c.apres);
  }
  double zero = 0.0;
  base.TransformeLongueur(&zero);
  EXPECT_EQ(zero, 0.0);
  EXPECT_TRUE(std::signbit(zero));
}

// ---------------------------------------------------------------------------------------------
// Bounding box and counts

TEST_F(BaseDDTest, BoundingBoxCoversDisplayableElementsAndFollowsChanges) {
  XPoint3 mn(1, 1, 1), mx(1, 1, 1);
  EXPECT_EQ(base.GetEncombrement(&mn, &mx), 1);
  EXPECT_EQ(mn, XPoint3());
  EXPECT_EQ(mx, XPoint3());
  EXPECT_EQ(base.CalculEncombrement(0), 0);

  Ajouter(base, {XPoint3(1, 5, -2)}, 1);
  Ajouter(base, {XPoint3(-3, 2, 4)}, 1);
  Ajouter(base, {XPoint3(100, 100, 100), {}, {}, 0x7E, 0x800}, 1);  // late: not counted
  const uint32_t cache = Ajouter(base, {XPoint3(-100, 0, 0)}, 1);
  base.GetElemBase(cache)->FlagOFF(kElemNonCache);  // hidden: not displayable
  base.Unlock();
  base.GetEncombrement(&mn, &mx);
  EXPECT_EQ(mn, XPoint3(-3, 2, -2));
  EXPECT_EQ(mx, XPoint3(1, 5, 4));

  // Every change of the elements makes the next query compute the box again.
  Ajouter(base, {XPoint3(0, 0, 50)}, 0);
  base.GetEncombrement(&mn, &mx);
  EXPECT_EQ(mx.z, 50);
  base.Undo(nullptr);
  base.GetEncombrement(&mn, &mx);
  EXPECT_EQ(mx, XPoint3(1, 5, 4));
  EXPECT_EQ(base.GetNbElem(), 3u);

  for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
    base.GetElemBase(id)->FlagOFF(kElemEncombrement);
  EXPECT_EQ(base.CalculEncombrement(0), 1);
  EXPECT_FALSE(base.GetElemBase(1)->Is(kElemEncombrement));
  EXPECT_EQ(base.CalculEncombrement(1), 1);
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id)  // the late element too
    EXPECT_TRUE(base.GetElemBase(id)->Is(kElemEncombrement)) << id;
  base.Unlock();
}

TEST_F(BaseDDTest, SizeAndSelectionCountsIncludeFamilies) {
  const uint32_t p = Ajouter(base, {XPoint3()}, 1);
  const uint32_t c = Ajouter(base, {XPoint3(), {{p}}}, 1);
  const uint32_t seul = Ajouter(base, {XPoint3()}, 1);
  Rattacher(base, p, c);
  const uint32_t tp = base.GetElemBase(p)->GetTaille();
  const uint32_t tc = base.GetElemBase(c)->GetTaille();
  const uint32_t ts = base.GetElemBase(seul)->GetTaille();
  base.Unlock();
  EXPECT_EQ(base.GetTaille(), (tp + tc) + tc + ts);
  EXPECT_EQ(base.GetTailleSelection(), 0u);
  SelectionnerEssai(base, p);
  SelectionnerEssai(base, seul);
  base.GetElemBase(p);  // a lock held by the caller stays
  EXPECT_EQ(base.GetTailleSelection(), tp + tc + ts);
  EXPECT_EQ(base.GetNbSelectionFamille(), 3u);
  EXPECT_EQ(base.GetNbSelection(1), 2u);
  EXPECT_EQ(base.GetNbSelection(2), 1u);
  EXPECT_TRUE(base.IsLocked());
  base.Unlock();
  EXPECT_EQ(base.GetNbSelection(1), 2u);
  EXPECT_FALSE(base.IsLocked());
}
