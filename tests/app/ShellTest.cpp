// The application shell around the documents: the coordinates window opened from the Window menu,
// the open dialogs of the application, the sorting of the lists after a read and the window's zoom
// box.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "elements/drafting/Segment3.h"
#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Interruption.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the selection tool pressing on the selection: a press changes nothing.
class OutilSelection : public FonctionT {
 public:
  using FonctionT::FonctionT;
  int16_t DoMouseDown() override { return 0; }
  int16_t DoMouseUp() override { return 0; }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
  }
  void TearDown() override {
    platform::keyboardState().clear();
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  TKivDoc* NewDocument() {
    const size_t before = app_.documents().size();
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandNew));
    if (app_.documents().size() != before + 1) return nullptr;
    return dynamic_cast<TKivDoc*>(app_.documents().back().get());
  }

  static constexpr int16_t kSelection = 9997;

  // A selected segment of the plan.
  static void Segment(BaseDD* base, TKivDoc* doc, double x0, double y0, double x1, double y1) {
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    auto* s = static_cast<Segment3*>(ConstruireElem(lieu, kTypeSegment3));
    const XPoint3 a(x0, y0, 0), b(x1, y1, 0);
    s->ISegment3(&a, &b, base, doc->GetPrefs()->fSegParam);
    s->SetTaille(sizeof(Segment3));
    s->SetTailleMax(sizeof(Segment3));
    s->FlagON(kElemSelect);
    EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
    base->Unlock();
  }
  static int Segments(BaseDD* base) {
    int n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
      ElemBase* e = base->GetElemBase(id);
      if (e != nullptr && e->GetType() == kTypeSegment3 && !e->EstEffacable()) ++n;
    }
    base->Unlock();
    return n;
  }
  // The first end of the first segment of the plan.
  static XPoint3 PremierPoint(BaseDD* base) {
    XPoint3 p(0, 0, 0);
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
      auto* s = dynamic_cast<Segment3*>(base->GetElemBase(id));
      if (s == nullptr || s->EstEffacable()) continue;
      p = s->GetPt1();
      break;
    }
    base->Unlock();
    return p;
  }

  static std::string Item(platform::Window* w, const char (&code)[5]) {
    auto* c = dynamic_cast<platform::Control*>(w->findSubView(FourCC(code)));
    return c != nullptr ? c->text() : "(none)";
  }

  kivtest::TempHome temp_{"shell"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
};

TEST_F(ShellTest, TheWindowMenuOpensOneCoordinatesWindowThatFollowsThePointer) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  app_.processCommands();
  // The menu holds it before the windows' entries.
  const platform::MenuModel* menu = app_.menuBar().findMenu(TApplicationKiV::kMenuFenetres);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->items.empty());
  EXPECT_EQ(menu->items.front().item.command, TKivDoc::kCommandeCoordonnees);
  EXPECT_TRUE(app_.isEnabled(TKivDoc::kCommandeCoordonnees));

  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeCoordonnees));
  platform::Window* coord = doc->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(coord, nullptr);
  EXPECT_TRUE(coord->isFloating());
  EXPECT_TRUE(coord->isShown());
  EXPECT_EQ(coord->templateNumber(), TKivDoc::kPaletteCoordonnees);

  // A pointer move over the drawing view fills the window.
  auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
  ASSERT_NE(vue, nullptr);
  host_.moveMouse(*vue, {200, 150});
  for (const char* item : {"xxx3", "yyy3", "zzz3", "xxx2", "yyy2", "zzz2", "dddd", "aaaa", "zoom"}) {
    const char code[5] = {item[0], item[1], item[2], item[3], 0};
    auto* c = dynamic_cast<platform::Control*>(coord->findSubView(platform::fourCharCode(code)));
    ASSERT_NE(c, nullptr) << item;
    EXPECT_FALSE(c->text().empty()) << item;
  }
  EXPECT_NE(Item(coord, "zoom").find(" / "), std::string::npos);

  // Asked for again, the same window comes forward; closing it leaves the document open.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeCoordonnees));
  int32_t nb = 0;
  for (platform::Window* w : doc->windows())
    if (w->identifier() == TKivDoc::kPaletteCoordonnees) ++nb;
  EXPECT_EQ(nb, 1);
  coord->close();
  app_.processCommands();
  EXPECT_EQ(app_.documents().size(), 1u);
  EXPECT_EQ(doc->GetPal(TKivDoc::kPaletteCoordonnees), nullptr);
}

