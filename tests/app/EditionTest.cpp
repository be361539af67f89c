// The document's Edit family through its menu commands: each change is one undo step that gives
// back the saved document's bytes, the paste buffer carries elements to another document, commands
// that cannot apply say so and change nothing, and the points made from two construction points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Accessoire.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "platform/Files.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

std::string Lire(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The model drawing of every document, counting the full redraws.
class DessinCompte : public DessinDocument {
 public:
  void Tracer(TKivDoc& doc, platform::View& view) override {
    ++traces;
    TKiVView::DessinModele().Tracer(doc, view);
  }
  void EtatVersBase(TKivDoc& doc, BaseDD& base) override {
    TKiVView::DessinModele().EtatVersBase(doc, base);
  }
  void EtatDepuisBase(TKivDoc& doc, BaseDD& base) override {
    TKiVView::DessinModele().EtatDepuisBase(doc, base);
  }
  bool Camera(TKivDoc& doc, Photo* camera, int32_t* slot) override {
    return TKiVView::DessinModele().Camera(doc, camera, slot);
  }
  int traces = 0;
};

class EditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    InstallerDessinDocument(&dessin_);
    gPressePapier->Vider();
    doc_ = Nouveau();
    ASSERT_NE(doc_, nullptr);
    base_ = doc_->GetBase();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  TKivDoc* Nouveau() {
    if (!host_.chooseCommand(platform::kCommandNew)) return nullptr;
    app_.processCommands();
    auto* doc = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    if (doc != nullptr) host_.updateAll();
    return doc;
  }

  // A segment of the plan, selected or not; its identifier.
  uint32_t Segment(BaseDD* base, double x0, double y0, double x1, double y1, bool select) {
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    auto* s = static_cast<Segment3*>(ConstruireElem(lieu, kTypeSegment3));
    const XPoint3 a(x0, y0, 0), b(x1, y1, 0);
    s->ISegment3(&a, &b, base, doc_->GetPrefs()->fSegParam);
    s->SetTaille(sizeof(Segment3));
    s->SetTailleMax(sizeof(Segment3));
    if (select) s->FlagON(kElemSelect);
    EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
    const uint32_t id = s->GetID();
    base->Unlock();
    return id;
  }
  // A 3D accessory of library `lib` (an entry of the database's list), selected.
  uint32_t Accessoire(BaseDD* base, uint32_t lib, const XPoint3& origine) {
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Accessoire3D));
    auto* a = static_cast<Accessoire3D*>(ConstruireElem(lieu, kTypeAccessoire3D));
    a->IElemBase(base, nullptr);
    a->SetBibID(lib);
    a->SetOrigine(&origine);
    a->SetTailleMax(a->GetTaille());
    a->FlagON(kElemSelect);
    EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
    const uint32_t id = a->GetID();
    base->Unlock();
    return id;
  }
  ElemBase* Elem(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    base_->Unlock();
    return e;
  }
  // The living elements of the database.
  uint32_t Vivants(BaseDD* base) {
    uint32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
      if (ElemBase* e = base->GetElemBase(id); e != nullptr && !e->Is(kElemTue)) ++n;
    base->Unlock();
    return n;
  }

  // The document as a copy of it saved now.
  std::string Octets() {
    const fs::path copie = temp_.root() / "copie.kiv";
    host_.dialogs().answerFile(copie);
    EXPECT_EQ(doc_->doSave(platform::kCommandSaveCopy), platform::kNoErr);
    return Lire(copie);
  }
  std::string Ligne() const { return gAfficheMessageBuffer; }

  kivtest::TempHome temp_{"edition"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  DessinCompte dessin_;
  TKivDoc* doc_ = nullptr;
  BaseDD* base_ = nullptr;
};

