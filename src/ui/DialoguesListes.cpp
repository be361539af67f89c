// The dialogs of list entries and parameter blocks. Each builds working values from the record,
// binds its template's items to them, poses the window at its remembered place and writes the
// values back only when OK ends it; none takes an undo snapshot.
#include "ui/DialoguesListes.h"

#include <cstring>
#include <vector>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemCoupe.h"
#include "database/ListesDial.h"
#include "foundation/DFlag.h"
#include "foundation/EValue.h"
#include "foundation/FourCC.h"
#include "foundation/ListeDial.h"
#include "foundation/Messages.h"
#include "params/CoupeParam.h"
#include "params/ElemParam.h"
#include "platform/Files.h"
#include "platform/framework/Window.h"
#include "ui/BEditVal.h"
#include "ui/Binders.h"
#include "ui/DialoguesElements.h"
#include "ui/PagesPreferences.h"

namespace {

// The identifier of a row item: three letters and a digit.
uint32_t IdLigne(const char (&racine)[4], int32_t n) {
  return static_cast<uint32_t>(static_cast<uint8_t>(racine[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(racine[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(racine[2])) << 8 |
         static_cast<uint32_t>('0' + n);
}

// The radio button that gives domain j the kind k: 'm', the domain, '_', the kind.
uint32_t IdGenre(int32_t j, int32_t k) {
  return static_cast<uint32_t>('m') << 24 | static_cast<uint32_t>('0' + j) << 16 |
         static_cast<uint32_t>('_') << 8 | static_cast<uint32_t>('0' + k);
}

}  // namespace

// =============================================================================================
// Names

namespace {

// The field 'name' of a window: a value field bound to a working text limited to the longest name,
// or a plain edit field that holds the text itself; the text read back is cut to that length.
class ChampNom {
 public:
  ChampNom(platform::Window* w, const std::string& nom, int32_t longueurMax)
      : fMax(longueurMax) {
    if (fMax > 0 && fMax < kLongueurTexteMax) fValeur.SetLimits(0, fMax);
    std::vector<char> texte(nom.begin(), nom.end());
    texte.push_back('\0');
    fValeur.SetStr(texte.data());
    platform::View* item = w->findSubView(FourCC("name"));
    if (dynamic_cast<BEditVal*>(item) != nullptr)
      IEdit(w, FourCC("name"), &fValeur, nullptr);
    else if ((fChamp = dynamic_cast<platform::Control*>(item)) != nullptr)
      fChamp->setText(nom);
  }
  std::string Lu() {
    std::string nom;
    if (fChamp != nullptr) {
      nom = fChamp->text();
    } else {
      std::vector<char> lu(kTailleEVStr, '\0');
      fValeur.Get(lu.data(), kTailleEVStr);
      nom = lu.data();
    }
    if (fMax >= 0 && nom.size() > static_cast<size_t>(fMax)) nom.resize(static_cast<size_t>(fMax));
    return nom;
  }

 private:
  EVStr fValeur;
  int32_t fMax;
  platform::Control* fChamp = nullptr;
};

}  // namespace

bool DialogueNomFenetre(const DemandeNom& demande, std::string* nom) {
  CadreDialogue cadre(demande.doc, demande.modele, demande.place);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return false;
  ChampNom champ(w, *nom, demande.longueurMax);
  if (!cadre.Ok()) return false;
  *nom = champ.Lu();
  return true;
}

// =============================================================================================
// Saved section

// Outline: the name and a working copy of the section block are bound; planes 0 to 2 and domains
// 0 to 3 are offered (a stored fourth plane and fifth domain stay as they are); the plane-count
// pop-up shows or hides the rows of planes 1 and 2 and domains 2 and 3, once at opening and on
// every change. OK sets the name, then the block becomes the working copy.
int16_t EditCoupeListe(ElemCoupe& coupe, TKivDoc* doc) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  CadreDialogue cadre(doc, kVueCoupeListe, kVueCoupeListe);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;

  char texte[ElemCoupe::kTailleNom] = {};
  coupe.GetName(texte);
  ChampNom nom(w, texte, ElemCoupe::kTailleNom - 1);
  CoupeParam p = *coupe.GetCoupeParam();

  const char* sansRemplissage = GetKivMessage(kMessageSansRemplissage);
  for (int32_t i = 0; i < 3; ++i) {
    CoupePlan& plan = p.fPlan[i];
    IEdit(w, IdLigne("ofs", i), &plan.fDecalage, nullptr);
    IColor(w, IdLigne("cop", i), &plan.fCouleur, nullptr, &plan.fUseCouleur);
    ISelEp(w, IdLigne("epp", i), &plan.fEpaisseur, nullptr, &plan.fUseEpaisseur);
    ISelTx(w, IdLigne("txp", i), &plan.fTexture, nullptr, &plan.fUseTexture);
    IPopMenu(w, IdLigne("lmn", i), &plan.fHachure,
             base != nullptr ? reinterpret_cast<Liste*>(base->GetListeHachure()) : nullptr, 0,
             base != nullptr ? sansRemplissage : nullptr, nullptr, nullptr);
    IBCheckBox(w, IdLigne("hid", i), &plan.fCacher, nullptr);
  }
  for (int32_t j = 0; j < 4; ++j) {
    CoupeRendu& domaine = p.fRendu[j];
    IColor(w, IdLigne("coi", j), &domaine.fCouleur, nullptr, &domaine.fUseCouleur);
    ISelEp(w, IdLigne("epi", j), &domaine.fEpaisseur, nullptr, &domaine.fUseEpaisseur);
    ISelTx(w, IdLigne("txi", j), &domaine.fTexture, nullptr, &domaine.fUseTexture);
    for (int32_t k = 1; k <= 3; ++k) IBRadio(w, IdGenre(j, k), &domaine.fMode, k, nullptr);
  }
  IPopMenu(w, FourCC("nbpl"), &p.fNbPlans, nullptr, 0, nullptr, &ActionPalPersUpdate, nullptr);
  if (platform::View* nombre = w->findSubView(FourCC("nbpl"))) ActionPalPersUpdate(nombre);

  if (!cadre.Ok()) return 0;
  coupe.SetName(nom.Lu().c_str());
  *coupe.GetCoupeParam() = p;
  return 1;
}

// =============================================================================================
// Library entry

platform::ItemId QuestionBddListe(ElemBddListe& entree, TKivDoc* doc) {
  CadreDialogue cadre(doc, kVueQuestionBdd, kVueQuestionBdd);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return platform::kCancelItem;

  char court[TFileName::kLgNom] = {};
  entree.GetShortName(court);
  // The folder as the user names it (its Linux path); a name with no path shows as it is stored.
  const std::filesystem::path fichier = entree.CheminFichier();
  const std::string dossier =
      !fichier.empty() ? platform::folderForDisplay(fichier) : NomMontre(&entree);
  IStatic(w, FourCC("name"), court);
  IStatic(w, FourCC("lnam"), dossier.c_str());
  IStatic(w, FourCC("stat"), GetKivMessage(kMessageQuestionBdd));

  int32_t mode = entree.GetMode();
  IBRadio(w, FourCC("appl"), &mode, kBddModeApplication, nullptr);
  if (entree.GetFichierRef().EstDefini()) {
    IBRadio(w, FourCC("file"), &mode, kBddModeDocument, nullptr);
    cadre.Montrer("lfon", false);
  } else {
    cadre.Montrer("file", false);
  }
  IBRadio(w, FourCC("abso"), &mode, kBddModeAbsolu, nullptr);

  const platform::ItemId fin = cadre.Poser();
  if (fin == FourCC("okok") || fin == FourCC("open") || fin == FourCC("repl") ||
      fin == FourCC("upda"))
    entree.SetMode(static_cast<int16_t>(mode));
  return fin;
}

// =============================================================================================
// Element parameters

int16_t Edit(ElemParam& param, TKivDoc* doc) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  CadreDialogue cadre(doc, kVueElemParam, kVueElemParam);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;
  ELong reference = param.fReference;
  DFlag dessins = param.fDessins;
  IStatic(w, FourCC("stat"), GetKivMessage(param.GetTitre()));
  IEdit(w, FourCC("refe"), &reference, nullptr);
  IDrawingFlagList(w, FourCC("DRAF"), &dessins,
                   base != nullptr ? reinterpret_cast<Liste*>(base->GetDrawingListe()) : nullptr,
                   nullptr);
  if (!cadre.Ok()) return 0;
  param.fReference = reference;
  param.fDessins = dessins;
  return 1;
}

// =============================================================================================

void InstallerDialoguesListes() {
  InstallerDialogueNom(&DialogueNomFenetre);
  InstallerDialogueCoupe(&EditCoupeListe);
  InstallerDialogueBdd(&QuestionBddListe);
}

void RetirerDialoguesListes() {
  InstallerDialogueNom(nullptr);
  InstallerDialogueCoupe(nullptr);
  InstallerDialogueBdd(nullptr);
}
