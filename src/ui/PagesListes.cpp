// The document's list pages: units, saved views, styles, libraries, named drawings, sections, and
// the layer page with its buttons, its presets and its layer list text. The search shared by the
// layer and drawing pages selects the first name that begins with the text.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/EcritureSure.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/UniteListe.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/FenetrePref.h"
#include "ui/FichiersCalques.h"
#include "ui/PagesPreferences.h"
#include "ui/TKiVCalqueList.h"
#include "ui/TKiVDrawingFlagList.h"

namespace {

// The four-character code of an identifier held in a variable.
uint32_t Code4(const char* id) {
  // Packs up to four characters with the first in the highest byte, so "LIST" gives the value of
  // FourCC("LIST"). A shorter string gives a shorter value: "sta" yields three bytes, and
  // ActionPalPersUpdate shifts them left by eight to append a digit.
  uint32_t c = 0;
  for (int i = 0; i < 4 && id[i] != 0; ++i) c = c << 8 | static_cast<uint8_t>(id[i]);
  return c;
}

// Identifier of the list view on these pages. ActionRecherche, the layer actions and the drawing
// and section actions find their list through it, so a page whose list has another identifier gets
// no response from them.
constexpr uint32_t kListe = FourCC("LIST");
constexpr int16_t kMessageSupprimerCalques = 231;
constexpr int16_t kMessageSansSelection = 241;
constexpr int16_t kMessageSupprimerDessins = 235;
constexpr int16_t kMessageEcrireCalques = 301;
constexpr int16_t kMessageLireCalques = 206;
constexpr int16_t kMessageNouveauReglage = 403;
constexpr int16_t kMessageSansPlan = 405;
constexpr int16_t kMessageAutreDocument = 313;
constexpr int16_t kMessageEcrireReglages = 303;
constexpr int16_t kNomReglages = 304;
constexpr int16_t kMessageLireReglages = 310;
// View numbers given to Question as its first argument, each paired with the message number given
// as its second.
constexpr int16_t kVueLireCalques = 1061;
constexpr int16_t kVueReglage = 1053;
constexpr int16_t kMessageReglage = 181;
// Lines of a layer file that could not be read, said once.
constexpr int16_t kMessageLignesSautees = 910;
// Used in place of kMessageLignesSautees when exactly one line was skipped.
constexpr int16_t kMessageLigneSautee = 913;
// A file chosen for its layers that holds none.
constexpr int16_t kMessageAucunCalque = 912;

// The actions receive their item as a bare pointer and the static_cast checks nothing, so what is
// passed must really be a view. The result is null for a null item or a document of another type,
// and callers test it.
TKivDoc* DocDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  return v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
}

// Search root for findSubView: the window when the view is in one, otherwise the topmost ancestor,
// so a page not yet placed in a window can still find its items. Null only for a null item.
platform::View* RacineDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  if (v == nullptr) return nullptr;
  if (platform::View* w = v->window()) return w;
  while (v->superView() != nullptr) v = v->superView();
  return v;
}

bool Option() { return IsKivOptionKeyDown(); }

// Works on its own copy, byte by byte, so the caller's text is unchanged. LigneRecherche passes
// both the names and the searched text through it, which makes the search ignore case.
std::string Majuscules(std::string s) {
  for (char& c : s)
    if (std::islower(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(c));
  return s;
}

// The block that remembers the sort order of each list page. Null without a document or
// preferences, so callers test it before storing an order.
TriParam* Tri(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fTriParam : nullptr;
}

// "Redraw" of the layer page: layer states to the elements, the views drawn again when asked.
void RedessinCalques(TKivDoc* doc, bool toujours) {
  // The layer states are always carried to the elements, even when no drawing follows; only the
  // redraw depends on 'toujours' or on the preference. With both off, the views keep their old
  // picture until something else redraws them.
  if (doc == nullptr || doc->GetBase() == nullptr) return;
  doc->GetBase()->CacherParCalque();
  PreferenceDoc* prefs = doc->GetPrefs();
  if (toujours || (prefs != nullptr && prefs->fRedessineCalques != 0)) doc->Tracer(2);
}

// The room labels show their quantities in the units of the moment: a change of units builds
// them again, in every open document for the application's area units.
bool RefaireEtiquettes(TKivDoc* doc) {
  // True only when at least one label was rebuilt, so the caller can skip a redraw that would
  // change nothing. A null document gives false.
  return doc != nullptr && doc->GetBase() != nullptr && RefaireEtiquettesPieces(*doc->GetBase()) > 0;
}

// The area unit and its decimals belong to the application's preferences, not to one document, so
// every open document is gone through.
void ActionUniteSurface(void*) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  for (const auto& d : app->documents()) {
    // Null for a document of another type; RefaireEtiquettes then answers false and the redraw is
    // not reached.
    auto* doc = dynamic_cast<TKivDoc*>(d.get());
    // Labels rebuilt for the units of the moment mark nothing changed.
    if (RefaireEtiquettes(doc)) doc->Tracer(3);
  }
}

// ---- Search (layer and drawing pages)

void ActionRecherche(void* item) {
  // Runs from the "gogo" button of both the layer and the drawing page. The two pages share one
  // search text, fRechercheDessin, so what was typed on one is found on the other.
  platform::View* racine = RacineDe(item);
  auto* liste =
      racine != nullptr ? dynamic_cast<BTextListView*>(racine->findSubView(kListe)) : nullptr;
  TKivDoc* doc = DocDe(item);
  if (liste == nullptr || liste->GetListe() == nullptr || doc == nullptr ||
      doc->GetPrefs() == nullptr)
    return;
  // The text being typed may still be only in the field: it is stored into the preference first,
  // since the search reads the preference and not the field.
  if (auto* champ = dynamic_cast<BEditVal*>(racine->findSubView(FourCC("golt"))))
    champ->StoreValue();
  char texte[256] = {};
  doc->GetPrefs()->fRechercheDessin.Get(texte, sizeof texte);
  Liste* l = liste->GetListe();
  // LigneRecherche stops at the first name past the text, so it relies on order 1 putting the
  // names in ascending order. Names must be gathered after this sort, because row numbers change
  // with it.
  l->Trier(1);
  std::vector<std::string> noms;
  for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
    char nom[256] = {};
    // A row without a record still adds an empty name: index i of the vector has to stay row i + 1
    // of the list.
    if (ElemListe* e = liste->RecordA(r)) e->GetName(nom);
    noms.emplace_back(nom);
  }
  l->Unlock();
  // The last selected row is passed as the fallback, so a search that finds nothing leaves the
  // selection where it was. A result below 1 means there is no row to select.
  const int32_t ligne = LigneRecherche(noms, texte, liste->DerniereSelection());
  if (ligne >= 1) liste->SelectionnerLigne(ligne, false, true);
  liste->invalidateAll();
}

