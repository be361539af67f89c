// The state commands through the document: the preference pages reopened where they were left,
// the snap and history switches with their buttons, the named-drawing switch, the working-plane
// moves, the immediate moves of the selection, the visible box and the diagnostics file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/BoutonImage.h"
#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "app/TKivDocEtat.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/Photo.h"
#include "elements/building/Accessoire.h"
#include "elements/drafting/Segment3.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/headless/HeadlessHost.h"
#include "render/TDessin.h"
#include "support/TempHome.h"
#include "tools/ProgrammeEssai.h"

namespace {

class BoutonEtat : public platform::View, public BoutonImage {
 public:
  int32_t GetPictID() const override { return 0; }
  void SetPictureRsrcID(int32_t, bool) override {}
  int16_t GetPopViewID() const override { return 0; }
  bool IsEnfonce() const override { return fEnfonce; }
  void SetEnfonce(bool enfonce) override { fEnfonce = enfonce; }
  bool fEnfonce = false;
};

class EtatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    app_.processCommands();
    platform::keyboardState().setModifiers(platform::kNoModifier);
  }
  void TearDown() override {
    platform::keyboardState().setModifiers(platform::kNoModifier);
    app_.quit();
    app_.Terminer();
    RegistreCommandes::Instance().Vider();
    ServicesDocument::Installer(nullptr);
  }
  std::string Ligne() const { return gAfficheMessageBuffer; }
  BaseDD* Base() const { return doc_->GetBase(); }
  PreferenceDoc* Prefs() const { return doc_->GetPrefs(); }
  TDessin* Dessin() const { return dynamic_cast<TKiVView*>(doc_->GetKiVView())->GetDessin(); }
  // A command that only notes the numbers it is run with.
  void Noter(int16_t commande) {
    RegistreCommandes::Instance().Commande(commande, [this](TKivDoc&, int16_t c) -> int16_t {
      recus_.push_back(c);
      return 0;
    });
  }
  // A segment added to the database, selected or not; its ID.
  uint32_t Segment(const XPoint3& a, const XPoint3& b, bool choisi) {
    BaseDD* base = Base();
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Segment3));
    EXPECT_NE(lieu, nullptr);
    if (lieu == nullptr) return 0;
    ElemBase* e = ConstruireElem(lieu, kTypeSegment3);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(sizeof(Segment3));
    static_cast<Segment3*>(e)->SetPt1(&a);
    static_cast<Segment3*>(e)->SetPt2(&b);
    e->SetTailleMax(e->GetTaille());
    e->SetFlag(kElemSelect, choisi);
    EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base->Unlock();
    return id;
  }
  // The first points of the live segments, by x then y.
  std::multiset<std::pair<double, double>> Debuts() {
    std::multiset<std::pair<double, double>> debuts;
    BaseDD* base = Base();
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
      auto* s = dynamic_cast<Segment3*>(base->GetElemBase(id));
      if (s == nullptr || s->Is(kElemTue)) continue;
      const XPoint3 p = s->GetPt1();
      debuts.emplace(p.x, p.y);
    }
    base->Unlock();
    return debuts;
  }
  void Plan(XPoint3& o, XVecteur3& n) const { Dessin()->GetPlanTravail(o, n); }

  kivtest::TempHome temp_{"etat"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  std::vector<int16_t> recus_;
};

// 32189 and 32199 reopen the last page of their group: the display and layer pages at first, then
// the canonical number of the page last opened; a page nobody answers is not remembered.
TEST_F(EtatTest, TheLastPreferencePageOfEachGroupReopens) {
  for (int16_t c : {32100, 32114, 32121, 32191, 32104, 32193}) Noter(c);
  ASSERT_EQ(doc_->DoMenuChoice(32189), 0);
  ASSERT_EQ(doc_->DoMenuChoice(32199), 0);
  EXPECT_EQ(recus_, (std::vector<int16_t>{32100, 32114}));

  recus_.clear();
  doc_->DoMenuChoice(32191);  // the perspective page by its second number
  doc_->DoMenuChoice(32193);  // the dimension styles by theirs
  doc_->DoMenuChoice(32102);  // the snap page, which nobody opens yet
  doc_->DoMenuChoice(32189);
  doc_->DoMenuChoice(32199);
  EXPECT_EQ(recus_, (std::vector<int16_t>{32191, 32193, 32121, 32104}));
  EXPECT_EQ(GetLastPreferenceDocCommandNumber(), 32121);
  EXPECT_EQ(GetLastPreferenceDocListeCommandNumber(), 32104);
}

