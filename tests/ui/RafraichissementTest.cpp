// The document's open windows after the commands that change what they show: a preference page
// shows the new values (so that leaving a field never writes the old one back), the second window
// of a document becomes the one the commands act on when it comes forward, and the message line
// takes the colour of the history switch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BoutonImage.h"
#include "app/TKiVWin.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/StyleTexte.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/FourCC.h"
#include "params/BlocParam.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "params/SegParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "support/DialogueScripte.h"
#include "support/TempHome.h"
#include "tools/FoncSegment.h"
#include "tools/OutilsEssai.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/Controles.h"
#include "ui/FenetrePref.h"
#include "ui/PalKiV.h"
#include "ui/UIAtLaunch.h"

namespace {

class Rafraichissement : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
  }
  void Commande(int16_t n) {
    doc_->doMenuCommand(n);
    app_.processCommands();
  }
  // The document's window, then a second window opened on it (Window > New Window), in front.
  std::pair<platform::Window*, platform::Window*> DeuxFenetres() {
    platform::Window* premiere = doc_->GetKiVWin();
    Commande(32260);
    return {premiere, doc_->GetKiVWin()};
  }
  static TKiVView* VueDe(platform::Window* w) {
    return dynamic_cast<TKiVView*>(w->findSubView(FourCC("VKIV")));
  }
  template <class T>
  T* Item(const char* fenetre, const char* id) {
    platform::Window* w = FenetrePref(doc_, kivtest::Code(fenetre));
    return w != nullptr ? dynamic_cast<T*>(w->findSubView(kivtest::Code(id))) : nullptr;
  }
};

// A page open while a command changes its values shows them at once; the field, left untouched,
// then writes nothing old back.
TEST_F(Rafraichissement, AnOpenPageFollowsTheCommandsAndLeavingItKeepsTheirValues) {
  Trame* t = doc_->GetPrefs()->fTrame;
  BaseParam* boite = doc_->GetPrefs()->fBaseParam;
  const struct Cas {
    int16_t page;
    const char* champ;
    void (*avant)(Trame&, BaseParam&);
    int16_t commande;
    double (*valeur)(Trame&, BaseParam&);
    double attendu;
  } cas[] = {
      {32101, "angl", [](Trame& g, BaseParam&) { g.fAngle.Set(0.5); }, 31037,
       [](Trame& g, BaseParam&) { return g.fAngle.Get(); }, 0.0},
      {32101, "orix",
       [](Trame& g, BaseParam&) {
         g.fOrigineX.Set(120000.0);
         g.fAngle.Set(0.25);
       },
       32015, [](Trame& g, BaseParam&) { return g.fOrigineX.Get(); }, -120000.0},
      {32101, "angl", [](Trame& g, BaseParam&) { g.fAngle.Set(0.25); }, 32015,
       [](Trame& g, BaseParam&) { return g.fAngle.Get(); }, -0.25},
      {32110, "xMax", [](Trame&, BaseParam& b) { b.fXMax.Set(300000.0); }, 32209,
       [](Trame&, BaseParam& b) { return b.fXMax.Get(); }, 0.0},
  };
  for (const Cas& c : cas) {
    c.avant(*t, *boite);
    if (c.page == 32110) {
      const XPoint3 mn(0, 0, 0), mx(300000, 200000, 100000);
      base_->SetBoite(&mn, &mx);
    }
    Commande(c.page);
    auto* champ = Item<BEditVal>("PRF1", c.champ);
    ASSERT_NE(champ, nullptr) << c.champ;
    const std::string avant = champ->text();
    Commande(c.commande);
    EXPECT_NEAR(c.valeur(*t, *boite), c.attendu, 1e-9) << c.commande;
    EXPECT_NE(champ->text(), avant) << c.commande << " " << c.champ;
    champ->StoreValue();
    EXPECT_NEAR(c.valeur(*t, *boite), c.attendu, 1e-9) << c.commande << " written back";
  }
}

