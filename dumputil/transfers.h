// The two transfers of the utility: receiving a dump into a new file and sending an
// existing file, each through the selected interface driver.
#pragma once

void receiveDump(const char* path);
void sendFile(const char* path);