// Each switch inverts its own byte and presses or releases the buttons of its identifier, in
// every window of the document; a second use puts both back.
TEST_F(EtatTest, SnapSwitchesFlipTheirByteAndTheirButtonsAndSayWhichWay) {
  struct Cas {
    int16_t commande;
    int16_t octet;
    uint32_t bouton;
  } cas[] = {
      {31026, PrefSnap::kSnap, FourCC("SNAP")},
      {31043, PrefSnap::kHistoriqueAuto, FourCC("AHIS")},
      {31045, PrefSnap::kSnapZ, FourCC("SNPZ")},
      {31046, PrefSnap::kSnapX, FourCC("SNPX")},
      {31047, PrefSnap::kSnapP, FourCC("SNPP")},
      {31048, PrefSnap::kSnapO, FourCC("SNPO")},
      {31049, PrefSnap::kSnapL, FourCC("SNPL")},
      {31050, PrefSnap::kSnapExtremite, FourCC("SNPK")},
      {31051, PrefSnap::kSnapGreen1, FourCC("SNPI")},
      {31052, PrefSnap::kSnapGreen2, FourCC("SNPY")},
      {31056, PrefSnap::kSnapV, FourCC("SNPV")},
  };
  platform::Window* palette = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
  palette->setFloating(true);
  PrefSnap* snap = Prefs()->fPrefSnap;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    auto* bouton = static_cast<BoutonEtat*>(palette->addSubView(std::make_unique<BoutonEtat>()));
    bouton->setIdentifier(c.bouton);
    uint8_t avant[PrefSnap::kNbOptions];
    std::copy(snap->fOption, snap->fOption + PrefSnap::kNbOptions, avant);
    // The message line says which way the switch went.
    const std::string on = Fonction::GetTexte(static_cast<uint32_t>(c.commande), 1);
    const std::string off = Fonction::GetTexte(static_cast<uint32_t>(c.commande), 2);
    ASSERT_NE(on, "?");
    ASSERT_NE(off, "?");
    ASSERT_NE(on, off);
    auto dit = [&](bool actif) {
      const std::string ligne = Ligne();
      return ligne.find(actif ? on : off) != std::string::npos &&
             ligne.find(actif ? off : on) == std::string::npos;
    };
    EXPECT_EQ(doc_->DoMenuChoice(c.commande), 0);
    for (int16_t i = 0; i < PrefSnap::kNbOptions; ++i)
      EXPECT_EQ(snap->fOption[i] != 0, i == c.octet ? avant[i] == 0 : avant[i] != 0) << i;
    EXPECT_EQ(bouton->fEnfonce, snap->fOption[c.octet] != 0);
    EXPECT_TRUE(dit(avant[c.octet] == 0)) << Ligne();
    doc_->DoMenuChoice(c.commande);
    EXPECT_EQ(snap->fOption[c.octet], avant[c.octet]);
    EXPECT_EQ(bouton->fEnfonce, avant[c.octet] != 0);
    EXPECT_TRUE(dit(avant[c.octet] != 0)) << Ligne();
  }
}

// The switches show their state in the menus: marked while on, unmarked once off, whether the
// command or a palette changed it.
TEST_F(EtatTest, SwitchesShowTheirStateAsACheckMark) {
  PrefSnap* snap = Prefs()->fPrefSnap;
  const struct {
    int16_t commande;
    uint8_t* octet;
  } cas[] = {
      {31025, &snap->fOption[PrefSnap::kHistorique]},
      {31026, &snap->fOption[PrefSnap::kSnap]},
      {31043, &snap->fOption[PrefSnap::kHistoriqueAuto]},
      {31045, &snap->fOption[PrefSnap::kSnapZ]},
      {31046, &snap->fOption[PrefSnap::kSnapX]},
      {31047, &snap->fOption[PrefSnap::kSnapP]},
      {31048, &snap->fOption[PrefSnap::kSnapO]},
      {31049, &snap->fOption[PrefSnap::kSnapL]},
      {31050, &snap->fOption[PrefSnap::kSnapExtremite]},
      {31051, &snap->fOption[PrefSnap::kSnapGreen1]},
      {31052, &snap->fOption[PrefSnap::kSnapGreen2]},
      {31056, &snap->fOption[PrefSnap::kSnapV]},
      {31027, &Prefs()->fTrame->fActive},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.commande);
    for (uint8_t etat : {1, 0, 1}) {
      *c.octet = etat;
      EXPECT_EQ(app_.setupMenus().isChecked(c.commande), etat != 0);
      const platform::MenuModelItem* item = app_.menuBar().findCommand(c.commande);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->checked, etat != 0) << "what the menu shows";
    }
  }
  // The snap switch through its command.
  const bool avant = snap->fOption[PrefSnap::kSnap] != 0;
  ASSERT_TRUE(host_.chooseCommand(31026));
  EXPECT_EQ(app_.setupMenus().isChecked(31026), !avant);
}

// A new document has the snap switch off: the snap modes keep their marks but are greyed in the
// Options menu until the switch is turned on, as nothing snaps meanwhile.
TEST_F(EtatTest, TheSnapModesAreGreyedWhileTheSnapIsOff) {
  PrefSnap* snap = Prefs()->fPrefSnap;
  ASSERT_EQ(snap->fOption[PrefSnap::kSnap], 0) << "a new document's default";
  ASSERT_NE(snap->fOption[PrefSnap::kSnapExtremite], 0) << "a new document's default";
  const int16_t modes[] = {31045, 31046, 31047, 31048, 31049, 31050, 31051, 31052, 31056};
  for (bool actif : {false, true}) {
    snap->fOption[PrefSnap::kSnap] = actif ? 1 : 0;
    const platform::MenuSetup menus = app_.setupMenus();
    EXPECT_TRUE(menus.isEnabled(31026));
    EXPECT_TRUE(menus.isEnabled(31043));
    for (int16_t c : modes) {
      EXPECT_EQ(menus.isEnabled(c), actif) << c << (actif ? " with" : " without") << " snap";
      const platform::MenuModelItem* item = app_.menuBar().findCommand(c);
      ASSERT_NE(item, nullptr) << c;
      EXPECT_EQ(item->item.enabled, actif) << c << ": what the menu shows";
    }
    EXPECT_TRUE(menus.isChecked(31050));
  }
}

