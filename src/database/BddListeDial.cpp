// The dialogs of library lists: the choice of an entry's library file in the open-file dialog,
// the library entry dialog (open, remove, replace or update the entry), and the adding of an entry
// through the file dialog. The entries and the list are in BddListe.cpp.
#include <cstring>

#include "database/AjoutListe.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ListesDial.h"
#include "database/ServicesDocument.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "platform/framework/Dialogs.h"

// =============================================================================================
// ElemBddListe

int16_t ElemBddListe::SetBddListe() {
  // The choice goes into a local name first, so a cancelled or failed dialog leaves the entry's
  // own file as it was.
  TFileName choix(kMsgNomBibliotheque, 0);
  const int16_t status = choix.SelectFile(nullptr, nullptr);
  if (status != 0) return status;
  fFichier = choix;
  // fGenre is remembered per file name; without this reset GetURLImage would answer for the
  // previous file.
  fGenre = kGenreInconnu;
  return IElemBddListe(fQuoi);
}

int16_t ElemBddListe::Edit(TKivDoc*) { return SetBddListe() == 0 ? 1 : 0; }

namespace {
DialogueBdd gDialogueBdd = nullptr;
}  // namespace

void InstallerDialogueBdd(DialogueBdd dialogue) { gDialogueBdd = dialogue; }
DialogueBdd DialogueBddInstalle() { return gDialogueBdd; }

uint32_t ElemBddListe::Question(TKivDoc* doc) {
  // An installed dialog takes over entirely; the plain one below turns a failure into a cancel,
  // which EditPlus ignores.
  if (gDialogueBdd != nullptr) return gDialogueBdd(*this, doc);
  const platform::DialogReply reponse = platform::poseDialog(
      kVueBddEntree, {{FourCC("stat"), platform::ItemValue::ofText(NomEtDossierMontres())}});
  return reponse.failed() ? platform::kCancelItem : reponse.dismisser;
}

int16_t ElemBddListe::EditPlus(TKivDoc* doc, Liste* liste) {
  const uint32_t choix = Question(doc);
  auto* base = liste != nullptr ? static_cast<BaseDD*>(liste->GetProprietaire()) : nullptr;
  if (choix == FourCC("open")) {
    OpenNewDocument();
  } else if (choix == FourCC("remo")) {
    // A nonzero result means the entry was erased. Its name has then changed, so the list is
    // sorted again; 0 means it was refused, and the user is told the library is in use.
    if (Effacer() != 0) {
      if (liste != nullptr) {
        liste->Trier(kTriCourant);
        liste->Modified(1);
      }
    } else {
      ::Question(kVueBddEnUsage, kMsgBddEnUsage);
    }
  } else if (choix == FourCC("repl")) {
    if (Edit(doc) != 0) {
      if (liste != nullptr) liste->Modified(1);
      if (base != nullptr) base->CalculEncombrement(1);
    }
  } else if (choix == FourCC("upda")) {
    IElemBddListe(liste != nullptr ? liste->GetType() : fQuoi);
  }
  return 1;
}

// =============================================================================================
// BddListe

uint32_t BddListe::SetAccBase(TKivDoc* doc) {
  const uint32_t efface = PremierEfface(*this);
  // Only the ID is kept past this point; the entry is fetched again by ID when needed.
  Unlock();

  ElemBddListe nouvelle;
  nouvelle.SetQuoi(GetType());
  // The folder preference applies to a brand new entry only; a reused one is set up from the
  // erased entry instead.
  if (efface == 0 && gPref != nullptr) {
    const int32_t mode = GetType() == kBddAcc2 ? gPref->fModeDossierAcc2 : gPref->fModeDossierAcc3;
    if (mode == kBddModeDocument) {
      TFileName fichier;
      if (!ServicesDocument::Actifs().FichierDuDocument(doc, &fichier)) {
        Question1(kQuestionDocumentSansFichier);
        return 0;
      }
      nouvelle.SetFileNameRef(fichier);
    } else if (mode == kBddModeAbsolu) {
      nouvelle.SetMode(kBddModeAbsolu);
    }
  } else if (efface != 0) {
    nouvelle.IElemBddListe(*GetEntree(efface));
    Unlock();
  }
  if (nouvelle.SetBddListe() != 0) return 0;

  // A live entry of the same name wins: its ID is returned, the list stays untouched, and the
  // database just loaded is destroyed with the local entry.
  if (const uint32_t trouve = EntreeVivanteNommee(nouvelle.NomDeListe())) return trouve;

  uint32_t id = efface;
  if (efface != 0) {
    ElemBddListe* e = GetEntree(efface);
    e->~ElemBddListe();
    std::memcpy(static_cast<void*>(e), static_cast<const void*>(&nouvelle), sizeof nouvelle);
    // The byte copy also brought the local entry's ID and counter, so the slot gets its own ID
    // back and a counter of 0, which makes it a live, unused entry.
    e->SetID(efface);
    e->SetCompteur(0);
    Unlock();
  } else {
    id = Ajouter(&nouvelle);
    Unlock();
  }
  // The list's copy now owns the loaded database. Without this the local entry's destructor would
  // destroy it; when adding failed (ID 0) that destruction is what is wanted.
  if (id != 0) nouvelle.OublierBase();
  Modified(1);
  return id;
}
