// The list views: counters, row colours, the current entry's mark and the rows a binding selects;
// the layer list's click zones and name filter; the drawing flag lists' mark column and the
// three-state cycle; the binders' class check and the refresh of bound items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ItemsEssai.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/DFlag.h"
#include "foundation/EValue.h"
#include "foundation/ListeTrier.h"
#include "foundation/Messages.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/UniteListe.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Recorder.h"
#include "ui/BControles.h"
#include "ui/BPopItem.h"
#include "ui/BTextListView.h"
#include "ui/Binders.h"
#include "ui/TKiVCalqueList.h"
#include "ui/TKiVDrawingFlagList.h"

namespace {

// A record that is in use while its counter is not 0, and a sorted list of them.
class FicheEssai : public SElemListe {
 public:
  void GetName(char* buffer) override { std::snprintf(buffer, 16, "%s", fNom); }
  bool EstAffichable() override { return fEfface == 0; }
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override {
    fEfface = 1;
    return 1;
  }
  int16_t IsNotUsed(void*) override { return GetCompteur() == 0 ? 1 : 0; }
  char fNom[16] = {};
  uint8_t fEfface = 0;
};

class ListeEssai : public ListeTrier {
 public:
  ListeEssai() { IListe(platform::fourCharCode("TEST"), nullptr, 10); }
  ~ListeEssai() override { Vider(); }
  void Ajout(const char* nom, int32_t compteur) {
    auto* f = new (GetNouveau(sizeof(FicheEssai))) FicheEssai;
    std::snprintf(f->fNom, sizeof f->fNom, "%s", nom);
    f->SetCompteur(compteur);
    f->SetTaille(sizeof(FicheEssai));
    f->SetTailleMax(sizeof(FicheEssai));
    AjouterNouveau();
  }
};

// Records whose uses are counted from a table, as a style's are counted from the database.
class ListeComptee : public ListeEssai {
 public:
  class Fiche : public FicheEssai {
   public:
    void MAJNbUsed(void*) override { SetCompteur(fUsages[GetID() - 1]); }
  };
  void Ajout(const char* nom) {
    auto* f = new (GetNouveau(sizeof(Fiche))) Fiche;
    std::snprintf(f->fNom, sizeof f->fNom, "%s", nom);
    f->SetTaille(sizeof(Fiche));
    f->SetTailleMax(sizeof(Fiche));
    AjouterNouveau();
  }
  static inline std::vector<int32_t> fUsages;
};

// An element of the given kind, for the family walks of the drawing counts.
class ElementGenre : public ElemBase {
 public:
  uint32_t GetType() const override { return fGenre; }
  uint32_t fGenre = 0;
};

using items_essai::Appels;
using items_essai::Items;
using kivtest::Code;
using platform::Point;

// A database whose layer list holds exactly the named layers, all active and displayed.
class Calques : public Items {
 protected:
  void SetUp() override {
    Items::SetUp();
    ASSERT_EQ(base_.IBaseDD(nullptr, 0, 0), 0);
  }
  LCalque& Remplir(std::initializer_list<const char*> noms) {
    LCalque& l = *base_.GetListeCalque();
    l.Vider();
    for (const char* nom : noms) EXPECT_NE(l.AddECalque(nom), 0u) << nom;
    l.Trier(0);
    return l;
  }
  // A press at `p` of the item, with modifiers.
  void Cliquer(kivtest::DialogueScripte& page, platform::View* item, Point p,
               platform::Modifiers mods = platform::kNoModifier) {
    const Point w = item->localToWindow(p);
    app_.mouseDown(*page.Fenetre(), w, mods);
    app_.mouseUp(*page.Fenetre(), w, mods);
    app_.processCommands();
  }
  std::vector<std::string> Affiches(TKiVCalqueList* liste) {
    std::vector<std::string> noms;
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
      char nom[40] = {};
      if (ECalque* c = liste->CalqueA(r)) c->GetName(nom);
      noms.emplace_back(nom);
    }
    base_.GetListeCalque()->Unlock();
    return noms;
  }
  BaseDD base_;
};

TEST(TexteCompteurs, CountersInFullInThousandsAndInMillions) {
  const struct {
    uint32_t n;
    const char* texte;
  } cas[] = {{0, "[0]"},
             {999999, "[999999]"},
             {1000000, "[1000K]"},
             {1500000, "[1500K]"},
             {999999999, "[999999K]"},
             {1000000000, "[1000M]"},
             {2500000000u, "[2500M]"}};
  for (const auto& k : cas) EXPECT_EQ(TexteCompteur(k.n), k.texte) << k.n;
  EXPECT_EQ(TexteOctets(1234567), "[1234K]");
  EXPECT_EQ(TexteOctets(999999), "[999999]");
}