// Every change of the family is one undo step: undo gives back the bytes saved before it, redo
// those after it.
TEST_F(EditionTest, EachActionIsOneUndoStepThatGivesBackTheSavedBytes) {
  struct Cas {
    int16_t commande;
    const char* quoi;
    bool change;  // the saved document differs after it
    void (*preparer)(TKivDoc&);
  };
  auto rien = [](TKivDoc&) {};
  const Cas cas[] = {
      {103, "cut", true, rien},
      {106, "delete", true, rien},
      {105, "paste", true, [](TKivDoc& d) { d.DoMenuChoice(104); }},
      {333, "group", true, rien},
      {334, "ungroup", true, [](TKivDoc& d) { d.DoMenuChoice(333); }},
      {335, "hide", true, rien},
      {336, "show all", true, [](TKivDoc& d) { d.DoMenuChoice(335); }},
      {337, "swap hidden", true, rien},
      {338, "isolate", true, rien},
      {318, "deselect all", false, rien},  // the selection is not saved
      {9991, "select joined", false, rien},
      {9992, "select antecedents", false, rien},
      {9993, "select dependants", false, rien},
      {23005, "histories of the selection", false, rien},
      {23006, "recentre", true, rien},
      {23007, "check the database", false, rien},
      {23011, "remove joints", false, rien},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    doc_ = Nouveau();
    ASSERT_NE(doc_, nullptr);
    base_ = doc_->GetBase();
    Segment(base_, 0, 0, 100000, 0, true);
    Segment(base_, 100000, 0, 100000, 50000, true);
    Segment(base_, 300000, 0, 400000, 0, false);
    c.preparer(*doc_);
    // Drawn once, as on the screen (the file keeps neither the measured boxes nor the selection).
    doc_->Tracer(1);
    const std::string avant = Octets();
    const uint32_t profondeur = base_->GetUndoDepth();
    EXPECT_TRUE(host_.chooseCommand(c.commande));
    EXPECT_EQ(base_->GetUndoDepth(), profondeur + 1);
    const std::string apres = Octets();
    EXPECT_EQ(apres != avant, c.change);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    const std::string defait = Octets();
    EXPECT_TRUE(defait == avant) << "undo did not give back the document";
    if (getenv("DUMP")) {
      std::ofstream("/tmp/ed_avant.bin", std::ios::binary) << avant;
      std::ofstream("/tmp/ed_defait.bin", std::ios::binary) << defait;
      std::ofstream("/tmp/ed_apres.bin", std::ios::binary) << apres;
      return;
    }
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeRefaire));
    EXPECT_TRUE(Octets() == apres) << "redo did not make the change again";
  }
}

TEST_F(EditionTest, PasteCarriesTheSelectionIntoAnotherDocument) {
  Segment(base_, 0, 0, 100000, 0, true);
  Segment(base_, 0, 0, 0, 70000, false);
  // Nothing to paste yet: the menu item is off.
  EXPECT_FALSE(host_.chooseCommand(105));
  ASSERT_TRUE(host_.chooseCommand(104));
  TKivDoc* source = doc_;
  const std::string sourceAvant = Octets();

  doc_ = Nouveau();
  ASSERT_NE(doc_, source);
  base_ = doc_->GetBase();
  // Nothing selected here: cut, copy and delete are off.
  for (int16_t c : {103, 104, 106}) EXPECT_FALSE(host_.chooseCommand(c)) << c;
  const uint32_t existant = Segment(base_, 0, 0, 5000, 5000, true);
  ASSERT_TRUE(host_.chooseCommand(105));
  ASSERT_EQ(Vivants(base_), 2u);
  // The pasted segment comes selected, at its place; what was selected here is no longer.
  auto* colle = dynamic_cast<Segment3*>(Elem(2));
  ASSERT_NE(colle, nullptr);
  EXPECT_EQ(colle->GetPt2().x, 100000);
  EXPECT_TRUE(colle->Is(kElemSelect));
  EXPECT_FALSE(Elem(existant)->Is(kElemSelect));
  // Pasted twice: two copies.
  ASSERT_TRUE(host_.chooseCommand(105));
  EXPECT_EQ(Vivants(base_), 3u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(base_), 1u);

  // The source (not the front window now) kept what it had; a cut there leaves the paste buffer
  // with the cut elements.
  std::swap(doc_, source);
  base_ = doc_->GetBase();
  EXPECT_TRUE(Octets() == sourceAvant);
  ASSERT_TRUE(doc_->doMenuCommand(103));
  EXPECT_EQ(Vivants(base_), 1u);
  EXPECT_EQ(Vivants(gPressePapier), 1u);
}

