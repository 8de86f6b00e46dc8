// The running program's own path, as the system reports it: the real executable
// (not the name it was started by), so that files kept beside it are found from any
// current directory.
#pragma once
#include <string>

std::string programPath();   // empty when the system cannot tell
