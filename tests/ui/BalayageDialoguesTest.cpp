// Every property dialog of the program, on every kind of thing it serves, answered as a user who
// changes nothing would: OK with nothing typed, and a key typed in every field then Cancel. Both
// leave the saved bytes (the document's, the application preferences') as they were. The things
// come from the program's own tables, not from a list kept here: one element of every class of
// the element type table (each asks the dialog table the program filled at start-up), every entry
// of every list of the database and of the application's unit list, the drawings with their short
// dialog, the library entries with their question; besides them the forms a bare record lacks (a
// frame, a linear dimension with parts), the element parameters, the selection and the points
// alone in the edit-all dialogs, a wall's heights and the view's camera. The dialogs posed must
// then cover every template of the bundle's dialog files, so that a dialog added later without a
// way here fails the sweep.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <utility>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBaseDial.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "elements/building/Accessoire.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/PntB.h"
#include "foundation/Liste.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "foundation/UniteListe.h"
#include "params/BlocParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/ModalWindow.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/OutilsEssai.h"
#include "ui/BEditVal.h"
#include "ui/DialoguesListes.h"
#include "ui/DialoguesVues.h"
#include "ui/UIAtLaunch.h"

namespace {

using kivtest::Code;

// What the user does in the dialog posed.
enum class Geste { kOk, kFrappeAnnule };

// The texts tried in a field, in order: the first one the field takes is left in it.
const char* const kTextesEssayes[] = {"1", "2", "5", "10", "100", "1000"};

class BalayageDialogues : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    platform::forgetPositions();
  }
  void TearDown() override {
    DocumentOutils::TearDown();
    ViderDemarrages();
  }

  // What a save writes: the document's chunks, then the application's preference file (the unit
  // dialog edits its units).
  std::vector<uint8_t> Octets() {
    std::vector<uint8_t> octets = kivtest::EcrireChunks(*base_);
    if (gPref != nullptr) {
      std::vector<uint8_t> prefs;
      TKivFile f;
      f.SpecifyMemory(&prefs);
      EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
      EXPECT_EQ(gPref->Write(&f), 0);
      EXPECT_EQ(f.CloseDataFork(), 0);
      octets.insert(octets.end(), prefs.begin(), prefs.end());
    }
    return octets;
  }

  // A press and release in the middle of the item of the window.
  void Presser(platform::Window& w, platform::ItemId item) {
    platform::View* vue = w.findSubView(item);
    if (vue == nullptr) {
      app_.keyDown(platform::KeyEvent::ofChar(platform::kEscapeChar));
      return;
    }
    const platform::Point p =
        vue->localToWindow(platform::Point{vue->frame().width() / 2, vue->frame().height() / 2});
    app_.mouseDown(w, p, platform::kNoModifier);
    app_.mouseUp(w, p, platform::kNoModifier);
  }

  // A key typed in every field the user can type in, each taking the first text of
  // kTextesEssayes it does not refuse (emptied when it refuses them all).
  void TaperPartout(platform::Window& w) {
    for (platform::View* v : platform::findSubViewTargets(w, true)) {
      auto* champ = dynamic_cast<platform::EditText*>(v);
      if (champ == nullptr || !champ->isShown() || !champ->isEnabled()) continue;
      if (!champ->becomeTarget()) return;
      ++fChamps;
      auto* valeur = dynamic_cast<BEditVal*>(champ);
      bool pris = false;
      for (const char* texte : kTextesEssayes) {
        champ->chooseAll();
        for (const char* c = texte; *c != 0; ++c)
          app_.keyDown(platform::KeyEvent::ofChar(static_cast<uint8_t>(*c)));
        if (valeur == nullptr || (!valeur->HorsLimites() && !valeur->SansNombre())) {
          pris = true;
          break;
        }
      }
      if (!pris) {
        champ->chooseAll();
        app_.keyDown(platform::KeyEvent::ofChar(platform::kBackspaceChar));
      }
    }
  }

  // Opens the dialog of one thing by `ouvrir` with each gesture; the saved bytes must not move.
  // The templates posed are counted.
  void Balayer(const std::string& chose, const std::function<void()>& ouvrir) {
    for (Geste geste : {Geste::kOk, Geste::kFrappeAnnule}) {
      const char* nomGeste = geste == Geste::kOk ? "OK with nothing typed" : "typed, then Cancel";
      SCOPED_TRACE(chose + ": " + nomGeste);
      const std::vector<uint8_t> avant = Octets();
      std::vector<int16_t> posees;
      {
        kivtest::DialogueScripte script(app_);
        script.Etape([this, &script, geste] {
          platform::Window* w = script.Fenetre();
          platform::ModalWindow* dialogue = platform::modalDialogOf(w);
          ASSERT_NE(dialogue, nullptr);
          if (geste == Geste::kFrappeAnnule) {
            TaperPartout(*w);
            if (!dialogue->dismissed()) Presser(*w, dialogue->cancelItem());
          } else {
            Presser(*w, dialogue->defaultItem());
          }
          // A dialog that would not end (a field refusing what it was given): Cancel ends it.
          EXPECT_TRUE(dialogue->dismissed()) << "the dialog did not end";
          if (!dialogue->dismissed()) dialogue->dismiss(dialogue->cancelItem());
        });
        ouvrir();
        posees = script.Posees();
      }
      app_.processCommands();
      for (int16_t m : posees) ++fVues[m];
      if (posees.empty()) break;
      EXPECT_EQ(posees.size(), 1u) << "dialogs posed: " << posees.size();
      const std::vector<uint8_t> apres = Octets();
      if (apres != avant) {
        ++fFautes;
        size_t premier = 0;
        while (premier < avant.size() && premier < apres.size() && avant[premier] == apres[premier])
          ++premier;
        ADD_FAILURE() << "the saved bytes changed (dialog " << posees.front() << "): from byte "
                      << premier << " of " << avant.size() << " (now " << apres.size() << ")";
      }
    }
  }

  // An element of the kind made in the base as read from a file: its number, 0 when none.
  uint32_t Ajouter(uint32_t code) {
    void* lieu = base_->GetNouveau(4096);
    ElemBase* e = ConstruireElem(lieu, code);
    if (e == nullptr) {
      base_->Unlock();
      return 0;
    }
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_->Unlock();
    return id;
  }

  std::map<int16_t, int> fVues;
  int fFautes = 0;
  int fChamps = 0;  // fields typed in
};