// ---- Layer page

TKiVCalqueList* ListeCalques(void* item) {
  // Null when the page's list is not a layer list, which makes the layer actions do nothing there.
  platform::View* racine = RacineDe(item);
  return racine != nullptr ? dynamic_cast<TKiVCalqueList*>(racine->findSubView(kListe)) : nullptr;
}

// Rows count from 1, so 0 as the first selected row means that none is selected.
bool AvecSelection(BTextListView& l) { return l.PremiereSelection() != 0; }

// One action for the layer page's buttons and, through ActionText, for its text field; the
// identifier of the item decides what is done. Whatever the case, the order the list ends up in is
// stored and the list is drawn again.
void ActionTrierCalque(void* item) {
  TKiVCalqueList* liste = ListeCalques(item);
  TKivDoc* doc = DocDe(item);
  auto* v = static_cast<platform::View*>(item);
  if (liste == nullptr || doc == nullptr || v == nullptr || liste->GetListe() == nullptr) return;
  LCalque* calques = doc->GetBase()->GetListeCalque();
  const bool option = Option();
  char motif[256] = {};
  if (doc->GetPrefs() != nullptr) doc->GetPrefs()->fRechercheDessin.Get(motif, sizeof motif);
  uint32_t id = v->identifier();
  // Confirming the text field acts like the "gro2" button.
  if (id == FourCC("golt")) id = FourCC("gro2");
  switch (id) {
    case FourCC("ntri"): calques->Trier(0); break;
    // With the option key the two sorts use orders 4 and 5 instead of 1 and 2.
    case FourCC("tric"): calques->Trier(option ? 4 : 1); break;
    case FourCC("trid"): calques->Trier(option ? 5 : 2); break;
    case FourCC("calc"):
      // The byte counts are the keys of the use orders: sorted by them, the list is sorted again.
      doc->GetBase()->MAJListeCalque();
      calques->Trier(kTriCourant);
      break;
    case FourCC("newi"): liste->Add(); break;
    case FourCC("dele"):
      // Deleting asks for confirmation only once something is selected; without a selection the
      // user gets the alert and the list is left alone.
      if (!AvecSelection(*liste)) {
        Alerte(kMessageSansSelection);
      } else if (Question2(kMessageSupprimerCalques) == FourCC("okok")) {
        liste->Delete();
      }
      break;
    case FourCC("hsel"):
      if (!AvecSelection(*liste))
        Alerte(kMessageSansSelection);
      else
        liste->CacheSelection();
      break;
    // The two buttons differ only by the flag passed with the same search text.
    case FourCC("gro1"): liste->Cache(motif, true); break;
    case FourCC("gro2"): liste->Cache(motif, false); break;
    case FourCC("afft"): {
      const uint32_t nb = calques->GetNbElem();
      // Goes through the whole layer list and not the rows on display, because a layer that is not
      // displayable has no row to reach it by. Deleted layers are skipped.
      for (uint32_t i = 1; i <= nb; ++i) {
        ECalque* c = calques->GetCalque(i);
        if (c == nullptr || c->EstEffacable()) continue;
        // A plain click makes every layer listed. With the option key each flag is inverted:
        // layers flagged 1, 0, 1 become 0, 1, 0.
        c->Affichable(option ? (c->EstAffichable() ? 0 : 1) : 1);
      }
      calques->Unlock();
      // The rows are rebuilt from the flags just changed; until then the list would still show the
      // former set of layers.
      liste->MAJAffichable();
      break;
    }
    default: break;
  }
  // Stored after the switch so that the page's next opening can find the order last used,
  // including the one left by a recount.
  if (TriParam* t = Tri(doc)) t->fTriCalques = calques->GetOrdre();
  liste->invalidateAll();
}

// Fires when the text field is confirmed; its "golt" identifier is turned into "gro2" by the
// action called.
void ActionText(void* item) { ActionTrierCalque(item); }

void ActionLayerSelect(void* item) {
  TKiVCalqueList* liste = ListeCalques(item);
  auto* v = static_cast<platform::View*>(item);
  if (liste == nullptr || v == nullptr) return;
  const uint32_t id = v->identifier();
  for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
    // Each row is added to the selection already there, which is why the loop can build it up one
    // row at a time.
    if (id == FourCC("sall")) liste->SelectionnerLigne(r, true, false);
    // Inverts the selection: with rows 1 and 3 of four selected, the loop leaves 2 and 4. Each row
    // is tested just before it is changed and is visited once, so no row is flipped twice.
    if (id == FourCC("soth"))
      liste->EstSelectionnee(r) ? liste->DeselectionnerLigne(r)
                                : liste->SelectionnerLigne(r, true, false);
  }
  if (id == FourCC("snon")) liste->ViderSelection();
  liste->invalidateAll();
}

