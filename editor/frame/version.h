#pragma once
// The editor's name and version as its screens and messages show them.
extern const char* const programVersion;   // "V2.3"
