// Snapshots of the framebuffer (platform/video/graphics.h) as PNG files: a wing of
// their own, so that only a program that takes pictures links libpng. A script's
// snap step reaches them through the open presenter (platform/input/open_presenter.h).
#pragma once

// The framebuffer as a 4-bit indexed PNG with the screen palette. False on any failure.
bool writeSnapshot(const char* path);
