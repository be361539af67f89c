// The style and unit dialogs in a document, answered by the scripted runner: OK writes what was
// typed and Cancel leaves the document's bytes as they were; an edited hatch rebuilds the display
// of every contour and room that uses it; a text style added from the dimension style's pop-up
// goes to that style, not to the next text; the unit dialog always gives the length unit back.
// Then the style pop-ups of the palette pages: a style added from the first item, a style in use
// that is not deleted.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "database/ElemTypes.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "foundation/ELBDD.h"
#include "foundation/UniteListe.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/PreferenceApp.h"
#include "params/TexteParam.h"
#include "platform/framework/Services.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "support/LocaleVirgule.h"
#include "tools/OutilsEssai.h"
#include "ui/ActionsStyles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/DialoguesStyles.h"
#include "ui/PalKiV.h"
#include "ui/TPictButton.h"
#include "ui/UIAtLaunch.h"

namespace {

class DialoguesStyles : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    platform::forgetPositions();
  }
  void TearDown() override {
    platform::keyboardState().modifierSource = nullptr;
    DocumentOutils::TearDown();
    ViderDemarrages();
  }

  std::vector<uint8_t> Octets() { return kivtest::EcrireChunks(*base_); }

  // An element of the kind made in the base, its brush (hatch style) given.
  uint32_t Ajouter(uint32_t code, uint32_t place, uint32_t brosse) {
    base_->Unlock();
    void* lieu = base_->GetNouveau(place);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(place);
    e->SetBrosse(brosse);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_->Unlock();
    return id;
  }
  ElemBase* E(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    base_->Unlock();
    return e;
  }
  // Edit of the style `id` of the list, as a pop-up or a list page opens it.
  template <class Style, class Liste>
  int16_t Editer(Liste* liste, uint32_t id) {
    auto* s = static_cast<Style*>(liste->GetElement(id));
    const int16_t r = s->Edit(doc_);
    liste->Unlock();
    return r;
  }
  // The palette `id` of the document posed as a scripted window, its page bound.
  std::unique_ptr<kivtest::DialogueScripte> Palette(int16_t id) {
    auto page = std::make_unique<kivtest::DialogueScripte>(app_, id, doc_);
    auto* palette = dynamic_cast<PalKiV*>(page->Fenetre());
    EXPECT_NE(palette, nullptr);
    if (palette != nullptr) {
      palette->Preparer();
      palette->MaxSize();
    }
    return page;
  }
  // The item of style `id` in a style pop-up: behind "New…" and the separator, in sorted order.
  static int16_t Position(Liste* liste, uint32_t id) {
    liste->Trier(1);
    int16_t p = 0;
    for (uint32_t i = 1, n = 0; i <= liste->GetNbElemTrier(); ++i) {
      ElemListe* e = liste->GetElementTrier(i);
      if (e == nullptr || e->EstEffacable()) continue;
      ++n;
      if (e->GetID() == id) p = static_cast<int16_t>(n + 2);
    }
    liste->Unlock();
    return p;
  }
  // The modifiers held while the pop-up action runs.
  void Tenir(platform::Modifiers m) {
    platform::keyboardState().modifierSource = [m] { return m; };
  }
};

// OK: the typed spacing and the pattern kind are written, and the contour and the room that use
// the style (not the contour with another hatch) rebuild their display lists. Cancel: same bytes.
// The sample is there from launch, before any text-style dialog was opened: two lines, the
// second ending in an inch mark.
TEST(TexteEchantillon, TheSampleHoldsItsTwoLinesFromLaunch) {
  EXPECT_STREQ(gSampleTexte.GetPtr(), "abcdefgh ABCDEFGH 0123456789\n1cm 1'2\"");
}

