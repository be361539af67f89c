// The list entry dialogs in a document, answered by the scripted runner: a number typed outside
// its field's limits is refused with the field's message and the dialog stays open; the name
// dialogs of layers and saved views, the saved-section dialog with its plane count, the element
// parameter dialog and the library entry dialog write on OK only, and Cancel leaves the document's
// bytes as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/EnvironnementTrv.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "params/BlocParam.h"
#include "params/CoupeParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Text.h"
#include "platform/framework/ModalWindow.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/OutilsEssai.h"
#include "ui/BEditVal.h"
#include "ui/Binders.h"
#include "ui/DialoguesListes.h"
#include "ui/UBItem.h"

namespace {

using kivtest::Code;

class DialoguesListes : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    InitUBItem();
    InstallerDialoguesListes();
    platform::forgetPositions();
  }
  void TearDown() override {
    RetirerDialoguesListes();
    DocumentOutils::TearDown();
  }
  std::vector<uint8_t> Octets() { return kivtest::EcrireChunks(*base_); }
  // The texts of the message boxes posed so far.
  std::vector<std::string> Messages() {
    std::vector<std::string> textes;
    for (const auto& d : host_.dialogs().posedDialogs()) {
      auto it = d.initial.find(Code("stat"));
      if (d.templateNumber == 1056 && it != d.initial.end()) textes.push_back(it->second.text);
    }
    return textes;
  }
  ECalque* Calque(uint32_t id) {
    auto* c = static_cast<ECalque*>(base_->GetListeCalque()->GetElement(id));
    base_->GetListeCalque()->Unlock();
    return c;
  }
  std::string Nom(ElemListe* e) {
    char nom[256] = {};
    e->GetName(nom);
    return nom;
  }
};

// ---- Bad input --------------------------------------------------------------------------------

// The block dialog's reference field bound to a number kept between 0 and 100, and its window posed
// as the program poses it.
struct FenetreBornee {
  explicit FenetreBornee(platform::Application& app) {
    std::string erreur;
    fenetre = app.makeWindow(1030, nullptr, &erreur);
    EXPECT_NE(fenetre, nullptr) << erreur;
    modal = std::make_unique<platform::ModalWindow>(*fenetre);
    valeur.SetLimits(0, 100);
    IEdit(fenetre, Code("refe"), &valeur, nullptr);
  }
  platform::Window* fenetre = nullptr;
  std::unique_ptr<platform::ModalWindow> modal;
  ELong valeur{7};
};

TEST_F(DialoguesListes, ANumberOutsideItsLimitsIsRefusedAndTheDialogStaysOpen) {
  for (int i = 0; i < 3; ++i) host_.dialogs().answerDialog(Code("okok"));
  FenetreBornee f(app_);
  kivtest::DialogueScripte script(app_);
  bool ouvertApresOk = false;
  int32_t valeurApresOk = -1;
  script.Mettre("refe", "500")
      .Presser("okok")
      .Etape([&] {
        ouvertApresOk = !f.modal->dismissed();
        valeurApresOk = f.valeur.GetValeur();
      })
      .Etape([&] { app_.keyDown(platform::KeyEvent::ofChar(platform::kReturnChar)); })
      .Mettre("refe", "50")
      .Presser("okok");
  EXPECT_EQ(f.modal->pose(), Code("okok"));
  EXPECT_TRUE(ouvertApresOk);
  EXPECT_EQ(valeurApresOk, 7);
  EXPECT_EQ(f.valeur.GetValeur(), 50);
  // Leaving the field and pressing OK each showed the field's message with its name and limits.
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(platform::macRomanToUtf8(messages[0]), "“Reference” must lie between 0 and 100.");
}

