// The JX-8P's MIDI messages: the Roland header, the kinds of message the
// instrument sends and takes, and how each is recognised, read and written.
//
//   whole tone          F0 41 35 cc 21 20 01, 59 values, F7          (67 bytes)
//   tone parameters     F0 41 36 cc 21 20 01, number-value pairs, F7
//   patch parameters    F0 41 36 cc 21 30 01, number-value pairs, F7
//   tone number         F0 41 34 cc 21 20 01 00 tt rr F7             (11 bytes)
//                       tt the memory slot, rr 02 the write request
//   program change      Cn tt, as the synthesizer sends it with a tone button
//
// cc is the channel byte, the MIDI channel 1..16 less one.
#pragma once
#include <cstddef>
#include <cstdint>

namespace jx8p {

constexpr uint8_t sysexStart = 0xF0;
constexpr uint8_t sysexEnd = 0xF7;
constexpr uint8_t firstRealTime = 0xF8;   // F8..FF may stand anywhere, even inside a message
constexpr uint8_t rolandId = 0x41;
constexpr uint8_t operationToneNumber = 0x34;
constexpr uint8_t operationAllParameters = 0x35;
constexpr uint8_t operationParameterPairs = 0x36;
constexpr uint8_t jx8pFormat = 0x21;
constexpr uint8_t levelTone = 0x20;
constexpr uint8_t levelPatch = 0x30;
constexpr uint8_t groupOne = 0x01;
constexpr uint8_t writeRequest = 0x02;
constexpr uint8_t programChange = 0xC0;
constexpr uint8_t channelStatusMask = 0xF0;
constexpr uint8_t highestDataByte = 0x7F;
constexpr int channelCount = 16;

// Where the Roland header's bytes stand: F0 41 op cc 21 level group.
constexpr int operationAt = 2;
constexpr int channelAt = 3;
constexpr int formatAt = 4;
constexpr int levelAt = 5;
constexpr int groupAt = 6;
constexpr int headerLength = 7;

// The tone as the messages carry it: a ten-character name, then the tone
// parameters, 59 values in all; the patch settings apart, seven of them.
constexpr int toneNameLength = 10;
constexpr int toneValueCount = 59;
constexpr int patchValueCount = 7;
constexpr int memoryToneCount = 32;

constexpr int wholeToneLength = headerLength + toneValueCount + 1;   // 67
constexpr int toneNumberLength = 11;
constexpr int toneNumberSlotAt = 8;
constexpr int toneNumberRequestAt = 9;
constexpr int programChangeLength = 2;

enum MessageKind : uint8_t {
  messageWholeTone,
  messageToneParameters,
  messagePatchParameters,
  messageToneNumber,
  messageKindCount,   // none of the instrument's system-exclusive messages
};

struct MessageLayout {
  MessageKind kind;
  uint8_t operation;
  uint8_t level;
  int length;   // of the whole message; 0 for header, one or more number-value pairs, F7
};

extern const MessageLayout messageLayouts[messageKindCount];

// The channel byte of MIDI channel 1..16 (other numbers wrap into 0..15).
uint8_t channelByte(int channel);
// A value as a data byte: its low byte, and 7Fh (the top of the 7-bit range) for
// 80h..FFh, which would end the message or start another one.
uint8_t dataByte(uint16_t value);
// A tone's name as the first ten of its values stand, blanks at both ends removed.
void toneName(const uint8_t* values, char* name, int capacity);
// True when no byte of the n has its top bit set.
bool allDataBytes(const uint8_t* bytes, size_t n);

// Recognising. The start that file readers look for: F0 41 op cc 21 at `at`,
// level and group not looked at (five bytes must stand there).
bool messageStartsAt(const uint8_t* bytes, size_t size, size_t at, uint8_t operation);
// The instrument's whole header: F0 41 op cc 21 level 01 with cc below 16.
bool hasHeader(const uint8_t* m, size_t length, uint8_t operation, uint8_t level);
// F0 41 op cc 21 level 01 at the start and F7 at the end, cc whatever it is: a
// message as a bank file of the instrument's memory is read.
bool isFramedMessage(const uint8_t* m, size_t length, uint8_t operation, uint8_t level);
// The kind of a complete message F0 .. F7: its header and its length as the
// table has them; messageKindCount for anything else.
MessageKind recogniseMessage(const uint8_t* m, size_t length);

// Reading. The slot (0..31) a tone-number message at `at` names (F0 41 34 cc 21
// .. F7 in 11 bytes), or -1 when none stands there or it names no memory slot.
int toneNumberSlot(const uint8_t* bytes, size_t size, size_t at);

// Writing. Each gives the bytes of its message in out.
void writeHeader(uint8_t operation, uint8_t level, uint8_t cc, uint8_t* out);   // 7 bytes
void writeWholeTone(const uint8_t* values, uint8_t cc, uint8_t* out);          // 67 bytes, values as they are
// Header, the pairs (2 x pairCount bytes, as they are), F7: returns the length.
size_t writeParameters(uint8_t level, const uint8_t* pairs, int pairCount, uint8_t cc, uint8_t* out);
void writeToneNumber(int slot, uint8_t request, uint8_t cc, uint8_t* out);     // 11 bytes
void writeProgramChange(uint8_t cc, int program, uint8_t* out);                // 2 bytes

}  // namespace jx8p