void ActionLayerOnAll(void* item) {
  TKiVCalqueList* liste = ListeCalques(item);
  auto* b = static_cast<platform::Control*>(item);
  TKivDoc* doc = DocDe(item);
  if (liste == nullptr || b == nullptr || doc == nullptr) return;
  const uint32_t id = b->identifier();
  // "pact" gives state 1, "psho" state 2, and the remaining button, "phid", state 3. Another
  // button wired to this action would also hide layers.
  const int16_t etat = id == FourCC("pact") ? 1 : id == FourCC("psho") ? 2 : 3;
  // The option key or a double click applies the state to every row of the list; a plain click
  // applies it to the selected rows only.
  const bool tous = Option() || (platform::Application::current() != nullptr &&
                                 platform::Application::current()->lastClickCount() == 2);
  for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
    if (!tous && !liste->EstSelectionnee(r)) continue;
    if (ECalque* c = liste->CalqueA(r)) c->SetState(etat);
  }
  if (liste->GetListe() != nullptr) liste->GetListe()->Unlock();
  // Comes after the whole loop, so the elements are updated and the views drawn once, however many
  // layers changed. The redraw itself follows the preference.
  RedessinCalques(doc, false);
  liste->invalidateAll();
}

void ActionLayerInverseVisibleCache(void* item) {
  TKiVCalqueList* liste = ListeCalques(item);
  TKivDoc* doc = DocDe(item);
  if (liste == nullptr || doc == nullptr) return;
  for (int32_t r = 1; r <= liste->NbLignes(); ++r) {
    ECalque* c = liste->CalqueA(r);
    if (c == nullptr) continue;
    // Swaps active and hidden on every row, whatever the selection. A layer in another state, such
    // as visible but not active, is left as it is, so a second click restores the first situation.
    if (c->GetState() == kCalqueActif)
      c->SetState(kCalqueCache);
    else if (c->GetState() == kCalqueCache)
      c->SetState(kCalqueActif);
  }
  if (liste->GetListe() != nullptr) liste->GetListe()->Unlock();
  liste->invalidateAll();
  RedessinCalques(doc, false);
}

// A native drawing document (not a layout, not a preference file): its header says so.
bool EstDocumentDessin(const std::filesystem::path& chemin) {
  TKivFile f;
  f.Specify(chemin);
  // A file that cannot be opened counts as no drawing, and LireListeCalques then tries it as a
  // text layer list.
  if (!f.Exists() || f.OpenDataFork(kPermRead) != 0) return false;
  FileHead head;
  // The tests run in order: the header words are compared only after a successful read, and the
  // format only after the first word matches. The file is closed whatever the outcome.
  const bool oui = head.Read(&f) == 0 && head.GetWord(0) == gPrefDataHead.GetWord(0) &&
                   head.IsCompatible(gPrefDataHead);
  f.CloseDataFork();
  return oui;
}

// Copies the live layers of another document (active, visible or hidden), in their order, after
// the document's own or in their place. The number of layers copied; with none the document's
// layers stay as they were.
int32_t CopierCalquesDocument(BaseDD& base, const std::filesystem::path& chemin, bool ajout) {
  BaseDD autre;
  if (autre.IBaseDD(nullptr, 0, 1) != 0) return 0;
  // What could be read is taken; a part the reader gave up on only loses its layers.
  LireDocumentKiV(autre, chemin, nullptr);
  LCalque* source = autre.GetListeCalque();
  if (source == nullptr) return 0;
  std::vector<ECalque> copies;
  for (uint32_t i = 1; i <= source->GetNbElem(); ++i) {
    const ECalque* c = source->GetCalque(i);
    // The range test keeps the states from active to hidden and drops any other value.
    if (c == nullptr || c->GetState() < kCalqueActif || c->GetState() > kCalqueCache) continue;
    ECalque copie(*c);
    if (copie.EstEffacable()) continue;
    // The list mark and the byte count describe the layer's use in the other document, so they
    // start from zero here.
    copie.SetMarqueListe(0);
    copie.SetTailleUtilise(0);
    copies.push_back(copie);
  }
  source->Unlock();
  // Tested before anything is removed: emptying the document's list comes only once there are
  // copies to put in it.
  if (copies.empty()) return 0;
  LCalque* calques = base.GetListeCalque();
  calques->Unlock();
  // The copies are held by value, so emptying this list does not touch them.
  if (!ajout) calques->Vider(true);
  int32_t n = 0;
  for (ECalque& c : copies)
    if (calques->Ajouter(&c) != 0) ++n;
  // The parameter blocks' layers stay within the list.
  base.ForceInListe();
  return n;
}

// A layer file written as every file is, through a temporary file that takes its place once
// complete: a failed write leaves the file there as it was, and says so.
void EcrireFichierCalques(TKivDoc& doc, const std::filesystem::path& chemin,
                          const std::string& texte) {
  const int16_t status = EcrireFichierSur(chemin, FourCC("TEXT"), texte);
  if (status == 0) return;
  if (platform::Application* app = platform::Application::current())
    app->reportFailure(doc.saveFailureText(chemin, status));
}

// Layers of a file said to be none: the message and the layers left alone.
void AucunCalqueLu(TKivDoc& doc) { doc.AfficheMessage("%s", GetKivMessage(kMessageAucunCalque)); }