// Library objects pasted where their library cannot be found are placed all the same, drawn as
// boxes, and the user is told once.
TEST_F(EditionTest, PastedObjectsWithoutTheirLibraryArePlacedAndToldOnce) {
  BddListe* liste = base_->GetAcc3Liste();
  ASSERT_NE(liste, nullptr);
  ElemBddListe entree;
  const std::string absent = platform::pathToColonName(temp_.root() / "absent.kiv");
  entree.IElemBddListe(TFileName(absent.c_str(), false, 0), kBddModeAbsolu, kBddAcc3);
  const uint32_t lib = liste->Ajouter(&entree);
  liste->Unlock();
  entree.OublierBase();
  Accessoire(base_, lib, XPoint3(0, 0, 0));
  Accessoire(base_, lib, XPoint3(200000, 0, 0));
  // The objects are drawn in their own document, which tells of their missing library first.
  host_.dialogs().answerDialog(FourCC("okok"));
  app_.processCommands();
  host_.updateAll();
  ASSERT_TRUE(host_.chooseCommand(104));

  doc_ = Nouveau();
  base_ = doc_->GetBase();
  const size_t avant = host_.dialogs().posedDialogs().size();
  host_.dialogs().answerDialog(FourCC("okok"));
  ASSERT_TRUE(host_.chooseCommand(105));
  ASSERT_EQ(Vivants(base_), 2u);
  for (uint32_t id : {1u, 2u}) {
    auto* a = dynamic_cast<Accessoire3D*>(Elem(id));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetAccBase(), nullptr);
  }
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), avant + 1);
  EXPECT_TRUE(host_.dialogs().errors().empty());
  bool nomme = false;
  for (const auto& [item, valeur] : host_.dialogs().posedDialogs().back().initial)
    nomme = nomme || valeur.text.find("absent") != std::string::npos;
  EXPECT_TRUE(nomme) << "the alert names the missing library";
}

// A copy also puts the paste buffer's picture on the system clipboard, through the picture maker
// installed; without one the clipboard is left alone.
TEST_F(EditionTest, CopyPutsThePictureOfThePasteBufferOnTheSystemClipboard) {
  Segment(base_, 0, 0, 100000, 0, true);
  ASSERT_TRUE(host_.chooseCommand(104));
  EXPECT_EQ(host_.clipboard().clears(), 0);
  TKivDoc::InstallerFabriquePicture([](TKivDoc&, BaseDD& base, std::vector<uint8_t>* picture) {
    if (&base != gPressePapier) return false;
    *picture = {'P', 'I', 'C', static_cast<uint8_t>(base.GetNbElem())};
    return true;
  });
  ASSERT_TRUE(host_.chooseCommand(104));
  EXPECT_EQ(host_.clipboard().pictureFlavour(), FourCC("PICT"));
  EXPECT_EQ(host_.clipboard().picture(), (std::vector<uint8_t>{'P', 'I', 'C', 1}));
  EXPECT_EQ(host_.clipboard().clears(), 1);
}

// A selection that cannot be edited counts as none: the command says so, and neither the document
// nor the undo ring changes. Deselect All has nothing to do then, which is no failure: it says
// nothing (Escape with the selection tool comes to it).
TEST_F(EditionTest, CommandsWithoutAnEditableSelectionChangeNothing) {
  struct Etat {
    const char* quoi;
    void (*rendre)(ElemBase*, BaseDD*);
  };
  const Etat etats[] = {
      {"nothing selected", [](ElemBase* e, BaseDD*) { e->FlagOFF(kElemSelect); }},
      {"locked layer", [](ElemBase* e, BaseDD*) { e->FlagOFF(kElemCalqueEditable); }},
      {"hidden layer", [](ElemBase* e, BaseDD*) { e->FlagOFF(kElemCalqueVisible); }},
      {"killed", [](ElemBase* e, BaseDD* b) { e->Tuer(b->GetNOFonc()); }},
  };
  for (const Etat& etat : etats) {
    SCOPED_TRACE(etat.quoi);
    doc_ = Nouveau();
    base_ = doc_->GetBase();
    const uint32_t a = Segment(base_, 0, 0, 100000, 0, true);
    const uint32_t b = Segment(base_, 0, 0, 0, 100000, true);
    etat.rendre(Elem(a), base_);
    etat.rendre(Elem(b), base_);
    const std::string avant = Octets();
    const uint32_t profondeur = base_->GetUndoDepth();
    for (int16_t c : {103, 104, 106, 333, 335, 338, 23005, 23011}) {
      SCOPED_TRACE(c);
      // Off in the menu; sent all the same (a key, a posted command) it is refused.
      EXPECT_FALSE(host_.chooseCommand(c));
      EXPECT_EQ(doc_->DoMenuChoice(c), 3);
      EXPECT_EQ(Ligne(), GetKivMessage(550));
    }
    gAfficheMessageBuffer[0] = 0;
    const int sons = host_.beeps();
    EXPECT_FALSE(host_.chooseCommand(318));
    EXPECT_EQ(doc_->DoMenuChoice(318), 3);
    EXPECT_EQ(Ligne(), "") << "deselecting nothing said something";
    EXPECT_EQ(host_.beeps(), sons);
    EXPECT_EQ(base_->GetUndoDepth(), profondeur);
    EXPECT_TRUE(Octets() == avant);
    EXPECT_EQ(Vivants(gPressePapier), 0u);
  }

  // One element cannot make a group; a selection without a group cannot be ungrouped.
  Segment(base_, 0, 0, 50000, 0, true);
  EXPECT_EQ(doc_->DoMenuChoice(333), 3);
  EXPECT_EQ(Ligne(), GetKivMessage(554));
  EXPECT_EQ(doc_->DoMenuChoice(334), 3);
  EXPECT_EQ(Ligne(), GetKivMessage(555));
}

