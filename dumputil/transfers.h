// The two transfers of the utility: receiving a dump into a new file and sending an
// existing file, each through the selected interface driver.
#pragma once

// False when the received data could not be saved (the file could not be made or
// written; an existing file of that name is then as it was).
bool receiveDump(const char* path);
// False when a message did not reach the host MIDI port (a line says where the
// port was lost).
bool sendFile(const char* path);
