// Entering and leaving the graphics mode, which needs a presenter to show the
// framebuffer (the rest of the lifecycle is in platform/video/graphics.h).
#pragma once

int detectAdapter();    // adapterVga when a display (or the headless presenter) is there; else graphicsErrorText() says why
bool enterGraphics();   // opens the presenter; screen cleared, state at defaults
void closeGraphics();   // leaves graphics and closes the presenter
