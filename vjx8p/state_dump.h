// The instrument's state as one line of JSON, for tests and for a look inside:
// {"channel":1,"sysex":true,"tone":1,"edit":"<59 values, hex>","patch":"<7 values, hex>",
//  "memory":["<59 values, hex>", ... 32],"counters":{...}}
#pragma once
#include <string>
#include "vjx8p/jx8p_state.h"

// moreFields: further "name":value pairs put after the counters (the live
// program's voices and audio figures).
std::string stateJson(const Jx8pState& state, const std::string& moreFields = "");
