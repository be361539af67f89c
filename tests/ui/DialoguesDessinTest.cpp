// The property dialogs of the drafting elements, posed by the elements' Edit in a new document and
// answered by the scripted runner: OK writes the fields typed, Cancel leaves the element's bytes
// (and the text parameters the text dialog borrows) as they were, the linear dimension's running
// total, and the fields a construction history hides.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/PntC.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/ELBDD.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "platform/Text.h"
#include "platform/headless/HeadlessHost.h"
#include "support/DialogueScripte.h"
#include "support/HistoriqueEssai.h"
#include "ui/DialoguesDessin.h"
#include "ui/DialoguesStyles.h"
#include "ui/UBItem.h"

namespace {

using kivtest::Code;

// A tool whose last click is where the test says.
struct Clic : Fonction {
  XPoint3 point;
  XPoint3 LastClickPt() override { return point; }
};

class DialoguesDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string erreur;
    ASSERT_TRUE(app_.buildMenuBar(128, &erreur)) << erreur;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    InitUBItem();
    InstallerDialoguesDessin();
    platform::forgetPositions();
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    base_ = doc_->GetBase();
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  template <class Init>
  uint32_t Ajouter(uint32_t code, uint32_t place, Init init) {
    base_->Unlock();
    void* lieu = base_->GetNouveau(place);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(place);
    init(e);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_->Unlock();
    return id;
  }
  uint32_t UnTexte() {
    return Ajouter(kTypeTexte, sizeof(Texte), [](ElemBase* e) {
      auto* t = static_cast<Texte*>(e);
      const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
      const XPoint3 o(0, 0, 0);
      t->SetOrigine(&o);
      t->SetVecHauteur(&vh);
      t->SetVecLargeur(&vl);
      t->SetStyleIndex(1);
      t->SetTexte(u"Old");
    });
  }
  // Edit of element id, as a double-click poses it; the element's bytes before and after.
  int16_t Editer(uint32_t id, std::string* avant = nullptr, std::string* apres = nullptr) {
    ElemBase* e = base_->GetElemBase(id);
    if (avant != nullptr) avant->assign(reinterpret_cast<char*>(e), e->GetTaille());
    const int16_t r = e->Edit(doc_);
    e = base_->GetElemBase(id);
    if (apres != nullptr) apres->assign(reinterpret_cast<char*>(e), e->GetTaille());
    base_->Unlock();
    base_->Unlock();
    return r;
  }
  template <class T>
  T* Elem(uint32_t id) {
    auto* e = static_cast<T*>(base_->GetElemBase(id));
    base_->Unlock();
    return e;
  }
  // An element of the kind with a history of function fn over free points, replayed once.
  uint32_t AvecHistorique(uint32_t code, uint32_t taille, uint32_t fn,
                          const std::vector<XPoint3>& points, const std::vector<double>& params) {
    std::vector<PntC> libres;
    for (const XPoint3& p : points) {
      PntC c;
      c.Init(&p);
      libres.push_back(c);
    }
    const uint32_t total = taille + kivtest::PlaceHistorique(libres, params);
    return Ajouter(code, total, [&](ElemBase* e) {
      e->SetTaille(total);
      e->ExecuteHisto(kivtest::EcrireHistorique(e, fn, libres, params));
    });
  }
  static std::string Texte_(double longueur) {
    ELBDD v(longueur);
    char t[kTailleTexteValeur] = {};
    v.Get(t);
    return t;
  }

  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  BaseDD* base_ = nullptr;
};

TEST_F(DialoguesDessin, TextOKWritesTheFieldsAndBothAnswersGiveTheTextParametersBack) {
  TexteParam* tp = doc_->GetPrefs()->fTexteParam;
  tp->fCouleur.Set(7);
  tp->fStyle.Set(2);
  const uint32_t id = UnTexte();
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    bool preteEnCours = false;
    // The dialog borrows the parameters: the text's colour and style while it is posed.
    script.Etape([&] { preteEnCours = tp->fStyle.GetValeur() == 1; })
        .Mettre("MLTE", "New text")
        .Presser("hauf")
        // (shown at first: the style's height, 2540, as the text is laid out)
        .Mettre("haut", Texte_(3500))
        // What the colour and style items write into the borrowed values.
        .Etape([&] {
          tp->fCouleur.Set(3);
          tp->fStyle.Set(4);
        })
        .Presser(ok ? "okok" : "cncl");
    std::string avant, apres;
    EXPECT_EQ(Editer(id, &avant, &apres), ok ? 1 : 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{kVueTexte});
    EXPECT_TRUE(preteEnCours);
    EXPECT_EQ(tp->fCouleur.GetValeur(), 7u) << ok;
    EXPECT_EQ(tp->fStyle.GetValeur(), 2u) << ok;
    if (!ok) {
      EXPECT_EQ(avant, apres) << "cancel changes nothing";
      continue;
    }
    auto* t = Elem<Texte>(id);
    EXPECT_EQ(t->GetTexte(), u"New text");
    EXPECT_EQ(t->GetCouleur(1), 3u);
    EXPECT_EQ(t->GetStyleIndex(), 4u);
    EXPECT_TRUE(t->Is(kTexteHauteurPropre));
    EXPECT_NEAR(t->GetVecHauteur().Norme(), 3500.0, 1e-6);
  }
}