// Reads layers from a chosen file in one of two ways: a native drawing gives its own layers, any
// other file is read as a layer list text. 'ajout' adds to the document's layers, false replaces
// them. Cancelling the dialog changes nothing.
void LireListeCalques(TKivDoc& doc, TKiVCalqueList* liste, bool ajout) {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (host == nullptr) return;
  const std::optional<std::filesystem::path> chemin =
      host->chooseFileToOpen(GetKivMessage(kMessageLireCalques), {});
  if (!chemin) return;
  if (EstDocumentDessin(*chemin)) {
    if (CopierCalquesDocument(*doc.GetBase(), *chemin, ajout) == 0) return AucunCalqueLu(doc);
    // The copied layers are sorted in order 3, the list view is set up again on the result, and
    // that order is then remembered like one chosen with a button.
    doc.GetBase()->GetListeCalque()->Trier(3);
    if (liste != nullptr) liste->InitCalqueList(doc.GetBase(), nullptr, nullptr);
    if (TriParam* t = Tri(&doc)) t->fTriCalques = doc.GetBase()->GetListeCalque()->GetOrdre();
    // A new set of layers can change what is visible anywhere, so the views are redrawn even when
    // the automatic redraw is off.
    RedessinCalques(&doc, true);
    return;
  }
  // A file that is no regular file (a FIFO, a device) is passed over without waiting on it, one
  // too large to be a layer list is not read: either reads no layer, and the user is told.
  std::string texte;
  const int erreur = LireFichierCalques(*chemin, &texte);
  if (erreur != 0) return AucunCalqueLu(doc);
  std::istringstream in(std::move(texte));
  const LectureListeCalques lecture = LireTexteListeCalques(in);
  // Tested before the lines are applied, so a text without one readable layer does not empty the
  // list when replacing.
  if (lecture.lignes.empty()) return AucunCalqueLu(doc);
  LCalque* calques = doc.GetBase()->GetListeCalque();
  AppliquerListeCalques(*calques, lecture, ajout);
  if (liste != nullptr) liste->MAJAffichable();
  if (lecture.sautees != 0) {
    const char* format =
        GetKivMessage(lecture.sautees == 1 ? kMessageLigneSautee : kMessageLignesSautees);
    // The format comes from the message table, so it is checked to take exactly one integer. If it
    // does not, it is shown as plain text through "%s" and the count is left out.
    if (ArgumentsConviennent(format, "i"))
      doc.AfficheMessage(format, lecture.sautees);
    else
      doc.AfficheMessage("%s", format);
  }
  RedessinCalques(&doc, true);
}

}  // namespace

// Used by the "writ" button. The text is built only after a name has been chosen, and the layers
// are written in the form LireListeCalques reads back.
void EcrireListeCalques(TKivDoc& doc) {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (host == nullptr) return;
  const std::optional<std::filesystem::path> chemin =
      host->chooseNameToSave(GetKivMessage(kMessageEcrireCalques), "LAYERS.txt");
  if (!chemin) return;
  const std::string texte =
      TexteListeCalques(*doc.GetBase()->GetListeCalque(), DateFichierCalques());
  EcrireFichierCalques(doc, *chemin, texte);
}