TEST_F(Calques, RowsAlternateWhiteAndPaleBlueAndTheSelectionIsHighlighted) {
  auto page = Page(9003);
  LCalque& l = Remplir({"A", "B", "C", "D", "E", "F"});
  EUShort courant(3);
  ASSERT_EQ(IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr), 0);
  auto* liste = page->Item<BListElemListe>("LIST");
  ASSERT_EQ(liste->NbLignes(), 6);
  liste->ViderSelection();
  for (int32_t r = 1; r <= 6; ++r)
    EXPECT_EQ(liste->CouleurFond(r), r % 2 == 1 ? BTextListView::kBlanc : BTextListView::kBleuPale)
        << r;
  liste->SelectionnerLigne(2, false);
  EXPECT_EQ(liste->CouleurFond(2), BTextListView::kSurligne);
}

// A list bound while its whole window is still to be drawn (a window shown again): the update
// that highlights the selected row draws every row, and only that row looks selected.
TEST_F(Calques, BindingAListInAWindowToDrawHighlightsOnlyTheSelectedRow) {
  auto page = Page(9003);
  LCalque& l = Remplir({"A", "B", "C", "D", "E", "F"});
  platform::gfx::Recorder port;
  host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
    return v.identifier() == Code("LIST") ? &port : nullptr;
  });
  for (uint16_t choisie : {1, 4}) {
    port.clearLog();
    page->Fenetre()->invalidateAll();
    EUShort courant(choisie);
    ASSERT_EQ(IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr), 0);
    auto* liste = page->Item<BListElemListe>("LIST");
    ASSERT_EQ(liste->NbLignes(), 6);
    // The fill of each row as drawn (the first fill is the list's white ground).
    std::vector<CouleurLigne> fonds;
    for (const platform::gfx::Record& r : port.only("fillRect"))
      if (r.args.size() >= 4 && r.args[3] == kHauteurLigne)
        fonds.push_back(CouleurLigne{r.fill[0], r.fill[1], r.fill[2]});
    ASSERT_EQ(fonds.size(), 6u) << choisie;
    for (int32_t r = 1; r <= 6; ++r)
      EXPECT_EQ(fonds[size_t(r - 1)], r == choisie ? BTextListView::kSurligne
                                     : r % 2 == 1   ? BTextListView::kBlanc
                                                    : BTextListView::kBleuPale)
          << choisie << " row " << r;
  }
  host_.setSurfaceSource(nullptr);
}

// A Shift-click extends the selection from the anchor row: the anchor follows its row when rows
// are added above it and is dropped with it when the rows at the end are removed.
TEST_F(Calques, TheShiftClickAnchorFollowsItsRow) {
  auto page = Page(9003);
  LCalque& l = Remplir({"A", "B", "C", "D", "E", "F"});
  EUShort courant(1);
  ASSERT_EQ(IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr), 0);
  auto* liste = page->Item<BListElemListe>("LIST");
  ASSERT_EQ(liste->NbLignes(), 6);
  auto choisies = [&] {
    std::vector<int32_t> r;
    for (int32_t i = 1; i <= liste->NbLignes(); ++i)
      if (liste->EstSelectionnee(i)) r.push_back(i);
    return r;
  };
  liste->SelectionnerLigne(6, false);
  liste->SupprimerLignesFin(3);
  liste->ClicCellule(2, platform::kShiftKey);
  EXPECT_EQ(choisies(), std::vector<int32_t>{2});
  // The anchor (row 2) moves down with two rows added above it.
  liste->InsererLignes(1, 2);
  liste->ClicCellule(5, platform::kShiftKey);
  EXPECT_EQ(choisies(), (std::vector<int32_t>{4, 5}));
}

TEST_F(Calques, TheMarkFollowsTheBoundIdentifierWhateverTheSortedRow) {
  auto page = Page(9003);
  LCalque& l = Remplir({"E", "D", "C", "B", "A"});
  EUShort courant(2);
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
  auto* liste = page->Item<BListElemListe>("LIST");
  l.Trier(1);  // by name: A, B, C, D(2), E
  EXPECT_EQ(liste->GetItemText(4), std::string("\xC3 D"));
  EXPECT_EQ(liste->GetItemText(1), "   A");
  EXPECT_EQ(liste->GetItemText(9), "");
  // A click stores the clicked entry's identifier.
  Appels::Zero();
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, &Appels::Proc);
  l.Trier(1);
  Cliquer(*page, liste, Point{40, 16 * 4 + 8});  // row 5: E, identifier 1
  EXPECT_EQ(courant.GetValeur(), 1);
  EXPECT_EQ(Appels::n, 1);
}

// A library list names its files by their own names, whatever Mac Roman holds of them; two of the
// same name are told apart by their folders.
TEST_F(Calques, ALibraryListNamesItsFilesAsTheyAreNamed) {
  auto page = Page(9003);
  BddListe l;
  ASSERT_EQ(l.IListe(kBddHui, nullptr, 10), 0);
  const std::string nom = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  for (const char* dossier : {"/plans", "/other"}) {
    const std::string chemin = platform::pathToColonName(std::filesystem::path(dossier) / nom);
    ElemBddListe e;
    e.IElemBddListe(TFileName(chemin.c_str(), false, 0), kBddModeAbsolu, kBddHui);
    ASSERT_NE(l.Ajouter(&e), 0u);
    e.OublierBase();
    l.Unlock();
  }
  l.Trier(1);
  l.Unlock();
  EUShort courant(0);
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
  auto* liste = page->Item<BListElemListe>("LIST");
  EXPECT_EQ(platform::shownTextToUtf8(liste->GetItemText(1)), "   " + nom + " \u2014 other");
  EXPECT_EQ(platform::shownTextToUtf8(liste->GetItemText(2)), "   " + nom + " \u2014 plans");
}