TEST_F(ShellTest, TheCoordinatesWindowOpensWhereTheWindowParametersKeepIt) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  WindowParam* fenetres = doc->GetPrefs()->fWindowParam;
  ASSERT_NE(fenetres, nullptr);
  // It opens with the document; closed, it opens again where the parameters say.
  app_.processCommands();
  platform::Window* coord = doc->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(coord, nullptr);
  coord->close();
  app_.processCommands();
  // Moved to the stored corner, at the size of its template.
  fenetres->fFenetre[WindowParam::kFenetrePalette1002] = platform::LongRect{300, 120, 310, 130};
  coord = doc->CreatePalCoord();
  ASSERT_NE(coord, nullptr);
  EXPECT_EQ(coord->frame().topLeft(), (platform::Point{300, 120}));
  EXPECT_EQ(coord->frame().width(), 200);
  coord->close();
  // A rectangle with a side at 0 is no place: the template's is kept, below the document window;
  // on a screen too low for that, beside the window. Its title bar lies over none of the window,
  // whose menus and buttons at the foot stay in reach.
  const auto clair = [](const platform::Window& c, const TKivDoc& d) {
    const platform::Rect f = d.GetKiVWin()->frame();
    const platform::Rect t = c.frame();
    return t.left >= f.right || t.right <= f.left || t.top - 28 >= f.bottom ||
           t.bottom <= f.top - 24;
  };
  fenetres->fFenetre[WindowParam::kFenetrePalette1002] = platform::LongRect{0, 120, 310, 130};
  for (const auto& [hauteur, place] :
       {std::pair{1024, platform::Point{20, 690}}, std::pair{768, platform::Point{828, 386}}}) {
    host_.setScreen(platform::Rect{0, 0, 1280, hauteur});
    coord->close();
    app_.processCommands();
    coord = doc->CreatePalCoord();
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->frame().topLeft(), place) << hauteur;
    EXPECT_TRUE(clair(*coord, *doc)) << hauteur;
    EXPECT_LE(coord->frame().bottom, hauteur);
  }
  // The windows of the documents opened next stand lower down, each clear of its own.
  host_.setScreen(platform::Rect{0, 0, 1280, 1024});
  for (int i = 0; i < 3; ++i) {
    TKivDoc* autre = NewDocument();
    ASSERT_NE(autre, nullptr);
    app_.processCommands();
    platform::Window* sien = autre->GetPal(TKivDoc::kPaletteCoordonnees);
    ASSERT_NE(sien, nullptr);
    EXPECT_TRUE(clair(*sien, *autre))
        << "document " << i + 2 << " at " << autre->GetKiVWin()->frame().top;
    EXPECT_LE(sien->frame().bottom, 1024);
  }
}

TEST_F(ShellTest, TheApplicationsOpenDialogsAskInItsWords) {
  EXPECT_EQ(app_.openPrompt(platform::kCommandOpen), GetKivMessage(TApplicationKiV::kMessageOuvrir));
  EXPECT_EQ(app_.openPrompt(TApplicationKiV::kChoixBibliotheque),
            GetKivMessage(TApplicationKiV::kMessageChoixBibliotheque));
  EXPECT_EQ(app_.openPrompt(TApplicationKiV::kChoixDossierAcc),
            GetKivMessage(TApplicationKiV::kMessageChoixDossierAcc));
  EXPECT_NE(app_.openPrompt(TApplicationKiV::kChoixBibliotheque),
            app_.openPrompt(TApplicationKiV::kChoixDossierAcc));
}

