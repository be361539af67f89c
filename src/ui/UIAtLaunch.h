// Start-up and exit of the palettes and dialogs library: the dialog item classes are registered
// with the framework before any window opens, the element dialogs are installed in the database's
// table, and pop-up menus open as the toolkit's menus when the program runs on a display.
#pragma once

#include <cstdint>

int16_t UIAtLaunch();
void UIAtExit();

// Hands the library's start-up and exit to the application's launch; called once by the program
// before the application starts.
void InstallerBibliothequeUI();