namespace {

void ActionLayer(void* item) {
  TKivDoc* doc = DocDe(item);
  auto* v = static_cast<platform::View*>(item);
  if (doc == nullptr || v == nullptr || doc->GetBase() == nullptr) return;
  const uint32_t id = v->identifier();
  if (id == FourCC("redr")) {
    RedessinCalques(doc, true);
  } else if (id == FourCC("writ")) {
    EcrireListeCalques(*doc);
  } else if (id == FourCC("read")) {
    const uint32_t r = Question(kVueLireCalques, kMessageLireCalques);
    // Three answers are possible: "cncl" stops before any file dialog, "addi" adds the layers
    // read, and the other one replaces the document's.
    if (r == FourCC("cncl")) return;
    LireListeCalques(*doc, ListeCalques(item), r == FourCC("addi"));
  }
}

// The preset pop-up: item 1 makes a new preset from the present layers, item 2 does nothing, and a
// later item names a preset. Chosen plainly, a preset is applied to the layers; with the option
// key the user is asked whether to delete, rename or update it.
void ActionReglageCalque(void* item) {
  auto* menu = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  TKivDoc* doc = DocDe(item);
  if (menu == nullptr || doc == nullptr || doc->GetBase() == nullptr) return;
  BaseDD* base = doc->GetBase();
  LReglageCalque* reglages = base->GetReglageCalque();
  const int32_t choix = menu->ItemCourant();
  if (reglages == nullptr || choix == 2) return;
  if (choix == 1) {
    // Item 1 is a command and not a preset, so the pop-up goes back to its former item before the
    // new preset is added.
    menu->RestoreValue();
    reglages->AddNewLCalque(base->GetListeCalque(), doc);
    RedessinCalques(doc, false);
    return;
  }
  // The item names its preset by identifier: erased presets have no item, so a position is not a
  // place in the list.
  const uint32_t id = menu->IdentifiantItem(choix);
  EReglageCalque* r = id != 0 ? reglages->GetReglage(id) : nullptr;
  if (r == nullptr) {
    reglages->Unlock();
    return;
  }
  if (!Option()) {
    // Copies the states kept in the preset to the document's layers; SetState, further down, goes
    // the other way.
    r->GetState(base->GetListeCalque());
    reglages->Unlock();
    if (TKiVCalqueList* liste = ListeCalques(item)) {
      liste->invalidateAll();
      liste->MAJAffichable();
    }
    RedessinCalques(doc, false);
    return;
  }
  // The list is unlocked before the dialog opens and 'r' is not used again: each answer looks the
  // preset up anew by its identifier.
  reglages->Unlock();
  const uint32_t reponse = Question(kVueReglage, kMessageReglage);
  if (reponse == FourCC("dele")) {
    // Deleting takes two steps: the preset is marked erased, then the list is compacted once it is
    // unlocked. The pop-up moves to item 2, the one that does nothing, because the chosen item no
    // longer has a preset.
    if (EReglageCalque* e = reglages->GetReglage(id)) e->Effacer();
    reglages->Unlock();
    reglages->Compacter();
    menu->SetItemCourant(2);
  } else if (reponse == FourCC("rena")) {
    if (EReglageCalque* e = reglages->GetReglage(id)) e->Edit(doc);
    reglages->Unlock();
  } else if (reponse == FourCC("upda")) {
    // A preset made before the later layers first takes room for them.
    if (reglages->AgrandirReglage(id, base->GetListeCalque()->GetNbElem()) == 0) {
      reglages->GetReglage(id)->SetState(base->GetListeCalque());
      reglages->Unlock();
    }
  }
}

// ---- Drawing and section pages

void ActionTrierDrawing(void* item) {
  TKivDoc* doc = DocDe(item);
  platform::View* racine = RacineDe(item);
  auto* v = static_cast<platform::View*>(item);
  if (doc == nullptr || doc->GetBase() == nullptr || v == nullptr) return;
  auto* liste = dynamic_cast<TKiVDrawingFlagList*>(racine->findSubView(kListe));
  if (liste == nullptr || liste->GetListe() == nullptr) return;
  BaseDD* base = doc->GetBase();
  Liste* l = liste->GetListe();
  switch (v->identifier()) {
    // Recounts the drawings; the sort order and the display are brought up to date after the
    // switch.
    case FourCC("calc"): base->MAJListeElemD(); break;
    case FourCC("dele"):
      if (Question2(kMessageSupprimerDessins) == FourCC("okok")) liste->Delete();
      break;
    case FourCC("newi"): liste->Add(); break;
    case FourCC("ntri"): l->Trier(0); break;
    case FourCC("tric"): l->Trier(1); break;
    case FourCC("trid"): l->Trier(2); break;
    case FourCC("shal"): {
      // Switches on the flag of each drawing listed, by drawing number and not by row, since the
      // sort order separates the two.
      if (DFlag* jeu = liste->GetJeu())
        for (int32_t r = 1; r <= liste->NbLignes(); ++r)
          if (uint32_t d = liste->DessinA(r)) jeu->SetON(d);
      liste->invalidateAll();
      // The sign of the current drawing tells which mode is on: 5 becomes -5, and the next click
      // gives 5 again. The toolbar button below shows a positive number as pressed.
      base->SetDrawingCourant(-base->GetDrawingCourant());
      base->DoToAll(BaseDD::ShowAllDrawing, nullptr);
      // Element flags that no count follows.
      doc->Tracer(3);
      doc->UpdatePictButtonState(FourCC("DRWG"), base->GetDrawingCourant() > 0);
      // Leaves here because neither the sort order nor the names changed, so there is nothing for
      // the lines after the switch to store or refresh.
      return;
    }
    default: break;
  }
  if (TriParam* t = Tri(doc)) t->fTriDessins = l->GetOrdre();
  // The drawing pop-up of this palette is filled from the same list, so it has to follow
  // additions, deletions and sorts.
  if (platform::Window* w = doc->GetPal(1065)) UpdateValue(w, FourCC("DRAF"));
  liste->invalidateAll();
}

// Shared by the plan pop-up and the direction check box of the section page. Both change what a
// hidden-line perspective shows.
void ActionAutoRedraw(void* item) {
  TKivDoc* doc = DocDe(item);
  auto* v = static_cast<platform::View*>(item);
  PersParam* p =
      doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPersParam : nullptr;
  if (p == nullptr || v == nullptr) return;
  if (v->identifier() == FourCC("plan")) {
    // Item 1 is the "no plan" text placed ahead of the list's own items, so it is stored as 0. The
    // direction box has a meaning only with a plan and is hidden when the value is 0.
    if (auto* menu = dynamic_cast<ui::TPopup*>(v); menu != nullptr && menu->ItemCourant() == 1)
      p->fEnvironnement.Set(0.0);
    if (platform::View* sens = RacineDe(item)->findSubView(FourCC("sens")))
      sens->show(p->fEnvironnement.GetValeur() != 0);
  }
  // A hidden-line result on display was computed for the old view or direction: compute it again.
  if (p->fPersAffichee != 0) {
    if (platform::View* vue = doc->GetKiVView()) vue->becomeTarget();
    doc->CalculPers();
  }
}

// The common list button does the sorting or adding; the order can be read only afterwards, so
// that the new one is remembered.
void ActionTrierListeCoupe(void* item) {
  ActionBoutonListe(item);
  TKivDoc* doc = DocDe(item);
  if (doc != nullptr && doc->GetBase() != nullptr && doc->GetBase()->GetCoupeListe() != nullptr)
    if (TriParam* t = Tri(doc))
      t->fTriCoupes = static_cast<Liste*>(doc->GetBase()->GetCoupeListe())->GetOrdre();
}

// The sections not deleted, by ID, with their names.
std::vector<std::pair<uint32_t, std::string>> NomsCoupes(Liste& coupes) {
  std::vector<std::pair<uint32_t, std::string>> noms;
  // Identifiers run from 1 to the number of elements, deleted ones included. The real identifier
  // is kept beside each name because skipping a deleted section leaves a gap.
  for (uint32_t id = 1; id <= coupes.GetNbElem(); ++id) {
    char nom[ElemCoupe::kTailleNom] = {};
    ElemListe* e = coupes.GetElement(id);
    if (e == nullptr || e->EstEffacable()) continue;
    e->GetName(nom);
    noms.emplace_back(id, nom);
  }
  coupes.Unlock();
  return noms;
}

void ActionListeCoupe(void* item) {
  TKivDoc* doc = DocDe(item);
  platform::View* racine = RacineDe(item);
  auto* liste =
      racine != nullptr ? dynamic_cast<BListElemListe*>(racine->findSubView(kListe)) : nullptr;
  if (doc == nullptr || liste == nullptr || doc->GetPrefs() == nullptr ||
      liste->GetListe() == nullptr)
    return;
  Liste* coupes = liste->GetListe();
  // Without a selected section there is nothing to delete and nothing to renumber.
  if (liste->RecordA(liste->DerniereSelection()) == nullptr) return;
  coupes->Unlock();
  // Taken before the deletion, since compacting the list loses the link between a section and its
  // former ID.
  const auto avant = NomsCoupes(*coupes);
  liste->Delete();
  const auto apres = NomsCoupes(*coupes);
  // The sections left keep their order (compacting the list gives them the first IDs): the ID
  // each old one has now, 0 for one deleted. The perspective and the named drawings name
  // sections by ID.
  std::map<uint32_t, uint32_t> nouveau;
  size_t n = 0;
  for (const auto& [id, nom] : avant) {
    // Walks both lists together. With West 1, East 2 and North 3, deleting East leaves West 1 and
    // North 2: West matches and stays 1, East does not match North and gets 0, then North matches
    // and becomes 2.
    const bool reste = n < apres.size() && apres[n].second == nom;
    nouveau[id] = reste ? apres[n++].first : 0;
  }
  const auto renumero = [&](uint32_t ancien) {
    // An ID not in the map is returned unchanged. This covers 0, which stands for no section and
    // never appears as a key.
    const auto i = nouveau.find(ancien);
    return i != nouveau.end() ? i->second : ancien;
  };
  PersParam* p = doc->GetPrefs()->fPersParam;
  if (p != nullptr) {
    const auto ancien = static_cast<uint32_t>(p->fCoupe.GetValeur());
    const uint32_t section = renumero(ancien);
    // Only a changed number is stored and shown in the perspective palette; a deleted section
    // leaves 0, so the perspective names none.
    if (section != ancien) {
      p->fCoupe.Set(static_cast<double>(section));
      if (platform::Window* w = doc->GetPal(1019)) UpdateValue(w, FourCC("stig"));
    }
  }
  if (DListe* dessins = doc->GetBase() != nullptr ? doc->GetBase()->GetDrawingListe() : nullptr) {
    bool change = false;
    for (uint32_t d = 1; d <= dessins->GetNbElem(); ++d) {
      auto* dessin = static_cast<ElemD*>(dessins->GetElement(d));
      const auto ancien = static_cast<uint32_t>(dessin->GetCoupe());
      const uint32_t section = renumero(ancien);
      if (section == ancien) continue;
      // Each named drawing is redirected to the new ID of its section, or to 0 if that section was
      // deleted. The list is marked modified only when at least one drawing changed.
      dessin->SetCoupe(static_cast<int16_t>(section));
      change = true;
    }
    dessins->Unlock();
    if (change) dessins->Modified(1);
  }
  // The page's own section pop-up lists the same sections as the list view, so it is refreshed
  // along with it.
  UpdateValue(racine, FourCC("stig"));
  liste->invalidateAll();
}

// Refreshes the bound items of the document's preference windows; a list page's list is filled
// again.
void RafraichirPreferences(TKivDoc& doc) {
  for (const char* id : {"PRF1", "PRF2"}) {
    platform::Window* w = FenetrePref(&doc, Code4(id));
    if (w == nullptr) continue;
    IListElemListe(w, kListe, nullptr, nullptr, nullptr);
    UpdateValue(w, 0);
  }
}

void ActionImportPrefPersSection(void* item) {
  TKivDoc* doc = DocDe(item);
  if (doc == nullptr || doc->GetBase() == nullptr) return;
  std::unique_ptr<BaseDD> autre = SelectOtherKivDoc();
  if (autre == nullptr || autre->GetCoupeListe() == nullptr) return;
  // The other document is destroyed when this action returns, so its section list is copied and
  // not shared. The copy is handed over to this document's base and replaces its sections.
  auto* copie = new CoupeListe(autre->GetCoupeListe());
  doc->GetBase()->SetCoupeListe(copie);
  RafraichirPreferences(*doc);
}

// ---- Units

UniteListe* Unites() { return gPref != nullptr ? gPref->fUniteListe : nullptr; }

}  // namespace