TEST_F(Calques, BindingAListSelectsTheRowOfTheValueWhenItExists) {
  auto page = Page(9003);
  LCalque& l = Remplir({"A", "B", "C"});
  auto* liste = page->Item<BListElemListe>("LIST");
  const struct {
    int16_t valeur;
    int32_t ligne;
  } cas[] = {{2, 2}, {0, 0}, {3, 3}, {7, 0}};
  for (const auto& k : cas) {
    EShort valeur(k.valeur);
    IListElemListe(page->Fenetre(), Code("LIST"), &valeur, &l, nullptr);
    EXPECT_EQ(liste->PremiereSelection(), k.ligne) << k.valeur;
  }
  // Re-filled after an entry was added: the first selected row stays selected.
  EShort valeur(2);
  IListElemListe(page->Fenetre(), Code("LIST"), &valeur, &l, nullptr);
  l.AddECalque("D");
  EXPECT_EQ(IListElemListe(page->Fenetre(), Code("LIST"), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(liste->NbLignes(), 4);
  EXPECT_EQ(liste->PremiereSelection(), 2);
}

TEST_F(Calques, ClickZonesSetTheStateOfTheClickedLayer) {
  auto page = Page(9003);
  Remplir({"A", "B", "C"});
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  ASSERT_EQ(liste->NbLignes(), 3);
  const int32_t R = liste->frame().width();
  const struct {
    int32_t recul;
    int16_t etat;
  } cas[] = {{20, kCalqueVisible}, {10, kCalqueCache}, {35, kCalqueActif}, {50, kCalqueActif}};
  // The layer was active; each click acts on row 2 (layer B).
  for (const auto& k : cas) {
    Cliquer(*page, liste, Point{R - k.recul, 16 + 8});
    EXPECT_EQ(liste->CalqueA(2)->GetState(), k.etat) << k.recul;
    EXPECT_EQ(liste->CalqueA(1)->GetState(), kCalqueActif);
    base_.GetListeCalque()->Unlock();
  }
  EXPECT_EQ(liste->ZoneClic(R - 50), 0);
  EXPECT_EQ(liste->DerniereSelection(), 2);
}

// More rows than the list shows: the wheel and the scroll bar scroll them, a click and the click
// zones take the row under the pointer, and a row selected from the program comes into view.
TEST_F(Calques, RowsBeyondTheViewScrollAndAClickTakesTheRowShown) {
  auto page = Page(9003);
  std::vector<std::string> noms;
  for (int i = 0; i < 40; ++i) noms.push_back("L" + std::to_string(100 + i));
  LCalque& l = *base_.GetListeCalque();
  l.Vider();
  for (const std::string& n : noms) ASSERT_NE(l.AddECalque(n.c_str()), 0u);
  l.Trier(0);
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  ASSERT_EQ(liste->NbLignes(), 40);
  const int32_t vus = liste->NbLignesVisibles();
  ASSERT_LT(vus, 40);
  ASSERT_EQ(liste->PremiereLigneMontree(), 1);
  // The bar shows at the right edge; the rows give it their width.
  const auto& sous = liste->subViews();
  ASSERT_EQ(sous.size(), 1u);
  auto* barre = dynamic_cast<platform::ScrollBar*>(sous[0].get());
  ASSERT_NE(barre, nullptr);
  EXPECT_TRUE(barre->isShown());
  EXPECT_EQ(barre->maximum(), 40 - vus);
  const int32_t R = liste->LargeurLignes();
  EXPECT_EQ(R, liste->frame().width() - barre->frame().width());

  // One notch down: three rows; the top row shown is the fourth, and a click there takes it.
  app_.mouseWheel(*page->Fenetre(), liste->localToWindow(Point{10, 10}), 0, -120,
                  platform::kNoModifier);
  EXPECT_EQ(liste->PremiereLigneMontree(), 4);
  EXPECT_EQ(liste->RectCellule(4).top, 0);
  Cliquer(*page, liste, Point{10, 8});
  EXPECT_EQ(liste->DerniereSelection(), 4);
  // The hide zone of the top row shown acts on that row's layer.
  Cliquer(*page, liste, Point{R - 10, 8});
  EXPECT_EQ(liste->CalqueA(4)->GetState(), kCalqueCache);
  EXPECT_EQ(liste->CalqueA(1)->GetState(), kCalqueActif);
  base_.GetListeCalque()->Unlock();

  // The bar's page area below the thumb scrolls by a page; the wheel stops at the last row.
  barre->trackScrollBar(platform::ScrollBar::kPageDownPart);
  EXPECT_EQ(liste->PremiereLigneMontree(), std::min(4 + vus, 40 - vus + 1));
  for (int i = 0; i < 20; ++i)
    app_.mouseWheel(*page->Fenetre(), liste->localToWindow(Point{10, 10}), 0, -120,
                    platform::kNoModifier);
  EXPECT_EQ(liste->PremiereLigneMontree(), 40 - vus + 1);
  EXPECT_EQ(liste->LigneA(Point{10, (vus - 1) * kHauteurLigne + 2}), 40);

  // A row chosen from the program, out of sight above, is brought into view.
  liste->SelectionnerLigne(2, false);
  EXPECT_EQ(liste->PremiereLigneMontree(), 2);
}

TEST_F(Calques, ShiftActsOnTheSelectedRowsAndOptionOnEveryLayer) {
  auto page = Page(9003);
  Remplir({"A", "B", "C", "D", "E"});
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  const int32_t R = liste->frame().width();
  for (int32_t r : {1, 2, 4}) liste->SelectionnerLigne(r, true);
  Cliquer(*page, liste, Point{R - 10, 3 * 16 + 8}, platform::kShiftKey);
  std::vector<int16_t> etats;
  for (int32_t r = 1; r <= 5; ++r) etats.push_back(liste->CalqueA(r)->GetState());
  base_.GetListeCalque()->Unlock();
  // Shift keeps the selection (rows 1, 2 and 4) and hides all three.
  EXPECT_EQ(etats, (std::vector<int16_t>{3, 3, 1, 3, 1}));
  EXPECT_EQ(liste->CalqueA(1)->GetMarqueListe(), 1);
  EXPECT_EQ(liste->CalqueA(3)->GetMarqueListe(), 0);
  base_.GetListeCalque()->Unlock();
  Cliquer(*page, liste, Point{R - 10, 2 * 16 + 8}, platform::kOptionKey);
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(liste->CalqueA(r)->GetState(), kCalqueCache) << r;
  base_.GetListeCalque()->Unlock();
}

TEST_F(Calques, TheNameFilterKeepsMatchingLayersInPrefixOrSubstringMode) {
  const struct {
    const char* nom;
    const char* motif;
    bool prefixe, garde;
  } cas[] = {{"BATI", "B*", true, true},  {"B1", "B*", true, true},   {"AB", "B*", true, false},
             {"AB", "B*", false, false},  {"ABC", "B*", false, true}, {"AB", "ABC", true, false},
             {"AB", "ABC", false, false}, {"AB", "", true, true},     {"B", "B*", true, true}};
  for (const auto& k : cas)
    EXPECT_EQ(TKiVCalqueList::Correspond(k.nom, k.motif, k.prefixe), k.garde)
        << k.nom << " " << k.motif << " " << k.prefixe;

  auto page = Page(9003);
  Remplir({"bati", "AB", "B1", "C"});
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  liste->Cache("b*", true);
  EXPECT_EQ(Affiches(liste), (std::vector<std::string>{"B1", "bati"}));
  // Filters combine: what is hidden stays hidden.
  liste->Cache("", true);
  EXPECT_EQ(liste->NbLignes(), 2);
}

TEST_F(Calques, ACheckMarkClickActsOnEverySelectedRowAndANameClickOnNone) {
  auto page = Page(9003);
  LCalque& l = Remplir({"1", "2", "3", "4", "5"});
  DFlag jeu;
  jeu.SetON(4);
  jeu.SetON(2);
  IDrawingFlagList(page->Fenetre(), Code("drfl"), &jeu, &l, nullptr);
  auto* liste = page->Item<TKiVDrawingFlagList>("drfl");
  liste->SelectionnerLigne(2, false);
  liste->SelectionnerLigne(4, true);
  Cliquer(*page, liste, Point{60, 3 * 16 + 8});  // on the name of row 4
  EXPECT_TRUE(jeu.IsOn(2));
  EXPECT_TRUE(jeu.IsOn(4));
  liste->SelectionnerLigne(2, false);
  liste->SelectionnerLigne(4, true);
  Cliquer(*page, liste, Point{6, 3 * 16 + 8});  // on the mark of row 4
  EXPECT_FALSE(jeu.IsOn(2));
  EXPECT_FALSE(jeu.IsOn(4));
  EXPECT_TRUE(jeu.IsOn(1));
  EXPECT_EQ(liste->PremiereSelection(), 2);  // the selection was kept
}

// The drawings page shows each drawing's bytes right of its name, in thousands above 999999,
// flush right before the mark column; the name is cut before the count's column.
TEST_F(Calques, TheDrawingsPageShowsEachDrawingsBytes) {
  auto page = Page(9003);
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  DListe& dessins = *base.GetDrawingListe();
  ASSERT_EQ(dessins.AddDListe("Court", nullptr), 0);
  ASSERT_EQ(dessins.AddDListe("Un nom de dessin bien trop long pour sa colonne", nullptr), 0);
  dessins.Unlock();
  const uint32_t nb = dessins.GetNbElem();
  ASSERT_GE(nb, 2u);
  // The two drawings added, small and large.
  auto attendu = [&](uint32_t d) { return d == nb - 1 ? "[5400]" : d == nb ? "[1234K]" : "[0]"; };
  for (uint32_t d = 1; d <= nb; ++d)
    static_cast<ElemD*>(dessins.GetElement(d))
        ->SetTailleUtilisee(d == nb - 1 ? 5400 : d == nb ? 1234567 : 0);
  dessins.Unlock();
  dessins.Trier(0);
  auto item = std::make_unique<TKiVDrawingFlagList0>();
  item->setIdentifier(Code("drf0"));
  item->setSignature(kSignatureDrawingFlagList0);
  item->setFrame(platform::Rect{300, 230, 500, 310});
  page->Fenetre()->addSubView(std::move(item));
  ASSERT_EQ(IDrawingFlagList0(page->Fenetre(), Code("drf0"), &base.GetDrawingSet(), &dessins,
                              nullptr),
            0);
  auto* liste = page->Item<TKiVDrawingFlagList0>("drf0");
  ASSERT_EQ(liste->NbLignes(), static_cast<int32_t>(nb));
  for (int32_t ligne = 1; ligne <= liste->NbLignes(); ++ligne) {
    const std::string compte = attendu(liste->DessinA(ligne));
    SCOPED_TRACE(compte);
    const platform::Rect r{0, 0, 200, 16};
    platform::gfx::Recorder rec;
    liste->DrawCell(&rec, ligne, r);
    int vus = 0;
    for (const auto& t : rec.only("showText")) {
      if (t.text == platform::macRomanToUtf16(compte)) {
        ++vus;
        EXPECT_GE(t.args.at(0), r.right - 60 + 2);
        EXPECT_LE(t.args.at(0) + 6.0 * double(compte.size()), r.right - 12 - 2 + 0.5);
      } else {
        ASSERT_TRUE(t.clipped) << "the name runs under the count";
        EXPECT_LE(t.clip[0] + t.clip[2], r.right - 62 - 2);
      }
    }
    EXPECT_EQ(vus, 1);
  }
}

TEST_F(Calques, AThreeStateRowCyclesMixedLeftJoinedAndBackToUndecided) {
  auto page = Page(9003);
  LCalque& l = Remplir({"1", "2", "3"});
  DFlag jeu, indecis;
  jeu.SetFlag(0, 0);
  indecis.SetFlag(0, 0);
  jeu.SetON(1);
  indecis.SetON(2);
  IDrawingFlagList3(page->Fenetre(), Code("drf3"), &jeu, &indecis, &l, nullptr);
  auto* liste = page->Item<TKiVDrawingFlagList3>("drf3");
  EXPECT_EQ(liste->GetEtat(1), kEtatDansLeJeu);
  EXPECT_EQ(liste->GetEtat(2), kEtatMixte);
  EXPECT_EQ(liste->GetEtat(3), kEtatHorsDuJeu);
  const struct {
    int16_t etat;
    bool dans, indecise;
  } suite[] = {
      {kEtatHorsDuJeu, false, false}, {kEtatDansLeJeu, true, false}, {kEtatMixte, false, true}};
  for (const auto& k : suite) {
    Cliquer(*page, liste, Point{6, 16 + 8});
    EXPECT_EQ(liste->GetEtat(2), k.etat);
    EXPECT_EQ(jeu.IsOn(2), k.dans);
    EXPECT_EQ(indecis.IsOn(2), k.indecise);
  }
  EXPECT_EQ(liste->GetEtat(1), kEtatDansLeJeu);
}

// Records kept as they are in use are named to the user; the last one kept says nothing.
TEST_F(Calques, DeletingEveryRowKeepsRecordsInUseAndTheLastOne) {
  ResSTR messages(1999);
  ResSTR* messagesAvant = std::exchange(gMess, &messages);
  auto page = Page(9003);
  const struct {
    std::vector<std::pair<const char*, int32_t>> fiches;
    std::vector<std::string> restent;
    const char* dit;
  } cas[] = {{{{"A", 0}, {"B", 3}, {"C", 0}, {"D", 2}, {"E", 0}}, {"   B", "   D"}, "\"B\", \"D\""},
             {{{"A", 0}, {"B", 0}, {"C", 0}}, {"\xC3 A"}, nullptr}};  // A is the current entry
  for (const auto& k : cas) {
    const size_t poses = host_.dialogs().posedDialogs().size();
    ListeEssai l;
    for (const auto& [nom, compteur] : k.fiches) l.Ajout(nom, compteur);
    l.Trier(0);
    EUShort courant(1);
    IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
    auto* liste = page->Item<BListElemListe>("LIST");
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) liste->SelectionnerLigne(r, true);
    liste->Delete();
    std::vector<std::string> textes;
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) textes.push_back(liste->GetItemText(r));
    EXPECT_EQ(textes, k.restent);
    EXPECT_TRUE(l.IsModified());
    EXPECT_EQ(liste->PremiereSelection(), 0);
    const auto& dialogues = host_.dialogs().posedDialogs();
    if (k.dit == nullptr) {
      EXPECT_EQ(dialogues.size(), poses);
    } else {
      ASSERT_EQ(dialogues.size(), poses + 1);
      const std::string texte = dialogues.back().initial.at(Code("stat")).text;
      EXPECT_NE(texte.find(k.dit), std::string::npos) << texte;
      EXPECT_NE(texte.find("still in use"), std::string::npos) << texte;
    }
    IListElemListe(page->Fenetre(), Code("LIST"), &courant, nullptr, nullptr);  // unbind
  }
  gMess = messagesAvant;
}