// New with a choice (41): a new document, or with Shift the open dialog at the last document read.
TEST_F(ShellTest, NewWithAChoiceOpensTheLastDocumentWithShift) {
  // A document stays open throughout: the program ends with its last window.
  ASSERT_NE(NewDocument(), nullptr);
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path plan = temp_.root() / "plan.kiv";
  host_.dialogs().answerFile(plan);
  ASSERT_EQ(doc->doSave(platform::kCommandSaveAs), platform::kNoErr);
  doc->close();
  app_.processCommands();
  // Reading records it as the last document opened.
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  ASSERT_EQ(app_.documents().size(), 2u);
  app_.documents().back()->close();
  app_.processCommands();
  const size_t poses = host_.dialogs().posedFileDialogs().size();

  // Without Shift: a new document and no dialog.
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNewWithChoice));
  ASSERT_EQ(app_.documents().size(), 2u);
  EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), poses);
  app_.documents().back()->close();
  app_.processCommands();

  // With Shift: the dialog starts at the last document, and the chosen file opens.
  platform::keyboardState().setModifiers(platform::kShiftKey);
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNewWithChoice));
  ASSERT_EQ(host_.dialogs().posedFileDialogs().size(), poses + 1);
  const auto& pose = host_.dialogs().posedFileDialogs().back();
  EXPECT_EQ(pose.kind, platform::HeadlessDialogs::FileDialogKind::Open);
  EXPECT_EQ(fs::weakly_canonical(pose.startAt), fs::weakly_canonical(plan));
  ASSERT_EQ(app_.documents().size(), 2u);
  auto* ouvert = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(ouvert, nullptr);
  EXPECT_TRUE(ouvert->hasFile());

  // A cancelled dialog makes a new document, as without Shift.
  host_.dialogs().cancelFile();
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNewWithChoice));
  ASSERT_EQ(app_.documents().size(), 3u);
  EXPECT_FALSE(dynamic_cast<TKivDoc*>(app_.documents().back().get())->hasFile());
}

// The named drawings, layers and sections come back sorted as the document keeps their orders.
TEST_F(ShellTest, AReadSortsTheListsByTheDocumentsOrders) {
  ASSERT_NE(NewDocument(), nullptr);  // stays open: the program ends with its last window
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  DListe* dessins = doc->GetBase()->GetDrawingListe();
  ASSERT_NE(dessins, nullptr);
  for (const char* nom : {"Zinc", "Attic", "Mezzanine"}) {
    ElemD d;
    d.IElemD(nom);
    ASSERT_NE(dessins->Ajouter(&d), 0u);
  }
  dessins->Unlock();
  doc->GetPrefs()->fTriParam->fTriDessins = kTriNomDecroissant;
  const fs::path plan = temp_.root() / "tri.kiv";
  host_.dialogs().answerFile(plan);
  ASSERT_EQ(doc->doSave(platform::kCommandSaveAs), platform::kNoErr);
  doc->close();
  app_.processCommands();

  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  ASSERT_EQ(app_.documents().size(), 2u);
  auto* relu = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(relu, nullptr);
  ASSERT_EQ(relu->GetPrefs()->fTriParam->fTriDessins, kTriNomDecroissant);
  DListe* lus = relu->GetBase()->GetDrawingListe();
  EXPECT_EQ(lus->GetOrdre(), kTriNomDecroissant);
  std::vector<std::string> noms;
  for (uint32_t i = 1; i <= 4; ++i) {
    char nom[256] = "";
    if (ElemListe* e = lus->GetElementTrier(i)) e->GetName(nom);
    noms.push_back(nom);
  }
  lus->Unlock();
  // The document's first drawing among them.
  EXPECT_EQ(noms, (std::vector<std::string>{"Zinc", "Plan 1", "Mezzanine", "Attic"}));
}

