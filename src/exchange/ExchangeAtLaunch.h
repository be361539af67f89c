// Start-up and exit of the exchange library: the legacy import becomes the document's reading of
// files that are not documents, the exports its writing of the output formats.
#pragma once

#include <cstdint>

int16_t ExchangeAtLaunch();
void ExchangeAtExit();

// Hands the library's start-up and exit to the application's launch; called once by the program
// before the application starts.
void InstallerBibliothequeEchange();