TEST_F(DialoguesStyles, HatchOKWritesAndRebuildsEveryContourKindThatUsesIt) {
  SHachureListe* hachures = base_->GetListeHachure();
  const uint32_t id = hachures->AddStyleHachure(0, kHachureLignes, "Essai", 0.5, 20000.0, 0.0, 0,
                                                0, 0, 0, "A", 1, 50000.0, 50000.0, 0.0, 0.0,
                                                50000.0, 50000.0, 0, nullptr);
  ASSERT_NE(id, 0u);
  const uint32_t contour = Ajouter(kTypeContour, sizeof(Contour), id);
  const uint32_t piece = Ajouter(kTypeContourPiece, sizeof(ContourPiece), id);
  const uint32_t autre = Ajouter(kTypeContour, sizeof(Contour), id + 1);
  for (uint32_t e : {contour, piece, autre}) E(e)->FlagOFF(kElemListeGL | kElemListeGreenGL);
  const std::vector<uint8_t> avant = Octets();
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    bool espacementMontre = false, brosseMontree = true;
    script.Etape([&] {
            espacementMontre = script.Item<platform::View>("pas_")->isShown();
            brosseMontree = script.Item<platform::View>("bros")->isShown();
          })
        .Mettre("pas_", "35")
        .Presser("ptrn")
        .Presser(ok ? "okok" : "cncl");
    EXPECT_EQ(Editer<StyleHachure>(hachures, id), ok ? 1 : 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{kVueStyleHachure});
    EXPECT_TRUE(espacementMontre);
    EXPECT_FALSE(brosseMontree);
    if (!ok) {
      EXPECT_EQ(Octets(), avant);
      continue;
    }
    StyleHachure* s = hachures->GetStyle(id);
    EXPECT_EQ(s->fType, kHachureMotifBitmap);
    ELBDD attendu(0.0);
    char trente5[] = "35";
    attendu.SetStr(trente5);
    EXPECT_DOUBLE_EQ(s->fPas, attendu.Get());
    hachures->Unlock();
    EXPECT_TRUE(E(contour)->Is(kElemListeGL | kElemListeGreenGL));
    EXPECT_TRUE(E(piece)->Is(kElemListeGL | kElemListeGreenGL));
    EXPECT_FALSE(E(autre)->Is(kElemListeGL));
  }
}

// A vector-pattern style shows only its angle and keeps its kind.
TEST_F(DialoguesStyles, AVectorPatternHatchShowsOnlyItsAngleAndKeepsItsKind) {
  SHachureListe* hachures = base_->GetListeHachure();
  const XPoint2 points[2] = {XPoint2(0, 0), XPoint2(1, 1)};
  const uint32_t id = hachures->AddStyleHachure(0, kHachureMotifVectoriel, "Motif", 0.0, 1.0, 0.0,
                                                0, 0, 0, 0, "A", 1, 50000.0, 50000.0, 0.0, 0.0,
                                                50000.0, 50000.0, 1, points);
  kivtest::DialogueScripte script(app_);
  std::vector<bool> montres;
  script.Etape([&] {
          for (const char* item : {"angl", "pas_", "deca", "bros", "hach", "patv"})
            montres.push_back(script.Item<platform::View>(item)->isShown());
        })
      .Presser("okok");
  EXPECT_EQ(Editer<StyleHachure>(hachures, id), 1);
  EXPECT_EQ(montres, (std::vector<bool>{true, false, false, false, true, false}));
  EXPECT_EQ(hachures->GetStyle(id)->fType, kHachureMotifVectoriel);
  hachures->Unlock();
}

// Ticking bold shows in the sample at once; OK writes the face and the height and marks the texts
// that may use the style; Cancel leaves the bytes.
TEST_F(DialoguesStyles, TextStyleOKWritesTheFaceAndHeightAndCancelNothing) {
  STxtListe* styles = base_->GetListeStyleTxt();
  const uint32_t id = styles->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times",
                                            "Times New Roman");
  ASSERT_NE(id, 0u);
  const uint32_t texte = Ajouter(kTypeTexte, sizeof(Texte), 0);
  E(texte)->FlagOFF(kElemModifie);
  const std::vector<uint8_t> avant = Octets();
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    int16_t faceEchantillon = 0;
    script.Presser("bold")
        .Etape([&] { faceEchantillon = script.Item<BEditVal>("text")->textStyle().face; })
        .Mettre("haut", "2")
        .Presser(ok ? "okok" : "cncl");
    EXPECT_EQ(Editer<StyleTexte>(styles, id), ok ? 1 : 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{kVueStyleTexte});
    EXPECT_EQ(faceEchantillon & 1, 1);
    if (!ok) {
      EXPECT_EQ(Octets(), avant);
      continue;
    }
    StyleTexte* s = styles->GetStyle(id);
    EXPECT_EQ(s->GetFace(), 1);
    EXPECT_DOUBLE_EQ(s->GetHauteurTexte(), 2000.0);
    styles->Unlock();
    EXPECT_TRUE(E(texte)->Is(kElemModifie));
  }
}