// The box tool ticks the page's box switch as it starts, and the box it sets shows on the page.
TEST_F(Rafraichissement, TheBoxToolShowsItsBoxOnTheOpenPage) {
  base_->SetBoiteVisible(0);
  Commande(32110);
  auto* visible = Item<BCheckBox>("PRF1", "bvis");
  auto* xmax = Item<BEditVal>("PRF1", "xMax");
  ASSERT_NE(visible, nullptr);
  ASSERT_NE(xmax, nullptr);
  EXPECT_EQ(visible->value(), 0);
  ASSERT_EQ(doc_->DoMenuChoice(32208), 0);
  EXPECT_EQ(visible->value(), 1);
  for (const XPoint3& p : {XPoint3(0, 0, 0), XPoint3(20000, 10000, 0)}) {
    Fonction* outil = doc_->FonctionActive();
    outil->SetLastPntS(XPoint2(p.x, p.y), p, base_, nullptr);
    outil->DoMouseDown();
  }
  EXPECT_NEAR(doc_->GetPrefs()->fBaseParam->fXMax.Get(), 20000.0, 1e-6);
  xmax->StoreValue();
  EXPECT_NEAR(doc_->GetPrefs()->fBaseParam->fXMax.Get(), 20000.0, 1e-6);
}

// The grid tool and the box tool refresh the page they change: the page selector and the page list
// still name the page shown.
TEST_F(Rafraichissement, ThePageSelectorNamesThePageShownAfterTheTools) {
  const struct Cas { int16_t page, outil; } cas[] = {{32101, 31029}, {32110, 32208}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.outil);
    Commande(c.page);
    platform::Window* w = FenetrePref(doc_, kivtest::Code("PRF1"));
    ASSERT_NE(w, nullptr);
    // Clicks in the drawing view, away from the page.
    const platform::Rect f = w->frame();
    w->setFrame(platform::Rect{2000, f.top, 2000 + f.width(), f.bottom});
    auto* selecteur = Item<ui::TPopup>("PRF1", "MPRF");
    TKiVListPrefView* liste = ListePref(w);
    ASSERT_NE(selecteur, nullptr);
    ASSERT_NE(liste, nullptr);
    const int16_t ligne = liste->LigneDe(c.page);
    ASSERT_GT(ligne, 1) << "a page other than the first";
    ASSERT_TRUE(host_.chooseCommand(c.outil));
    for (const XPoint3& p : {XPoint3(0, 0, 0), XPoint3(20000, 10000, 0)}) {
      doc_->GetKiVWin()->select();
      app_.processCommands();
      Clic(p.x, p.y);
    }
    EXPECT_EQ(liste->GetPage(), c.page);
    EXPECT_EQ(selecteur->ItemCourant(), ligne)
        << "the selector reads " << selecteur->Item(selecteur->ItemCourant()).texte;
    EXPECT_EQ(liste->PremiereSelection(), ligne);
  }
}

// With a second window on the document in front, the commands act on its view; the first window
// brought forward again takes them back.
TEST_F(Rafraichissement, TheWindowInFrontIsTheOneTheCommandsActOn) {
  platform::Window* premiere = doc_->GetKiVWin();
  ASSERT_NE(premiere, nullptr);
  Commande(32260);
  platform::Window* seconde = nullptr;
  for (platform::Window* w : doc_->windows())
    if (w->identifier() == FourCC("WIND") && w != premiere) seconde = w;
  ASSERT_NE(seconde, nullptr);
  seconde->select();
  app_.processCommands();
  EXPECT_EQ(doc_->GetKiVWin(), seconde);
  auto normale = [](platform::Window* w) {
    auto* v = dynamic_cast<TKiVView*>(w->findSubView(FourCC("VKIV")));
    XPoint3 o;
    XVecteur3 n;
    v->GetDessin()->GetPlanTravail(o, n);
    return n.z;
  };
  const double avant = normale(premiere);
  Commande(32015);
  EXPECT_EQ(normale(premiere), avant);
  EXPECT_EQ(normale(seconde), -avant);
  // Coming forward, the document's fields show their values again.
  Commande(32101);
  auto* angle = Item<BEditVal>("PRF1", "angl");
  ASSERT_NE(angle, nullptr);
  const std::string montre = angle->text();
  doc_->GetPrefs()->fTrame->fAngle.Set(doc_->GetPrefs()->fTrame->fAngle.Get() + 0.5);
  premiere->select();
  app_.processCommands();
  EXPECT_EQ(doc_->GetKiVWin(), premiere);
  EXPECT_NE(angle->text(), montre);
  // Closing the window in front leaves the commands with the other one.
  seconde->select();
  app_.processCommands();
  seconde->close();
  app_.processCommands();
  EXPECT_EQ(doc_->GetKiVWin(), premiere);
}

