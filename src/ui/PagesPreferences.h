// The pages of the preference windows: each initialiser opens its window on the page and binds
// the page's items to the document's parameter blocks, its database or the application
// preferences, so that a change shows in the views at once and is kept with the document (or at
// the application's exit). Also the page actions whose rules stand apart, and the key-shortcut
// window. PreferencesAtLaunch registers the page commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseDD;
class EUShort;
class TKivDoc;
namespace platform {
class View;
class Window;
}  // namespace platform

// Registers the page commands and the shortcut window's command; 0.
int16_t PreferencesAtLaunch();

// ---- Document setting pages (window 'PRF1')
void SelectPalPrefAffichage(TKivDoc& doc, int32_t commande);
void SelectPalPrefGrid(TKivDoc& doc, int32_t commande);
void SelectPalPrefSnap(TKivDoc& doc, int32_t commande);
void SelectPalElemParam(TKivDoc& doc, int32_t commande);
void SelectPalPrefSpecial(TKivDoc& doc, int32_t commande);
void SelectPalPrint(TKivDoc& doc, int32_t commande);
void SelectPalPrefPerspective(TKivDoc& doc, int32_t commande);
void SelectPalOpenGL(TKivDoc& doc, int32_t commande);

// Display modes of an element kind: 1 full, 2 simple, 3 hidden. 1, nothing changed, for another
// mode or when no element is of that kind; 0 when at least one element took the mode.
int16_t UpdateFlagAffichageBDD(BaseDD* base, int16_t genre, int16_t mode);
// The counts of the display page: for each of its 12 rows, full, simple and hidden elements.
struct ComptesAffichage {
  uint32_t n[12][3] = {};
};
ComptesAffichage CompterAffichage(BaseDD* base);

// The print scale of a scale item "a/b": b / a; false, nothing given, when the text is not two
// non-zero integers around '/'.
bool EchelleImpression(const std::string& texte, double* echelle);
// Binds the scale pop-up 'scal' of a page or dialog to a chosen item of its own, first set to the
// item whose scale is the one shown (scale items are the same in every window, a scale is not:
// each window shows its own and keeps its own choice). No item is shown when none gives that
// scale.
void IPopEchelleImpression(platform::View* vue, double echelle, void (*action)(void*));

// ---- Document list pages (window 'PRF2')
void SelectPalPrefLayer(TKivDoc& doc, int32_t commande);
void SelectPalDrawing(TKivDoc& doc, int32_t commande);
void SelectPalPrefPersSection(TKivDoc& doc, int32_t commande);
void SelectPalUnit(TKivDoc& doc, int32_t commande);
void SelectPalListe(TKivDoc& doc, int32_t commande);  // styles, saved views, libraries

// The row the search of a list page selects among names in sorted order (1-based): the first name
// beginning with the text, else the last name sorting before it; `courante` when every name sorts
// after it. Names and text are compared upper-cased.
int32_t LigneRecherche(const std::vector<std::string>& noms, const std::string& texte,
                       int32_t courante);

// The layer presets written to a setup text chosen by the user (nothing without a preset), and
// read from one: appended, or in place of the document's presets when the text gives any. The
// number of presets read.
void ExportLayerSetup(TKivDoc& doc);
// The document's layers written to a list text chosen by the user (the layer page's Write).
void EcrireListeCalques(TKivDoc& doc);
int32_t ImportLayerSetup(TKivDoc& doc, bool ajout);

// A native drawing document chosen by the user, read into a database of its own; null when the
// choice is cancelled or the file is no such document.
std::unique_ptr<BaseDD> SelectOtherKivDoc();

// The section dialogs: the rows of the two optional cut planes shown as the plane-count pop-up
// 'nbpl' asks (item 1 none, item 2 the first, item 3 both).
void ActionPalPersUpdate(void* vue);

// The units page's list: a click in the mark column (horizontal coordinate 11 or less) makes the
// row's unit the document's length unit.
void ActionUnitSelect(void* liste);

// ---- Application pages (window 'PRFA') and the shortcut window
void SelectPalPrefCoul(int32_t commande);
void SelectPalPrefLib(int32_t commande);
void SelectPalPrefDWGDXF(int32_t commande);
void SelectPalPrefImport(int32_t commande);
// Opens the application page of a command (32198: the last one shown); false for another number.
bool OuvrirPageApplication(int16_t commande);

inline constexpr int16_t kGabaritRaccourcis = 1073;
// Opens the key-shortcut window, or brings it to the front when it is open.
void DialShortCut();
// Page and zoom of the shortcut window.
void ActionPage(void* item);
