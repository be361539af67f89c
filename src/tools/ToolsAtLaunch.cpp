#include "tools/ToolsAtLaunch.h"

#include "app/TApplicationKiV.h"
#include "interaction/InteractionAtLaunch.h"

int16_t ToolsAtLaunch() { return 0; }

void ToolsAtExit() {}

void InstallerBibliothequesOutils() {
  AjouterDemarrage({&InteractionAtLaunch, &InteractionAtExit});
  AjouterDemarrage({&ToolsAtLaunch, &ToolsAtExit});
}
