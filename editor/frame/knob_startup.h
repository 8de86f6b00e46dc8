// The knobs' file read at start (editor/tone/knob_map.h): what it holds and every
// line it could not take are said on the text screen, as TIMBRIX.INI's values are.
#pragma once

void readKnobFileAtStart();