// Shows or hides the groups of items for the second and third entries according to the number
// chosen in the "nbpl" pop-up. Items missing from the page are passed over.
void ActionPalPersUpdate(void* vue) {
  platform::View* racine = RacineDe(vue);
  if (racine == nullptr) return;
  auto* menu = dynamic_cast<ui::TPopup*>(racine->findSubView(FourCC("nbpl")));
  if (menu == nullptr) return;
  const int32_t n = menu->ItemCourant();
  auto montrer = [&](uint32_t id, bool oui) {
    if (platform::View* v = racine->findSubView(id)) v->show(oui);
  };
  for (int32_t i = 1; i <= 2; ++i) {
    // With 1 chosen nothing extra shows. With 2, only i = 1 does: "sta1", "coi2" and the items 20
    // to 22. With 3, i = 2 adds "sta2", "coi3" and the items 30 to 32.
    const bool oui = i < n;
    for (const char* racineId : {"sta", "ofs", "cop", "epp", "txp", "lmn", "hid"})
      montrer(Code4(racineId) << 8 | uint32_t('0' + i), oui);
    for (const char* racineId : {"coi", "epi", "txi", "GRP"})
      montrer(Code4(racineId) << 8 | uint32_t('0' + i + 1), oui);
    for (uint32_t k = 0; k < 3; ++k) montrer(uint32_t(10 * (i + 1)) + k, oui);
  }
}

void ExportLayerSetup(TKivDoc& doc) {
  BaseDD* base = doc.GetBase();
  LReglageCalque* reglages = base != nullptr ? base->GetReglageCalque() : nullptr;
  platform::FileDialogHost* host = platform::fileDialogHost();
  // A document without presets gets no dialog at all, so an empty file is never written.
  if (reglages == nullptr || reglages->GetNbElem() == 0 || host == nullptr) return;
  const std::optional<std::filesystem::path> chemin =
      host->chooseNameToSave(GetKivMessage(kMessageEcrireReglages), GetKivMessage(kNomReglages));
  if (!chemin) return;
  EcrireFichierCalques(doc, *chemin, TexteReglagesCalques(*reglages, DateFichierCalques()));
}

// Returns the number of presets read, and 0 when the dialog is cancelled or the file cannot be
// read. 'ajout' reads straight into the document's presets; otherwise a new list is filled first
// and takes their place only if it received something.
int32_t ImportLayerSetup(TKivDoc& doc, bool ajout) {
  BaseDD* base = doc.GetBase();
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (base == nullptr || base->GetReglageCalque() == nullptr || host == nullptr) return 0;
  const std::optional<std::filesystem::path> chemin =
      host->chooseFileToOpen(GetKivMessage(kMessageLireReglages), {});
  if (!chemin) return 0;
  std::string texte;
  if (LireFichierCalques(*chemin, &texte) != 0) return 0;
  int32_t lus = 0;
  if (ajout) {
    lus = LireTexteReglagesCalques(texte, *base->GetListeCalque(), *base->GetReglageCalque());
  } else {
    // Owned here until it is given to the base: each path that does not hand it over deletes it.
    auto* liste = new LReglageCalque;
    if (liste->IListe(kTypeLReglageCalque, &doc, 10) != 0) {
      delete liste;
      return 0;
    }
    lus = LireTexteReglagesCalques(texte, *base->GetListeCalque(), *liste);
    // A reading that gave no preset keeps the document's.
    if (lus > 0)
      base->SetReglageCalque(liste);
    else
      delete liste;
  }
  // A negative result from the reader counts as nothing read, so callers can treat the value as a
  // plain count.
  return lus < 0 ? 0 : lus;
}