// A text without a number is refused as a number outside the limits is, the message naming the
// field by its label and its limits; a number inside them closes the dialog.
TEST_F(DialoguesListes, LettersAreRefusedWithTheFieldsNameAndLimits) {
  struct Cas {
    const char* texte;
    const char* message;  // none: taken
  } cas[] = {
      {"abc", "“Reference” must be a number between 0 and 100."},
      {"-5", "“Reference” must lie between 0 and 100."},
      {"12", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    const size_t avant = Messages().size();
    // Refused, the message comes as the field is left and again at OK.
    if (c.message != nullptr)
      for (int i = 0; i < 2; ++i) host_.dialogs().answerDialog(Code("okok"));
    FenetreBornee f(app_);
    kivtest::DialogueScripte script(app_);
    bool ouvert = false;
    script.Mettre("refe", c.texte)
        .Presser("okok")
        .Etape([&] { ouvert = !f.modal->dismissed(); })
        .Presser("cncl");
    f.modal->pose();
    const std::vector<std::string> messages = Messages();
    if (c.message == nullptr) {
      EXPECT_FALSE(ouvert);
      EXPECT_EQ(messages.size(), avant);
      EXPECT_EQ(f.valeur.GetValeur(), 12);
    } else {
      EXPECT_TRUE(ouvert) << "the dialog closed";
      ASSERT_EQ(messages.size(), avant + 2);
      EXPECT_EQ(platform::macRomanToUtf8(messages.back()), c.message);
      EXPECT_EQ(f.valeur.GetValeur(), 7);
    }
  }
}

TEST_F(DialoguesListes, CancelIsNeverRefusedAndStoresNothing) {
  FenetreBornee f(app_);
  kivtest::DialogueScripte script(app_);
  script.Cibler("refe")
      .Etape([&] {
        auto* champ = dynamic_cast<BEditVal*>(f.fenetre->findSubView(Code("refe")));
        ASSERT_NE(champ, nullptr);
        champ->setText("-3");
        EXPECT_TRUE(champ->HorsLimites());
      })
      .Presser("cncl");
  EXPECT_EQ(f.modal->pose(), Code("cncl"));
  EXPECT_EQ(f.valeur.GetValeur(), 7);
  EXPECT_TRUE(Messages().empty());
}

// Which texts a field refuses, by kind: reals and lengths by their own parsers, integers before
// their clamping; a text left as shown, an empty one, one without a number and an angle never.
TEST_F(DialoguesListes, TheLimitsOfEachKindOfValue) {
  std::string erreur;
  platform::Window* w = app_.makeWindow(1030, nullptr, &erreur);
  ASSERT_NE(w, nullptr) << erreur;
  auto* champ = dynamic_cast<BEditVal*>(w->findSubView(Code("refe")));
  ASSERT_NE(champ, nullptr);
  EReel reel(0.5);
  reel.SetLimits(0.0, 1.0);
  ELBDD longueur(1000.0);
  longueur.SetLimits(0.0, 10000.0);
  EShort court(3);
  court.SetLimits(1, 3);
  EAngle angle(0.5);
  ELong horsBornes(5);  // limits do not re-clamp what it holds
  horsBornes.SetLimits(0, 3);
  struct Cas {
    EValue* valeur;
    const char* texte;
    bool refuse;
  } cas[] = {
      {&reel, "1.5", true},      {&reel, "0.25", false},   {&reel, "1e300", true},
      {&reel, "", false},        {&reel, "abc", false},    {&longueur, "-1", true},
      {&longueur, "5", false},   {&court, "4", true},      {&court, "0", true},
      {&court, "2.9", false},    {&court, "99999", true},  {&angle, "450", false},
      {&horsBornes, "5", false},  // the text shown
      {&horsBornes, "6", true},
  };
  for (const Cas& c : cas) {
    champ->Init(c.valeur, nullptr);
    champ->setText(c.texte);
    EXPECT_EQ(champ->HorsLimites(), c.refuse) << c.texte;
  }
  w->close();
}

// ---- Name dialogs -------------------------------------------------------------------------------

TEST_F(DialoguesListes, TheLayerNameDialogWritesOnOkAndRefusesAnEmptyName) {
  ECalque* calque = Calque(1);
  ASSERT_NE(calque, nullptr);
  const std::string avant = Nom(calque);
  const std::vector<uint8_t> octets = Octets();
  {
    kivtest::DialogueScripte script(app_);
    script.Mettre("name", "Walls").Presser("cncl");
    EXPECT_EQ(calque->Edit(doc_), 0);
    script.Mettre("name", "").Presser("okok");
    EXPECT_EQ(calque->Edit(doc_), 0);
    EXPECT_EQ(Octets(), octets);
    script.Mettre("name", "Walls").Presser("okok");
    EXPECT_EQ(calque->Edit(doc_), 1);
    EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1042, 1042, 1042}));
  }
  EXPECT_EQ(Nom(Calque(1)), "Walls");
  EXPECT_NE(avant, "Walls");
}

