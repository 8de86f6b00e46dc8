// Banks: the 32 tones of the JX-8P's memory as bytes. The layouts read:
//
//   messages    each tone a whole-tone message, optionally followed by its
//               tone-number message with the write request (the synthesizer's
//               memory dump and a restore); a bank is more than one whole tone
//   cartridge   exactly 2048 bytes not starting with F0: a 160-byte header, then
//               32 tones of 59 values
//
// A new layout is one more BankLayout, a test for it in isToneBank and a reader
// beside the two in bank.cpp. A damaged bank gives what is sound in it, and counts
// of what was not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jx8p/messages.h"

namespace jx8p {

constexpr long bankEntryLength = wholeToneLength + toneNumberLength;   // 78
constexpr long cartridgeImageSize = 2048;
constexpr long cartridgeHeaderSize = 160;

enum BankLayout : uint8_t { bankLayoutMessages = 0, bankLayoutCartridge = 1 };

struct BankTone {
  uint8_t filled;                    // a sound tone stands in this slot
  uint8_t values[toneValueCount];
  long valuesOffset;                 // where its 59 values stand in the bytes, -1 when not in them
};

struct ToneBank {
  uint8_t layout;
  uint8_t channelByte;               // of the first whole-tone message (cc); new tones get it
  BankTone tones[memoryToneCount];
  // What was not sound:
  int toneCount;                     // sound whole-tone messages read
  int cutCount;                      // whole-tone messages cut short (or carrying a status byte)
  int leftOutCount;                  // sound tones with no free slot (a 33rd tone, say)
  int takenTwiceCount;               // tones naming a slot an earlier tone already filled
  uint32_t takenTwiceSlots;          // bit s: slot s was named again by a later tone
  int unnumberedCount;               // tones without a tone-number message after them
  uint8_t outOfOrder;                // tone numbers of the tones kept not in the order 0, 1, 2, ...
};

// A memory slot 0..31 as the instrument names it: the bank letter A..D, then the
// tone number 1..8 ("A1" for 0, "A8" for 7, "B1" for 8, "D8" for 31); "--" for a
// number that is no slot.
struct SlotName {
  char text[3];
};
SlotName slotName(int slot);

// True when the bytes are a bank in one of the layouts.
bool isToneBank(const uint8_t* bytes, size_t size);
// Reads the bank out of the bytes. False when they are no bank.
bool parseToneBank(const uint8_t* bytes, size_t size, ToneBank& bank);

// Slot's two messages in the order a restore sends them: the whole tone, then its
// tone-number message with the write request. cc is the channel byte.
void bankEntryMessages(const uint8_t* values, int slot, uint8_t cc, uint8_t* entry);
// Every filled slot, 0 to 31, as bankEntryMessages: the layout of a full memory dump.
std::vector<uint8_t> bankMessagesBytes(const ToneBank& bank, uint8_t cc);
// Puts the 59 values into slot of bytes that parsed as bank: where its tone
// stands, or for a slot the bank lacks, at the end as a new entry (messages) or in
// its place (cartridge). Every other byte stays.
void putBankTone(std::vector<uint8_t>& bytes, const ToneBank& bank, int slot, const uint8_t* values);

}  // namespace jx8p