// 1498 writes the text styles to the file chosen, 1497 reads them back from one: the styles of the
// file take over the document's in order. A cancelled file dialog changes nothing.
TEST_F(DialoguesStyles, TextStylesWrittenToAFileAndReadBack) {
  STxtListe* styles = base_->GetListeStyleTxt();
  const uint32_t id = styles->AddStyleTexte(0, "Exporte", 3000.0, 3750.0, 1.0, 0, 1, 1, "Times",
                                            "Times New Roman");
  ASSERT_NE(id, 0u);
  const std::filesystem::path fichier = temp_.root() / "styles.txt";
  host_.dialogs().answerFile(fichier);
  EXPECT_TRUE(host_.chooseCommand(kCommandeExporterStylesTexte));
  std::ifstream lu(fichier);
  const std::string texte((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_NE(texte.find("Exporte"), std::string::npos) << texte;

  styles->GetStyle(id)->SetHauteurTexte(1000.0);
  styles->Unlock();
  host_.dialogs().cancelFile();
  EXPECT_TRUE(host_.chooseCommand(kCommandeImporterStylesTexte));
  EXPECT_DOUBLE_EQ(styles->GetStyle(id)->GetHauteurTexte(), 1000.0);
  styles->Unlock();
  host_.dialogs().answerFile(fichier);
  EXPECT_TRUE(host_.chooseCommand(kCommandeImporterStylesTexte));
  EXPECT_DOUBLE_EQ(styles->GetStyle(id)->GetHauteurTexte(), 3000.0);
  styles->Unlock();
  EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageIndisponible));
}

// The texts palette's last button reads the text styles from a file and, with Alt, writes them to
// one; the Drafting menu has both. Styles written by one document under a comma-decimal language
// are read by another under the C one, and the other way round, with their fractions.
TEST_F(DialoguesStyles, TextStylesMoveBetweenDocumentsWhateverTheLanguage) {
  std::vector<int32_t> duMenu;
  const platform::Menu* dessin = app_.bundle().findMenu(11);
  ASSERT_NE(dessin, nullptr);
  for (const platform::MenuItem& item : dessin->items)
    if (item.command == kCommandeImporterStylesTexte || item.command == kCommandeExporterStylesTexte)
      duMenu.push_back(item.command);
  EXPECT_EQ(duMenu, (std::vector<int32_t>{kCommandeImporterStylesTexte,
                                          kCommandeExporterStylesTexte}));

  kivtest::LocaleVirgule virgule(temp_.root() / "locales");
  if (!virgule.active()) GTEST_SKIP() << "no French locale could be made: " << virgule.sortie();
  auto langue = [](bool avecVirgule) {
    ASSERT_NE(setlocale(LC_NUMERIC, avecVirgule ? "fr_FR.UTF-8" : "C"), nullptr);
  };
  // The button of the document's texts palette, Alt held or not.
  auto bouton = [&](bool alt) {
    auto* palette = dynamic_cast<PalKiV*>(doc_->CreatePalWin(1023, nullptr, false));
    ASSERT_NE(palette, nullptr);
    palette->MaxSize();
    TPictButton* b = nullptr;
    for (const auto& v : palette->subViews())
      if (auto* p = dynamic_cast<TPictButton*>(v.get()); p != nullptr && p->GetPictID() == 1497)
        b = p;
    ASSERT_NE(b, nullptr);
    const platform::Modifiers m = alt ? platform::kOptionKey : platform::kNoModifier;
    platform::keyboardState().setModifiers(m);
    app_.idle(platform::IdlePhase::Begin);
    EXPECT_EQ(b->GetPictID(), alt ? 1498 : 1497);
    host_.click(*b, platform::Point{5, 5}, m);
    platform::keyboardState().setModifiers(platform::kNoModifier);
    app_.idle(platform::IdlePhase::Begin);
    app_.processCommands();
  };
  const std::filesystem::path fichier = temp_.root() / "styles.txt";
  for (bool ecritAvecVirgule : {true, false}) {
    SCOPED_TRACE(ecritAvecVirgule ? "written with commas" : "read with commas");
    STxtListe* styles = base_->GetListeStyleTxt();
    ASSERT_NE(styles->AddStyleTexte(0, "Exporte", 3250.5, 3750.25, 1.0, 0, 1, 1, "Times",
                                    "Times New Roman"),
              0u);
    const uint32_t nb = styles->GetNbElem();
    langue(ecritAvecVirgule);
    host_.dialogs().answerFile(fichier);
    if (ecritAvecVirgule)
      bouton(true);
    else
      EXPECT_TRUE(host_.chooseCommand(kCommandeExporterStylesTexte));
    Ouvrir();
    langue(!ecritAvecVirgule);
    host_.dialogs().answerFile(fichier);
    if (ecritAvecVirgule)
      EXPECT_TRUE(host_.chooseCommand(kCommandeImporterStylesTexte));
    else
      bouton(false);
    langue(false);
    styles = base_->GetListeStyleTxt();
    ASSERT_EQ(styles->GetNbElem(), nb);
    StyleTexte* s = styles->GetStyle(nb);
    char nom[256] = {};
    s->GetName(nom);
    EXPECT_STREQ(nom, "Exporte");
    EXPECT_DOUBLE_EQ(s->GetHauteurTexte(), 3250.5);
    EXPECT_DOUBLE_EQ(s->GetInterligne(), 3750.25);
    styles->Unlock();
  }
}

