// How the document prepares a palette window it made from a template and opens the palettes it
// remembered: the palette library lays a palette out, binds its page and opens it; the document only
// calls what that library installed at start-up.
#pragma once

#include <cstdint>

class TKivDoc;
namespace platform {
class Window;
struct Point;
}

using PreparerPalette = void (*)(platform::Window& palette);
void InstallerPreparationPalette(PreparerPalette preparer);
// Runs the installed preparation; nothing when none is installed.
void PreparerFenetrePalette(platform::Window& palette);

// Posts the opening of palette `id` of `doc` at `position` (global) with a size mode (0 full,
// 1 reduced, 2 full with the option key, 3 swapped, 4 full with the typing in its text field
// 'text', its whole text chosen).
using OuvrirPalette = void (*)(TKivDoc& doc, uint32_t id, const platform::Point& position,
                               uint8_t mode);
void InstallerOuverturePalette(OuvrirPalette ouvrir);
void PosterOuverturePalette(TKivDoc& doc, uint32_t id, const platform::Point& position,
                            uint8_t mode);

// Makes the bound items of a window show their data again: all of them for key 0, else those of
// identifier `key`.
using RafraichirPalette = void (*)(platform::Window& fenetre, uint32_t cle);
void InstallerRafraichissementPalette(RafraichirPalette rafraichir);
void RafraichirFenetrePalette(platform::Window& fenetre, uint32_t cle);

// The bound items of one kind below a window show their data again: the value fields for 'bevl',
// the check boxes for 'bchk'.
using RafraichirGenre = void (*)(platform::Window& fenetre, uint32_t signature);
void InstallerRafraichissementGenre(RafraichirGenre rafraichir);
void RafraichirGenreFenetre(platform::Window& fenetre, uint32_t signature);

// The placed-drawing page (1039) binds its drawing and layer-setting pop-ups to the library now
// chosen, each back at its first entry.
using RafraichirDessins2D = void (*)(platform::Window& palette);
void InstallerRafraichissementDessins2D(RafraichirDessins2D rafraichir);

// The page command a preference window ('PRF1', 'PRF2', 'PRFA') shows in its page list; 0 when it
// shows none or when no palette library is installed.
using PageAffichee = int16_t (*)(platform::Window& fenetre);
void InstallerPageAffichee(PageAffichee page);
int16_t PagePreferenceAffichee(platform::Window& fenetre);

// True while a document opened takes up again the tool it was saved with: a tool that brings its
// palette forward when the user chooses it does not then (the user chose nothing).
bool OutilRepris();
void MarquerOutilRepris(bool repris);
