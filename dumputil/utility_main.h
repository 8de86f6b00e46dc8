// The utility's main flow: banner, settings, the interface, then each file name of
// the command line received into or sent from. A first run only creates the
// settings file, unless settings were handed over (settings_handover.h): then it
// creates the file and goes on. Returns the exit code: 0 done (also after only
// creating the settings file), 1 usage or settings errors, 2 the interface did
// not start.
#pragma once

int utilityMain(int argc, char** argv);
