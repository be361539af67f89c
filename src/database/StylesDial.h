// The dialogs of the hatch, text and dimension styles are windows of the palettes and dialogs
// library, which sits above the database: each style's Edit asks the dialog installed here at that
// library's start-up. Without one the answer is the root's: no dialog (message 5), nothing changed.
#pragma once

#include <cstdint>
#include <filesystem>

class STxtListe;
class StyleCotation;
class StyleHachure;
class StyleTexte;
class TKivDoc;

// A style's dialog; 1 when OK wrote the values, 0 otherwise.
using DialogueStyleHachure = int16_t (*)(StyleHachure& style, TKivDoc* doc);
using DialogueStyleTexte = int16_t (*)(StyleTexte& style, TKivDoc* doc);
using DialogueStyleCotation = int16_t (*)(StyleCotation& style, TKivDoc* doc);

// Installs (null removes) the dialog of each kind of style.
void InstallerDialogueStyleHachure(DialogueStyleHachure dialogue);
void InstallerDialogueStyleTexte(DialogueStyleTexte dialogue);
void InstallerDialogueStyleCotation(DialogueStyleCotation dialogue);

// Writes the text styles' exchange file at `chemin`, the name as the user gave it (a link there is
// followed or refused by the safe writer, as for every file the user names); 0, or the status of
// the write that failed (nothing written).
int16_t EcrireStylesTexte(STxtListe* liste, const std::filesystem::path& chemin);
