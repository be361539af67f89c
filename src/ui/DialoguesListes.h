// The dialogs of list entries and parameter blocks as modal windows from their templates: the name
// of a named entry, a layer or a layer setting (1042), a saved section with its section parameters
// (1075), the reference and drawings that new elements take (1049) and the path mode of a library
// entry (1058). Installed at start-up into the hooks the records ask.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Dialogs.h"

struct DemandeNom;
class ElemBddListe;
class ElemCoupe;
class ElemParam;
class TKivDoc;

inline constexpr int16_t kVueCoupeListe = 1075;
inline constexpr int16_t kVueElemParam = 1049;
inline constexpr int16_t kVueQuestionBdd = 1058;

// Messages of the dialogs.
inline constexpr int16_t kMessageSansRemplissage = 951;  // the hatch pop-ups' first item
inline constexpr int16_t kMessageQuestionBdd = 952;      // the library entry dialog's text

// The name dialog: the text typed, cut to the demand's length, when OK ended it.
bool DialogueNomFenetre(const DemandeNom& demande, std::string* nom);
// The saved-section dialog: name, plane count, three planes and four domains; 1 after OK.
int16_t EditCoupeListe(ElemCoupe& coupe, TKivDoc* doc);
// The dialog of the reference and drawings that new elements take, titled by the block's message;
// 1 when OK replaced them.
int16_t Edit(ElemParam& param, TKivDoc* doc);
// The library entry dialog: the button that ended it; the path mode is stored for 'okok', 'open',
// 'repl' and 'upda'.
platform::ItemId QuestionBddListe(ElemBddListe& entree, TKivDoc* doc);

// Installs the dialogs in the records' hooks; the exit puts the plain ones back.
void InstallerDialoguesListes();
void RetirerDialoguesListes();