// Units answer 0 when marked deleted: their rows go all the same, and no row shows a deleted unit
// or opens it; the current unit stays.
TEST_F(Calques, DeletedUnitsLeaveNoRowBehind) {
  struct Courante : ServicesProgramme {
    uint32_t IDUniteCourante() override { return 2; }
  } courante;
  ServicesProgramme::Installer(&courante);
  auto page = Page(9003);
  UniteListe l;
  ASSERT_EQ(l.IListe(Code("UNIT"), nullptr, 10), 0);
  ASSERT_FALSE(l.AddSomeUnit());
  l.Trier(0);
  EUShort courant(2);
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
  auto* liste = page->Item<BListElemListe>("LIST");
  ASSERT_EQ(liste->NbLignes(), 26);
  for (int32_t r : {1, 2, 3, 26}) liste->SelectionnerLigne(r, true);
  liste->Delete();
  EXPECT_EQ(liste->NbLignes(), 23);
  EXPECT_EQ(l.GetNbElemTrier(), 23u);
  for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
    ElemListe* e = liste->RecordA(r);
    ASSERT_NE(e, nullptr) << r;
    EXPECT_FALSE(e->EstEffacable()) << r;
    EXPECT_NE(e->GetID(), 1u);
    EXPECT_NE(e->GetID(), 3u);
    l.Unlock();
  }
  EXPECT_EQ(liste->GetItemText(1), "\xC3 X mm");  // the current unit, kept
  EXPECT_TRUE(l.IsModified());
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, nullptr, nullptr);  // unbind
  ServicesProgramme::Installer(nullptr);
}