// The menus' conditions that look at the elements, all answered by one survey of the set-up:
// Group wants two selected, Ungroup a selected group, Show Hidden a hidden element.
TEST_F(EditionTest, GroupUngroupAndShowHiddenAreOnlyWhenTheirElementsAreThere) {
  struct Cas {
    const char* quoi;
    bool grouper, degrouper, montrer;
  };
  const auto voir = [&](const Cas& c) {
    SCOPED_TRACE(c.quoi);
    EXPECT_EQ(app_.isEnabled(333), c.grouper);
    EXPECT_EQ(app_.isEnabled(334), c.degrouper);
    EXPECT_EQ(app_.isEnabled(336), c.montrer);
  };
  const uint32_t a = Segment(base_, 0, 0, 50000, 0, false);
  voir({"nothing selected", false, false, false});
  Elem(a)->FlagON(kElemSelect);
  voir({"one selected", false, false, false});
  Segment(base_, 0, 10000, 50000, 10000, true);
  voir({"two selected", true, false, false});
  ASSERT_EQ(doc_->DoMenuChoice(333), 0);
  voir({"a group selected", false, true, false});
  ASSERT_EQ(doc_->DoMenuChoice(335), 0);
  voir({"the group hidden", false, false, true});
  ASSERT_EQ(doc_->DoMenuChoice(336), 0);
  voir({"shown again", false, true, false});
}

// Deselect All is one undo step. Its drawing of the families on the device shows nothing by
// itself: the view traces the model once at its next update, so that the selection is seen gone.
TEST_F(EditionTest, DeselectAllTakesAnUndoStepAndShowsAtTheNextUpdate) {
  const uint32_t id = Segment(base_, 0, 0, 100000, 0, true);
  host_.updateAll();
  dessin_.traces = 0;
  ASSERT_TRUE(host_.chooseCommand(318));
  host_.updateAll();
  EXPECT_EQ(dessin_.traces, 1);
  EXPECT_FALSE(Elem(id)->Is(kElemSelect));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Elem(id)->Is(kElemSelect));
  // Hiding draws the view again too, once, at its next update.
  dessin_.traces = 0;
  ASSERT_TRUE(host_.chooseCommand(335));
  host_.updateAll();
  EXPECT_EQ(dessin_.traces, 1);
}

TEST_F(EditionTest, DeleteLeavesTheRepetitiveToolOnAFreePoint) {
  const uint32_t id = Segment(base_, 0, 0, 100000, 0, true);
  Fonction* outil = doc_->FonctionRepetitive();
  ASSERT_NE(outil, nullptr);
  PntC sur;
  const XPoint3 p(50000, 0, 0);
  sur.Init(eSurElement, &p, id, 0, 0, 0);
  outil->SetLastPntS(nullptr, &sur, nullptr, nullptr);
  ASSERT_TRUE(host_.chooseCommand(106));
  EXPECT_EQ(Vivants(base_), 0u);
  EXPECT_TRUE(outil->GetLastPntC().ALaVole());
  EXPECT_EQ(outil->GetLastPntC().GetId1(), 0u);
}