// The font pop-up lists the font table; a font the table lacks opens on its first font, and the
// font chosen is the style's after OK.
TEST_F(DialoguesStyles, TheTextStyleFontIsChosenFromTheFontTable) {
  platform::gfx::FixedFonts service({{"Courier", 22}, {"Times", 20}});
  Fontes fontes;
  fontes.Init(service);
  InstallerFontes(&fontes, &service);
  char deuxieme[256] = {};
  fontes.IndToName(2, deuxieme);
  STxtListe* styles = base_->GetListeStyleTxt();
  const uint32_t id =
      styles->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Nowhere", "Nowhere");
  // A font this system lacks is offered after the table's, named and chosen: OK keeps it, and
  // another font chosen replaces it.
  for (const bool choisir : {false, true}) {
    SCOPED_TRACE(choisir);
    kivtest::DialogueScripte script(app_);
    int16_t ouvert = 0, nb = 0;
    std::string montre;
    script.Etape([&] {
      auto* polices = script.Item<BPopMenu>("pol1");
      ouvert = polices->ItemCourant();
      nb = polices->NbItems();
      montre = polices->TexteFerme();
    });
    if (choisir) script.Choisir("pol1", 2);
    script.Presser("okok");
    EXPECT_EQ(Editer<StyleTexte>(styles, id), 1);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(ouvert, 3);
    EXPECT_NE(montre.find("Nowhere"), std::string::npos) << montre;
    EXPECT_STREQ(styles->GetStyle(id)->GetPoliceName(), choisir ? deuxieme : "Nowhere");
    styles->Unlock();
  }
  InstallerFontes(nullptr, nullptr);
}

