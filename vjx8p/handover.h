// How the console and the JACK process thread share the instrument without a
// lock: the console puts panel actions into a single-producer single-consumer
// queue that the process thread empties at the start of each period, and the
// process thread publishes a view of the state at the end of each period through
// three buffers (the console always reads a whole one; neither side ever waits).
// While there is no JACK client the console is the only one at the instrument and
// applies and publishes the same way itself.
#pragma once
#include <atomic>
#include <cstdint>
#include "vjx8p/instrument.h"
#include "vjx8p/level_meter.h"

enum PanelActionKind {
  actionTone,          // number 0..31: press that tone button
  actionToneStep,      // number -1 or +1
  actionSysex,         // number 0 off, 1 on, 2 toggle
  actionChannel,       // number 1..16
  actionChannelStep,   // number -1 or +1
  actionNoteOn,        // number: the note 0..127
  actionNoteOff,
  actionHold,          // number: the note to hold, -1 to release
};

struct PanelAction {
  PanelActionKind kind;
  int number;
};

constexpr uint32_t panelQueueCapacity = 256;   // a power of two

struct PanelQueue {
  PanelAction slots[panelQueueCapacity];
  std::atomic<uint32_t> written{0};   // by the console
  std::atomic<uint32_t> taken{0};     // by the process thread
};

// What the console shows and dumps: the state as it was at the end of a period.
struct InstrumentView {
  Jx8pState state;
  int activeVoices;
  int heldNote;
  uint32_t actionsTaken;   // panel actions applied so far
  uint32_t periods;        // process periods run
  uint32_t latePeriods;    // periods whose work took longer than the period
  uint32_t longestMicros;  // the longest period's work
  float level;             // the outputs' peak meter (vjx8p/level_meter.h)
};

struct ViewExchange {
  InstrumentView buffers[3];
  std::atomic<uint32_t> middle{1};   // buffer index, plus freshBit when newer than the reader's
  uint32_t back = 0;                 // the writer's own
  uint32_t front = 2;                // the reader's own
};

struct Handover {
  PanelQueue queue;
  ViewExchange views;
  uint32_t actionsTaken = 0;   // owned by whoever applies actions
  uint32_t periods = 0, latePeriods = 0, longestMicros = 0;
  LevelMeter meter;            // fed by whoever renders
};

// Console side. False when the queue is full (the action is dropped).
bool pushPanelAction(PanelQueue& queue, const PanelAction& action);
// The newest view published (the same one again when nothing newer came).
const InstrumentView& latestView(ViewExchange& views);

// Applier side: takes every queued action into the instrument, and publishes.
void applyPanelActions(Handover& handover, Instrument& instrument);
void publishView(Handover& handover, const Instrument& instrument);
