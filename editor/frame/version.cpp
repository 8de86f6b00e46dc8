/*
 * Holds the version text that the farewell line prints.
 */
#include "editor/frame/version.h"
const char* const programVersion = "V2.3";