// Adding a record selects the row that shows it in the sorted list, and binds its identifier.
TEST_F(Calques, AnAddedRecordIsSelectedAtItsSortedRow) {
  class ListeAjout : public ListeEssai {
   public:
    uint32_t DialAdd(TKivDoc*) override {
      Ajout(fNom, 0);
      return GetNbElem();
    }
    const char* fNom = "";
  };
  auto page = Page(9003);
  const struct {
    int16_t ordre;
    const char* nom;
    int32_t ligne;  // of the new record, identifier 4
  } cas[] = {{kTriNomCroissant, "B", 2}, {kTriNomDecroissant, "B", 3}, {kTriAucun, "B", 4},
             {kTriNomCroissant, "0", 1}};
  for (const auto& k : cas) {
    ListeAjout l;
    for (const char* nom : {"A", "C", "D"}) l.Ajout(nom, 0);
    l.Trier(k.ordre);
    l.fNom = k.nom;
    EUShort courant(1);
    IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
    auto* liste = page->Item<BListElemListe>("LIST");
    liste->Add();
    EXPECT_EQ(liste->NbLignes(), 4) << k.ordre;
    EXPECT_EQ(liste->PremiereSelection(), k.ligne) << k.ordre << k.nom;
    EXPECT_EQ(courant.GetValeur(), 4) << k.ordre << k.nom;
    IListElemListe(page->Fenetre(), Code("LIST"), &courant, nullptr, nullptr);  // unbind
  }
}

