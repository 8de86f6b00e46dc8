// Banks: the 32 tones of the JX-8P's memory in one file. Two layouts are read:
// messages (each whole-tone message optionally followed by the tone-number message
// F0 41 34 cc 21 20 01 00 tt 02 F7 that asks the synthesizer to store the tone in
// memory slot tt; what the synthesizer sends while its tone buttons are pressed
// is one too), and the 2048-byte cartridge image (a 160-byte header, then 32
// tones of 59 values). A damaged file gives what is sound in it, and counts of
// what was not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int bankToneCount = 32;
constexpr int bankValueCount = 59;                  // name and tone parameters, image 0..58
constexpr int bankNameLength = 10;
constexpr long wholeToneMessageSize = 67;
constexpr long toneNumberMessageSize = 11;
constexpr long bankEntrySize = wholeToneMessageSize + toneNumberMessageSize;   // 78
constexpr long cartridgeImageSize = 2048;
constexpr long cartridgeHeaderSize = 160;
constexpr long bankFileLimit = 1L << 20;            // larger files are not read as banks

enum BankLayout : uint8_t { bankLayoutMessages = 0, bankLayoutCartridge = 1 };

struct BankTone {
  uint8_t filled;                    // a sound tone stands in this slot
  uint8_t values[bankValueCount];
  long valuesOffset;                 // where its 59 values stand in the file, -1 when not in it
};

struct ToneBank {
  uint8_t layout;
  uint8_t channelByte;               // of the first whole-tone message (cc); new tones get it
  BankTone tones[bankToneCount];
  // What was not sound:
  int toneCount;                     // sound whole-tone messages read
  int cutCount;                      // whole-tone messages cut short (or carrying a status byte)
  int leftOutCount;                  // sound tones with no free slot (a 33rd tone, say)
  int takenTwiceCount;               // tones naming a slot an earlier tone already filled
  int unnumberedCount;               // tones without a tone-number message after them
  uint8_t outOfOrder;                // tone numbers not in the order 0, 1, 2, ...
};

// True when the bytes are a bank: more than one whole-tone message header, or a
// cartridge image (exactly 2048 bytes, not starting with F0).
bool isToneBank(const uint8_t* bytes, size_t size);
// Reads the bank out of the bytes. False when they are no bank.
bool parseToneBank(const uint8_t* bytes, size_t size, ToneBank& bank);
// The same from a file; false when it cannot be read or is no bank.
bool readToneBank(const char* path, ToneBank& bank);

int filledToneCount(const ToneBank& bank);
// One line about what of the file was not sound, "" for a sound bank.
void describeBankDamage(const ToneBank& bank, char* text, int capacity);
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

// Slot's two messages in the order a restore sends them: the whole tone, then its
// tone-number message with the write request. cc is the channel byte.
void bankEntryMessages(const uint8_t* values, int slot, uint8_t cc, uint8_t* entry);
// Every filled slot, 0 to 31, as bankEntryMessages: the layout of a full memory dump.
std::vector<uint8_t> bankMessagesBytes(const ToneBank& bank, uint8_t cc);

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