// A long redraw polls the keyboard as it is, not as the delivered events left it: Escape seen only
// by the keyboard itself stops the walk at the next poll.
TEST_F(ShellTest, EscapeSeenByTheKeyboardItselfStopsALongRedraw) {
  TKivDoc* doc = NewDocument();
  ASSERT_NE(doc, nullptr);
  BaseDD* base = doc->GetBase();
  for (int i = 0; i < 40; ++i) {
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    auto* s = static_cast<Segment3*>(ConstruireElem(lieu, kTypeSegment3));
    const XPoint3 a(i * 1000.0, 0, 0), b(i * 1000.0, 50000, 0);
    s->ISegment3(&a, &b, base, doc->GetPrefs()->fSegParam);
    s->SetTaille(sizeof(Segment3));
    s->SetTailleMax(sizeof(Segment3));
    ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
  }
  base->Unlock();
  auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
  ASSERT_NE(vue, nullptr);
  TDessin* dessin = vue->GetDessin();
  ASSERT_NE(dessin, nullptr);
  gPref->fIntervalleClavier = EReel(0.0);  // a look at every poll

  // No key event at all; the keyboard says Escape is down from the third look on.
  platform::keyboardState().clear();
  int regards = 0;
  platform::keyboardState().liveKeys = [&regards](platform::KeyboardState::KeyMap& touches) {
    if (++regards >= 3)
      touches[platform::kEscapeKeyCode / 8] |= 1u << (platform::kEscapeKeyCode % 8);
  };
  TracerBase(*base, dessin, nullptr, 1);
  EXPECT_EQ(regards, 3) << "the walk stops at the poll that sees Escape";
  EXPECT_EQ(gKbDown, 0);

  // Escape released on the keyboard but still down for the events (its release not delivered):
  // the keyboard is believed.
  platform::keyboardState().press(platform::kEscapeKeyCode);
  regards = 0;
  platform::keyboardState().liveKeys = [&regards](platform::KeyboardState::KeyMap& touches) {
    ++regards;
    touches[platform::kEscapeKeyCode / 8] &= static_cast<uint8_t>(~(1u << (platform::kEscapeKeyCode % 8)));
  };
  TracerBase(*base, dessin, nullptr, 1);
  EXPECT_GT(regards, 40) << "every element drawn, with a poll after each";
  platform::keyboardState().liveKeys = nullptr;
}