// The lists of the database, as its own walk gives them.
std::vector<Liste*> ListesDe(BaseDD& base) {
  std::vector<Liste*> listes;
  base.DoToAllListe(
      [](Liste* liste, void* data) {
        if (liste != nullptr) static_cast<std::vector<Liste*>*>(data)->push_back(liste);
      },
      &listes);
  return listes;
}

std::string Nom(const std::type_info& t) { return t.name(); }

// The templates of the property dialogs: the views of the bundle's dialog files ("dialogs-*.json",
// the files that hold the element, style, list entry and drawing dialogs) and the name dialog of
// list entries.
std::vector<int16_t> ModelesDesDialogues() {
  std::vector<int16_t> modeles{kVueNomListe};
  const QDir dossier(QString::fromUtf8(KIV_TEST_RESOURCES));
  for (const QString& nom : dossier.entryList({"dialogs-*.json"}, QDir::Files, QDir::Name)) {
    QFile f(dossier.filePath(nom));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QJsonObject vues = QJsonDocument::fromJson(f.readAll()).object().value("View").toObject();
    for (const QString& cle : vues.keys()) modeles.push_back(static_cast<int16_t>(cle.toInt()));
  }
  return modeles;
}

TEST_F(BalayageDialogues, EveryDialogOnEveryKindLeavesTheSavedBytesWithNothingTypedOrOnCancel) {
  // One element of every class of the type table (a class under several codes once), and a wall
  // made by its tool, with an opening and its frame.
  std::vector<std::pair<std::string, uint32_t>> elements;
  std::set<const std::type_info*> classes;
  for (uint32_t i = 0; i < GetNbTypesElem(); ++i) {
    const TypeElem* t = TypeElemNumero(i);
    if (t == nullptr || (t->fClasse != nullptr && !classes.insert(t->fClasse).second)) continue;
    const uint32_t id = Ajouter(t->fCode);
    if (id == 0) continue;
    std::ostringstream nom;
    nom << "element 0x" << std::hex << t->fCode;
    elements.emplace_back(nom.str(), id);
  }
  // The forms a record takes beyond its bare one: the accessory code is also the frame of an
  // opening (its own dialog), a linear dimension without parts has nothing to show.
  {
    const uint32_t cadre = Ajouter(kTypeHuisserie);
    ASSERT_NE(cadre, 0u);
    ElemBase* e = base_->GetElemBase(cadre);
    e->FlagON(kAccHuisserie);
    base_->Unlock();
    elements.emplace_back("frame", cadre);
    void* lieu = base_->GetNouveau(sizeof(CotationL) + 64 * 3);
    auto* c = static_cast<CotationL*>(ConstruireElem(lieu, kTypeCotationL));
    c->IElemBase(base_, nullptr);
    c->SetTailleMax(sizeof(CotationL) + 64 * 3);
    c->ICotationL(base_, nullptr, 3);
    c->SetCotation(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XVecteur3(0, 0, 1000), 1);
    for (uint32_t i = 1; i <= 3; ++i) c->Init3(i, 1000.0 * i, 0, nullptr, "^0");
    c->SetTailleMax(c->GetTaille());
    ASSERT_EQ(base_->AjouterElement(c, 0, 0), 0);
    elements.emplace_back("linear dimension of three parts", c->GetID());
    base_->Unlock();
  }
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  elements.emplace_back("wall", mur);

  // Something in every list of the document.
  ASSERT_EQ(base_->GetDrawingListe()->AddDListe("Ground floor plan", nullptr), 0);
  ASSERT_NE(base_->GetListeCalque()->AddECalque("Walls"), 0u);
  for (auto [liste, sorte] : {std::pair{base_->GetAcc3Liste(), kBddAcc3},
                              std::pair{base_->GetHuiListe(), kBddHui},
                              std::pair{base_->GetAcc2Liste(), kBddAcc2}}) {
    ElemBddListe entree;
    entree.IElemBddListe(TFileName("Library.kiv", false, 0), kBddModeApplication, sorte);
    ASSERT_NE(liste->Ajouter(&entree), 0u);
    liste->Unlock();
    entree.OublierBase();
  }
  {
    EnvironnementTrv vue;
    vue.IEnvironnementTrv("Entrance");
    ASSERT_NE(base_->GetListeEnvTrv()->Ajouter(&vue), 0u);
    base_->GetListeEnvTrv()->Unlock();
    LReglageCalque* reglages = base_->GetReglageCalque();
    LCalque* calques = base_->GetListeCalque();
    const uint32_t taille = EReglageCalque::TaillePour(calques->GetNbElem());
    auto* reglage = new (reglages->GetNouveau(taille)) EReglageCalque;
    reglage->SetTailleMax(taille);
    ASSERT_EQ(reglage->IEReglageCalque("Plan", calques), 0);
    reglages->AjouterNouveau();
    reglages->Unlock();
  }

  // Each element its own reference, so that a dialog giving one element's value to others shows.
  int32_t reference = 100;
  for (const auto& [nom, id] : elements) {
    ElemBase* e = base_->GetElemBase(id);
    e->SetReference(++reference);
    base_->Unlock();
  }
  // A second point of another size for the points' dialog.
  {
    const uint32_t point = Ajouter(kTypePntB);
    ASSERT_NE(point, 0u);
    auto* p = static_cast<PntB*>(base_->GetElemBase(point));
    p->SetForce(p->GetForce() + 2500.0);
    base_->Unlock();
  }

  for (const auto& [nom, id] : elements) {
    Balayer(nom, [this, id = id] {
      ElemBase* e = base_->GetElemBase(id);
      base_->Unlock();
      if (e != nullptr) e->Edit(doc_);
    });
  }

  // Every entry of every list: its Edit (the drawings' short dialog and the library entries'
  // question besides).
  std::vector<Liste*> listes = ListesDe(*base_);
  if (gPref != nullptr && gPref->fUniteListe != nullptr) listes.push_back(gPref->fUniteListe);
  for (Liste* liste : listes) {
    for (uint32_t i = 1; i <= liste->GetNbElem(); ++i) {
      ElemListe* e = liste->GetElement(i);
      const std::string nom = Nom(typeid(*e)) + " " + std::to_string(i);
      liste->Unlock();
      Balayer(nom, [liste, i, this] {
        liste->GetElement(i)->Edit(doc_);
        liste->Unlock();
      });
      if (liste == base_->GetDrawingListe())
        Balayer(nom + " (short)", [liste, i, this] {
          static_cast<ElemD*>(liste->GetElement(i))->Edit2(doc_);
          liste->Unlock();
        });
      if (auto* bdd = dynamic_cast<BddListe*>(liste); bdd != nullptr)
        Balayer(nom + " (question)", [bdd, i, this] {
          static_cast<ElemBddListe*>(bdd->GetElement(i))->Question(doc_);
          bdd->Unlock();
        });
    }
  }

  // The parameters that new elements take.
  PreferenceDoc* prefs = doc_->GetPrefs();
  ASSERT_NE(prefs, nullptr);
  Balayer("element parameters", [this, prefs] { Edit(*prefs->fElemParam, doc_); });
  Balayer("wall parameters", [this, prefs] { Edit(*prefs->fBlocParam, doc_); });

  // The selection: every element, then the points alone.
  ASSERT_NE(DialogueSelectionInstalle(), nullptr);
  base_->SelectAll(doc_);
  base_->Unlock();
  Balayer("selection", [this] { DialogueSelectionInstalle()(*base_, doc_, false); });
  for (uint32_t i = 1; i <= base_->GetNbElem(); ++i) {
    ElemBase* e = base_->GetElemBase(i);
    if (e != nullptr && e->GetType() != kTypePntB) e->FlagOFF(kElemSelect);
    base_->Unlock();
  }
  Balayer("selected points", [this] { DialogueSelectionInstalle()(*base_, doc_, true); });

  // The heights of three edges of the wall.
  ASSERT_NE(DialogueHauteursInstalle(), nullptr);
  Balayer("wall heights", [this, mur] {
    ElemBase* e = base_->GetElemBase(mur);
    base_->Unlock();
    DialogueHauteursInstalle()(*e, doc_, 0, 1, 2);
  });

  // The camera of the document's view.
  Balayer("perspective camera", [this] { EditCamera(*doc_, *vue_->GetDessin()); });

  // Every template of the dialog files of the bundle was posed.
  int nbDialogues = 0, nbOuvertures = 0;
  for (int16_t m : ModelesDesDialogues()) {
    ++nbDialogues;
    nbOuvertures += fVues[m];
    EXPECT_GT(fVues[m], 0) << "dialog " << m << " was never posed by the sweep";
  }
  EXPECT_GT(nbDialogues, 0);
  RecordProperty("dialogs", nbDialogues);
  RecordProperty("openings", nbOuvertures);
  std::cout << "dialogs " << nbDialogues << ", posed " << nbOuvertures << " times, fields typed in "
            << fChamps << ", faults " << fFautes << "\n";
}

}  // namespace