// History recording: 3, so its own message stays on the line; with Option the snap page.
TEST_F(EtatTest, HistoryRecordingKeepsItsMessage) {
  PrefSnap* snap = Prefs()->fPrefSnap;
  const uint8_t avant = snap->fOption[PrefSnap::kHistorique];
  EXPECT_EQ(doc_->DoMenuChoice(31025), 3);
  EXPECT_NE(snap->fOption[PrefSnap::kHistorique], avant);
  EXPECT_EQ(Ligne(), GetKivMessage(avant != 0 ? 185 : 184));
  EXPECT_EQ(doc_->DoMenuChoice(31025), 3);
  EXPECT_EQ(Ligne(), GetKivMessage(avant != 0 ? 184 : 185));

  Noter(32102);
  platform::keyboardState().setModifiers(platform::kOptionKey);
  EXPECT_EQ(doc_->DoMenuChoice(31025), 0);
  EXPECT_EQ(snap->fOption[PrefSnap::kHistorique], avant);
  EXPECT_EQ(recus_, std::vector<int16_t>{32102});
}

// Without a current drawing, 31039 opens the drawing page; with drawing 3 shown alone it shows all
// and keeps -3, and a second use shows drawing 3 alone again.
// 31033 finds the library of a placed accessory missing: stopping there changes nothing; removing
// the library with its accessory leaves the tool that placed it for the default tool.
TEST_F(EtatTest, AMissingLibraryRemovedGivesWayToTheDefaultTool) {
  Noter(static_cast<int16_t>(TKivDoc::kCommandeOutilDefaut));
  BaseDD* base = Base();
  BddListe* liste = base->GetAcc3Liste();
  const std::string absente = platform::pathToColonName(temp_.root() / "Absente.kiv");
  const uint32_t lib = liste->AddAcc(TFileName(absente.c_str(), false, 0));
  ASSERT_NE(lib, 0u);
  liste->Unlock();
  base->Unlock();
  void* lieu = base->GetNouveau(sizeof(Accessoire3D));
  ASSERT_NE(lieu, nullptr);
  ElemBase* e = ConstruireElem(lieu, kTypeAccessoire3D);
  e->IElemBase(base, nullptr);
  e->SetTailleMax(e->GetTaille());
  static_cast<Accessoire3D*>(e)->SetBibID(lib);
  ASSERT_EQ(base->AjouterElement(e, 0, 0), 0);
  base->Unlock();

  host_.dialogs().answerDialog(FourCC("stop"));
  EXPECT_EQ(doc_->DoMenuChoice(31033), 0);
  app_.processCommands();
  EXPECT_TRUE(recus_.empty());
  EXPECT_EQ(base->GetNbUseAcc(lib), 1u);

  host_.dialogs().answerDialog(FourCC("remo"));  // the library is missing
  host_.dialogs().answerDialog(FourCC("remo"));  // and its accessory goes with it
  EXPECT_EQ(doc_->DoMenuChoice(31033), 0);
  app_.processCommands();
  EXPECT_EQ(recus_, std::vector<int16_t>{static_cast<int16_t>(TKivDoc::kCommandeOutilDefaut)});
  EXPECT_EQ(base->GetNbUseAcc(lib), 0u);
  EXPECT_TRUE(liste->GetEntree(lib)->EstEffacable());
  liste->Unlock();
  EXPECT_TRUE(host_.dialogs().scriptDone());
}

TEST_F(EtatTest, TheCurrentDrawingAloneOrEveryDrawing) {
  Noter(32108);
  EXPECT_EQ(doc_->DoMenuChoice(31039), 0);
  EXPECT_EQ(recus_, std::vector<int16_t>{32108});

  const uint32_t dans = Segment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), false);
  const uint32_t hors = Segment(XPoint3(0, 1000, 0), XPoint3(1000, 1000, 0), false);
  Base()->GetElemBase(dans)->GetDrawingFlagPtr()->SetON(3);
  Base()->Unlock();
  Base()->SetDrawingCourant(3);
  auto montre = [this](uint32_t id) {
    const bool on = Base()->GetElemBase(id)->Is(kElemDessinCourant);
    Base()->Unlock();
    return on;
  };
  uint32_t trois = 3;
  Base()->DoToAll(BaseDD::ShowOnlyDrawing, &trois);
  ASSERT_FALSE(montre(hors));

  recus_.clear();
  // The message says which, and stays on the line in place of the prompt.
  EXPECT_EQ(doc_->DoMenuChoice(31039), 3);
  EXPECT_EQ(Ligne(), GetKivMessage(225));
  EXPECT_EQ(Base()->GetDrawingCourant(), -3);
  EXPECT_TRUE(montre(dans));
  EXPECT_TRUE(montre(hors));
  EXPECT_EQ(doc_->DoMenuChoice(31039), 3);
  EXPECT_EQ(Ligne(), GetKivMessage(226));
  EXPECT_EQ(Base()->GetDrawingCourant(), 3);
  EXPECT_TRUE(montre(dans));
  EXPECT_FALSE(montre(hors));
  EXPECT_TRUE(recus_.empty());
}

