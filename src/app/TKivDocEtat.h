// The state commands of the document: snap and history switches, grid angle, named drawings,
// redraws and replays, library checks, the visible box, diagnostics, the working-plane moves, the
// immediate moves of the selection, printing, the palettes and windows and the user's defaults.
// EtatAtLaunch registers them at start-up.
#pragma once

#include <cstdint>

class TKivDoc;
namespace platform {
class MenuSetup;
}

// Registers the state commands in the tool command table; 0.
int16_t EtatAtLaunch();
// The switches' check marks in the menus: each snap mode and automatic history (the snap bytes),
// history recording, grid snapping and the current drawing shown alone, marked while on.
void CocherBascules(TKivDoc& doc, platform::MenuSetup& menus);
// The state buttons show the document's switches: 'HIST' history recording, 'SNAP' snapping,
// 'GRID' the snap grid, and, with `dessin`, 'DRWG' the current drawing shown alone.
void MontrerBascules(TKivDoc& doc, bool dessin);
// The state buttons of the ten snaps ('SNAP', 'SNPK', 'SNPI', 'SNPY', 'SNPX', 'SNPO', 'SNPP',
// 'SNPL', 'SNPZ', 'SNPV') show their switches.
void MontrerSnaps(TKivDoc& doc);
// Registers the commands that open the document's palettes (TKivDocPalettes.cpp); 0.
int16_t PalettesAtLaunch();

// The preference pages reopen where the user left them: 32189 becomes the last page of the pages
// group (first the display page, 32100), 32199 the last of the lists group (first the layer page,
// 32114). The number to dispatch for a command.
int16_t PageMemorisee(int16_t command);
// A page command that was taken records its canonical number in its group.
void MemoriserPage(int16_t command);
// The remembered numbers of both groups, and their launch values back (tests, new run).
int16_t GetLastPreferenceDocCommandNumber();
int16_t GetLastPreferenceDocListeCommandNumber();
void ResetPagesMemorisees();

// The name of the diagnostics file written by 32227 in the preferences folder.
inline constexpr const char* kNomInfoBDD = "InfoBDD.txt";