// A double click on the second row opens the name dialog; OK renames the layer to at most 31
// characters, while Cancel, or OK on an emptied field, keeps its name.
TEST_F(Calques, ADoubleClickRenamesTheLayerToAtMost31CharactersButNeverToNothing) {
  const std::string long_(40, 'N');
  const struct {
    uint32_t bouton;
    std::string texte;
    std::string attendu;
  } cas[] = {
      {platform::fourCharCode("okok"), long_, long_.substr(0, 31)},
      {platform::fourCharCode("okok"), "Walls", "Walls"},
      {platform::fourCharCode("okok"), "", "B"},
      {platform::fourCharCode("cncl"), "Walls", "B"},
  };
  int32_t x = 20;  // each case's pair of clicks a little to the right of the last one's
  for (const auto& k : cas) {
    SCOPED_TRACE(testing::Message() << std::hex << k.bouton << " '" << k.texte << "'");
    x += 8;
    auto page = Page(9003);
    Remplir({"A", "B"});
    ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
    auto* liste = page->Item<TKiVCalqueList>("layl");
    host_.dialogs().answerDialog(
        k.bouton, {{platform::fourCharCode("name"), platform::ItemValue::ofText(k.texte)}});
    Cliquer(*page, liste, Point{x, 16 + 8});
    Cliquer(*page, liste, Point{x, 16 + 8});
    EXPECT_EQ(Affiches(liste), (std::vector<std::string>{"A", k.attendu}));
    EXPECT_TRUE(host_.dialogs().scriptDone());
  }
}

TEST_F(Calques, DeletingEveryLayerKeepsLayerOne) {
  auto page = Page(9003);
  Remplir({"A", "B", "C"});
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  for (int32_t r = 1; r <= 3; ++r) liste->SelectionnerLigne(r, true);
  liste->Delete();
  EXPECT_EQ(Affiches(liste), (std::vector<std::string>{"A"}));
  EXPECT_EQ(liste->PremiereSelection(), 0);
  // Without a selection nothing goes.
  liste->Delete();
  EXPECT_EQ(liste->NbLignes(), 1);
}

