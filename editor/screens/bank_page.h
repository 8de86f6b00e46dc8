#pragma once
// The bank page: runs until Esc or OK on the bank file at path. False, with
// nothing drawn, when the file cannot be read as a bank.
bool runBankPage(const char* path);
// Whether the last bank page saved its captured tones into a file of another name
// (N), which a listing made before it does not show.
bool bankPageMadeFile();
