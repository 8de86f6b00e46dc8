// Lock-free hand-over between the console and the process thread.
#include "vjx8p/handover.h"
#include "vjx8p/panel.h"

// Passes panel actions one way and instrument views the other between two threads, with atomics
// instead of locks. Actions go through a ring whose two counters run on freely and are masked to
// find a slot. Views go through three buffers: the writer owns one, the reader another, and the
// third changes hands through an atomic index carrying freshBit.
static const uint32_t freshBit = 4;
static const uint32_t indexMask = 3;

bool pushPanelAction(PanelQueue& queue, const PanelAction& action) {
  uint32_t written = queue.written.load(std::memory_order_relaxed);
  // The unsigned difference stays right when the counters wrap: written 2 and taken 0xFFFFFFFE
  // give 4 waiting. The acquire pairs with the release in applyPanelActions, so a slot is reused
  // only after its action was read.
  if (written - queue.taken.load(std::memory_order_acquire) >= panelQueueCapacity) return false;
  queue.slots[written & (panelQueueCapacity - 1)] = action;
  // The slot must be filled before this release store, which is what makes it visible to the other
  // thread.
  queue.written.store(written + 1, std::memory_order_release);
  return true;
}

static void apply(Instrument& instrument, const PanelAction& a) {
  Jx8pState& state = instrument.state;
  switch (a.kind) {
    case actionTone: instrumentPressTone(instrument, a.number); break;
    // Adding memoryToneCount keeps the remainder from going negative: tone 0 with -1 gives 31,
    // tone 31 with +1 gives 0.
    case actionToneStep: instrumentPressTone(instrument, (state.currentTone + a.number + memoryToneCount) % memoryToneCount); break;
    case actionSysex: instrumentSetSystemExclusive(instrument, a.number == 2 ? !state.systemExclusive : a.number == 1); break;
    case actionChannel: instrumentSetChannel(instrument, a.number); break;
    case actionChannelStep: instrumentSetChannel(instrument, state.channel + a.number); break;
    case actionNoteOn: instrumentNoteOn(instrument, a.number); break;
    case actionNoteOff: instrumentNoteOff(instrument, a.number); break;
    case actionHold: instrumentHoldNote(instrument, a.number); break;
  }
}

void applyPanelActions(Handover& handover, Instrument& instrument) {
  PanelQueue& queue = handover.queue;
  uint32_t taken = queue.taken.load(std::memory_order_relaxed);
  // Read once, so actions pushed during the loop wait for the next call.
  uint32_t written = queue.written.load(std::memory_order_acquire);
  for (; taken != written; taken++) {
    apply(instrument, queue.slots[taken & (panelQueueCapacity - 1)]);
    handover.actionsTaken++;
  }
  queue.taken.store(taken, std::memory_order_release);
}

void publishView(Handover& handover, const Instrument& instrument) {
  ViewExchange& views = handover.views;
  InstrumentView& view = views.buffers[views.back];
  view.state = instrument.state;
  view.activeVoices = synthActiveVoices(instrument.synth);
  view.heldNote = instrument.heldNote;
  view.actionsTaken = handover.actionsTaken;
  view.periods = handover.periods;
  view.latePeriods = handover.latePeriods;
  view.longestMicros = handover.longestMicros;
  view.level = handover.meter.level;
  // The swap offers the filled buffer and takes back the one in the middle, read or not. From the
  // initial indices, the first publish leaves 0 | 4 in middle and 1 in back.
  views.back = views.middle.exchange(views.back | freshBit, std::memory_order_acq_rel) & indexMask;
}

// The returned view stays unchanged until the next call here, since the writer does not touch the
// front buffer.
const InstrumentView& latestView(ViewExchange& views) {
  if (views.middle.load(std::memory_order_acquire) & freshBit)
    views.front = views.middle.exchange(views.front, std::memory_order_acq_rel) & indexMask;
  return views.buffers[views.front];
}
