// Tests of the database's walks over the selection: linked selections, hiding, layer moves and
// recounts, one named drawing with a layer preset, unused drawings, joints dropped with every
// reference renumbered, histories dropped, recentring and styles copied between databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "database/ElemD.h"
#include "database/ElementEssai.h"
#include "database/ServicesDocument.h"
#include "database/ServicesEssai.h"
#include "database/StyleTexte.h"
#include "support/ServicesEssai.h"

namespace {

// Each test starts from a freshly prepared database in b_. The helpers release their lock before
// returning, so a test can end with IsLocked() and see what the database's own calls left behind.
class SelectionTest : public EssaiBaseTest {
 protected:
  void SetUp() override {
    EssaiBaseTest::SetUp();
    Initialiser(b_);
  }

  // The flag word is copied while the element is locked, then the database is unlocked. A pointer
  // from an earlier GetElemBase() should therefore not be kept across a call to this or to A().
  uint32_t Flags(uint32_t id) {
    const uint32_t f = b_.GetElemBase(id)->GetFlag();
    b_.Unlock();
    return f;
  }
  // True when every bit of the mask is set. With several bits, false means that at least one is
  // missing, not that all are clear, so the negative checks below pass a single flag.
  bool A(uint32_t id, uint32_t mask) { return (Flags(id) & mask) == mask; }

  // A layer of the given state; its ID.
  uint32_t Calque(const char* nom, int16_t etat) {
    LCalque* calques = b_.GetListeCalque();
    const uint32_t id = calques->AddECalque(nom);
    calques->GetCalque(id)->SetState(etat);
    calques->Unlock();
    return id;
  }