// Two walls of one document's plan dragged with the selection tool into another document's window
// land there at the drop point, as one undo step; the source keeps them (Option cuts them). The
// same from the palette's arrow (9998), which is the selection tool too.
TEST_F(ShellTest, DraggingTheSelectionIntoAnotherDocumentCopiesItAtTheDropPoint) {
  RegistreCommandes::Instance().Outil(kSelection, [](int16_t c) {
    return new OutilSelection(static_cast<uint32_t>(c));
  });
  constexpr int16_t kFleche = 9998;
  RegistreCommandes::Instance().Outil(kFleche, [](int16_t) {
    return new OutilSelection(static_cast<uint32_t>(kSelection));
  });
  struct Retrait {
    ~Retrait() { RegistreCommandes::Instance().Retirer(kFleche); }
  } retrait;
  for (const int16_t commande : {kSelection, kFleche}) {
    SCOPED_TRACE(commande);
    TKivDoc* a = NewDocument();
    TKivDoc* b = NewDocument();
    ASSERT_NE(b, nullptr);
    app_.processCommands();
    ASSERT_EQ(a->DoMenuChoice(commande), 0);
    Segment(a->GetBase(), a, 0, 0, 100000, 0);
    Segment(a->GetBase(), a, 100000, 0, 100000, 50000);
    auto* vueA = dynamic_cast<TKiVView*>(a->GetKiVView());
    auto* vueB = dynamic_cast<TKiVView*>(b->GetKiVView());
    ASSERT_TRUE(vueA != nullptr && vueB != nullptr);
    vueA->becomeTarget();

    const auto glisser = [&](platform::Modifiers mods) {
      host_.moveMouse(*vueA, {300, 200});
      host_.pressMouse(*vueA, {300, 200}, mods);
      host_.moveMouse(*vueA, {320, 210}, mods);
      host_.moveMouse(*vueB, {400, 250}, mods);
      EXPECT_EQ(app_.dragView(), vueB);
      host_.releaseMouse(*vueB, {420, 260}, mods);
      app_.processCommands();
    };
    glisser(platform::kNoModifier);
    EXPECT_FALSE(app_.dragging());
    EXPECT_EQ(a->GetCommandeActive(), commande);
    EXPECT_NE(gPressePapier, nullptr);
    if (gPressePapier != nullptr) {
      EXPECT_EQ(Segments(gPressePapier), 2);
    }
    EXPECT_EQ(Segments(a->GetBase()), 2);
    ASSERT_EQ(Segments(b->GetBase()), 2);
    // Moved from the press point to the snapped drop point.
    const XPoint3 depart = a->GetPointDepot();
    const XPoint3 arrivee = b->Saisie(vueB, 420, 260, false);
    const XPoint3 premier = PremierPoint(b->GetBase());
    EXPECT_NEAR(premier.x, arrivee.x - depart.x, 1.0);
    EXPECT_NEAR(premier.y, arrivee.y - depart.y, 1.0);
    EXPECT_EQ(a->GetCommandeActive(), commande) << "the source's tool issued again";
    // One undo step in the target.
    b->GetBase()->Undo(b);
    EXPECT_EQ(Segments(b->GetBase()), 0);

    // With Option the source loses them.
    platform::keyboardState().setModifiers(platform::kOptionKey);
    glisser(platform::kOptionKey);
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_EQ(Segments(a->GetBase()), 0);
    EXPECT_EQ(Segments(b->GetBase()), 2);
  }
}

// A drop on a second window of the same document, or from a tool other than the selection tool,
// copies nothing.
TEST_F(ShellTest, DropsThatDoNotCrossToASelectingDocumentChangeNothing) {
  RegistreCommandes::Instance().Outil(kSelection, [](int16_t c) {
    return new OutilSelection(static_cast<uint32_t>(c));
  });
  TKivDoc* a = NewDocument();
  TKivDoc* b = NewDocument();
  ASSERT_NE(b, nullptr);
  app_.processCommands();
  Segment(a->GetBase(), a, 0, 0, 100000, 0);
  auto* vueA = dynamic_cast<TKiVView*>(a->GetKiVView());
  auto* vueB = dynamic_cast<TKiVView*>(b->GetKiVView());
  ASSERT_TRUE(vueA != nullptr && vueB != nullptr);
  vueA->becomeTarget();
  const auto glisser = [&](TKiVView& vers) {
    host_.moveMouse(*vueA, {300, 200});
    host_.pressMouse(*vueA, {300, 200});
    host_.moveMouse(vers, {400, 250});
    host_.releaseMouse(vers, {400, 250});
    app_.processCommands();
  };
  // The default tool is active in the source: nothing crosses.
  glisser(*vueB);
  EXPECT_EQ(Segments(b->GetBase()), 0);

  ASSERT_EQ(a->DoMenuChoice(kSelection), 0);
  platform::Window* seconde = a->makeWindow(TKivDoc::kGabaritFenetre);
  ASSERT_NE(seconde, nullptr);
  seconde->select();
  auto* vueA2 = dynamic_cast<TKiVView*>(seconde->findSubView(FourCC("VKIV")));
  ASSERT_NE(vueA2, nullptr);
  vueA->becomeTarget();
  glisser(*vueA2);
  EXPECT_EQ(Segments(a->GetBase()), 1);
  EXPECT_EQ(Segments(b->GetBase()), 0);
}

}  // namespace