// A wall drawn in either window of a document shows in the other one too, without that window
// coming forward.
TEST_F(Rafraichissement, AWallDrawnInOneWindowShowsInTheOtherAtOnce) {
  const auto [premiere, seconde] = DeuxFenetres();
  ASSERT_NE(premiere, nullptr);
  ASSERT_NE(seconde, premiere);
  const struct {
    platform::Window* ici;
    platform::Window* autre;
    double y;
  } cas[] = {{seconde, premiere, 0.0}, {premiere, seconde, 30000.0}};
  for (const auto& c : cas) {
    c.ici->select();
    app_.processCommands();
    ASSERT_EQ(doc_->GetKiVWin(), c.ici);
    vue_ = VueDe(c.ici);
    d_ = vue_->GetDessin();
    TKiVView* autre = VueDe(c.autre);
    ASSERT_NE(autre, nullptr);
    host_.updateAll();
    host_.clearDrawn();
    ASSERT_NE(Mur(0, c.y, 40000, c.y), 0u);
    host_.updateAll();
    bool entiere = false;
    for (const auto& a : host_.drawn())
      if (a.view == autre && a.area.intersected(autre->extent()) == autre->extent()) entiere = true;
    EXPECT_TRUE(entiere) << "drawn in " << c.ici->title();
    EXPECT_FALSE(c.autre->isActive());
  }
}

// A chain of segments ended from the keyboard in the second window shows at once in the first:
// ended by Escape (the tool starts again and builds what it held) or by a typed point on its last
// vertex.
TEST_F(Rafraichissement, AChainEndedFromTheKeyboardShowsInTheOtherWindowAtOnce) {
  const auto [premiere, seconde] = DeuxFenetres();
  ASSERT_NE(premiere, nullptr);
  ASSERT_NE(seconde, premiere);
  TKiVView* autre = VueDe(premiere);
  ASSERT_NE(autre, nullptr);
  vue_ = VueDe(seconde);
  ASSERT_NE(vue_, nullptr);
  d_ = vue_->GetDessin();
  const struct {
    const char* fin;
    bool tape;
  } cas[] = {{"Escape", false}, {"typed point", true}};
  double y = 0;
  for (const auto& c : cas) {
    ASSERT_TRUE(host_.chooseCommand(kCmdSegChaine)) << c.fin;
    app_.processCommands();
    ASSERT_EQ(doc_->GetKiVWin(), seconde) << c.fin;
    const uint32_t avant = base_->GetNbElem();
    Clic(0, y);
    Clic(300000, y);
    EXPECT_EQ(base_->GetNbElem(), avant) << c.fin << ": built before its end";
    host_.updateAll();
    host_.clearDrawn();
    if (c.tape) {
      Taper(XPoint3(300000, y, 0), true, Pixel(100000, y + 100000));
    } else {
      // Long after any Escape before: a single one, not the double that picks the selection tool.
      host_.advanceClock(600);
      host_.typeKey(platform::KeyEvent::ofChar(platform::kEscapeChar, platform::kNoModifier,
                                               platform::kEscapeKeyCode));
    }
    EXPECT_GT(base_->GetNbElem(), avant) << c.fin << ": nothing built";
    host_.updateAll();
    bool entiere = false;
    for (const auto& a : host_.drawn())
      if (a.view == autre && a.area.intersected(autre->extent()) == autre->extent()) entiere = true;
    EXPECT_TRUE(entiere) << c.fin;
    EXPECT_FALSE(premiere->isActive()) << c.fin;
    y += 200000;
  }
}

// The message line is light red while history is recorded and pale yellow when it is not.
TEST_F(Rafraichissement, TheMessageLineTakesTheColourOfTheHistorySwitch) {
  auto* ligne = dynamic_cast<platform::Control*>(doc_->GetKiVWin()->findSubView(FourCC("mess")));
  ASSERT_NE(ligne, nullptr);
  const bool historique = doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
  auto attendue = [](bool h) {
    return h ? TKiVWin::kCouleurHistorique : TKiVWin::kCouleurSansHistorique;
  };
  ASSERT_TRUE(ligne->hasBackground());
  EXPECT_EQ(ligne->background(), attendue(historique));
  for (bool h : {!historique, historique}) {
    Commande(31025);
    EXPECT_EQ(ligne->background(), attendue(h));
  }
}