// In the text box, Select All (Ctrl+A, there being no menu in a posed dialog) chooses the whole
// text: what is typed next replaces it.
TEST_F(DialoguesDessin, CtrlAInTheTextBoxChoosesTheWholeText) {
  const uint32_t id = UnTexte();
  kivtest::DialogueScripte script(app_);
  script.Cibler("MLTE")
      .Etape([&] { app_.keyDown(platform::KeyEvent::ofChar('a', platform::kCommandKey)); })
      .Touche('H')
      .Touche('a')
      .Touche('l')
      .Touche('l')
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(Elem<Texte>(id)->GetTexte(), u"Hall");
}

// The text box holds several lines: Return breaks the line, Up goes to the line above at the same
// place, a click goes to the line under it, and Enter still answers OK.
TEST_F(DialoguesDessin, ReturnBreaksTheLineInTheTextBoxAndEnterAnswersOK) {
  const uint32_t id = UnTexte();
  kivtest::DialogueScripte script(app_);
  int32_t clic = -1;
  script.Cibler("MLTE")
      .Etape([&] { app_.keyDown(platform::KeyEvent::ofChar('a', platform::kCommandKey)); })
      .Touche('a')
      .Touche('b')
      .Touche(platform::kReturnChar)
      .Touche('c')
      .Touche(platform::kUpArrowChar)
      .Touche('x')
      // Second line, after its first character.
      .Etape([&] {
        clic = script.Item<platform::EditText>("MLTE")->caretAt(
            platform::WindowSystem::caretOffsetOf(1), platform::WindowSystem::kFieldTopInset + 20);
      })
      .Touche(platform::kEnterChar);
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(Elem<Texte>(id)->GetTexte(), u"axb\rc");
  EXPECT_EQ(clic, 5);
}

// Letters in the orientation are refused with a message naming the field: the dialog stays and
// the text keeps its orientation.
TEST_F(DialoguesDessin, LettersInTheOrientationAreRefusedAndTheDialogStays) {
  const uint32_t id = UnTexte();
  // The message comes as the field is left and again at OK.
  for (int i = 0; i < 2; ++i) host_.dialogs().answerDialog(platform::fourCharCode("okok"));
  kivtest::DialogueScripte script(app_);
  bool ouvert = false;
  script.Mettre("orie", "abc")
      .Presser("okok")
      .Etape([&] { ouvert = true; })  // run only while the dialog is up
      .Presser("cncl");
  std::string avant, apres;
  EXPECT_EQ(Editer(id, &avant, &apres), 0);
  EXPECT_EQ(avant, apres);
  EXPECT_TRUE(ouvert) << "the dialog closed";
  EXPECT_TRUE(host_.dialogs().scriptDone());
  const auto& posees = host_.dialogs().posedDialogs();
  ASSERT_FALSE(posees.empty());
  const std::string message =
      platform::macRomanToUtf8(posees.back().initial.at(platform::fourCharCode("stat")).text);
  EXPECT_EQ(message.rfind("“Orientation” must be a number", 0), 0u) << message;
}

TEST_F(DialoguesDessin, ATextLongerThanTheLimitIsCutOnOK) {
  const uint32_t id = UnTexte();
  kivtest::DialogueScripte script(app_);
  script.Mettre("MLTE", std::string(2100, 'a')).Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(Elem<Texte>(id)->GetTexte().size(), kMaxUnitesTexte);
}

