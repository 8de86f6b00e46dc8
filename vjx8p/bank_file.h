// The memory as a file: 32 tones, each a whole-tone message followed by a
// tone-number message with the write request (the form of a bank dump, so a
// dump received from the instrument is a bank file, and sending one restores it).
#pragma once
#include <string>
#include "jx8p/bank.h"
#include "vjx8p/jx8p_state.h"

constexpr long toneNumberMessageLength = jx8p::toneNumberLength;
constexpr long bankEntryLength = jx8p::bankEntryLength;
constexpr long bankFileLength = bankEntryLength * memoryToneCount;   // 2496

// Reads a bank file into memory. False with a message for the user in *error,
// and memory untouched, when the file cannot be read, has another size, or a
// tone of it is not where it should be.
bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error);

// Writes the memory as a bank file on the given channel. The file is replaced
// only by a complete new one (written beside it, then renamed over it).
bool saveBankFile(const char* path, const ToneValues memory[memoryToneCount], int channel, std::string* error);
