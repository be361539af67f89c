// Start-up and exit of the tool libraries: the interaction library's and the element tools'
// commands go into the tool command table.
#pragma once

#include <cstdint>

// 0, or -1 when a step fails.
int16_t ToolsAtLaunch();
void ToolsAtExit();

// Hands both libraries' start-up and exit to the application's launch (TKivDoc_AtLaunch runs them
// after its own tables, TKivDoc_AtExit releases them first). Called once by the program before the
// application starts.
void InstallerBibliothequesOutils();