  BaseDD b_;
};

// ---------------------------------------------------------------------------------------------
// Selection

TEST_F(SelectionTest, SelectAllTakesOnlyShownEditableElements) {
  // One element for each reason to be left out: a hidden layer, a layer shown but not active, the
  // hidden flag, another drawing, a killed record. Only normal meets every condition, so a walk
  // that forgets one fails under that element's ID.
  const uint32_t cache = Calque("Cache", kCalqueCache);
  const uint32_t fige = Calque("Fige", kCalqueVisible);
  const uint32_t normal = AjouterEssai(b_, XPoint3());
  const uint32_t masque = AjouterEssai(b_, XPoint3());
  const uint32_t surCache = AjouterEssai(b_, XPoint3(), 0, static_cast<uint16_t>(cache));
  const uint32_t surFige = AjouterEssai(b_, XPoint3(), 0, static_cast<uint16_t>(fige));
  const uint32_t horsDessin = AjouterEssai(b_, XPoint3());
  const uint32_t tue = AjouterEssai(b_, XPoint3());
  // These flags are positive: an element is hidden, or outside the current drawing, when its bit
  // is off. A killed element stays in the list until it is compacted, so the loops below reach it
  // too.
  b_.GetElemBase(masque)->FlagOFF(kElemNonCache);
  b_.GetElemBase(horsDessin)->FlagOFF(kElemDessinCourant);
  b_.GetElemBase(tue)->Tuer(1);
  b_.Unlock();

  b_.SelectAll(nullptr);
  for (uint32_t id = 1; id <= b_.GetNbElem(); ++id)
    EXPECT_EQ(A(id, kElemSelect), id == normal) << id;
  EXPECT_TRUE(A(normal, kElemListeGL));
  (void)surCache;
  (void)surFige;

  b_.DeselectAll(nullptr, 0);
  for (uint32_t id = 1; id <= b_.GetNbElem(); ++id) EXPECT_FALSE(A(id, kElemSelect)) << id;
  EXPECT_FALSE(b_.IsLocked());
}

// The references form a chain, c on b and b on a, so one ring from a is b alone, and one ring back
// from c is b alone. The joint has mur1 as father and mur2 as mother; either wall leads to the
// other and the joint itself stays unselected.
TEST_F(SelectionTest, LinkedSelectionsTakeOneRing) {
  const uint32_t a = AjouterEssai(b_, XPoint3(1, 0, 0));
  const uint32_t b = AjouterEssai(b_, XPoint3(), a);  // depends on a
  const uint32_t c = AjouterEssai(b_, XPoint3(), b);  // depends on b
  const uint32_t mur1 = AjouterEssai(b_, XPoint3());
  const uint32_t mur2 = AjouterEssai(b_, XPoint3());
  const uint32_t joint = AjouterEssai(b_, XPoint3(), 0, 1, 15);
  Lier(b_, joint, mur1, mur2);

  struct Cas {
    const char* nom;
    void (BaseDD::*operation)(TKivDoc*);
    uint32_t depart;
    std::vector<uint32_t> selection;
  };
  // The starting element stays selected, so it belongs to each expected list. A walk that followed
  // the chain to its end would also take c in the first row and a in the second.
  const Cas cas[] = {
      {"dependants", &BaseDD::SelectDependant, a, {a, b}},
      {"antecedents", &BaseDD::SelectAntecedant, c, {b, c}},
      {"joined", &BaseDD::SelectConjoint, mur1, {mur1, mur2}},
      {"joined from the mother", &BaseDD::SelectConjoint, mur2, {mur1, mur2}},
  };
  for (const Cas& k : cas) {
    b_.DeselectAll(nullptr, 0);
    Selectionner(b_, k.depart);
    (b_.*k.operation)(nullptr);
    // Elements outside the expected list are checked as well, so too wide a walk fails just as too
    // narrow a one does.
    for (uint32_t id = 1; id <= b_.GetNbElem(); ++id) {
      const bool attendu =
          std::find(k.selection.begin(), k.selection.end(), id) != k.selection.end();
      EXPECT_EQ(A(id, kElemSelect), attendu) << k.nom << " " << id;
      // The link mark must be off on every element once the operation returns, the selected ones
      // included.
      EXPECT_FALSE(A(id, kElemMarqueLien)) << k.nom << " " << id;
    }
  }
}

// With a document the changed elements are redrawn inside one drawing on its device: each erased
// before its change and drawn after it; without one, or when the redraw is not asked, nothing.
TEST_F(SelectionTest, SelectionChangesAreRedrawnOnTheDocumentsDevice) {
  // Records the calls as short strings: brackets for the opening and closing of the drawing, e for
  // an erase, t for a draw, then the ID and the selection state at that very moment. So e2-
  // followed by t2+ shows element 2 erased while unselected, changed, then drawn selected.
  struct Appareil : ServicesDocument {
    BaseDD* base = nullptr;
    std::vector<std::string> log;
    void Noter(char quoi, ElemBase* e) {
      log.push_back(std::string(1, quoi) + std::to_string(e->GetID()) +
                    (e->Is(kElemSelect) ? "+" : "-"));
    }
    // The comma expression logs the opening and then gives true, after which the database goes on
    // to erase and draw.
    bool DebutDessinDocument(TKivDoc*) override { return log.push_back("["), true; }
    void EffacerFamilleDansDessin(TKivDoc*, ElemBase* e) override { Noter('e', e); }
    void TracerFamilleDansDessin(TKivDoc*, ElemBase* e) override { Noter('t', e); }
    // A database other than the one under test would log "]?" and break the comparison.
    void FinDessinDocument(TKivDoc*, BaseDD* b) override {
      log.push_back(b == base ? "]" : "]?");
    }
  } appareil;
  appareil.base = &b_;
  // Declared after appareil, so it is destroyed before the object whose address it was given.
  kivtest::ServicesInstalles<ServicesDocument> installes(&appareil);
  TKivDoc doc;
  const uint32_t a = AjouterEssai(b_, XPoint3(1, 0, 0));
  const uint32_t b = AjouterEssai(b_, XPoint3(), a);  // depends on a
  AjouterEssai(b_, XPoint3());
  Selectionner(b_, 3);

  using Log = std::vector<std::string>;
  // Neither call may log anything: the first has no document, the second has one but passes 0 for
  // the redraw. The selection still changes, as the check on element 3 shows.
  b_.SelectAll(nullptr);
  b_.DeselectAll(&doc, 0);
  EXPECT_TRUE(appareil.log.empty());
  EXPECT_FALSE(A(3, kElemSelect));

  Selectionner(b_, 3);
  b_.SelectAll(&doc);  // the element already selected is not drawn again
  EXPECT_EQ(appareil.log, (Log{"[", "e1-", "t1+", "e2-", "t2+", "]"}));
  appareil.log.clear();
  // All three elements are selected by now, so each is erased as + and drawn as -, in ID order and
  // inside a single pair of brackets.
  b_.DeselectAll(&doc, 1);
  EXPECT_EQ(appareil.log, (Log{"[", "e1+", "t1-", "e2+", "t2-", "e3+", "t3-", "]"}));
  appareil.log.clear();
  Selectionner(b_, a);
  // Element a is already selected and is not drawn again; b, its one dependant, is the only
  // element to change.
  b_.SelectDependant(&doc);
  EXPECT_EQ(appareil.log, (Log{"[", "e2-", "t2+", "]"}));
  appareil.log.clear();
  // Here the redraw is asked but there is no document, so nothing is logged. The next comparison
  // relies on it, as the log is not cleared again.
  b_.DeselectAll(nullptr, 1);
  Selectionner(b_, b);
  b_.SelectAntecedant(&doc);
  EXPECT_EQ(appareil.log, (Log{"[", "e1-", "t1+", "]"}));
}

// The elements of type 42 have IDs 2 and 3, and the lower one is returned when both are selected.
// When none is found the database is left unlocked; when one is found the caller gets a pointer
// into it and has to call Unlock() after use.
TEST_F(SelectionTest, FirstSelectedOfAType) {
  AjouterEssai(b_, XPoint3());
  const uint32_t e = AjouterEssai(b_, XPoint3(), 0, 1, 42);
  AjouterEssai(b_, XPoint3(), 0, 1, 42);
  EXPECT_EQ(b_.PremierSelectionner(42), nullptr);
  EXPECT_FALSE(b_.IsLocked());
  Selectionner(b_, e);
  Selectionner(b_, 3);
  ElemBase* premier = b_.PremierSelectionner(42);
  ASSERT_NE(premier, nullptr);
  EXPECT_EQ(premier->GetID(), e);
  b_.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Hiding

TEST_F(SelectionTest, HidingAndShowingAgain) {
  // Only seul is selected. In the family of pere and enfant the father is the top-level element,
  // and it is his flag that the toggles and the isolation change.
  const uint32_t pere = AjouterEssai(b_, XPoint3());
  const uint32_t enfant = AjouterEssai(b_, XPoint3());
  const uint32_t seul = AjouterEssai(b_, XPoint3());
  Lier(b_, enfant, pere);
  Selectionner(b_, seul);

  b_.Cacher();
  EXPECT_FALSE(A(seul, kElemNonCache));
  EXPECT_TRUE(A(pere, kElemNonCache));

  // Toggling twice restores the top-level elements; the child is never toggled.
  b_.InverserCacher();
  EXPECT_FALSE(A(pere, kElemNonCache));
  EXPECT_TRUE(A(seul, kElemNonCache));
  EXPECT_TRUE(A(enfant, kElemNonCache));
  b_.InverserCacher();
  EXPECT_TRUE(A(pere, kElemNonCache));
  EXPECT_FALSE(A(seul, kElemNonCache));

  // After two toggles seul is hidden again, so this checks both that it comes back and that the
  // other two stay shown.
  b_.AnnulerCacher();
  for (uint32_t id : {pere, enfant, seul}) EXPECT_TRUE(A(id, kElemNonCache)) << id;

  // Isolating the selection hides every other top-level element.
  Selectionner(b_, seul);
  // The child keeps its own kElemNonCache although its father is now hidden, so a child's flag
  // alone does not tell whether its family is shown.
  b_.Isoler();
  EXPECT_FALSE(A(pere, kElemNonCache));
  EXPECT_TRUE(A(enfant, kElemNonCache));
  EXPECT_TRUE(A(seul, kElemNonCache));
  EXPECT_FALSE(b_.IsLocked());
}

// The count of the selection the database keeps as its elements' flags change is the one a walk
// finds, after each kind of change: flags set and cleared, hiding, killing, layers, copies outside
// the list, whole-record writes, undo and redo, records added, compacted and emptied.
TEST_F(SelectionTest, TheKeptCountIsTheWalksAfterEveryKindOfChange) {
  BaseDD b;
  ASSERT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
  LCalque* calques = b.GetListeCalque();
  const uint32_t cache = calques->AddECalque("Cache");
  calques->GetCalque(cache)->SetState(kCalqueCache);
  calques->Unlock();
  for (int i = 0; i < 6; ++i) AjouterEssai(b, XPoint3(i, 0, 0));
  // Lives outside the database's list, so a change of its flags must leave the kept count alone.
  ElementEssai copie;
  // SetFlag() is called even when the flag already has the wanted value; the second step uses this
  // to check that an element is not counted twice.
  auto choisir = [&b](uint32_t id, bool oui) {
    b.GetElemBase(id)->SetFlag(kElemSelect, oui);
    b.Unlock();
  };
  struct Pas {
    const char* nom;
    std::function<void()> faire;
    uint32_t attendu;
  };
  // The steps build on each other and cannot be reordered: attendu is the count after all the
  // steps so far. Toggling element 2 off takes 6 to 5, hiding the rest takes 5 to 0, showing and
  // selecting everything gives 6 again, and killing element 3 gives 5.
  const std::vector<Pas> pas = {
      {"one selected", [&] { choisir(1, true); }, 1},
      {"the same selected again", [&] { choisir(1, true); }, 1},
      {"all selected", [&] { b.SelectAll(nullptr); }, 6},
      {"one toggled off", [&] { b.GetElemBase(2)->FlagONOFF(kElemSelect); b.Unlock(); }, 5},
      {"the selection hidden", [&] { b.Cacher(); }, 0},
      {"shown again and all selected", [&] { b.AnnulerCacher(); b.SelectAll(nullptr); }, 6},
      {"one killed", [&] { b.GetElemBase(3)->Tuer(b.GetNOFonc()); b.Unlock(); }, 5},
      {"two moved onto a hidden layer",
       [&] {
         // Starts from an empty selection, so elements 4 and 5 are the whole of it. Once on the
         // hidden layer they no longer count, which takes 2 to 0.
         b.DeselectAll(nullptr, 0);
         choisir(4, true);
         choisir(5, true);
         b.Selection2Calque(nullptr, static_cast<uint16_t>(cache), 0);
       },
       0},
      {"a copy outside the list selected",
       [&] {
         // The copy takes the whole record of element 1. Clearing and then setting the flag makes
         // it change at least once whatever state was copied, and leaves the copy selected for the
         // next step, which writes it over element 6 and so brings the count to 1.
         copie = *Essai(b, 1);
         b.Unlock();
         copie.FlagOFF(kElemSelect);
         copie.FlagON(kElemSelect);
       },
       0},
      {"a selected copy written over an element", [&] { *Essai(b, 6) = copie; b.Unlock(); }, 1},
      {"a step kept, then one more selected", [&] { b.ReserveData(); choisir(1, true); }, 2},
      {"undone", [&] { b.Undo(nullptr); }, 1},
      {"redone", [&] { b.Redo(nullptr); }, 2},
      {"undone, then another selected", [&] { b.Undo(nullptr); choisir(2, true); }, 2},
      {"an element added, then selected",
       [&] { choisir(AjouterEssai(b, XPoint3(9, 9, 0)), true); },
       3},
      {"the killed compacted away", [&] { b.Compacter(); }, 3},
      {"all deselected", [&] { b.DeselectAll(nullptr, 0); }, 0},
      {"all selected, then emptied", [&] { b.SelectAll(nullptr); b.Vider(); }, 0},
  };
  for (const Pas& p : pas) {
    // The count taken before the step, so that the step must keep it.
    b.GetNbSelection(0);
    p.faire();
    b.Unlock();
    // The walk is compared with the table first, and the kept count with the walk after that, so a
    // failure tells a wrong selection from a count that has drifted.
    EXPECT_EQ(b.CompterSelection(1), p.attendu) << p.nom;
    EXPECT_EQ(b.GetNbSelection(0), b.CompterSelection(1)) << p.nom;
    EXPECT_EQ(b.GetNbSelection(1), b.CompterSelection(1)) << p.nom;
  }
  // A copy of the database keeps its own count.
  for (int i = 0; i < 3; ++i) choisir(AjouterEssai(b, XPoint3(i, 1, 0)), i != 1);
  // Three elements were added to the emptied database and all but the middle one selected, hence
  // 2. The last is a selected one, so clearing it in the copy gives 1 there while the original
  // must stay at 2.
  BaseDD double_(&b);
  EXPECT_EQ(double_.GetNbSelection(0), 2u);
  double_.GetElemBase(double_.GetNbElem())->FlagOFF(kElemSelect);
  double_.Unlock();
  EXPECT_EQ(double_.GetNbSelection(0), 1u);
  EXPECT_EQ(b.GetNbSelection(0), 2u);
}

// ---------------------------------------------------------------------------------------------
// Layers

TEST_F(SelectionTest, SelectionMovedToLayersAndRecounted) {
  const uint32_t cache = Calque("Cache", kCalqueCache);
  const uint32_t e = AjouterEssai(b_, XPoint3());
  const uint32_t pere = AjouterEssai(b_, XPoint3());
  const uint32_t enfant = AjouterEssai(b_, XPoint3());
  const uint32_t autre = AjouterEssai(b_, XPoint3());
  Lier(b_, enfant, pere);
  Selectionner(b_, e);
  Selectionner(b_, pere);

  // The result counts the selected elements that were moved. It is 2 here and 2 again with the
  // family option, where the child moves as well without being counted.
  EXPECT_EQ(b_.Selection2Calque(nullptr, 2, 0), 2u);
  EXPECT_EQ(b_.GetElemBase(e)->GetCalquePropre(), 2u);
  EXPECT_EQ(b_.GetElemBase(pere)->GetCalquePropre(), 2u);
  // The child keeps layer 1 as its own but answers GetCalque() with its father's layer 2. Code
  // that needs the layer an element is shown on has to ask for the second, not the first.
  EXPECT_EQ(b_.GetElemBase(enfant)->GetCalquePropre(), 1u);
  EXPECT_EQ(b_.GetElemBase(enfant)->GetCalque(), 2u);
  EXPECT_EQ(b_.GetElemBase(autre)->GetCalquePropre(), 1u);
  b_.Unlock();

  // With the family, onto a hidden layer: the moved elements are no longer shown nor selected.
  EXPECT_EQ(b_.Selection2Calque(nullptr, static_cast<uint16_t>(cache), 1), 2u);
  EXPECT_EQ(b_.GetElemBase(enfant)->GetCalquePropre(), cache);
  b_.Unlock();
  for (uint32_t id : {e, pere}) {
    EXPECT_FALSE(A(id, kElemCalqueVisible)) << id;
    EXPECT_FALSE(A(id, kElemSelect)) << id;
  }
  EXPECT_FALSE(b_.IsLocked());

  // Brings the used sizes up to date. Layer 1 then holds autre alone, layer 2 nothing although two
  // elements passed through it, and the hidden layer the sum of the three moved elements.
  b_.MAJListeCalque();
  uint32_t tailles[4] = {};
  // Stored at ID - 1, so that tailles[autre - 1] is the size of autre.
  for (uint32_t id = 1; id <= 4; ++id) tailles[id - 1] = b_.GetElemBase(id)->GetTaille();
  b_.Unlock();
  LCalque* calques = b_.GetListeCalque();
  EXPECT_EQ(calques->GetCalque(1)->GetTailleUtilise(), static_cast<int32_t>(tailles[autre - 1]));
  EXPECT_EQ(calques->GetCalque(2)->GetTailleUtilise(), 0);
  EXPECT_EQ(calques->GetCalque(cache)->GetTailleUtilise(),
            static_cast<int32_t>(tailles[e - 1] + tailles[pere - 1] + tailles[enfant - 1]));
  calques->Unlock();
}

// Only the families moved onto a hidden layer are erased from the document's device.
TEST_F(SelectionTest, FamiliesMovedOntoAHiddenLayerAreErased) {
  struct Effaceur : ServicesDocument {
    std::vector<uint32_t> effaces;
    void EffacerFamilleDuDocument(TKivDoc*, ElemBase* e) override { effaces.push_back(e->GetID()); }
  } services;
  // The services keep the address of this local object, so null has to be installed before the
  // test returns.
  ServicesDocument::Installer(&services);
  const uint32_t cache = Calque("Cache", kCalqueCache);
  const uint32_t actif = Calque("Actif", kCalqueActif);
  const uint32_t a = AjouterEssai(b_, XPoint3());
  const uint32_t b = AjouterEssai(b_, XPoint3());
  AjouterEssai(b_, XPoint3());  // not selected
  for (uint32_t id : {a, b}) Selectionner(b_, id);

  // The active layer comes first: both elements move, nothing is erased and they stay selected,
  // which the second move needs to give 2 again. Erasing goes through the services even though the
  // document is null here.
  EXPECT_EQ(b_.Selection2Calque(nullptr, static_cast<uint16_t>(actif), 0), 2u);
  EXPECT_TRUE(services.effaces.empty());
  EXPECT_EQ(b_.Selection2Calque(nullptr, static_cast<uint16_t>(cache), 0), 2u);
  EXPECT_EQ(services.effaces, (std::vector<uint32_t>{a, b}));
  EXPECT_FALSE(b_.IsLocked());
  EXPECT_FALSE(b_.GetListeCalque()->IsLocked());
  ServicesDocument::Installer(nullptr);
}

// A preset of the layers as they are now.
void AjouterReglage(BaseDD& b) {
  // The size of a preset depends on the number of layers, so it is computed first and that much
  // room is asked of the list. The record is then constructed in that place, told its size, filled
  // from the layers and lastly added by AjouterNouveau().
  LReglageCalque* reglages = b.GetReglageCalque();
  LCalque* calques = b.GetListeCalque();
  const uint32_t taille = EReglageCalque::TaillePour(calques->GetNbElem());
  void* place = reglages->GetNouveau(taille);
  // A failed ASSERT leaves this helper only; the test that called it goes on.
  ASSERT_NE(place, nullptr);
  auto* reglage = new (place) EReglageCalque;
  reglage->SetTailleMax(taille);
  ASSERT_EQ(reglage->IEReglageCalque("Plan", calques), 0);
  ASSERT_NE(reglages->AjouterNouveau(), 0u);
  reglages->Unlock();
}

TEST_F(SelectionTest, ShowOneDrawingWithALayerPreset) {
  LCalque* calques = b_.GetListeCalque();
  calques->GetCalque(2)->SetState(kCalqueVisible);
  calques->GetCalque(2)->Affichable(0);  // left out of the palette: stored as 10
  calques->Unlock();
  AjouterReglage(b_);                                         // layer 1 active, layer 2 visible
  const uint32_t tardif = Calque("Plus tard", kCalqueActif);  // beyond the preset

  // The four elements differ in one respect each: dansDessin will be in drawing 2, surFige stays
  // in drawing 1, surTardif is on a layer added after the preset was made, and point has type 2.
  const uint32_t dansDessin = AjouterEssai(b_, XPoint3(), 0, 1);
  const uint32_t surFige = AjouterEssai(b_, XPoint3(), 0, 2);
  const uint32_t surTardif = AjouterEssai(b_, XPoint3(), 0, static_cast<uint16_t>(tardif));
  const uint32_t point = AjouterEssai(b_, XPoint3(), 0, 1, 2);
  b_.GetElemBase(dansDessin)->SetDrawingFlag(2, true);
  // Cleared so that the check after ShowOnlyDrawingAndLayer() proves that the call sets this flag
  // again.
  b_.GetElemBase(dansDessin)->FlagOFF(kElemDansClip);
  b_.Unlock();
  for (uint32_t id = 1; id <= 4; ++id) Selectionner(b_, id);

  b_.ShowOnlyDrawingAndLayer(2, 1);
  EXPECT_TRUE(A(dansDessin, kElemDessinCourant | kElemCalqueVisible | kElemDansClip));
  // Drawing, layer and type are kept in separate flags. surFige is out of drawing 2, yet its layer
  // is shown and its type passes, while point is turned away by its type.
  EXPECT_FALSE(A(surFige, kElemDessinCourant));
  EXPECT_TRUE(A(surFige, kElemCalqueVisible));
  EXPECT_FALSE(A(surTardif, kElemCalqueVisible));
  EXPECT_FALSE(A(point, kElemFiltreType));
  EXPECT_TRUE(A(surFige, kElemFiltreType));
  for (uint32_t id = 1; id <= 4; ++id) EXPECT_FALSE(A(id, kElemSelect)) << id;
  // The palette mark must not leak into the state: the layer comes back as plain kCalqueVisible.
  // The later layer, about which the preset says nothing, is hidden.
  EXPECT_EQ(calques->GetCalque(2)->GetState(), kCalqueVisible);
  EXPECT_EQ(calques->GetCalque(tardif)->GetState(), kCalqueCache);
  calques->Unlock();
  EXPECT_FALSE(b_.IsLocked());
  EXPECT_FALSE(b_.GetReglageCalque()->IsLocked());

  // Without a preset every layer is active and every element's layer shown.
  b_.ShowOnlyDrawingAndLayer(1, 0);
  // dansDessin appears in drawing 1 too: SetDrawingFlag(2, true) added a drawing to it without
  // taking it out of the first.
  for (uint32_t id = 1; id <= 4; ++id)
    EXPECT_TRUE(A(id, kElemCalqueVisible | kElemDessinCourant)) << id;
  for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
    EXPECT_EQ(calques->GetCalque(i)->GetState(), kCalqueActif) << i;
  calques->Unlock();
}

// ---------------------------------------------------------------------------------------------
// Named drawings

TEST_F(SelectionTest, UnusedDrawingsAreDroppedAndUseIsRecounted) {
  // New elements belong to drawing 1, so D1 is used by both, D2 by none, and D3 by the killed
  // element alone.
  DListe* dessins = b_.GetDrawingListe();
  for (const char* nom : {"D1", "D2", "D3"}) ASSERT_EQ(dessins->AddDListe(nom, nullptr), 0);
  const uint32_t e = AjouterEssai(b_, XPoint3());
  const uint32_t tue = AjouterEssai(b_, XPoint3());
  b_.GetElemBase(tue)->SetDrawingFlag(3, true);
  b_.GetElemBase(tue)->Tuer(1);  // a killed element still keeps its drawing
  b_.Unlock();

  EXPECT_EQ(b_.CompacteListe(), 0);
  // The unused drawing is marked as erasable, not taken out, so the list still has three entries
  // and the other drawings keep their IDs.
  ASSERT_EQ(dessins->GetNbElem(), 3u);
  EXPECT_FALSE(dessins->GetElement(1)->EstEffacable());
  EXPECT_TRUE(dessins->GetElement(2)->EstEffacable());
  EXPECT_FALSE(dessins->GetElement(3)->EstEffacable());
  dessins->Unlock();

  // An element counts in each drawing it belongs to: tue adds its size to drawing 1 and to drawing
  // 3, killed as it is.
  b_.MAJListeElemD();
  const int32_t tE = static_cast<int32_t>(b_.GetElemBase(e)->GetTaille());
  const int32_t tTue = static_cast<int32_t>(b_.GetElemBase(tue)->GetTaille());
  b_.Unlock();
  EXPECT_EQ(static_cast<ElemD*>(dessins->GetElement(1))->GetTailleUtilisee(), tE + tTue);
  EXPECT_EQ(static_cast<ElemD*>(dessins->GetElement(2))->GetTailleUtilisee(), 0);
  EXPECT_EQ(static_cast<ElemD*>(dessins->GetElement(3))->GetTailleUtilisee(), tTue);
  dessins->Unlock();
}

// ---------------------------------------------------------------------------------------------
// Joints and histories

TEST_F(SelectionTest, DroppingJointsCompactsAndRenumbersEveryReference) {
  // Types 15, 16 and 18 are the joints here. Those linked to the selected mur1, as father or as
  // mother, have to go: 2, 4 and 6. jAutre joins two other walls and ouverture is no joint, so
  // both stay.
  const uint32_t mur1 = AjouterEssai(b_, XPoint3(1, 0, 0));       // 1, selected
  const uint32_t jL = AjouterEssai(b_, XPoint3(), 0, 1, 15);      // 2
  const uint32_t mur2 = AjouterEssai(b_, XPoint3(2, 0, 0));       // 3
  const uint32_t jDroit = AjouterEssai(b_, XPoint3(), 0, 1, 18);  // 4
  const uint32_t mur3 = AjouterEssai(b_, XPoint3(3, 0, 0));       // 5
  const uint32_t jT = AjouterEssai(b_, XPoint3(), 0, 1, 16);      // 6, mur1 is its mother
  const uint32_t ouverture = AjouterEssai(b_, XPoint3());         // 7, a child that stays
  const uint32_t surMur3 = AjouterEssai(b_, XPoint3(), mur3);     // 8
  const uint32_t surMur2 = AjouterEssai(b_, XPoint3(), mur2);     // 9
  const uint32_t jAutre = AjouterEssai(b_, XPoint3(), 0, 1, 15);  // 10, between 2 and 3 only
  // Lier() takes the child, its father and then its mother, if any. jT has the selected wall in
  // the last place, so a search by father alone would miss it.
  Lier(b_, jL, mur1, mur2);
  Lier(b_, jDroit, mur1, mur3);
  Lier(b_, jT, mur2, mur1);
  Lier(b_, ouverture, mur1);
  Lier(b_, jAutre, mur2, mur3);
  Selectionner(b_, mur1);
  const uint32_t pas = b_.GetNOFonc();

  b_.EffaceLiaison();
  EXPECT_EQ(b_.GetNOFonc(), pas + 1);
  // Ten elements less three. Each survivor moves down by the number of dropped records before it:
  // 3 becomes 2, 5 becomes 3, 7 becomes 4, and 8, 9 and 10 become 5, 6 and 7. Every stored ID has
  // to follow the same map.
  ASSERT_EQ(b_.GetNbElem(), 7u);
  EXPECT_FALSE(b_.IsLocked());
  // mur1 1, mur2 2, mur3 3, ouverture 4, surMur3 5, surMur2 6, jAutre 7.
  EXPECT_EQ(Reference(b_, 5), std::make_pair(3u, 0u));
  EXPECT_EQ(Reference(b_, 6), std::make_pair(2u, 0u));
  ElemBase* m1 = b_.GetElemBase(1);
  // Of the elements linked to mur1 only ouverture is left, renumbered from 7 to 4, so the family
  // counts 2: the wall and this child.
  EXPECT_EQ(m1->GetIDFils(), 4u);
  EXPECT_EQ(m1->GetNbElemFamille(), 2u);
  EXPECT_EQ(b_.GetElemBase(4)->GetIDPere(), 1u);
  // Both parents of jAutre lead to it as their child, the father and the mother alike; its old ID
  // 10 is now 7.
  EXPECT_EQ(b_.GetElemBase(2)->GetIDFils(), 7u);
  EXPECT_EQ(b_.GetElemBase(3)->GetIDFils(), 7u);
  EXPECT_EQ(b_.GetElemBase(7)->GetIDPere(), 2u);
  EXPECT_EQ(b_.GetElemBase(7)->GetIDMere(), 3u);
  // One use each, from surMur3 and surMur2. The joint between the two walls is a family link and
  // does not add to this count.
  EXPECT_EQ(b_.GetElemBase(3)->GetNbUtilisation(), 1);
  EXPECT_EQ(b_.GetElemBase(2)->GetNbUtilisation(), 1);
  b_.Unlock();
  (void)surMur3;
  (void)surMur2;
}

// Both b and c depend on a, which gives it two uses. Dropping the history of the selected b leaves
// one, dropping the rest leaves none: the flag of the dependant and the count of its reference
// must change together.
TEST_F(SelectionTest, DroppingHistoriesOfTheSelection) {
  const uint32_t a = AjouterEssai(b_, XPoint3(1, 0, 0));
  const uint32_t b = AjouterEssai(b_, XPoint3(), a);
  const uint32_t c = AjouterEssai(b_, XPoint3(), a);
  Selectionner(b_, b);
  b_.EffaceHist();
  EXPECT_FALSE(A(b, kElemHistorique));
  EXPECT_TRUE(A(c, kElemHistorique));
  EXPECT_EQ(b_.GetElemBase(a)->GetNbUtilisation(), 1);
  b_.Unlock();

  b_.EffaceAllHist();
  EXPECT_FALSE(A(c, kElemHistorique));
  EXPECT_EQ(b_.GetElemBase(a)->GetNbUtilisation(), 0);
  b_.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Placement and styles

TEST_F(SelectionTest, RecentreCentresTheBoundingBox) {
  // The box runs from (0, 0, 0) to (10, 20, 30). Its centre (5, 10, 15) is taken off each
  // position, which leaves the new box even about the origin.
  AjouterEssai(b_, XPoint3(0, 0, 0));
  AjouterEssai(b_, XPoint3(10, 20, 30));
  b_.Recentre();
  EXPECT_EQ(Position(b_, 1), XPoint3(-5, -10, -15));
  EXPECT_EQ(Position(b_, 2), XPoint3(5, 10, 15));
  XPoint3 min, max;
  b_.GetEncombrement(&min, &max);
  EXPECT_EQ(min, XPoint3(-5, -10, -15));
  EXPECT_EQ(max, XPoint3(5, 10, 15));
}

TEST_F(SelectionTest, TextStyleCopiedFromAnotherDatabase) {
  BaseDD autre;
  Initialiser(autre);
  STxtListe* styles = autre.GetListeStyleTxt();
  const uint32_t n =
      styles->AddStyleTexte(0, "Titre", 5000.0, 6000.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
  ASSERT_NE(n, 0u);
  // An ID such as n has a meaning in autre only; the copy returns the ID to use in b_. A style not
  // yet known here goes to the end of the list, hence the count before plus one.
  const uint32_t avant = b_.GetListeStyleTxt()->GetNbElem();
  const uint32_t copie = b_.CopyStyleTexteFromBase(&autre, n);
  EXPECT_EQ(copie, avant + 1);
  char nom[256] = {};
  b_.GetListeStyleTxt()->GetElement(copie)->GetName(nom);
  b_.GetListeStyleTxt()->Unlock();
  EXPECT_STREQ(nom, "Titre");
  // The same style again is found, not added; a missing one gives 0.
  EXPECT_EQ(b_.CopyStyleTexteFromBase(&autre, n), copie);
  EXPECT_EQ(b_.CopyStyleTexteFromBase(&autre, 999), 0u);
  EXPECT_EQ(b_.CopyStyleCotationFromBase(&autre, 999), 0u);
  EXPECT_EQ(b_.CopyStyleHachureFromBase(&autre, 999), 0u);
  EXPECT_FALSE(autre.GetListeStyleTxt()->IsLocked());
}

}  // namespace
