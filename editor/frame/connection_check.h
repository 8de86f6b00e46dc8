// The main menu's connection check (key T): asks the user to press a tone button on
// the JX-8P, listens for 15 s through the MPU-401 and reports in the lower menu what
// arrived, with the host ports in use. Sends only its own loop test message, which
// the synthesizer ignores. The caller redraws the menu afterwards.
#pragma once

constexpr int connectionCheckMillis = 15000;
void connectionCheck();