// Parts 1000, 2000 and 3000 under a cumulative style: the third shows the running total 6000, a
// total of 9000 typed writes 9000 - (1000 + 2000); switching to a plain style shows the part alone.
TEST_F(DialoguesDessin, TheThirdPartOfACumulativeChainIsEditedAsARunningTotal) {
  auto* styles = base_->GetListeStyleCot();
  static_cast<StyleCotation*>(styles->GetElement(1))->FlagON(kCotCumu);
  static_cast<StyleCotation*>(styles->GetElement(2))->FlagOFF(kCotCumu);
  styles->Unlock();
  styles->Unlock();
  const uint32_t id =
      Ajouter(kTypeCotationL, sizeof(CotationL) + 64 * 3, [base = base_](ElemBase* e) {
        auto* c = static_cast<CotationL*>(e);
        c->ICotationL(base, nullptr, 3);
        c->SetCotation(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XVecteur3(0, 0, 1000), 1);
        const double v[] = {1000, 2000, 3000};
        for (uint32_t i = 1; i <= 3; ++i) c->Init3(i, v[i - 1], 0, nullptr, "^0");
      });
  auto* clic = new Clic;
  clic->point = Elem<CotationL>(id)->GetTextePos(3);
  doc_->SetNewActiveFonction(clic);

  {
    kivtest::DialogueScripte script(app_);
    std::string montre;
    script.Etape([&] { montre = script.Item<platform::Control>("valu")->text(); })
        .Mettre("valu", Texte_(9000))
        .Presser("okok");
    EXPECT_EQ(Editer(id), 1);
    EXPECT_EQ(montre, Texte_(6000));
    auto* c = Elem<CotationL>(id);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(3)->fValeur, 6000.0);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(1)->fValeur, 1000.0);
  }
  {
    // Part 3 is now 6000: the total 9000 is shown, and style 2 (menu position 4, after the
    // new-style item and a separator) is not cumulative: the part alone. Cancel keeps all.
    kivtest::DialogueScripte script(app_);
    std::string total, seule;
    script.Etape([&] { total = script.Item<platform::Control>("valu")->text(); })
        .Choisir("styl", 4)
        .Etape([&] { seule = script.Item<platform::Control>("valu")->text(); })
        .Presser("cncl");
    std::string avant, apres;
    EXPECT_EQ(Editer(id, &avant, &apres), 0);
    EXPECT_EQ(total, Texte_(9000));
    EXPECT_EQ(seule, Texte_(6000));
    EXPECT_EQ(avant, apres);
  }
}

TEST_F(DialoguesDessin, AnOpenContourShowsNoSurfaceAndNoFillBox) {
  const uint32_t id = Ajouter(kTypeContour, sizeof(Contour),
                              [](ElemBase* e) { e->FlagON(0x8000000u | kContourTrace); });
  kivtest::DialogueScripte script(app_);
  std::string surface;
  bool remplir = true;
  script
      .Etape([&] {
        surface = script.Item<platform::Control>("surf")->text();
        remplir = script.Item<platform::View>("fill")->isShown();
      })
      .Presser("cont")
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_NE(surface.find("----"), std::string::npos) << surface;
  EXPECT_FALSE(remplir);
  EXPECT_FALSE(Elem<Contour>(id)->Is(kContourTrace));
}

TEST_F(DialoguesDessin, SegmentOKWritesTheReferenceAndCancelNothing) {
  const uint32_t id = Ajouter(kTypeSegment3, sizeof(Segment3), [&](ElemBase* e) {
    const XPoint3 a(0, 0, 0), b(3000, 4000, 0);
    static_cast<Segment3*>(e)->ISegment3(&a, &b, base_, doc_->GetPrefs()->fSegParam);
  });
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    std::string info;
    script.Etape([&] { info = script.Item<platform::Control>("info")->text(); })
        .Mettre("refe", "42")
        .Presser(ok ? "okok" : "cncl");
    std::string avant, apres;
    EXPECT_EQ(Editer(id, &avant, &apres), ok ? 1 : 0);
    EXPECT_EQ(info, "( " + Texte_(5000) + " )");
    EXPECT_EQ(Elem<Segment3>(id)->GetReference(), ok ? 42 : 0);
    if (!ok) {
      EXPECT_EQ(avant, apres);
    }
  }
}

// A point at 37 % of two points shows its percentage as a whole number; OK with 60 moves it there.
TEST_F(DialoguesDessin, APointAtAPercentageIsEditedAsAWholeNumber) {
  const uint32_t id = AvecHistorique(kTypePntB, sizeof(PntB), kFnPntBPourcent,
                                     {XPoint3(0, 0, 0), XPoint3(1000, 0, 0)}, {100, 37});
  kivtest::DialogueScripte script(app_);
  std::string montre;
  script.Etape([&] { montre = script.Item<platform::Control>("posi")->text(); })
      .Mettre("posi", "60")
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(montre, "37");
  XPoint3 p;
  Elem<PntB>(id)->GetPt(&p, 0);
  EXPECT_NEAR(p.x, 600.0, 1e-6);
}