TEST_F(DialoguesListes, ANewLayerSettingIsNamedInItsDialog) {
  LReglageCalque* reglages = base_->GetReglageCalque();
  ASSERT_NE(reglages, nullptr);
  const uint32_t avant = reglages->GetNbElem();
  reglages->Unlock();
  kivtest::DialogueScripte script(app_);
  script.Mettre("name", "Plans").Presser("cncl");
  reglages->AddNewLCalque(doc_);
  EXPECT_EQ(reglages->GetNbElem(), avant);
  script.Mettre("name", "Plans").Presser("okok");
  reglages->AddNewLCalque(doc_);
  ASSERT_EQ(reglages->GetNbElem(), avant + 1);
  auto* nouveau = static_cast<EReglageCalque*>(reglages->GetElement(avant + 1));
  EXPECT_EQ(Nom(nouveau), "Plans");
  reglages->Unlock();
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1042, 1042}));
}

// A saved view has no dialog of its own: the named-entry dialog renames it, 31 characters at most.
TEST_F(DialoguesListes, ASavedViewIsRenamedThroughTheNamedEntryDialog) {
  EnvironnementTrv vue;
  vue.IEnvironnementTrv(nullptr);
  vue.SetName("Front");
  kivtest::DialogueScripte script(app_);
  script.Mettre("name", std::string(40, 'x')).Presser("okok");
  EXPECT_EQ(vue.Edit(doc_), 1);
  EXPECT_EQ(Nom(&vue), std::string(31, 'x'));
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1042});
}

// Each name dialog reopens where it was left; the layer's keeps a place of its own.
TEST_F(DialoguesListes, TheNameDialogsRememberTheirOwnPlaces) {
  EnvironnementTrv vue;
  vue.IEnvironnementTrv(nullptr);
  kivtest::DialogueScripte script(app_);
  script.Etape([&] { script.Fenetre()->moveTo(platform::Point{210, 160}, false); })
      .Presser("cncl");
  vue.Edit(doc_);
  const platform::Point modele = script.OuvertA();
  script.Presser("cncl");
  vue.Edit(doc_);
  EXPECT_EQ(script.OuvertA(), (platform::Point{210, 160}));
  script.Presser("cncl");
  Calque(1)->Edit(doc_);
  EXPECT_EQ(script.OuvertA(), modele);
}

// ---- Saved section ----------------------------------------------------------------------------

class DialogueCoupe : public DialoguesListes {
 protected:
  void SetUp() override {
    DialoguesListes::SetUp();
    CoupeParam p;
    p.fNbPlans.Set(1);
    p.fPlan[0].fDecalage.Set(100.0);
    ASSERT_EQ(base_->GetCoupeListe()->AddCoupeListe("Cut A", &p), 0);
  }
  ElemCoupe* Coupe() {
    CoupeListe* l = base_->GetCoupeListe();
    auto* c = static_cast<ElemCoupe*>(l->GetElement(l->GetNbElem()));
    base_->GetCoupeListe()->Unlock();
    return c;
  }
  bool Montre(kivtest::DialogueScripte& s, const char* id) {
    platform::View* v = s.Item<platform::View>(id);
    return v != nullptr && v->isShown();
  }
};

