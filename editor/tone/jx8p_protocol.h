// The bytes of the JX-8P's MIDI messages that every sender and reader of them
// names: the system-exclusive frame, Roland's header and its operation codes, and
// the channel messages the synthesizer sends beside them.
#pragma once
#include <cstdint>

constexpr uint8_t sysexStart = 0xF0;
constexpr uint8_t sysexEnd = 0xF7;
constexpr uint8_t firstRealTime = 0xF8;   // F8..FF may stand anywhere, even inside a message
constexpr uint8_t rolandId = 0x41;
constexpr uint8_t operationToneNumber = 0x34;      // F0 41 34 cc 21 20 01 00 tt 02 F7
constexpr uint8_t operationAllParameters = 0x35;   // the whole-tone message
constexpr uint8_t operationParameterPairs = 0x36;  // number-value pairs
constexpr uint8_t jx8pFormat = 0x21;
constexpr uint8_t levelTone = 0x20;
constexpr uint8_t levelPatch = 0x30;
constexpr uint8_t groupOne = 0x01;
constexpr uint8_t programChange = 0xC0;
constexpr uint8_t channelStatusMask = 0xF0;
