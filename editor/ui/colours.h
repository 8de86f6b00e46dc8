// The names of the 16 colours of the default palette, which every screen draws in.
#pragma once

enum PaletteColour {
  colourBlack,
  colourBlue,
  colourGreen,
  colourCyan,
  colourRed,
  colourMagenta,
  colourBrown,
  colourLightGrey,
  colourDarkGrey,
  colourLightBlue,
  colourLightGreen,
  colourLightCyan,
  colourLightRed,
  colourLightMagenta,
  colourYellow,
  colourWhite,
};