// The views' perspective display: 31042, 31041, 31057 in a row show the perspective, then the
// section, then the plain drawing, and the 'H' key steps the same cycle; the main window's 'PERS'
// button shows the command that comes next.
TEST_F(EtatTest, ThePerspectiveDisplayCycle) {
  PersParam* pers = Prefs()->fPersParam;
  ASSERT_NE(pers, nullptr);
  auto* bouton = dynamic_cast<BoutonImage*>(doc_->GetKiVWin()->findSubView(FourCC("PERS")));
  ASSERT_NE(bouton, nullptr) << "the window has no 'PERS' button";
  struct Etat {
    uint8_t affichee, etat;
    int32_t image;
  };
  auto etat = [&] { return Etat{pers->fPersAffichee, pers->fEtatPers, bouton->GetPictID()}; };
  auto egal = [](const Etat& a, const Etat& b) {
    return a.affichee == b.affichee && a.etat == b.etat && a.image == b.image;
  };
  pers->fPersAffichee = 0;
  pers->fEtatPers = 0;
  EXPECT_EQ(doc_->DoMenuChoice(31042), 0);
  EXPECT_TRUE(egal(etat(), {1, 0, 31041}));
  EXPECT_EQ(doc_->DoMenuChoice(31041), 0);
  EXPECT_TRUE(egal(etat(), {1, 1, 31057}));
  EXPECT_EQ(doc_->DoMenuChoice(31057), 0);
  EXPECT_TRUE(egal(etat(), {0, 1, 31042}));
  EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageIndisponible));

  // The key: off -> perspective -> section -> off.
  ASSERT_TRUE(app_.setTarget(doc_->GetKiVView()));
  pers->fEtatPers = 0;
  for (const Etat& attendu : {Etat{1, 0, 31041}, Etat{1, 1, 31057}, Etat{0, 1, 31042}}) {
    host_.pressKey(platform::KeyEvent::ofChar('h', platform::kNoModifier));
    EXPECT_TRUE(egal(etat(), attendu)) << int(pers->fPersAffichee) << int(pers->fEtatPers);
    EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageIndisponible));
  }
}

// The document window's bottom bar: the eight buttons of its template, each showing the command
// it issues; the state buttons show the document's switches when the document comes forward and
// follow the commands that turn them over.
TEST_F(EtatTest, TheBottomBarShowsTheDocumentsSwitches) {
  platform::Window* w = doc_->GetKiVWin();
  ASSERT_NE(w, nullptr);
  auto bouton = [w](const char* id) {
    const uint32_t code = (uint32_t(uint8_t(id[0])) << 24) | (uint32_t(uint8_t(id[1])) << 16) |
                          (uint32_t(uint8_t(id[2])) << 8) | uint32_t(uint8_t(id[3]));
    return dynamic_cast<BoutonImage*>(w->findSubView(code));
  };
  const std::pair<const char*, int32_t> barre[] = {
      {"HIST", 31025}, {"SNAP", 31026}, {"GRID", 31027}, {"GRDO", 31029},
      {"LAYR", 31028}, {"DRWG", 31039}, {"PERS", 31042}, {"PIPE", 31054}};
  for (const auto& [id, image] : barre) {
    ASSERT_NE(bouton(id), nullptr) << id;
    EXPECT_EQ(bouton(id)->GetPictID(), image) << id;
  }
  PrefSnap* snap = Prefs()->fPrefSnap;
  Trame* trame = Prefs()->fTrame;
  for (uint8_t on : {1, 0}) {
    SCOPED_TRACE(int(on));
    snap->fOption[PrefSnap::kHistorique] = snap->fOption[PrefSnap::kSnap] = on;
    trame->fActive = on;
    Base()->SetDrawingCourant(on != 0 ? 2 : -2);
    doc_->ActivateFloatWindow(w);
    // A change of tool leaves the state buttons as they are.
    doc_->MAJPictButton();
    for (const char* id : {"HIST", "SNAP", "GRID", "DRWG"})
      EXPECT_EQ(bouton(id)->IsEnfonce(), on != 0) << id;
  }
  struct Cas {
    int16_t commande;
    const char* id;
    const uint8_t* octet;
  } cas[] = {{31025, "HIST", &snap->fOption[PrefSnap::kHistorique]},
             {31026, "SNAP", &snap->fOption[PrefSnap::kSnap]}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.id);
    for (int fois = 0; fois < 2; ++fois) {
      doc_->DoMenuChoice(c.commande);
      EXPECT_EQ(bouton(c.id)->IsEnfonce(), *c.octet != 0);
    }
  }
}

// Opening a document steps the perspective display to the mode its parameters give: for a document
// read from its file, the plain drawing (whether the views show the perspective is not kept in
// the file), through 31057; its section switch stays as it was saved.
TEST_F(EtatTest, ADocumentOpensWithItsPerspectiveDisplay) {
  Prefs()->fPersParam->fPersAffichee = 1;
  Prefs()->fPersParam->fEtatPers = 1;
  const std::filesystem::path fichier = temp_.root() / "pers.kiv";
  host_.dialogs().answerFile(fichier);
  ASSERT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  Noter(31057);
  doc_ = dynamic_cast<TKivDoc*>(app_.openFile(fichier));
  ASSERT_NE(doc_, nullptr) << app_.lastError();
  app_.processCommands();
  EXPECT_EQ(recus_, std::vector<int16_t>{31057});
  EXPECT_EQ(Prefs()->fPersParam->fPersAffichee, 0);
  EXPECT_EQ(Prefs()->fPersParam->fEtatPers, 1);
}

// 32225 turns the screen buffer over and says so.
TEST_F(EtatTest, TheScreenBufferSwitch) {
  const bool avant = OffscreenActivation();
  EXPECT_EQ(doc_->DoMenuChoice(32225), 3);
  EXPECT_NE(OffscreenActivation(), avant);
  EXPECT_EQ(Ligne(), std::string("Screen Buffer : ") + (avant ? "disabled" : "enabled"));
  EXPECT_EQ(doc_->DoMenuChoice(32225), 3);
  EXPECT_EQ(OffscreenActivation(), avant);
}

