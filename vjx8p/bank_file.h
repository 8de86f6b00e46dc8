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
// tone of it is not where it should be. Only a regular file is read. A file whose
// tone numbers give one tone twice or leave tones out gives what it holds (the
// first tone given for a number), the other tones cleared, and one line saying so
// in *warning (empty when the file is whole).
bool loadBankFile(const char* path, ToneValues memory[memoryToneCount], std::string* error,
                  std::string* warning = nullptr);

// Writes the memory as a bank file on the given channel. The file is replaced
// only by a complete new one (written beside it, then renamed over it; links
// followed, so a link to the file stays a link).
bool saveBankFile(const char* path, const ToneValues memory[memoryToneCount], int channel, std::string* error);