TEST_F(EditionTest, RemovingEveryHistoryIsAskedFirst) {
  PntC a, b;
  const XPoint3 pa(0, 0, 0), pb(100000, 0, 0);
  a.Init(&pa);
  b.Init(&pb);
  const int32_t id = doc_->AddPntB(a, b, 30000);
  ASSERT_NE(id, 0);
  base_->ReleaseHold();
  ASSERT_TRUE(Elem(id)->Is(kElemHistorique));
  const std::string avant = Octets();
  const uint32_t profondeur = base_->GetUndoDepth();
  host_.dialogs().answerDialog(FourCC("cncl"));
  ASSERT_TRUE(host_.chooseCommand(23004));
  EXPECT_EQ(base_->GetUndoDepth(), profondeur);
  EXPECT_TRUE(Octets() == avant);
  host_.dialogs().answerDialog(FourCC("remo"));
  ASSERT_TRUE(host_.chooseCommand(23004));
  EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, 1054);
  EXPECT_EQ(base_->GetUndoDepth(), profondeur + 1);
  EXPECT_FALSE(Elem(id)->Is(kElemHistorique));
  EXPECT_TRUE(host_.dialogs().errors().empty());
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Octets() == avant);
}

TEST_F(EditionTest, DatabaseInformationTellsWhatTheDrawingHolds) {
  Segment(base_, 0, 0, 100000, 0, true);
  Segment(base_, 0, 0, 0, 100000, false);
  ASSERT_TRUE(host_.chooseCommand(318));  // one step to undo
  host_.dialogs().answerDialog(FourCC("okok"));
  ASSERT_TRUE(host_.chooseCommand(20007));
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  std::string texte;
  for (const auto& [item, valeur] : host_.dialogs().posedDialogs()[0].initial) texte += valeur.text;
  EXPECT_EQ(texte.rfind("Elements: 2 (0 selected), in ", 0), 0u) << texte;
  EXPECT_NE(texte.find("Changes that can be undone: 1."), std::string::npos) << texte;
  EXPECT_TRUE(host_.dialogs().errors().empty());
  // A box that only tells takes no undo step.
  EXPECT_EQ(base_->GetUndoDepth(), 1u);
}

// Edit Selection left by Cancel changes nothing and takes no undo step: undo goes back past it.
TEST_F(EditionTest, EditSelectionLeftByCancelTakesNoUndoStep) {
  const uint32_t premier = Segment(base_, 0, 0, 100000, 0, true);
  ASSERT_TRUE(host_.chooseCommand(318));
  Segment(base_, 0, 0, 0, 100000, true);
  const uint32_t profondeur = base_->GetUndoDepth();
  host_.dialogs().answerDialog(platform::kCancelItem);
  ASSERT_TRUE(host_.chooseCommand(319));
  EXPECT_EQ(base_->GetUndoDepth(), profondeur);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  ASSERT_EQ(base_->GetNbElem(), 1u);  // the state before the deselection
  EXPECT_TRUE(Elem(premier)->Is(kElemSelect));
}

TEST_F(EditionTest, PointFromTwoConstructionPoints) {
  PntC a, b;
  const XPoint3 pa(10000, 20000, 0), pb(110000, 20000, 0);
  a.Init(&pa);
  b.Init(&pb);
  const uint32_t profondeur = base_->GetUndoDepth();
  const int32_t id = doc_->AddPntB(a, b, 30000);
  ASSERT_NE(id, 0);
  EXPECT_FALSE(base_->IsLocked());
  auto* point = dynamic_cast<PntB*>(Elem(id));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetPnt().x, 40000);
  EXPECT_EQ(point->GetPnt().y, 20000);
  EXPECT_EQ(point->GetForce(), doc_->GetPrefs()->fPntBParam->fTaille.Get());
  Historique* h = nullptr;
  ASSERT_EQ(point->GetHistorique(&h), 0);
  EXPECT_EQ(static_cast<uint32_t>(h->GetNumFonction()), static_cast<uint32_t>(kFnPntBDistance));
  EXPECT_EQ(base_->GetUndoDepth(), profondeur + 1);
  base_->ReleaseHold();

  // A database locked on entry is left locked; without point parameters no point is made.
  base_->GetElemBase(id);
  EXPECT_NE(doc_->AddPntB(a, b, 50000), 0);
  EXPECT_TRUE(base_->IsLocked());
  base_->Unlock();
  PntBParam* param = doc_->GetPrefs()->fPntBParam;
  doc_->GetPrefs()->fPntBParam = nullptr;
  EXPECT_EQ(doc_->AddPntB(a, b, 50000), 0);
  doc_->GetPrefs()->fPntBParam = param;
}

}  // namespace