// The plane moves from the horizontal plane through (0, 0, 500) with a step of 1000 and an angle
// step of 30 degrees: the turns follow N cos θ + (N × A) sin θ, the steps move the origin along the
// normal, and every normal comes out 1,000,000 long.
TEST_F(EtatTest, WorkingPlaneMoves) {
  const double s = 1000000 * std::sin(M_PI / 6), c = 1000000 * std::cos(M_PI / 6);
  GreenParam* green = Prefs()->fGreenParam;
  green->fPas.Set(1000.0);
  green->fPasAngle.Set(M_PI / 6);
  struct Cas {
    int16_t commande;
    XPoint3 origine;
    XVecteur3 normale;
  } cas[] = {
      {32220, {0, 0, 0}, {0, 0, 1000000}},    {32221, {0, 0, 500}, {-s, 0, c}},
      {32240, {0, 0, 500}, {s, 0, c}},        {32222, {0, 0, 500}, {0, s, c}},
      {32241, {0, 0, 500}, {0, -s, c}},       {32223, {0, 0, 1500}, {0, 0, 1000000}},
      {32238, {0, 0, -500}, {0, 0, 1000000}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.commande);
    Dessin()->SetPlanTravail(XPoint3(0, 0, 500), XVecteur3(0, 0, 7));
    EXPECT_EQ(doc_->DoMenuChoice(k.commande), 0);
    XPoint3 o;
    XVecteur3 n;
    Plan(o, n);
    EXPECT_NEAR(o.x, k.origine.x, 1e-6);
    EXPECT_NEAR(o.y, k.origine.y, 1e-6);
    EXPECT_NEAR(o.z, k.origine.z, 1e-6);
    EXPECT_NEAR(n.x, k.normale.x, 1e-3);
    EXPECT_NEAR(n.y, k.normale.y, 1e-3);
    EXPECT_NEAR(n.z, k.normale.z, 1e-3);
  }

  // A step of 0 leaves the plane as it is but still redraws the view.
  green->fPas.Set(0.0);
  Dessin()->SetPlanTravail(XPoint3(1, 2, 3), XVecteur3(0, 0, 7));
  platform::Window* w = doc_->GetKiVWin();
  w->validateWindow(w->frame());
  EXPECT_EQ(doc_->DoMenuChoice(32223), 0);
  XPoint3 o;
  XVecteur3 n;
  Plan(o, n);
  EXPECT_EQ(o, XPoint3(1, 2, 3));
  EXPECT_EQ(n, XVecteur3(0, 0, 7));
  EXPECT_FALSE(w->invalidArea().empty());

  // Reversing: the normal and the grid's origin x and angle change sign.
  Trame* trame = Prefs()->fTrame;
  trame->fOrigineX.Set(250.0);
  trame->fAngle.Set(0.5);
  EXPECT_EQ(doc_->DoMenuChoice(32015), 0);
  Plan(o, n);
  EXPECT_EQ(n, XVecteur3(0, 0, -7));
  EXPECT_EQ(trame->fOrigineX.Get(), -250.0);
  EXPECT_NEAR(std::remainder(trame->fAngle.Get() + 0.5, 2 * M_PI), 0.0, 1e-12);
}

// Every plane move keeps the plane it leaves: 32007 goes back to it and, used again, returns to
// the moved plane. 32013 looks squarely at the plane from one normal away, in camera slot 3, at
// the same scale, then fits the drawing.
TEST_F(EtatTest, PreviousPlaneAndLookingSquarelyAtIt) {
  Prefs()->fGreenParam->fPasAngle.Set(M_PI / 2);
  const XPoint3 o1(10, 20, 30);
  const XVecteur3 n1(0, 0, 1000000);
  Dessin()->SetPlanTravail(o1, n1);
  doc_->DoMenuChoice(32221);
  XPoint3 o;
  XVecteur3 n;
  Plan(o, n);
  const XPoint3 o2 = o;
  const XVecteur3 n2 = n;
  ASSERT_NEAR(n2.x, -1000000, 1e-3);
  EXPECT_EQ(doc_->DoMenuChoice(32007), 0);
  Plan(o, n);
  EXPECT_EQ(o, o1);
  EXPECT_EQ(n, n1);
  doc_->DoMenuChoice(32007);
  Plan(o, n);
  EXPECT_EQ(o, o2);
  EXPECT_EQ(n, n2);

  Noter(31022);
  const int32_t num = Dessin()->GetNum(), den = Dessin()->GetDen();
  EXPECT_EQ(doc_->DoMenuChoice(32013), 0);
  EXPECT_EQ(Dessin()->GetIndexPhoto(), 3u);
  Photo camera;
  Dessin()->GetCurrentPhoto(&camera);
  EXPECT_EQ(camera.fCible, o2);
  EXPECT_EQ(camera.fObservateur, o2 + n2);
  EXPECT_EQ(Dessin()->GetNum(), num);
  EXPECT_EQ(Dessin()->GetDen(), den);
  EXPECT_TRUE(recus_.empty()) << "the fit waits for the current command to end";
  app_.processCommands();
  EXPECT_EQ(recus_, std::vector<int16_t>{31022});
}

// A layout document has no working plane: the family does not take the numbers.
TEST_F(EtatTest, ALayoutHasNoWorkingPlaneCommands) {
  ASSERT_TRUE(host_.chooseCommand(11));
  auto* feuille = dynamic_cast<TKivDocLayout*>(app_.documents().back().get());
  ASSERT_NE(feuille, nullptr);
  EXPECT_EQ(feuille->DoMenuChoice(32221), 2);
}