// The first item of the dimension style's text style pop-up adds a text style, which becomes the
// dimension style's; the next text's style stays. OK also writes the flags, and the first unit
// item stores the document's unit (0). Cancel leaves the bytes.
TEST_F(DialoguesStyles, DimensionStyleTakesTheTextStyleAddedFromItsPopUp) {
  SCotListe* cotes = base_->GetListeStyleCot();
  STxtListe* textes = base_->GetListeStyleTxt();
  TexteParam& tp = *doc_->GetPrefs()->fTexteParam;
  tp.fStyle.Set(1);
  const uint32_t nbTextes = textes->GetNbElem();
  auto* s0 = static_cast<StyleCotation*>(cotes->GetElement(1));
  s0->SetUniteIndex(3);
  s0->FlagOFF(kCotCumu);
  const uint32_t styleAvant = s0->GetStyleTexteIndex();
  cotes->Unlock();
  const std::vector<uint8_t> avant = Octets();
  {
    kivtest::DialogueScripte script(app_);
    script.Presser("cumu").Choisir("unit", 1).Presser("cncl");
    EXPECT_EQ(Editer<StyleCotation>(cotes, 1), 0);
    EXPECT_EQ(Octets(), avant);
  }
  kivtest::DialogueScripte script(app_);
  uint32_t apresAnnulation = 0;
  script.Presser("cumu")
      .Choisir("unit", 1)
      .Choisir("styl", 1)  // an add cancelled: the style shown before stays
      .Presser("cncl")
      .Etape([&] { apresAnnulation = script.Item<BPopMenu>("styl")->GetVal(); })
      .Choisir("styl", 1)      // the text style dialog, posed within
      .Mettre("name", "Ajout")
      .Presser("okok")         // ends the text style dialog
      .Presser("okok");        // ends the dimension style dialog
  EXPECT_EQ(Editer<StyleCotation>(cotes, 1), 1);
  EXPECT_EQ(script.Posees(),
            (std::vector<int16_t>{kVueStyleCotation, kVueStyleTexte, kVueStyleTexte}));
  EXPECT_EQ(apresAnnulation, styleAvant);
  ASSERT_EQ(textes->GetNbElem(), nbTextes + 1);
  const uint32_t ajout = textes->GetNamedElementIndex("Ajout", 1);
  textes->Unlock();
  ASSERT_NE(ajout, 0u);
  auto* s = static_cast<StyleCotation*>(cotes->GetElement(1));
  EXPECT_EQ(s->GetStyleTexteIndex(), ajout);
  EXPECT_TRUE(s->Is(kCotCumu));
  EXPECT_EQ(s->GetUniteIndex(), 0);
  cotes->Unlock();
  EXPECT_EQ(tp.fStyle.GetValeur(), 1u);
}

// The try button shows the metre in the unit as edited; a denominator typed hides the sub-units
// box. Cancel then leaves the unit and gives the length unit back; OK writes the unit.
TEST_F(DialoguesStyles, TheUnitDialogTriesTheUnitAndGivesTheLengthUnitBack) {
  UniteListe* unites = gPref->fUniteListe;
  ASSERT_NE(unites, nullptr);
  const uint32_t id = unites->StoreUnite(ELBDD::GetUnit());
  ASSERT_NE(id, 0u);
  std::string nomAvant = ELBDD::GetUnit()->GetNamePtr();
  auto Unite_ = [&]() -> Unite& {
    Unite* u = static_cast<ElemUnite*>(unites->GetElement(id))->GetUnitePtr();
    unites->Unlock();
    return *u;
  };
  for (const bool ok : {false, true}) {
    kivtest::DialogueScripte script(app_);
    std::string echantillon;
    bool boite = true;
    script.Mettre("name", "Essai")
        .Mettre("fun0", "zz")
        .Mettre("frac", "8")
        .Presser("tstv")
        .Etape([&] {
          echantillon = script.Item<platform::Control>("valr")->text();
          boite = script.Item<platform::View>("azr0")->isShown();
        })
        .Presser(ok ? "okok" : "cncl");
    EXPECT_EQ(Editer<ElemUnite>(unites, id), ok ? 1 : 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{kVueDialogueUnite});
    EXPECT_NE(echantillon.find("zz"), std::string::npos) << echantillon;
    EXPECT_FALSE(boite);
    EXPECT_EQ(ELBDD::GetUnit()->GetNamePtr(), nomAvant);
    EXPECT_EQ(std::string(Unite_().GetNamePtr()), ok ? "Essai" : nomAvant);
    EXPECT_EQ(Unite_().Denominateur().GetValeur(), ok ? 8 : 0);
  }
}

