#pragma once
// The library page: every tone of the files of folder that match pattern (as the
// Load Tone browser lists them), searched by name, ordered by name or by likeness,
// loaded by Enter or a click; runs until Esc or OK.
void runLibraryPage(const char* folder, const char* pattern);