// A text with a construction history shows no orientation, width or height; OK leaves them.
TEST_F(DialoguesDessin, ATextWithAHistoryHidesItsGeometryFields) {
  const uint32_t id = UnTexte();
  {
    ElemBase* e = base_->GetElemBase(id);
    e->FlagON(kElemHistorique);
    base_->Unlock();
  }
  kivtest::DialogueScripte script(app_);
  std::vector<bool> montres;
  script
      .Etape([&] {
        for (const char* item : {"orie", "lart", "hauf", "haut", "sta3", "sta4"})
          montres.push_back(script.Item<platform::View>(item)->isShown());
      })
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(montres, std::vector<bool>(6, false));
}

// A room whose label text is gone keeps its new label template and mean height.
TEST_F(DialoguesDessin, ARoomWithoutLabelTextKeepsItsNewTemplate) {
  const uint32_t id = Ajouter(kTypeContourPiece, sizeof(ContourPiece), [](ElemBase* e) {
    static_cast<ContourPiece*>(e)->SetTexteBase("Room ^S");
  });
  kivtest::DialogueScripte script(app_);
  std::string montre;
  script.Etape([&] { montre = script.Item<platform::Control>("etiq")->text(); })
      .Mettre("text", "Kitchen ^0")
      .Mettre("haut", Texte_(250000))
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  // The dialog shows the label the template gives, not the template.
  EXPECT_EQ(montre.rfind("Room ", 0), 0u) << montre;
  EXPECT_EQ(montre.find('^'), std::string::npos) << montre;
  char modele[kTailleTextePiece] = {};
  auto* p = Elem<ContourPiece>(id);
  p->GetTexteBase(modele);
  EXPECT_STREQ(modele, "Kitchen ^0");
  EXPECT_DOUBLE_EQ(p->GetHauteurMoyenne(), 250000.0);
}

// A label placed by the room tools is built on its room: the template and mean height given in
// the room's dialog show in it at OK, its fields expanded.
TEST_F(DialoguesDessin, ARoomsLabelShowsTheNewTemplateAtOK) {
  const uint32_t piece = Ajouter(kTypeContourPiece, sizeof(ContourPiece), [](ElemBase* e) {
    static_cast<ContourPiece*>(e)->SetTexteBase("Room ^S");
  });
  const XVecteur3 normale(0, 0, 1);
  const XPoint3 origine(0, 0, 0);
  std::vector<PntC> refs(3);
  refs[0].Init(&normale);
  refs[1].Init(&origine);
  refs[2].Init(eSurElement, &origine, piece, 0, 0, 0);
  const std::vector<double> params{1000};
  const uint32_t total = sizeof(Texte) + kivtest::PlaceHistorique(refs, params);
  const uint32_t etiquette = Ajouter(kTypeTexte, total, [&](ElemBase* e) {
    auto* t = static_cast<Texte*>(e);
    t->SetTaille(total);
    t->SetStyleIndex(1);
    EXPECT_EQ(t->ExecuteHisto(kivtest::EcrireHistorique(t, kFnTxtPiece, refs, params)), 0);
  });
  auto genere = [&] {
    char texte[kTailleTextePiece] = {};
    Elem<ContourPiece>(piece)->GenererTexte(texte);
    return platform::macRomanToUtf16(texte);
  };
  ASSERT_EQ(Elem<Texte>(etiquette)->GetTexte(), genere());
  kivtest::DialogueScripte script(app_);
  script.Mettre("text", "Kitchen ^V / ^S").Mettre("haut", Texte_(250000)).Presser("okok");
  EXPECT_EQ(Editer(piece), 1);
  const std::u16string apres = Elem<Texte>(etiquette)->GetTexte();
  EXPECT_EQ(apres, genere());
  EXPECT_EQ(apres.rfind(u"Kitchen ", 0), 0u);
  EXPECT_EQ(apres.find(u'^'), std::u16string::npos);
}