TEST_F(DialogueCoupe, OkWritesTheNameAndTheSectionParameters) {
  kivtest::DialogueScripte script(app_);
  script.Mettre("name", "Cut B")
      .Choisir("nbpl", 2)
      .Mettre("ofs1", "250")
      .Presser("m1_3")
      .Presser("hid0")
      .Presser("okok");
  EXPECT_EQ(Coupe()->Edit(doc_), 1);
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1075});
  CoupeParam* p = Coupe()->GetCoupeParam();
  EXPECT_EQ(Nom(Coupe()), "Cut B");
  EXPECT_EQ(p->fNbPlans.GetValeur(), 2);
  ELBDD attendu;
  char texte[] = "250";
  attendu.SetStr(texte);
  EXPECT_DOUBLE_EQ(p->fPlan[1].fDecalage.Get(), attendu.Get());
  EXPECT_EQ(p->fRendu[1].fMode, 3);
  EXPECT_EQ(p->fPlan[0].fCacher, 0);  // ticked by default
  EXPECT_DOUBLE_EQ(p->fPlan[0].fDecalage.Get(), 100.0);
}

TEST_F(DialogueCoupe, CancelAfterChangingThePlaneCountLeavesTheSectionAsItWas) {
  const std::vector<uint8_t> octets = Octets();
  kivtest::DialogueScripte script(app_);
  script.Choisir("nbpl", 3).Mettre("ofs2", "40").Presser("cncl");
  EXPECT_EQ(Coupe()->Edit(doc_), 0);
  EXPECT_EQ(Octets(), octets);
}

TEST_F(DialogueCoupe, OnePlaneShowsNoRowsOfTheOtherPlanesAndTheirSpaces) {
  kivtest::DialogueScripte script(app_);
  std::vector<bool> un, trois;
  auto releve = [&](std::vector<bool>& v) {
    for (const char* id : {"ofs0", "coi0", "coi1", "ofs1", "lmn2", "coi2", "coi3", "GRP2", "GRP3"})
      v.push_back(Montre(script, id));
  };
  script.Etape([&] { releve(un); }).Choisir("nbpl", 3).Etape([&] { releve(trois); }).Presser("cncl");
  Coupe()->Edit(doc_);
  EXPECT_EQ(un, (std::vector<bool>{true, true, true, false, false, false, false, false, false}));
  EXPECT_EQ(trois, std::vector<bool>(9, true));
}

// ---- Element parameters -------------------------------------------------------------------------

TEST_F(DialoguesListes, TheElementParameterDialogReplacesTheReferenceOnOkOnly) {
  BlocParam* bloc = doc_->GetPrefs()->fBlocParam;
  ASSERT_NE(bloc, nullptr);
  std::string titre;
  kivtest::DialogueScripte script(app_);
  script
      .Etape([&] {
        if (auto* t = script.Item<platform::Control>("stat")) titre = t->text();
      })
      .Mettre("refe", "12")
      .Presser("cncl");
  EXPECT_EQ(Edit(*bloc, doc_), 0);
  EXPECT_EQ(bloc->fReference.GetValeur(), 0);
  EXPECT_EQ(titre, GetKivMessage(bloc->GetTitre()));
  script.Mettre("refe", "12").Presser("okok");
  EXPECT_EQ(Edit(*bloc, doc_), 1);
  EXPECT_EQ(bloc->fReference.GetValeur(), 12);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1049, 1049}));
}

// ---- Library entry ------------------------------------------------------------------------------

TEST_F(DialoguesListes, ALibraryEntryWithoutRelativePathOffersTwoModesAndOpenStoresTheChoice) {
  ElemBddListe entree;
  entree.SetMode(kBddModeApplication);
  kivtest::DialogueScripte script(app_);
  bool fichier = true, libelle = false;
  script
      .Etape([&] {
        fichier = script.Item<platform::View>("file")->isShown();
        libelle = script.Item<platform::View>("lfon")->isShown();
      })
      .Presser("abso")
      .Presser("cncl");
  EXPECT_EQ(entree.Question(doc_), Code("cncl"));
  EXPECT_EQ(entree.GetMode(), kBddModeApplication);
  EXPECT_FALSE(fichier);
  EXPECT_TRUE(libelle);
  script.Presser("abso").Presser("open");
  EXPECT_EQ(entree.Question(doc_), Code("open"));
  EXPECT_EQ(entree.GetMode(), kBddModeAbsolu);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1058, 1058}));
}

}  // namespace