// 11021 moves the selection by the move vector, 11023 back; 11022 with a count of 1 moves once
// without copying, with 3 leaves the selection and two copies stepped by the vector. Each is one
// undo step; with nothing selected nothing moves and no step is taken.
TEST_F(EtatTest, ImmediateMovesOfTheSelection) {
  DepParam* dep = Prefs()->fDepParam;
  dep->fDepX.Set(100.0);
  dep->fDepY.Set(200.0);
  dep->fDepZ.Set(0.0);
  const uint32_t choisi = Segment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), true);
  Segment(XPoint3(0, 5000, 0), XPoint3(1000, 5000, 0), false);
  using D = std::multiset<std::pair<double, double>>;

  EXPECT_EQ(doc_->DoMenuChoice(11021), 0);
  EXPECT_EQ(Debuts(), (D{{100, 200}, {0, 5000}}));
  doc_->DoMenuChoice(11023);
  EXPECT_EQ(Debuts(), (D{{0, 0}, {0, 5000}}));

  Prefs()->fSelectParam->fRepetition.Set(1u);
  doc_->DoMenuChoice(11022);
  EXPECT_EQ(Debuts(), (D{{100, 200}, {0, 5000}}));
  doc_->DoMenuChoice(11023);

  Prefs()->fSelectParam->fRepetition.Set(3u);
  doc_->DoMenuChoice(11022);
  EXPECT_EQ(Debuts(), (D{{0, 0}, {100, 200}, {200, 400}, {0, 5000}}));
  doc_->DoMenuChoice(TKivDoc::kCommandeAnnuler);
  EXPECT_EQ(Debuts(), (D{{0, 0}, {0, 5000}}));

  // Nothing to move: nothing selected, or the selected element killed, on a locked layer or on a
  // hidden one.
  const uint32_t profondeur = Base()->GetUndoDepth();
  struct Refus {
    const char* nom;
    uint32_t retire;
  } refus[] = {{"not selected", kElemSelect},
               {"killed", kElemVivant},
               {"locked layer", kElemCalqueEditable},
               {"hidden layer", kElemCalqueVisible}};
  for (const Refus& r : refus) {
    SCOPED_TRACE(r.nom);
    ElemBase* e = Base()->GetElemBase(choisi);
    ASSERT_TRUE(e->Is(r.retire));
    e->FlagOFF(r.retire);
    Base()->Unlock();
    doc_->AfficheMessage("-");
    EXPECT_EQ(doc_->DoMenuChoice(11021), 3);
    EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
    EXPECT_FALSE(app_.isEnabled(11021));
    Base()->GetElemBase(choisi)->FlagON(r.retire);
    Base()->Unlock();
    EXPECT_EQ(Debuts(), (D{{0, 0}, {0, 5000}}));
    EXPECT_EQ(Base()->GetUndoDepth(), profondeur);
  }
}

// The visible box: to the extent of the drawing, then cleared, in the database and the base
// parameters alike, the document marked changed.
TEST_F(EtatTest, VisibleBoxToTheDrawingAndCleared) {
  Segment(XPoint3(-100, 50, 0), XPoint3(3000, 400, 20), false);
  Base()->Modified(0);
  EXPECT_EQ(doc_->DoMenuChoice(32255), 0);
  XPoint3 mn, mx;
  Base()->GetBoite(&mn, &mx);
  EXPECT_EQ(mn, XPoint3(-100, 50, 0));
  EXPECT_EQ(mx, XPoint3(3000, 400, 20));
  BaseParam* p = Prefs()->fBaseParam;
  EXPECT_EQ(p->fXMin.Get(), -100.0);
  EXPECT_EQ(p->fZMax.Get(), 20.0);
  EXPECT_TRUE(doc_->isChanged());

  EXPECT_EQ(doc_->DoMenuChoice(32209), 0);
  Base()->GetBoite(&mn, &mx);
  EXPECT_EQ(mn, XPoint3(0, 0, 0));
  EXPECT_EQ(mx, XPoint3(0, 0, 0));
  EXPECT_EQ(p->fXMin.Get(), 0.0);
  EXPECT_EQ(p->fZMax.Get(), 0.0);
}

// The diagnostics: the figures on the message line and the file in the preferences folder, its
// legend, one line per element and its end.
TEST_F(EtatTest, DiagnosticsGoToThePreferencesFolder) {
  Segment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), true);
  Segment(XPoint3(0, 10, 0), XPoint3(1000, 10, 0), false);
  const uint32_t taille = Base()->GetTaille();
  const uint32_t tailleChoix = Base()->GetTailleSelection();
  doc_->AfficheMessage("-");
  // Chosen as the menu chooses it: the figures stay on the message line after the command.
  ASSERT_EQ(doc_->DoMenuChoice(32227), 0);
  char attendu[256];
  std::snprintf(attendu, sizeof attendu, GetKivMessage(162), 2, static_cast<int>(taille), 1,
                static_cast<int>(tailleChoix));
  EXPECT_EQ(Ligne(), attendu);

  std::ifstream in(platform::preferencesFolder() / kNomInfoBDD);
  ASSERT_TRUE(in) << "no " << kNomInfoBDD << " in the preferences folder";
  std::vector<std::string> lignes;
  for (std::string l; std::getline(in, l);) lignes.push_back(l);
  ASSERT_EQ(lignes.size(), 3u + 6u + 2u + 3u);
  // Written in Mac Roman like every text of the program, received in UTF-8 by the file: the
  // accented letters come out whole, not as two characters each.
  EXPECT_EQ(lignes[0],
            "tp=type, id=identifier, pr=pere, fp=frere (m\xC3\xAAme pere), mr=mere, fm frere "
            "(m\xC3\xAAme mere)");
  EXPECT_TRUE(lignes[2].empty());
  EXPECT_NE(lignes[3].find("\tflag++++PERSuuuus---pvvvvvvcecss\t"), std::string::npos);
  EXPECT_EQ(lignes[3].rfind("type objet\t", 0), 0u);
  EXPECT_EQ(lignes[11].rfind("tp\tid\tpr", 0), 0u);
  EXPECT_TRUE(lignes[12].empty());
  EXPECT_EQ(lignes[13], "FIN");
}