// The user's defaults restored show at once in an open palette, whose field then keeps them.
TEST_F(Rafraichissement, RestoredDefaultsShowInTheOpenPalettes) {
  BlocParam* bloc = doc_->GetPrefs()->fBlocParam;
  bloc->fHauteur.Set(250000.0);
  ASSERT_EQ(doc_->DoMenuChoice(31030), 0);
  bloc->fHauteur.Set(123000.0);
  platform::Window* palette = doc_->CreatePalWin(1003, nullptr, false);
  ASSERT_NE(palette, nullptr);
  auto* haut = dynamic_cast<BEditVal*>(palette->findSubView(kivtest::Code("haut")));
  ASSERT_NE(haut, nullptr);
  const std::string avant = haut->text();
  host_.dialogs().answerDialog(FourCC("okok"));
  ASSERT_EQ(doc_->DoMenuChoice(31031), 0);
  bloc = doc_->GetPrefs()->fBlocParam;
  EXPECT_EQ(bloc->fHauteur.Get(), 250000.0);
  EXPECT_NE(haut->text(), avant);
  haut->StoreValue();
  EXPECT_EQ(bloc->fHauteur.Get(), 250000.0);
}

// Defaults that cannot be read whole bring nothing back, wherever the damage lies: the settings,
// the text styles, what the open palette shows and what the tool draws all stay as they were, and
// the message line says so. The same file whole brings everything back at once.
TEST_F(Rafraichissement, DamagedDefaultsBringNothingBack) {
  SegParam* seg = doc_->GetPrefs()->fSegParam;
  STxtListe* styles = base_->GetListeStyleTxt();
  auto hauteurStyle = [styles] {
    const double h = styles->GetStyle(1)->GetHauteurTexte();
    styles->Unlock();
    return h;
  };
  auto poserHauteur = [styles](double h) {
    styles->GetStyle(1)->SetHauteurTexte(h);
    styles->Unlock();
  };
  // Spaced lines, so that each of a series is a segment of its own.
  seg->fTypeSegment = 2;
  seg->fPas.Set(10000.0);
  const double hauteurAvant = hauteurStyle();
  seg->fNombre.Set(3);
  poserHauteur(77000.0);
  ASSERT_EQ(doc_->DoMenuChoice(31030), 0);
  const std::filesystem::path fichier = temp_.root() / "KiVUserDoc.prf";
  const std::vector<uint8_t> bon = kivtest::FileBytes(fichier);
  ASSERT_GT(bon.size(), 32u + kTailleParam + 8);
  seg->fNombre.Set(5);
  poserHauteur(hauteurAvant);

  platform::Window* palette = doc_->CreatePalWin(1012, nullptr, false);
  ASSERT_NE(palette, nullptr);
  auto* nombre = dynamic_cast<BEditVal*>(palette->findSubView(kivtest::Code("nomb")));
  ASSERT_NE(nombre, nullptr);
  const std::string montre = nombre->text();
  // Lines drawn by the segment tool from one pair of clicks.
  double y = 0;
  auto traces = [&] {
    const size_t avant = Vivants(kTypeSegment3).size();
    EXPECT_TRUE(host_.chooseCommand(kCmdSeg));
    Clic(0, y);
    Clic(300000, y);
    y += 200000;
    return Vivants(kTypeSegment3).size() - avant;
  };

  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
  };
  std::vector<Cas> cas = {
      {"last word", bon}, {"cut inside the styles", bon}, {"cut inside the record", bon}};
  cas[0].octets[bon.size() - 1] ^= 0x20;
  cas[1].octets.resize(32 + kTailleParam + 4 + 20);
  cas[2].octets.resize(32 + kTailleParam / 2);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::ofstream(fichier, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.octets.data()),
               static_cast<std::streamsize>(c.octets.size()));
    host_.dialogs().answerDialog(FourCC("okok"));
    EXPECT_EQ(doc_->DoMenuChoice(31031), 3);
    EXPECT_EQ(Ligne(), GetKivMessage(204));
    EXPECT_EQ(seg->fNombre.GetValeur(), 5u);
    EXPECT_DOUBLE_EQ(hauteurStyle(), hauteurAvant);
    EXPECT_EQ(nombre->text(), montre);
    nombre->StoreValue();
    EXPECT_EQ(seg->fNombre.GetValeur(), 5u);
    EXPECT_EQ(traces(), 5u);
  }

  std::ofstream(fichier, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bon.data()), static_cast<std::streamsize>(bon.size()));
  host_.dialogs().answerDialog(FourCC("okok"));
  ASSERT_EQ(doc_->DoMenuChoice(31031), 0);
  EXPECT_EQ(seg->fNombre.GetValeur(), 3u);
  EXPECT_DOUBLE_EQ(hauteurStyle(), 77000.0);
  EXPECT_NE(nombre->text(), montre);
  nombre->StoreValue();
  EXPECT_EQ(seg->fNombre.GetValeur(), 3u);
  EXPECT_EQ(traces(), 3u);
}

