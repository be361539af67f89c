#include "interaction/InteractionAtLaunch.h"

int16_t InteractionAtLaunch() { return 0; }

void InteractionAtExit() {}