// 31004 hides the document's palettes while any is on screen and shows them when all are hidden,
// the tool and coordinate palettes left as they are; 31005 closes them. A palette opened or brought
// back since the last use is hidden at the next. The message line tells what changed and names the
// palettes left on screen, also when there was nothing to act on.
TEST_F(EtatTest, PalettesHiddenShownAndClosed) {
  auto palette = [this](uint32_t id, const char* titre) {
    platform::Window* w = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
    w->setIdentifier(id);
    w->setTitle(titre);
    w->setFloating(true);
    w->select();
    return w;
  };
  // The coordinate palette opens with the document.
  platform::Window* coordonnees = doc_->GetPal(TKivDoc::kPaletteCoordonnees);
  ASSERT_NE(coordonnees, nullptr);
  ASSERT_EQ(coordonnees->title(), "Coordinates");
  platform::Window* outils = palette(TKivDoc::kPaletteOutils, "Tools");
  palette(1042, "Layers");
  palette(1023, "Texts");
  enum Etat { kFermee, kCachee, kVisible };
  auto etat = [this](uint32_t id) {
    const platform::Window* w = doc_->GetPal(id);
    return w == nullptr ? kFermee : w->isShown() ? kVisible : kCachee;
  };
  const struct {
    bool ouvrirOpenGL;  // first open the OpenGL palette, or bring it back as its menu does
    platform::CommandNumber commande;
    Etat calques;  // the layer and text palettes afterwards
    Etat openGL;
    const char* ligne;
  } cas[] = {
      {false, 31004, kCachee, kFermee, "Palettes hidden: 2. Left on screen: Coordinates, Tools."},
      {false, 31004, kVisible, kFermee, "Palettes shown again: 2."},
      {false, 31005, kFermee, kFermee, "Palettes closed: 2. Left on screen: Coordinates, Tools."},
      {false, 31004, kFermee, kFermee, "No palette to hide. Left on screen: Coordinates, Tools."},
      // A palette opened after a use that found nothing is hidden at the next.
      {true, 31004, kFermee, kCachee, "Palettes hidden: 1. Left on screen: Coordinates, Tools."},
      // One brought back after a hide is hidden again.
      {true, 31004, kFermee, kCachee, "Palettes hidden: 1. Left on screen: Coordinates, Tools."},
      {false, 31004, kFermee, kVisible, "Palettes shown again: 1."},
      {false, 31005, kFermee, kFermee, "Palettes closed: 1. Left on screen: Coordinates, Tools."},
      {false, 31005, kFermee, kFermee, "No palette to close. Left on screen: Coordinates, Tools."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    if (c.ouvrirOpenGL) {
      if (platform::Window* w = doc_->GetPal(1068))
        w->select();
      else
        palette(1068, "OpenGL");
      ASSERT_EQ(etat(1068), kVisible);
    }
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    EXPECT_EQ(Ligne(), c.ligne);
    EXPECT_TRUE(outils->isShown());
    EXPECT_TRUE(coordonnees->isShown());
    EXPECT_EQ(etat(1042), c.calques);
    EXPECT_EQ(etat(1023), c.calques);
    EXPECT_EQ(etat(1068), c.openGL);
  }
}

// 32260: a second window whose drawing view starts with the main view's cameras, working plane,
// scale and centre; the main window stays the document's.
TEST_F(EtatTest, ASecondWindowLooksAsTheFirst) {
  platform::Window* principale = doc_->GetKiVWin();
  TDessin* premier = Dessin();
  const XPoint2 centre(12000, -3000);
  ASSERT_EQ(premier->SetScale(&centre, 3, 700, 1), 0);
  premier->SetPlanTravail(XPoint3(0, 0, 250), XVecteur3(0, 1000, 0));
  const size_t avant = doc_->windows().size();
  EXPECT_EQ(doc_->DoMenuChoice(32260), 0);
  ASSERT_EQ(doc_->windows().size(), avant + 1);
  platform::Window* w = doc_->windows().back();
  EXPECT_TRUE(w->isShown());
  // The new window comes in front: the commands act on it from now.
  ASSERT_NE(w, principale);
  EXPECT_EQ(doc_->GetKiVWin(), w);
  auto* vue = dynamic_cast<TKiVView*>(w->findSubView(FourCC("VKIV")));
  ASSERT_NE(vue, nullptr);
  ASSERT_EQ(vue, doc_->GetKiVView());
  TDessin* d = vue->GetDessin();
  EXPECT_EQ(d->GetNum(), 3);
  EXPECT_EQ(d->GetDen(), 700);
  EXPECT_EQ(d->GetCentre(), centre);
  EXPECT_EQ(d->GetIndexPhoto(), premier->GetIndexPhoto());
  XPoint3 o;
  XVecteur3 n;
  d->GetPlanTravail(o, n);
  EXPECT_EQ(o, XPoint3(0, 0, 250));
  EXPECT_EQ(n, XVecteur3(0, 1000, 0));
  Photo a, b;
  for (uint32_t slot = 0; slot < TDessin::kNbPhotos; ++slot) {
    premier->GetPhoto(slot, &a);
    d->GetPhoto(slot, &b);
    EXPECT_EQ(a.fCible, b.fCible) << slot;
    EXPECT_EQ(a.fObservateur, b.fObservateur) << slot;
  }
}

// 32302 gives the keys to the drawing view silently.
TEST_F(EtatTest, TheDrawingViewTakesTheKeys) {
  ASSERT_TRUE(app_.setTarget(doc_));
  doc_->AfficheMessage("kept");
  EXPECT_EQ(doc_->DoMenuChoice(32302), 3);
  EXPECT_EQ(app_.target(), doc_->GetKiVView());
  EXPECT_EQ(Ligne(), "kept");
}

// 31030 keeps the document's switches, grid and window frames as the user's defaults; 31031 asks
// first, then brings them back with the buttons and the frames, or leaves everything when refused
// or when nothing was saved; it says what came back only when it did, and the print origin, the
// drawing's own, stays as its message says.
TEST_F(EtatTest, SettingsSavedAsDefaultsAndRestored) {
  PrefSnap* snap = Prefs()->fPrefSnap;
  const uint8_t garde = snap->fOption[PrefSnap::kSnapO];
  Trame* grille = Prefs()->fTrame;
  PrintingParam* impression = Prefs()->fPrintingParam;
  grille->fOrigineX.Set(50000.0);
  grille->fAngle.Set(0.5);
  impression->fCadreVisible = 1;
  host_.dialogs().answerDialog(FourCC("okok"));
  EXPECT_EQ(doc_->DoMenuChoice(31031), 3) << "nothing saved yet";
  EXPECT_EQ(Ligne(), GetKivMessage(203));
  EXPECT_EQ(grille->fAngle.Get(), 0.5);
  platform::Window* page = app_.adoptWindow(std::make_unique<platform::Window>(), doc_);
  page->setIdentifier(FourCC("PRF1"));
  page->setFloating(true);
  const platform::Rect cadre{40, 60, 340, 260};
  page->setFrame(cadre);
  auto* bouton = static_cast<BoutonEtat*>(page->addSubView(std::make_unique<BoutonEtat>()));
  bouton->setIdentifier(FourCC("SNPO"));
  bouton->fEnfonce = garde == 0;
  EXPECT_EQ(doc_->DoMenuChoice(31030), 0);

  snap->fOption[PrefSnap::kSnapO] = garde != 0 ? 0 : 1;
  grille->fOrigineX.Set(-70000.0);
  grille->fAngle.Set(1.25);
  impression->fCadreVisible = 0;
  Base()->GetOrigineImpX().Set(30000.0);
  page->setFrame(platform::Rect{0, 0, 10, 10});
  doc_->AfficheMessage("%s", "before");
  host_.dialogs().answerDialog(FourCC("cncl"));
  EXPECT_EQ(doc_->DoMenuChoice(31031), 3);
  EXPECT_NE(snap->fOption[PrefSnap::kSnapO], garde);
  EXPECT_EQ(Ligne(), "before") << "refused, nothing came back";

  host_.dialogs().answerDialog(FourCC("okok"));
  EXPECT_EQ(doc_->DoMenuChoice(31031), 0);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, 1055);
  snap = Prefs()->fPrefSnap;
  EXPECT_EQ(snap->fOption[PrefSnap::kSnapO], garde);
  EXPECT_EQ(grille->fOrigineX.Get(), 50000.0);
  EXPECT_EQ(grille->fAngle.Get(), 0.5);
  EXPECT_EQ(impression->fCadreVisible, 1);
  EXPECT_EQ(Base()->GetOrigineImpX().Get(), 30000.0);
  EXPECT_NE(Ligne().find("grid with its origin and angle"), std::string::npos) << Ligne();
  EXPECT_NE(Ligne().find("print scale and origin stay"), std::string::npos) << Ligne();
  EXPECT_EQ(bouton->fEnfonce, garde != 0);
  EXPECT_EQ(page->frame(), cadre);
  EXPECT_TRUE(host_.dialogs().errors().empty());
}