// The print framing tool ticks the page's frame switch as it starts and shows the frame's new
// origin; the grid tool shows the angle it gives the grid. Left untouched, the fields keep them.
TEST_F(Rafraichissement, ToolsShowWhatTheySetOnTheOpenPages) {
  // Clicks in the drawing view, the page moved aside so that it does not cover them.
  auto cliquer = [&](const XPoint3& p) {
    platform::Window* page = FenetrePref(doc_, kivtest::Code("PRF1"));
    const platform::Rect f = page->frame();
    page->setFrame(platform::Rect{2000, f.top, 2000 + f.width(), f.bottom});
    doc_->GetKiVWin()->select();
    app_.processCommands();
    Clic(p.x, p.y);
  };
  doc_->GetPrefs()->fPrintingParam->fCadreVisible = 0;
  Commande(32111);
  auto* cadre = Item<BCheckBox>("PRF1", "cadv");
  auto* orix = Item<BEditVal>("PRF1", "orix");
  ASSERT_NE(cadre, nullptr);
  ASSERT_NE(orix, nullptr);
  EXPECT_EQ(cadre->value(), 0);
  ASSERT_TRUE(host_.chooseCommand(32305));
  EXPECT_EQ(cadre->value(), 1);
  cliquer(XPoint3(30000, 20000, 0));
  orix->StoreValue();
  EXPECT_EQ(base_->GetOrigineImpX().Get(), 30000.0);

  Trame* t = doc_->GetPrefs()->fTrame;
  t->fAngle.Set(0.0);
  Commande(32101);
  auto* angle = Item<BEditVal>("PRF1", "angl");
  ASSERT_NE(angle, nullptr);
  ASSERT_TRUE(host_.chooseCommand(31029));
  cliquer(XPoint3(0, 0, 0));
  cliquer(XPoint3(10000, 10000, 0));
  EXPECT_NEAR(t->fAngle.Get(), M_PI / 4, 1e-9);
  angle->StoreValue();
  EXPECT_NEAR(t->fAngle.Get(), M_PI / 4, 1e-9);
}

// The working-plane palette's clip buttons set the clip of the view in front when clicked, and show
// the clip of the view that becomes the target and the one the commands and the section-plane
// tool give it.
TEST_F(Rafraichissement, TheClipButtonsFollowTheViewThatBecomesTheTarget) {
  platform::Window* premiere = doc_->GetKiVWin();
  Commande(32230);
  auto* plan = dynamic_cast<PalKiV*>(doc_->GetPal(TKivDoc::kPalettePlan));
  ASSERT_NE(plan, nullptr);
  plan->MaxSize();
  // Aside, so that it covers none of the clicks in the drawing view.
  const platform::Rect f = plan->frame();
  plan->setFrame(platform::Rect{2000, f.top, 2000 + f.width(), f.bottom});
  BRadio1* radios[3] = {};
  const char* ids[3] = {"clpn", "clpc", "clps"};
  for (int i = 0; i < 3; ++i) {
    radios[i] = dynamic_cast<BRadio1*>(plan->findSubView(kivtest::Code(ids[i])));
    ASSERT_NE(radios[i], nullptr) << ids[i];
  }
  // The clip type each button shows on; -1 for none or several.
  auto montre = [&] {
    const int16_t types[3] = {0, 2, 3};
    int16_t type = -1;
    for (int i = 0; i < 3; ++i)
      if (radios[i]->value() != 0) type = type < 0 ? types[i] : -2;
    return type < -1 ? -1 : type;
  };
  auto dessin = [](platform::Window* w) {
    return dynamic_cast<TKiVView*>(w->findSubView(FourCC("VKIV")))->GetDessin();
  };

  // Clicked, each button sets its clip; the others go off.
  for (int i : {2, 1, 0}) {
    host_.click(*radios[i], platform::Point{4, 4});
    app_.processCommands();
    EXPECT_EQ(d_->GetTypeClip(), i == 0 ? 0 : i + 1) << ids[i];
    EXPECT_EQ(montre(), d_->GetTypeClip()) << ids[i];
  }

  // The second window's view in front, and then the first again.
  Commande(32260);
  platform::Window* seconde = doc_->GetKiVWin();
  ASSERT_NE(seconde, premiere);
  dessin(seconde)->SetTypeClip(2);
  premiere->select();
  app_.processCommands();
  EXPECT_EQ(montre(), 0);
  seconde->select();
  app_.processCommands();
  EXPECT_EQ(montre(), 2);
  premiere->select();
  app_.processCommands();
  ASSERT_EQ(montre(), 0);

  // Looking at the working plane, and the section-plane tool by two clicks: the buttons show the
  // clip they leave, changed behind their back beforehand.
  d_->SetTypeClip(3);
  Commande(32013);
  EXPECT_EQ(montre(), d_->GetTypeClip());
  for (int16_t outil : {32204, 32207}) {
    d_->SetTypeClip(outil == 32204 ? 0 : 3);
    ASSERT_TRUE(host_.chooseCommand(outil));
    app_.processCommands();
    Clic(0, 0);
    Clic(20000, 0);
    EXPECT_EQ(d_->GetTypeClip(), outil == 32204 ? 3 : 2) << outil;
    EXPECT_EQ(montre(), d_->GetTypeClip()) << outil;
  }
}