// The caller owns the base returned. Null covers a cancelled dialog, a base that could not be set
// up and a failed reading, so a partly read document is never handed out, unlike in
// CopierCalquesDocument.
std::unique_ptr<BaseDD> SelectOtherKivDoc() {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (host == nullptr) return nullptr;
  const std::optional<std::filesystem::path> chemin =
      host->chooseFileToOpen(GetKivMessage(kMessageAutreDocument), {});
  if (!chemin) return nullptr;
  auto base = std::make_unique<BaseDD>();
  if (base->IBaseDD(nullptr, 0, 1) != 0) return nullptr;
  // Only a native drawing document passes the header check.
  if (LireDocumentKiV(*base, *chemin, nullptr) != 0) return nullptr;
  return base;
}

// Needs the names in ascending order once put in capitals. Returns a row counted from 1, or
// 'courante' when the list is empty or its first name is already past the text without beginning
// with it.
int32_t LigneRecherche(const std::vector<std::string>& noms, const std::string& texte,
                       int32_t courante) {
  const std::string t = Majuscules(texte);
  int32_t ligne = courante;
  for (size_t i = 0; i < noms.size(); ++i) {
    const std::string nom = Majuscules(noms[i]);
    // Names up to the text move the row forward, so a text without a match ends on the last name
    // before it. For DOOR, WALL, WINDOW, "wb" stops at WINDOW and keeps row 2, WALL.
    if (nom <= t) {
      ligne = static_cast<int32_t>(i + 1);
      continue;
    }
    // The first name past the text is the only one left to test. With DOOR, WALL, WINDOW, "wi"
    // reaches WINDOW, which begins with it, and gives row 3. An empty text matches the first name
    // that is not empty.
    if (nom.compare(0, t.size(), t) == 0) ligne = static_cast<int32_t>(i + 1);
    break;
  }
  return ligne;
}

// The page's own document, not the front window's: the list belongs to one document's window.
void ActionUnitSelect(void* item) {
  auto* liste = static_cast<BListElemListe*>(item);
  TKivDoc* doc = DocDe(item);
  if (liste == nullptr || doc == nullptr || gPref == nullptr) return;
  ElemListe* e = liste->RecordA(liste->DerniereSelection());
  // The identifier is copied before the list is unlocked, and the record is not used afterwards.
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  if (liste->GetListe() != nullptr) liste->GetListe()->Unlock();
  // Only a click at 11 or less from the left changes the unit; a click further right just selects
  // the row, for instance to edit or delete that unit.
  if (id == 0 || liste->GetClickPt().x > 11) return;
  // The unit goes to the application's preference and to the document before the labels are
  // rebuilt and the windows refreshed, because both show values in the unit of the moment.
  gPref->fUnite.Set(static_cast<double>(id));
  if (doc->GetBase() != nullptr) doc->GetBase()->SetUniteLongeur(id);
  RefaireEtiquettes(doc);
  for (platform::Window* w : doc->windows()) UpdateValue(w, 0);
  // The coordinates window gives the pointer's point in the new unit at once, not at the pointer's
  // next move.
  auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
  Fonction* outil = doc->FonctionActive();
  // Needs an active tool and a view with a valid pointer position; otherwise the coordinates wait
  // for the next move. The tool is given the view first, then shows the point in it.
  if (outil != nullptr && vue != nullptr && vue->PointValide()) {
    const XPoint3 point = vue->PointCourant();
    outil->SetVue(vue);
    outil->ShowCoord(&point);
  }
}

void SelectPalUnit(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref2(doc, static_cast<int16_t>(commande));
  if (w == nullptr || gPref == nullptr) return;
  IListElemListe(w, kListe, &gPref->fUnite, static_cast<Liste*>(Unites()), ActionUnitSelect);
  // Goes with the click test of ActionUnitSelect: selecting a row and choosing the unit are two
  // separate acts on this list.
  if (auto* liste = dynamic_cast<BListElemListe*>(w->findSubView(kListe))) liste->ChoixParLaMarque();
  for (const char* id : {"ntri", "tric", "trid", "newi", "dele", "edit"})
    IButton(w, Code4(id), ActionBoutonListe);
  // The three radio buttons share one preference and store 0, 1 or 2 in it. Each change goes
  // through ActionUniteSurface, which rebuilds the room labels.
  IBRadio(w, FourCC("met2"), &gPref->fSystemeSurface, 0, ActionUniteSurface);
  IBRadio(w, FourCC("foo2"), &gPref->fSystemeSurface, 1, ActionUniteSurface);
  IBRadio(w, FourCC("yar2"), &gPref->fSystemeSurface, 2, ActionUniteSurface);
  for (int32_t i = 1; i <= 6; ++i) {
    char id[5];
    // Makes "pre1" to "pre6", one button for each number of decimals from 1 to 6. The array holds
    // the four characters and the final zero.
    std::snprintf(id, sizeof id, "pre%d", int(i));
    IBRadio(w, Code4(id), &gPref->fDecimalesSurface, i, ActionUniteSurface);
  }
}