// Page setup and print ask the no-printer question while no print handler exists.
TEST_F(EtatTest, PrintingWithoutAHandlerSaysSo) {
  for (int16_t c : {32304, 32306}) {
    SCOPED_TRACE(c);
    const size_t avant = host_.dialogs().posedDialogs().size();
    host_.dialogs().answerDialog(FourCC("okok"));
    EXPECT_EQ(doc_->DoMenuChoice(c), 0);
    ASSERT_EQ(host_.dialogs().posedDialogs().size(), avant + 1);
    const auto& question = host_.dialogs().posedDialogs().back();
    EXPECT_EQ(question.templateNumber, 1056);
    EXPECT_EQ(question.initial.at(FourCC("stat")).text, GetKivMessage(8));
  }
}

// In the real program, from its menus: a wall drawn, then the diagnostics write the file in the
// preferences folder with a line for it.
TEST(EtatProgrammeTest, TheRealProgramWritesItsDiagnosticsInThePreferencesFolder) {
  KIV_SEANCE_PROGRAMME(seance, "etat-programme");
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 32227; 32220; 36"}}));
  const std::string& sortie = seance.Sortie();
  std::ifstream in(seance.Racine() / kNomInfoBDD);
  ASSERT_TRUE(in) << sortie;
  std::vector<std::string> lignes;
  for (std::string l; std::getline(in, l);) lignes.push_back(l);
  // The legend (9 lines), the wall, the closing lines.
  ASSERT_EQ(lignes.size(), 13u);
  EXPECT_NE(lignes[9].rfind("tp\t", 0), 0u) << "the wall's line";
  EXPECT_EQ(lignes.back(), "FIN");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / kNomInfoBDD));
}

}  // namespace