// The segments palette shows on which side the parallel copies go and sets it when clicked; the
// segment tool's key that turns the side round shows there at once.
TEST_F(Rafraichissement, TheSegmentsPaletteShowsAndSetsTheSideOfTheCopies) {
  SegParam* seg = doc_->GetPrefs()->fSegParam;
  seg->fTypeSegment = 3;
  auto* palette = dynamic_cast<PalKiV*>(doc_->CreatePalWin(1012, nullptr, false));
  ASSERT_NE(palette, nullptr);
  palette->MaxSize();
  BRadio* radios[3] = {};
  const char* ids[3] = {"typg", "typc", "typd"};
  for (int i = 0; i < 3; ++i) {
    radios[i] = dynamic_cast<BRadio*>(palette->findSubView(kivtest::Code(ids[i])));
    ASSERT_NE(radios[i], nullptr) << ids[i];
  }
  // The side the buttons show: 1 left, 2 centred, 3 right; 0 for none, -1 for several.
  auto montre = [&] {
    int32_t cote = 0;
    for (int i = 0; i < 3; ++i)
      if (radios[i]->value() != 0) cote = cote == 0 ? i + 1 : -1;
    return cote;
  };
  EXPECT_EQ(montre(), 3);
  for (int i : {0, 1, 2, 0}) {
    host_.click(*radios[i], platform::Point{4, 4});
    EXPECT_EQ(seg->fTypeSegment, i + 1) << ids[i];
    EXPECT_EQ(montre(), i + 1) << ids[i];
  }
  doc_->GetKiVWin()->select();
  ASSERT_TRUE(host_.chooseCommand(1200));
  app_.processCommands();
  for (int32_t attendu : {2, 3, 1}) {
    host_.typeKey(platform::KeyEvent::ofChar('A'));
    EXPECT_EQ(seg->fTypeSegment, attendu);
    EXPECT_EQ(montre(), attendu);
  }
}

// Holding Option shows the Option pictures of the window's grid and pipette buttons.
TEST_F(Rafraichissement, TheWindowsButtonsShowTheirOptionPictures) {
  platform::Window* w = doc_->GetKiVWin();
  auto image = [&](const char* id) {
    auto* b = dynamic_cast<BoutonImage*>(w->findSubView(kivtest::Code(id)));
    return b != nullptr ? b->GetPictID() : 0;
  };
  ASSERT_EQ(image("GRDO"), 31029);
  ASSERT_EQ(image("PIPE"), 31054);
  platform::keyboardState().setModifiers(platform::kOptionKey);
  app_.idle(platform::IdlePhase::Begin);
  EXPECT_EQ(image("GRDO"), 31037);
  EXPECT_EQ(image("PIPE"), 31055);
  platform::keyboardState().setModifiers(platform::kNoModifier);
  app_.idle(platform::IdlePhase::Begin);
  EXPECT_EQ(image("GRDO"), 31029);
  EXPECT_EQ(image("PIPE"), 31054);
}

}  // namespace