// The layers that deleting keeps are named to the user with the reason: layer 1, which new
// elements go on, and a layer that still holds an element.
TEST_F(Calques, DeletingTellsWhichLayersWereKeptAndWhy) {
  ResSTR messages(1999);
  ResSTR* messagesAvant = std::exchange(gMess, &messages);
  auto page = Page(9003);
  Remplir({"A", "B", "C", "D"});
  base_.Unlock();
  auto* e = new (base_.GetNouveau(sizeof(ElementGenre))) ElementGenre;
  e->SetTaille(sizeof(ElementGenre));
  e->SetTailleMax(sizeof(ElementGenre));
  e->IElemBase(&base_, nullptr);
  e->SetCalque(3);
  ASSERT_EQ(base_.AjouterElement(e, 0, 0), 0);
  base_.Unlock();
  ICalqueList(page->Fenetre(), Code("layl"), &base_, nullptr, nullptr);
  auto* liste = page->Item<TKiVCalqueList>("layl");
  for (int32_t r = 1; r <= 4; ++r) liste->SelectionnerLigne(r, true);
  const size_t avant = host_.dialogs().posedDialogs().size();
  liste->Delete();
  EXPECT_EQ(Affiches(liste), (std::vector<std::string>{"A", "C"}));
  const auto& poses = host_.dialogs().posedDialogs();
  ASSERT_EQ(poses.size(), avant + 2);
  const std::string defaut = poses[avant].initial.at(Code("stat")).text;
  const std::string occupe = poses[avant + 1].initial.at(Code("stat")).text;
  EXPECT_NE(defaut.find("\"A\""), std::string::npos) << defaut;
  EXPECT_EQ(defaut.find("\"C\""), std::string::npos) << defaut;
  EXPECT_NE(occupe.find("\"C\""), std::string::npos) << occupe;
  EXPECT_NE(occupe.find("elements are still on"), std::string::npos) << occupe;
  // Deleting only layers that can go says nothing.
  Remplir({"A", "B"});
  liste->InitCalqueList(&base_, nullptr, nullptr);
  liste->SelectionnerLigne(2, false);
  liste->Delete();
  EXPECT_EQ(Affiches(liste), (std::vector<std::string>{"A"}));
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), avant + 2);
  gMess = messagesAvant;
}

TEST(CompterDessins, TheSelectedElementsMakeADrawingAllNoneOrMixed) {
  ElemBase elements[3];
  for (ElemBase& e : elements) {
    e.FlagON(0x7E1);
    e.GetDrawingFlagPtr()->SetFlag(0, 0);
  }
  elements[0].GetDrawingFlagPtr()->SetON(2);
  elements[1].GetDrawingFlagPtr()->SetON(2);
  auto etat = [&](uint32_t dessin, int n) {
    ContexteCompter c{4, dessin, true, false, false};
    for (int i = 0; i < n; ++i) Compter(&elements[i], &c);
    return c.etat == 4 ? kEtatHorsDuJeu : c.etat;
  };
  EXPECT_EQ(etat(2, 3), kEtatMixte);      // two of three belong to drawing 2
  EXPECT_EQ(etat(2, 2), kEtatDansLeJeu);  // both belong
  EXPECT_EQ(etat(3, 3), kEtatHorsDuJeu);  // none
  // An element that is not selected does not count.
  elements[2].FlagOFF(0x1);
  EXPECT_EQ(etat(2, 3), kEtatDansLeJeu);
}

// A block in drawing 1 with an opening and the opening's frame, all selected and shown: the
// opening and the frame count by the membership given to each, when their boxes are on.
TEST(CompterDessins, OpeningsAndFramesCountByTheirOwnDrawingsWhenAsked) {
  const auto ajouter = [](BaseDD& base, uint32_t type, uint32_t pere, bool dansUn) {
    base.Unlock();
    auto* e = new (base.GetNouveau(sizeof(ElementGenre))) ElementGenre;
    e->SetTaille(sizeof(ElementGenre));
    e->SetTailleMax(sizeof(ElementGenre));
    e->IElemBase(&base, nullptr);
    e->fGenre = type;
    e->SetIDPere(pere);
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    e->FlagON(0x7E1);
    e->GetDrawingFlagPtr()->SetFlag(0, 0);
    if (dansUn) e->GetDrawingFlagPtr()->SetON(1);
    const uint32_t id = e->GetID();
    if (pere != 0) e->ClnMajFrere();
    base.Unlock();
    return id;
  };
  const struct {
    bool ouvertureDansUn, huisserieDansUn;
    bool propre, ouvertures, huisseries;
    int16_t etat;
  } cas[] = {
      {false, true, true, false, false, kEtatDansLeJeu},  // the opening is not asked for
      {false, true, true, true, false, kEtatMixte},
      {false, false, false, true, false, kEtatHorsDuJeu},
      {false, true, true, false, true, kEtatDansLeJeu},  // the frame agrees with the block
      {true, false, true, false, true, kEtatMixte},
      {true, false, false, true, true, kEtatMixte},
      {true, true, true, true, true, kEtatDansLeJeu},
  };
  for (const auto& k : cas) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    const uint32_t bloc = ajouter(base, kTypeBloc, 0, true);
    const uint32_t ouverture = ajouter(base, kTypeOuverture, bloc, k.ouvertureDansUn);
    ajouter(base, kTypeHuisserie, ouverture, k.huisserieDansUn);
    ElemBase* e = base.GetElemBase(bloc);
    ASSERT_NE(e, nullptr);
    ContexteCompter c{4, 1, k.propre, k.ouvertures, k.huisseries};
    Compter(e, &c);
    base.Unlock();
    EXPECT_EQ(c.etat == 4 ? kEtatHorsDuJeu : c.etat, k.etat)
        << k.ouvertureDansUn << k.huisserieDansUn << " " << k.propre << k.ouvertures
        << k.huisseries;
  }
}

