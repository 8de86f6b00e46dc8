// The utility's main flow: banner, settings, the interface, then each file name of
// the command line received into or sent from. Returns the exit code: 0 done (also
// after creating the settings file), 1 usage or settings errors, 2 the interface
// did not start.
#pragma once

int utilityMain(int argc, char** argv);
