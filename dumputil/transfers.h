// The two transfers of the utility: receiving a dump into a new file and sending an
// existing file, each through the selected interface driver.
#pragma once

// False when the received data could not be saved (the file could not be made or
// written; an existing file of that name is then as it was).
bool receiveDump(const char* path);
// False when a message did not reach the host MIDI port (a line says where the
// port was lost).
bool sendFile(const char* path);
#include <cstddef>
#include <cstdint>

// Which tone (1-based) of a file of tone messages did not arrive when the port was
// lost with its first `arrived` bytes delivered: a tone arrived with all that follows
// it up to the next tone (a bank's tone-number message, which puts it into its slot)
// or the file's end. 0 when every tone arrived or the file holds none; *tones is set
// to how many it holds.
int toneLostAt(const uint8_t* bytes, size_t size, long arrived, int* tones);
