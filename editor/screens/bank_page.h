#pragma once
// The bank page: runs until Esc or OK on the bank file at path. False, with
// nothing drawn, when the file cannot be read as a bank.
bool runBankPage(const char* path);
