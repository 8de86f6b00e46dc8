// Before a transfer: the utility runs once, so it does not send into a cable that
// goes nowhere yet or listen to one that nothing can reach. It says in one line
// what the cable waits for and waits until it is there, or until a key ends the
// wait.
#pragma once
#include "platform/machine/midi_link.h"
#include <string>

// What a cable in this state waits for, as the one line shown; empty when it
// waits for nothing (connected, or no host port at all: none, a file).
std::string cableWaitText(const MidiCableStatus& status);

// True once the cable is there (at once when it waits for nothing); false when a
// key ended the wait (the key is taken).
bool waitForCable();
