/*
 * Lets the program link without JACK; a live run returns success immediately.
 */
#include "vjx8p/instrument.h"
#include "vjx8p/options.h"
int runLive(Instrument&, const Options&) { return 0; }