TEST_F(Calques, BindersCheckTheClassAndEveryBoundItemRefreshes) {
  auto page = Page(9003);
  EReel largeur(2.0);
  EXPECT_EQ(IEdit(page->Fenetre(), Code("larg"), &largeur, nullptr), 1);  // a check box there
  EXPECT_EQ(IEdit(page->Fenetre(), Code("none"), &largeur, nullptr), 1);
  uint8_t coche = 1;
  EXPECT_EQ(IBCheckBox(page->Fenetre(), Code("larg"), &coche, nullptr), 0);

  EULong c1(BColor::CouleurDe(1)), c2(BColor::CouleurDe(2)), brosse(1);
  IColor(page->Fenetre(), Code("coul"), &c1, nullptr, nullptr);  // the first 'coul'
  auto* boite = page->Item<platform::View>("boit");
  IColor(boite, Code("coul"), &c2, nullptr, nullptr);  // the one in the box
  ISelBr(page->Fenetre(), Code("bros"), &brosse, nullptr, nullptr);
  auto* premier = page->Item<BColor>("coul");
  auto* niche = dynamic_cast<BColor*>(boite->findSubView(Code("coul")));
  auto* b = page->Item<BSelBr>("bros");
  c1.Set(BColor::CouleurDe(7));
  c2.Set(BColor::CouleurDe(8));
  brosse.Set(9);
  UpdateValue(page->Fenetre(), Code("coul"));
  EXPECT_EQ(premier->GetCourant(), 7);
  EXPECT_EQ(niche->GetCourant(), 8);
  EXPECT_EQ(b->GetCourant(), 1);  // another identifier: left alone
  UpdateValue(page->Fenetre(), 0);
  EXPECT_EQ(b->GetCourant(), 9);  // a brush refreshes too
}

TEST_F(Calques, TheCheckBoxActionShowsTheNextItemAndListButtonsSort) {
  auto page = Page(9003);
  uint8_t plus = 0;
  IBCheckBox(page->Fenetre(), Code("hau0"), &plus, &ActionCheckBoxValue);
  page->Presser("hau0").Poser();
  EXPECT_TRUE(page->Item<platform::View>("hau1")->isShown());
  page->Presser("hau0").Poser();
  EXPECT_FALSE(page->Item<platform::View>("hau1")->isShown());

  LCalque& l = Remplir({"B", "C", "A"});
  EUShort courant(1);
  IListElemListe(page->Fenetre(), Code("LIST"), &courant, &l, nullptr);
  IButton(page->Fenetre(), Code("tric"), &ActionBoutonListe);
  page->Presser("tric").Poser();
  EXPECT_EQ(l.GetOrdre(), 1);
  EXPECT_EQ(page->Item<BListElemListe>("LIST")->GetItemText(1), "   A");
}

// Counting the uses again re-sorts a list shown by its counts, and leaves one by name as it is.
TEST_F(Calques, CountingAgainSortsAListShownByUse) {
  auto page = Page(9003);
  ListeComptee l;
  for (const char* nom : {"A", "B", "C"}) l.Ajout(nom);
  l.fUsages = {1, 2, 3};
  l.MAJNbUsed();
  IListElemListe(page->Fenetre(), Code("LIST"), nullptr, &l, nullptr);
  IButton(page->Fenetre(), Code("calc"), &ActionBoutonListe);
  auto* liste = page->Item<BListElemListe>("LIST");
  const auto rangs = [&] {
    std::string t;
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) t += liste->GetItemText(r).substr(3);
    return t;
  };
  const struct {
    int16_t ordre;
    const char* avant;
    const char* apres;
  } cas[] = {{5, "CBA", "ACB"}, {4, "ABC", "BCA"}, {1, "ABC", "ABC"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ordre);
    l.fUsages = {1, 2, 3};
    l.MAJNbUsed();
    l.Trier(c.ordre);
    EXPECT_EQ(rangs(), c.avant);
    l.fUsages = {9, 0, 4};
    page->Presser("calc").Poser();
    EXPECT_EQ(l.GetOrdre(), c.ordre);
    EXPECT_EQ(rangs(), c.apres);
  }
}

}  // namespace
