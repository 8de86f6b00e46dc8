/*
 * Ties the graphics session to the presenter and hands on the presenter's error text on failure.
 */
#include "platform/presentation/graphics_mode.h"
#include "platform/presentation/presenter.h"
#include "platform/video/graphics.h"

int detectAdapter() {
  if (displayAvailable()) return adapterVga;
  setGraphicsError(presenterErrorText());   // why the host has no display for us
  return adapterNone;
}

bool enterGraphics() {
  if (!presenterOpen()) {
    setGraphicsError(presenterErrorText());
    return false;
  }
  graphicsSessionBegin();
  return true;
}

void closeGraphics() {
  // Undoes enterGraphics in reverse order: the session ends before its presenter goes.
  graphicsSessionEnd();
  presenterClose();
}