// A palette drawn while the dialog's unit is in force (its Try shown, the dialog closing over the
// document) shows its lengths in the document's unit again once the dialog is cancelled.
TEST_F(DialoguesStyles, APaletteShowsTheLengthUnitAgainAfterTheUnitDialog) {
  UniteListe* unites = gPref->fUniteListe;
  ASSERT_NE(unites, nullptr);
  const uint32_t id = unites->StoreUnite(ELBDD::GetUnit());
  ASSERT_NE(id, 0u);
  auto page = Palette(1023);
  auto* hauteur = page->Item<platform::Control>("hau1");
  ASSERT_NE(hauteur, nullptr);
  const std::string avant = hauteur->text();
  kivtest::DialogueScripte script(app_);
  std::string pendant;
  script.Mettre("frac", "8")
      .Presser("tstv")
      .Etape([&] {
        UpdateValue(page->Fenetre(), 0);
        pendant = hauteur->text();
      })
      .Presser("cncl");
  EXPECT_EQ(Editer<ElemUnite>(unites, id), 0);
  EXPECT_NE(pendant, avant) << "the tried unit was not in force";
  EXPECT_EQ(hauteur->text(), avant);
}

// The contour page's hatch pop-up: its first item adds a hatch style, which the next contour takes.
TEST_F(DialoguesStyles, TheHatchPopUpAddsAStyleForTheNextContour) {
  ContourParam& c = *doc_->GetPrefs()->fContourParam;
  SHachureListe* hachures = base_->GetListeHachure();
  const uint32_t nb = hachures->GetNbElem();
  kivtest::DialogueScripte dialogues(app_);
  dialogues.Mettre("name", "Nouvelle").Presser("okok");
  auto page = Palette(1048);
  page->Choisir("hach", 1).Poser();
  EXPECT_EQ(dialogues.Posees(), std::vector<int16_t>{kVueStyleHachure});
  ASSERT_EQ(hachures->GetNbElem(), nb + 1);
  EXPECT_EQ(c.fHachure.GetValeur(), hachures->GetNamedElementIndex("Nouvelle", 1));
  hachures->Unlock();
}

// A text style added from the text page's pop-up starts from the style the page showed, not from
// the defaults, and becomes the style of the next text.
TEST_F(DialoguesStyles, ANewTextStyleStartsFromTheOneShown) {
  STxtListe* textes = base_->GetListeStyleTxt();
  TexteParam& tp = *doc_->GetPrefs()->fTexteParam;
  const uint32_t pouce = textes->AddStyleTexte(0, "Pouce", 2540.0, 3175.0, 0.8, 1, 1, 1, "Times",
                                               "Times New Roman");
  textes->Unlock();
  tp.fStyle.Set(pouce);
  kivtest::DialogueScripte dialogues(app_);
  dialogues.Mettre("name", "Nouveau").Presser("okok");
  auto page = Palette(1023);
  page->Choisir("styl", 1).Poser();
  EXPECT_EQ(dialogues.Posees(), std::vector<int16_t>{kVueStyleTexte});
  const uint32_t id = textes->GetNamedElementIndex("Nouveau", 1);
  ASSERT_NE(id, 0u);
  const StyleTexte* s = textes->GetStyle(id);
  EXPECT_NEAR(s->GetHauteurTexte(), 2540.0, 1e-6);
  EXPECT_NEAR(s->GetInterligne(), 3175.0, 1e-6);
  EXPECT_NEAR(s->GetLargeurSurHauteur(), 0.8, 1e-9);
  textes->Unlock();
  EXPECT_EQ(tp.fStyle.GetValeur(), id);
}

