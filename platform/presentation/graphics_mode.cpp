/*
 * Keeps the graphics session inside the presenter's lifetime: the presenter opens before it and
 * closes after it.
 */
#include "platform/presentation/graphics_mode.h"
#include "platform/presentation/presenter.h"
#include "platform/video/graphics.h"

int detectAdapter() { return displayAvailable() ? adapterVga : adapterNone; }

bool enterGraphics() {
  if (!presenterOpen()) {
    setGraphicsError(presenterErrorText());
    return false;
  }
  // Also reached when a presenter was already open, so a repeated call begins the session again.
  graphicsSessionBegin();
  return true;
}

void closeGraphics() {
  graphicsSessionEnd();
  presenterClose();
}
