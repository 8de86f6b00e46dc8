// Banks: the 32 tones of the JX-8P's memory in one file, in the layouts
// jx8p/bank.h reads (the messages of a memory dump, the cartridge image). A
// damaged file gives what is sound in it, and counts of what was not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jx8p/bank.h"

constexpr int bankToneCount = jx8p::memoryToneCount;
constexpr int bankValueCount = jx8p::toneValueCount;   // name and tone parameters, image 0..58
constexpr int bankNameLength = jx8p::toneNameLength;
constexpr long wholeToneMessageSize = jx8p::wholeToneLength;
constexpr long toneNumberMessageSize = jx8p::toneNumberLength;
constexpr long bankEntrySize = jx8p::bankEntryLength;   // 78
constexpr long cartridgeImageSize = jx8p::cartridgeImageSize;
constexpr long bankFileLimit = 1L << 20;            // larger files are not read as banks

using jx8p::BankLayout;
using jx8p::bankLayoutCartridge;
using jx8p::bankLayoutMessages;
using jx8p::BankTone;
using jx8p::ToneBank;
using jx8p::slotName;

using jx8p::bankEntryMessages;
using jx8p::bankMessagesBytes;
using jx8p::isToneBank;
using jx8p::parseToneBank;
// The same from a file; false when it cannot be read or is no bank.
bool readToneBank(const char* path, ToneBank& bank);

int filledToneCount(const ToneBank& bank);
// What of the file was not sound, as the parts of one sentence ("slot A1 named
// twice (the later tone left out), 29 slots empty"), "" for a sound bank.
void describeBankDamage(const ToneBank& bank, char* text, int capacity);
// The slots whose bits are set (bit s: slot s), named as the instrument does, runs
// of neighbours as their ends: "A1, B3-B5, D8"; "" for none.
void describeSlots(uint32_t slots, char* text, int capacity);
// The tone's name as its ten characters stand, blanks at both ends removed; "" for
// an empty slot.
void bankToneName(const ToneBank& bank, int slot, char* name, int capacity);

// The values of a cleared tone (clearTone), without touching the tone in memory.
void clearedToneValues(uint8_t* values);
bool isClearedTone(const BankTone& t);
bool bankIsNew(const ToneBank& bank);   // every slot holds a cleared tone
// clearTone, then slot's values into image 0..58, as a file holding only that
// whole-tone message loads; the caller sends it (transmitLoadedTone). False, with
// the tone untouched, for an empty slot: like a file that holds no tone, it
// changes nothing.
bool takeBankTone(const ToneBank& bank, int slot);

// A new bank file of 32 cleared tones in the messages layout, channel byte cc.
// Replaces the file only by a complete new one; false when it could not be written.
bool createEmptyBank(const char* path, uint8_t cc);
// Writes the 59 values into slot of the bank file: the file is read again, only
// that tone's values change (a slot the file lacks is added at its end, with its
// tone-number message), and the file is replaced atomically. Values of 80h and
// more are written as sysexDataByte gives them, as a saved tone file has them.
// False, with the file as it was, when it cannot be read, is no bank or cannot be
// written.
bool writeBankTone(const char* path, int slot, const uint8_t* values);
// Writes the whole bank in the messages layout (a capture's result).
bool saveBankMessages(const char* path, const ToneBank& bank);