// A mean height outside the field's limits (a negative one, one of a thousand kilometres) is
// refused as the field is left and at OK: the dialog stays and the room keeps its height; one
// inside is taken.
TEST_F(DialoguesDessin, ARoomsMeanHeightOutsideItsLimitsIsRefused) {
  const uint32_t id = Ajouter(kTypeContourPiece, sizeof(ContourPiece), [](ElemBase* e) {
    static_cast<ContourPiece*>(e)->SetTexteBase("Room ^S");
    static_cast<ContourPiece*>(e)->SetHauteurMoyenne(250000.0);
  });
  for (const char* texte : {"-50", "99999999"}) {
    SCOPED_TRACE(texte);
    for (int i = 0; i < 2; ++i) host_.dialogs().answerDialog(platform::fourCharCode("okok"));
    const size_t poses = host_.dialogs().posedDialogs().size();
    kivtest::DialogueScripte script(app_);
    bool ouvert = false;
    script.Mettre("haut", texte)
        .Presser("okok")
        .Etape([&] { ouvert = true; })
        .Presser("cncl");
    EXPECT_EQ(Editer(id), 0);
    EXPECT_TRUE(ouvert) << "the dialog closed";
    EXPECT_DOUBLE_EQ(Elem<ContourPiece>(id)->GetHauteurMoyenne(), 250000.0);
    const auto& posees = host_.dialogs().posedDialogs();
    ASSERT_GT(posees.size(), poses);
    const std::string message =
        platform::macRomanToUtf8(posees.back().initial.at(platform::fourCharCode("stat")).text);
    EXPECT_EQ(message.rfind("“Mean height” must lie between", 0), 0u) << message;
  }
  kivtest::DialogueScripte script(app_);
  script.Mettre("haut", Texte_(300000)).Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_DOUBLE_EQ(Elem<ContourPiece>(id)->GetHauteurMoyenne(), 300000.0);
}

TEST_F(DialoguesDessin, AngularDimensionOKWritesAngleAndTextAngleCancelNothing) {
  const uint32_t id = Ajouter(kTypeCotationA, sizeof(CotationA), [](ElemBase* e) {
    static_cast<CotationA*>(e)->Init(100, TAngle(0.5, 0.0), 100, XPoint3(0, 0, 0), XVecteur2(0, 0),
                                     0.0);
  });
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    script.Mettre("valu", "30").Mettre("tang", "15").Presser(ok ? "okok" : "cncl");
    std::string avant, apres;
    EXPECT_EQ(Editer(id, &avant, &apres), ok ? 1 : 0);
    if (!ok) {
      EXPECT_EQ(avant, apres);
      continue;
    }
    auto* c = Elem<CotationA>(id);
    EXPECT_NEAR(c->GetAngle().GetAngleDegres(), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(c->GetRotTexte(), 15.0);
    EXPECT_DOUBLE_EQ(c->GetLRap1(), 100.0);
  }
}

// The style pop-ups of the text, angular dimension and contour dialogs: their first item adds a
// style through its own dialog, posed within, and OK gives the element the style added.
TEST_F(DialoguesDessin, TheStylePopUpsOfTheDialogsAddAStyle) {
  InstallerDialoguesStyles();
  struct Cas {
    const char* nom;
    uint32_t id;
    const char* item;
    int16_t vueStyle;
    Liste* styles;
    std::function<uint32_t(ElemBase*)> style;
  };
  const Cas cas[] = {
      {"text", UnTexte(), "styl", kVueStyleTexte, base_->GetListeStyleTxt(),
       [](ElemBase* e) { return static_cast<Texte*>(e)->GetStyleIndex(); }},
      {"angular dimension",
       Ajouter(kTypeCotationA, sizeof(CotationA),
               [](ElemBase* e) {
                 static_cast<CotationA*>(e)->Init(100, TAngle(0.5, 0.0), 100, XPoint3(0, 0, 0),
                                                  XVecteur2(0, 0), 0.0);
               }),
       "styl", 1044, base_->GetListeStyleCot(),
       [](ElemBase* e) { return uint32_t(static_cast<CotationA*>(e)->GetStyleIndex()); }},
      {"contour", Ajouter(kTypeContour, sizeof(Contour), [](ElemBase*) {}), "hach",
       kVueStyleHachure, base_->GetListeHachure(), [](ElemBase* e) { return e->GetBrosse(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    kivtest::DialogueScripte script(app_);
    script.Choisir(c.item, 1).Mettre("name", "Ajout").Presser("okok").Presser("okok");
    EXPECT_EQ(Editer(c.id), 1);
    ASSERT_EQ(script.Posees().size(), 2u);
    EXPECT_EQ(script.Posees()[1], c.vueStyle);
    const uint32_t ajout = c.styles->GetNamedElementIndex("Ajout", 1);
    c.styles->Unlock();
    ASSERT_NE(ajout, 0u);
    EXPECT_EQ(c.style(Elem<ElemBase>(c.id)), ajout);
  }
  RetirerDialoguesStyles();
}

}  // namespace
