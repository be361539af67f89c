// Tests of the database's copying operations: duplication with references and families through the
// clone table, copy, cut and paste through the paste-buffer database, grouping and ungrouping, the
// uncommitted copy of one element and the first named drawing of a new document.
#include <gtest/gtest.h>

#include <cstring>

#include "database/ElemD.h"
#include "database/ElementEssai.h"
#include "database/Groupe.h"

namespace {

// Each case fills small databases through the fixture's helpers, selects some elements, runs one
// editing operation and then reads back links, references, positions and flags. Elements are
// numbered from 1 in the order they are added, and copies are appended after them in the order of
// their sources, so the literal IDs in the checks depend on the order of the set-up calls. Checks
// on IsLocked stand directly after an operation, before the test fetches element pointers of its
// own; Unlock follows once those pointers are no longer needed. The paste buffer is the one
// database shared through a global, gPressePapier.
class EditionTest : public EssaiBaseTest {};

// ---------------------------------------------------------------------------------------------
// Duplication

TEST_F(EditionTest, DuplicationInPlaceRemapsReferencesBetweenCopies) {
  BaseDD b;
  Initialiser(b);
  const uint32_t a = AjouterEssai(b, XPoint3(1, 2, 3));
  const uint32_t c = AjouterEssai(b, XPoint3(4, 5, 6));
  const uint32_t surA = AjouterEssai(b, XPoint3(), a);  // follows a, copied with it
  const uint32_t surC = AjouterEssai(b, XPoint3(), c);  // follows c, which stays behind
  // IDs 1, 3 and 4 are selected and 2 is not, so the three copies take 5, 6 and 7.
  for (uint32_t id : {a, surA, surC}) Selectionner(b, id);

  ASSERT_EQ(b.Dupliquer(&b), 0);
  ASSERT_EQ(b.GetNbElem(), 7u);
  EXPECT_FALSE(b.IsLocked());
  const uint32_t a2 = 5, surA2 = 6, surC2 = 7;

  // The copied reference names the copy; the one to an element left behind becomes free, at the
  // position it had.
  EXPECT_EQ(Reference(b, surA2), std::make_pair(a2, 0u));
  EXPECT_EQ(Reference(b, surA), std::make_pair(a, 0u));
  EXPECT_EQ(Reference(b, surC2), std::make_pair(0u, 0u));
  {
    Historique* h = nullptr;
    PntC* p = nullptr;
    ASSERT_EQ(b.GetElemBase(surC2)->GetHistorique(&h), 0);
    ASSERT_EQ(h->GetPntCPtr(&p, 1), 0);
    EXPECT_EQ(p->GetType(), eALaVole);
    EXPECT_EQ(p->GetPtStocke(), XPoint3(4, 5, 6));
    b.Unlock();
  }
  // Use counts: each copy counts only the references made to it.
  const int32_t usages[] = {1, 1, 0, 0, 1, 0, 0};
  // Element 2 stays at 1 because only surC names it; a copy still referring to it would make that
  // 2. Element 5 has 1 from surA2, and surC2, now free, adds to nothing.
  for (uint32_t id = 1; id <= 7; ++id) {
    EXPECT_EQ(b.GetElemBase(id)->GetNbUtilisation(), usages[id - 1]) << id;
    EXPECT_EQ(b.GetElemBase(id)->GetBase(), &b) << id;
  }
  b.Unlock();
  // The sources are deselected, the copies are the selection.
  for (uint32_t id = 1; id <= 7; ++id) EXPECT_EQ(EstSelectionne(b, id), id > 4) << id;

  // The copy follows its own copied reference when it is replayed.
  Essai(b, a2)->fPos = XPoint3(7, 8, 9);
  b.Unlock();
  EXPECT_EQ(b.ExecuteHistorique(surA2), 0);
  EXPECT_EQ(b.ExecuteHistorique(surA), 0);
  EXPECT_EQ(Position(b, surA2), XPoint3(7, 8, 9));
  EXPECT_EQ(Position(b, surA), XPoint3(1, 2, 3));
}

TEST_F(EditionTest, DuplicationTakesTheFamilyAndRelinksIt) {
  BaseDD b;
  Initialiser(b);
  const uint32_t pere = AjouterEssai(b, XPoint3(0, 0, 0));
  const uint32_t enfant1 = AjouterEssai(b, XPoint3(1, 0, 0));
  const uint32_t enfant2 = AjouterEssai(b, XPoint3(2, 0, 0));
  Lier(b, enfant1, pere);
  Lier(b, enfant2, pere);
  // Only the pere is selected, yet the count doubles from 3 to 6: the children come along through
  // the family links.
  Selectionner(b, pere);

  ASSERT_EQ(b.Dupliquer(&b), 0);
  ASSERT_EQ(b.GetNbElem(), 6u);
  ElemBase* copie = b.GetElemBase(4);
  // The copied chain must run 4 to 5 to 6 and end with 0. Links carried over unchanged would lead
  // back to 2 and 3, into the source family.
  EXPECT_EQ(copie->GetIDFils(), 5u);
  EXPECT_EQ(b.GetElemBase(5)->GetIDPere(), 4u);
  EXPECT_EQ(b.GetElemBase(5)->GetIDFrereP(), 6u);
  EXPECT_EQ(b.GetElemBase(6)->GetIDPere(), 4u);
  EXPECT_EQ(b.GetElemBase(6)->GetIDFrereP(), 0u);
  // The source family is untouched.
  EXPECT_EQ(b.GetElemBase(pere)->GetIDFils(), enfant1);
  EXPECT_EQ(b.GetElemBase(enfant1)->GetIDFrereP(), enfant2);
  EXPECT_EQ(b.GetElemBase(enfant2)->GetIDPere(), pere);
  b.Unlock();
}

TEST_F(EditionTest, DuplicationIntoAnotherDatabaseBringsTheLayer) {
  BaseDD source;
  Initialiser(source);
  BaseDD cible;
  Initialiser(cible);
  const uint32_t murs = source.GetListeCalque()->AddECalque("Murs");
  // This extra layer makes the numbering of the two databases differ, so the copy's layer number
  // has to be worked out for the target instead of being carried over.
  cible.GetListeCalque()->AddECalque("Autre");
  const uint32_t e = AjouterEssai(source, XPoint3(1, 1, 1), 0, static_cast<uint16_t>(murs));
  AjouterEssai(source, XPoint3(2, 2, 2));
  Selectionner(source, e);

  ASSERT_EQ(source.Dupliquer(&cible), 0);
  ASSERT_EQ(cible.GetNbElem(), 1u);
  EXPECT_FALSE(cible.IsLocked());
  ElemBase* copie = cible.GetElemBase(1);
  EXPECT_EQ(copie->GetBase(), &cible);
  char nom[64] = {};
  cible.GetListeCalque()->GetCalque(copie->GetCalque())->GetName(nom);
  EXPECT_STREQ(nom, "Murs");
  EXPECT_EQ(copie->GetCalque(), 4u);
  cible.Unlock();
  cible.GetListeCalque()->Unlock();
  // Across databases the source keeps its selection.
  EXPECT_TRUE(EstSelectionne(source, e));
}

TEST_F(EditionTest, UncommittedCopyOfOneElement) {
  BaseDD b;
  Initialiser(b);
  AjouterEssai(b, XPoint3(1, 2, 3));
  const uint32_t e = AjouterEssai(b, XPoint3(4, 5, 6), 1);
  ElemBase* copie = nullptr;
  ASSERT_EQ(b.CreerDupliquer(e, &copie), 0);
  ASSERT_NE(copie, nullptr);
  // The copy is not counted among the database's elements, so the total stays at 2.
  EXPECT_EQ(b.GetNbElem(), 2u);
  ElemBase* original = b.GetElemBase(e);
  ASSERT_NE(copie, original);
  // The comparison covers the whole record, GetTaille bytes from the start of the object, so the
  // copy has to keep the original's links and reference without any remapping.
  EXPECT_EQ(std::memcmp(static_cast<const void*>(copie), static_cast<const void*>(original),
                        original->GetTaille()),
            0);
  b.Unlock();
  // No element 9 exists. The pointer still holds the earlier copy at this point, so the null check
  // shows that a failed call resets it.
  EXPECT_EQ(b.CreerDupliquer(9, &copie), -1);
  EXPECT_EQ(copie, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Paste buffer

TEST_F(EditionTest, CopyAndPasteTwiceKeepReferencesAndMoveTheSelection) {
  BaseDD source;
  Initialiser(source);
  const uint32_t a = AjouterEssai(source, XPoint3(1, 2, 3));
  AjouterEssai(source, XPoint3(9, 9, 9));
  const uint32_t r = AjouterEssai(source, XPoint3(), a);
  Selectionner(source, a);
  Selectionner(source, r);
  source.Copier();
  ASSERT_EQ(gPressePapier->GetNbElem(), 2u);
  EXPECT_TRUE(EstSelectionne(source, a));

  BaseDD cible;
  Initialiser(cible);
  AjouterEssai(cible, XPoint3(5, 5, 5));
  cible.Coller(nullptr);
  ASSERT_EQ(cible.GetNbElem(), 3u);
  // The buffer holds a and r as 1 and 2. Pasted behind the one element already in the target they
  // become 2 and 3, so the reference must shift from 1 to 2; the second paste shifts it to 4.
  EXPECT_EQ(Reference(cible, 3), std::make_pair(2u, 0u));
  EXPECT_EQ(Position(cible, 3), XPoint3(1, 2, 3));

  cible.Coller(nullptr);
  ASSERT_EQ(cible.GetNbElem(), 5u);
  EXPECT_EQ(Reference(cible, 5), std::make_pair(4u, 0u));
  for (uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(EstSelectionne(cible, id), id >= 4) << id;
  EXPECT_FALSE(cible.IsLocked());
  EXPECT_FALSE(gPressePapier->IsLocked());
}

TEST_F(EditionTest, CopyWithoutSelectionEmptiesThePasteBuffer) {
  BaseDD source;
  Initialiser(source);
  const uint32_t a = AjouterEssai(source, XPoint3(1, 2, 3));
  Selectionner(source, a);
  // Filling the buffer first matters: the later count of 0 then proves that the empty copy cleared
  // it.
  source.Copier();
  ASSERT_EQ(gPressePapier->GetNbElem(), 1u);
  source.DeselectAll(nullptr, 0);
  source.Copier();
  EXPECT_EQ(gPressePapier->GetNbElem(), 0u);

  BaseDD cible;
  Initialiser(cible);
  cible.Coller(nullptr);
  EXPECT_EQ(cible.GetNbElem(), 0u);
}

TEST_F(EditionTest, CutRemovesTheSelection) {
  BaseDD b;
  Initialiser(b);
  AjouterEssai(b, XPoint3(1, 1, 1));
  const uint32_t e = AjouterEssai(b, XPoint3(2, 2, 2));
  AjouterEssai(b, XPoint3(3, 3, 3));
  Selectionner(b, e);
  b.Couper();
  ASSERT_EQ(b.GetNbElem(), 2u);
  // Compaction closes the gap left by the cut, so the former element 3 is now found under ID 2.
  EXPECT_EQ(Position(b, 2), XPoint3(3, 3, 3));
  ASSERT_EQ(gPressePapier->GetNbElem(), 1u);
  EXPECT_EQ(Position(*gPressePapier, 1), XPoint3(2, 2, 2));
}

// ---------------------------------------------------------------------------------------------
// Groups

class GroupeTest : public EditionTest {
 protected:
  // The group type is registered before any test calls Grouper. A failed ASSERT here makes
  // GoogleTest skip the test body. The three elements get IDs 1 to 3, with x equal to the ID, and
  // the tests below use these numbers directly.
  void SetUp() override {
    EditionTest::SetUp();
    ASSERT_EQ(EnregistrerGroupe(), 0);
    Initialiser(b_);
    for (int i = 1; i <= 3; ++i) AjouterEssai(b_, XPoint3(i, 0, 0));
  }
  BaseDD b_;
};

TEST_F(GroupeTest, GroupLinksTheSelectedMembers) {
  Selectionner(b_, 1);
  Selectionner(b_, 3);
  b_.Grouper(nullptr, 1, 1, 0, 0);
  ASSERT_EQ(b_.GetNbElem(), 4u);
  EXPECT_FALSE(b_.IsLocked());
  ElemBase* g = b_.GetElemBase(4);
  EXPECT_EQ(g->GetType(), kTypeGroupe);
  EXPECT_TRUE(g->Is(kElemSelectEditableClip));
  EXPECT_EQ(g->GetIDFils(), 1u);
  // The chain follows the members only: 1 points to 3, passing over the unselected 2, and 3 ends
  // it with 0.
  EXPECT_EQ(b_.GetElemBase(1)->GetIDFrereP(), 3u);
  EXPECT_EQ(b_.GetElemBase(3)->GetIDFrereP(), 0u);
  for (uint32_t id : {1u, 3u}) {
    ElemBase* m = b_.GetElemBase(id);
    EXPECT_EQ(m->GetIDPere(), 4u);
    // The flags are queried one by one because Is with a combined mask asks for all its bits at
    // once, and would already be false with a single one cleared.
    EXPECT_FALSE(m->Is(kElemSelect) || m->Is(kElemSelectionnable) || m->Is(kElemCalqueEditable));
  }
  EXPECT_EQ(b_.GetElemBase(2)->GetIDPere(), 0u);
  b_.Unlock();
}

TEST_F(GroupeTest, GroupNeedsTwoMembersUnlessSelectableOnesCount) {
  Selectionner(b_, 2);
  b_.Grouper(nullptr, 0, 1, 0, 0);
  EXPECT_EQ(b_.GetNbElem(), 3u);

  // With the last argument set, all three selectable elements count although only 2 is selected,
  // which gives a family of 4: the group and its three members.
  b_.Grouper(nullptr, 0, 1, 0, 1);
  ASSERT_EQ(b_.GetNbElem(), 4u);
  ElemBase* g = b_.GetElemBase(4);
  EXPECT_TRUE(g->Is(kElemSelectEditableClip & ~kElemSelect));
  EXPECT_FALSE(g->Is(kElemSelect));
  EXPECT_EQ(g->GetNbElemFamille(), 4u);
  b_.Unlock();
}

TEST_F(GroupeTest, DuplicatedGroupThenUngrouped) {
  Selectionner(b_, 1);
  Selectionner(b_, 3);
  b_.Grouper(nullptr, 1, 1, 0, 0);
  // Grouping left the group selected and its members deselected, so duplication starts from the
  // group and reaches 1 and 3 through the family.
  ASSERT_EQ(b_.Dupliquer(&b_), 0);
  ASSERT_EQ(b_.GetNbElem(), 7u);
  // Members 1 and 3 became 5 and 6, the group 7.
  ElemBase* copie = b_.GetElemBase(7);
  EXPECT_EQ(copie->GetType(), kTypeGroupe);
  EXPECT_EQ(copie->GetIDFils(), 5u);
  EXPECT_EQ(b_.GetElemBase(5)->GetIDFrereP(), 6u);
  EXPECT_EQ(b_.GetElemBase(6)->GetIDPere(), 7u);
  EXPECT_EQ(copie->GetNbElemFamille(), 3u);
  b_.Unlock();

  // Duplication moved the selection to group 7, so only that one is dissolved. It has the highest
  // ID, and its removal renumbers nothing.
  b_.Degrouper();
  ASSERT_EQ(b_.GetNbElem(), 6u);
  EXPECT_FALSE(b_.IsLocked());
  for (uint32_t id : {5u, 6u}) {
    ElemBase* m = b_.GetElemBase(id);
    EXPECT_EQ(m->GetIDPere(), 0u) << id;
    EXPECT_EQ(m->GetIDFrereP(), 0u) << id;
    // Ungrouping gives back the selection and editing flags that grouping had taken from the
    // members.
    EXPECT_TRUE(m->Is(kElemSelectEditableClip)) << id;
  }
  // The first group was not selected and keeps its members.
  EXPECT_EQ(b_.GetElemBase(4)->GetType(), kTypeGroupe);
  EXPECT_EQ(b_.GetElemBase(1)->GetIDPere(), 4u);
  b_.Unlock();
}

// ---------------------------------------------------------------------------------------------
// First named drawing

TEST_F(EditionTest, FirstNamedDrawingOfANewDocument) {
  BaseDD b;
  Initialiser(b);
  // The document is marked modified beforehand, so the later IsModified check shows that
  // DoPostCreate cleared the mark.
  b.Modified(1);
  b.DoPostCreate();
  ASSERT_EQ(b.GetDrawingListe()->GetNbElem(), 1u);
  EXPECT_FALSE(b.IsModified());
  // A repeated call must not add a second drawing.
  b.DoPostCreate();
  EXPECT_EQ(b.GetDrawingListe()->GetNbElem(), 1u);
}

}  // namespace