// One page layout serves several lists, and the command number picks which list of the document it
// shows. An unknown number, or a missing list, leaves the page without bound items.
void SelectPalListe(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref2(doc, static_cast<int16_t>(commande));
  BaseDD* base = doc.GetBase();
  if (w == nullptr || base == nullptr) return;
  Liste* l = nullptr;
  switch (commande) {
    case 32107: l = static_cast<Liste*>(base->GetListeEnvTrv()); break;
    case 32104: l = static_cast<Liste*>(base->GetListeStyleCot()); break;
    case 32105: l = static_cast<Liste*>(base->GetListeHachure()); break;
    case 32106: l = static_cast<Liste*>(base->GetListeStyleTxt()); break;
    case 32112: l = static_cast<Liste*>(base->GetAcc3Liste()); break;
    case 32117: l = static_cast<Liste*>(base->GetHuiListe()); break;
    default: return;
  }
  if (l == nullptr) return;
  // Counted afresh, the list sorted by its counts is sorted again.
  l->MAJNbUsed();
  l->Trier(kTriCourant);
  IListElemListe(w, kListe, nullptr, l, nullptr);
  for (const char* id : {"ntri", "tric", "trid", "dele", "newi", "calc"})
    IButton(w, Code4(id), ActionBoutonListe);
  // The page of the text styles has no use for these three items, so they are hidden there; on the
  // other pages they are left as they are.
  if (commande == 32106)
    for (const char* id : {"read", "writ", "text"})
      if (platform::View* v = w->findSubView(Code4(id))) v->show(false);
}

void SelectPalDrawing(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref2(doc, static_cast<int16_t>(commande));
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  if (w == nullptr || base == nullptr || prefs == nullptr) return;
  // The drawing list is brought up to date before the view is bound to it, so the rows show the
  // present counts from the start.
  base->MAJListeElemD();
  IDrawingFlagList0(w, kListe, &base->GetDrawingSet(), static_cast<Liste*>(base->GetDrawingListe()),
                    nullptr);
  for (const char* id : {"newi", "shal", "ntri", "tric", "trid", "dele", "calc"})
    IButton(w, Code4(id), ActionTrierDrawing);
  // No action is attached here: the text is only stored, and the search starts from the "gogo"
  // button. On the layer page, confirming the same field acts at once.
  IEdit(w, FourCC("golt"), &prefs->fRechercheDessin, nullptr);
  IButton(w, FourCC("gogo"), ActionRecherche);
  IBCheckBox(w, FourCC("auto"), &prefs->fListeDessinsAuto, nullptr);
}

void SelectPalPrefPersSection(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref2(doc, static_cast<int16_t>(commande));
  BaseDD* base = doc.GetBase();
  PersParam* p = doc.GetPrefs() != nullptr ? doc.GetPrefs()->fPersParam : nullptr;
  if (w == nullptr || base == nullptr || p == nullptr) return;
  IBCheckBox(w, FourCC("sens"), &p->fSensCoupe, ActionAutoRedraw);
  // The same rule as in ActionAutoRedraw, applied when the page opens: without a plan chosen, the
  // direction box starts hidden.
  if (platform::View* v = w->findSubView(FourCC("sens")))
    v->show(p->fEnvironnement.GetValeur() != 0);
  IPopMenu(w, FourCC("plan"), &p->fEnvironnement, static_cast<Liste*>(base->GetListeEnvTrv()), 0,
           GetKivMessage(kMessageSansPlan), ActionAutoRedraw, nullptr);
  Liste* coupes = static_cast<Liste*>(base->GetCoupeListe());
  // The pop-up and the list below are bound to the same value, fCoupe, so choosing a section in
  // either one sets the section of the perspective.
  IPopMenu(w, FourCC("stig"), &p->fCoupe, coupes, 0, nullptr, nullptr, nullptr);
  IListElemListe(w, kListe, &p->fCoupe, coupes, nullptr);
  IButton(w, FourCC("impo"), ActionImportPrefPersSection);
  IButton(w, FourCC("redr"), [](void* item) {
    if (TKivDoc* d = DocDe(item)) d->Tracer(2);
  });
  IBCheckBox(w, FourCC("auto"), &p->fRedessinAuto, nullptr);
  for (const char* id : {"ntri", "tric", "trid", "newi"})
    IButton(w, Code4(id), ActionTrierListeCoupe);
  // Deletion has its own action, apart from the other list buttons, because it must renumber the
  // sections named by the perspective and the drawings.
  IButton(w, FourCC("dele"), ActionListeCoupe);
}

void SelectPalPrefLayer(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref2(doc, static_cast<int16_t>(commande));
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  if (w == nullptr || base == nullptr || prefs == nullptr) return;
  // The byte counts are refreshed before the sort, since some orders use them as keys; the view is
  // bound once both are done.
  base->MAJListeCalque();
  if (LCalque* calques = base->GetListeCalque()) calques->Trier(kTriCourant);
  ICalqueList(w, kListe, base, nullptr, nullptr);
  if (auto* liste = dynamic_cast<TKiVCalqueList*>(w->findSubView(kListe)))
    liste->SetRetracerAuto(&prefs->fRedessineCalques);
  // No value is bound to this pop-up: its items are commands or presets to apply, and
  // ActionReglageCalque works from the item chosen.
  IPopMenu(w, FourCC("rcal"), nullptr, static_cast<Liste*>(base->GetReglageCalque()), 0,
           GetKivMessage(kMessageNouveauReglage), ActionReglageCalque, nullptr);
  for (const char* id :
       {"ntri", "tric", "trid", "calc", "dele", "newi", "gro1", "gro2", "afft", "hsel"})
    IButton(w, Code4(id), ActionTrierCalque);
  for (const char* id : {"redr", "read", "writ"}) IButton(w, Code4(id), ActionLayer);
  for (const char* id : {"sall", "snon", "soth"}) IButton(w, Code4(id), ActionLayerSelect);
  for (const char* id : {"pact", "psho", "phid"}) IButton(w, Code4(id), ActionLayerOnAll);
  IButton(w, FourCC("pinv"), ActionLayerInverseVisibleCache);
  IBCheckBox(w, FourCC("auto"), &prefs->fRedessineCalques, nullptr);
  IEdit(w, FourCC("golt"), &prefs->fRechercheDessin, ActionText);
  IButton(w, FourCC("gogo"), ActionRecherche);
}