// Option-Shift on a text style that only a dimension style uses: refused, nothing deleted; on a
// style nothing uses: asked, deleted, and the next text takes the first style left.
TEST_F(DialoguesStyles, AStyleInUseIsNotDeletedFromItsPopUp) {
  STxtListe* textes = base_->GetListeStyleTxt();
  TexteParam& tp = *doc_->GetPrefs()->fTexteParam;
  const uint32_t utilise = textes->AddStyleTexte(0, "Cotes", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                 "Times", "Times New Roman");
  const uint32_t libre = textes->AddStyleTexte(0, "Libre", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times",
                                               "Times New Roman");
  SCotListe* cotes = base_->GetListeStyleCot();
  static_cast<StyleCotation*>(cotes->GetElement(1))->SetStyleTexteIndex(utilise);
  cotes->Unlock();
  Tenir(platform::kOptionKey | platform::kShiftKey);
  auto page = Palette(1023);
  host_.dialogs().answerDialog(platform::fourCharCode("okok"));  // the refusal
  page->Choisir("styl", Position(textes, utilise)).Poser();
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, 1056);
  EXPECT_FALSE(textes->GetStyle(utilise)->EstEffacable());
  textes->Unlock();

  host_.dialogs().answerDialog(platform::fourCharCode("okok"));  // the question
  page->Choisir("styl", Position(textes, libre)).Poser();
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 2u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[1].templateNumber, 1055);
  EXPECT_TRUE(textes->GetStyle(libre)->EstEffacable());
  textes->Unlock();
  EXPECT_NE(tp.fStyle.GetValeur(), libre);
  EXPECT_NE(tp.fStyle.GetValeur(), 0u);
}

// The dimension page's style pop-up: Option on a style opens its dialog; Option-Shift on a style
// that no dimension uses deletes it after the question, and the next dimension takes the first
// style left.
TEST_F(DialoguesStyles, TheDimensionPopUpEditsAndDeletesAStyle) {
  CotaParam& c = *doc_->GetPrefs()->fCotaParam;
  SCotListe* cotes = base_->GetListeStyleCot();
  cotes->Trier(1);
  const uint32_t cible = cotes->GetElementTrier(1)->GetID();
  const uint32_t suivant = cotes->GetElementTrier(2)->GetID();
  const bool cumul = static_cast<StyleCotation*>(cotes->GetElement(cible))->Is(kCotCumu);
  cotes->Unlock();
  Tenir(platform::kOptionKey);
  kivtest::DialogueScripte dialogues(app_);
  dialogues.Presser("cumu").Presser("okok");
  auto page = Palette(1014);
  page->Choisir("styl", Position(cotes, cible)).Poser();
  EXPECT_EQ(dialogues.Posees(), std::vector<int16_t>{kVueStyleCotation});
  EXPECT_NE(static_cast<StyleCotation*>(cotes->GetElement(cible))->Is(kCotCumu), cumul);
  cotes->Unlock();

  Tenir(platform::kOptionKey | platform::kShiftKey);
  host_.dialogs().answerDialog(platform::fourCharCode("okok"));  // the question
  page->Choisir("styl", Position(cotes, cible)).Poser();
  EXPECT_TRUE(static_cast<StyleCotation*>(cotes->GetElement(cible))->EstEffacable());
  cotes->Unlock();
  EXPECT_EQ(c.fStyle.GetValeur(), suivant);
}

// The dimension page's style pop-up shows the styles in the list's own order (that of the
// dimension style page), not sorted by name.
TEST_F(DialoguesStyles, TheDimensionPopUpKeepsTheListsOwnOrder) {
  SCotListe* cotes = base_->GetListeStyleCot();
  ASSERT_NE(cotes->AddStyleCotation(0, "Zeta", 1, 1, 1, 100.0, 0), 0u);
  ASSERT_NE(cotes->AddStyleCotation(0, "Alpha", 1, 1, 1, 100.0, 0), 0u);
  cotes->Trier(0);
  cotes->Unlock();
  auto page = Palette(1014);
  auto* styl = page->Item<BPopMenu>("styl");
  ASSERT_NE(styl, nullptr);
  styl->RestoreValue();
  int16_t zeta = 0, alpha = 0;
  for (int16_t i = 1; i <= styl->NbItems(); ++i) {
    if (styl->Item(i).texte == " Zeta") zeta = i;
    if (styl->Item(i).texte == " Alpha") alpha = i;
  }
  ASSERT_NE(zeta, 0);
  ASSERT_NE(alpha, 0);
  EXPECT_LT(zeta, alpha);
}

}  // namespace
