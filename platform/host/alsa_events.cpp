/*
 * Converts between MIDI bytes and ALSA sequencer events in both directions. Outgoing system
 * exclusive is wrapped without the encoder, while other messages go through it. Incoming system
 * exclusive pieces are joined per sender in AlsaInput, and other events are decoded; both end at
 * the caller's sink. alsaCoderMake has to run before channel messages can be converted.
 */
#include "platform/host/private/alsa_events.h"

namespace {

constexpr size_t encoderSize = 16;    // bytes of one channel or system message, at most
constexpr size_t decoderSize = 512;

bool sameSender(const snd_seq_addr_t& a, const snd_seq_addr_t& b) { return a.client == b.client && a.port == b.port; }

// The pointer leads into input.underWay and is good until that vector grows or loses an entry.
AlsaSysexUnderWay* underWayFrom(AlsaInput& input, const snd_seq_addr_t& sender) {
  for (AlsaSysexUnderWay& sysex : input.underWay)
    if (sameSender(sysex.sender, sender)) return &sysex;
  return nullptr;
}

// Hands on the sender's system exclusive as far as it came, and forgets it.
void endUnderWay(AlsaInput& input, AlsaSysexUnderWay* sysex, HostReceiveSink sink, void* user) {
  if (!sysex) return;
  // The bytes are empty when the last piece was already handed on at the join limit.
  if (!sysex->bytes.empty()) sink(user, sysex->bytes.data(), sysex->bytes.size());
  input.underWay.erase(input.underWay.begin() + (sysex - input.underWay.data()));
}

void takeSysexPiece(AlsaInput& input, const snd_seq_event_t& event, HostReceiveSink sink, void* user) {
  const uint8_t* piece = static_cast<const uint8_t*>(event.data.ext.ptr);
  size_t size = event.data.ext.len;
  if (size == 0 || !piece) return;
  AlsaSysexUnderWay* sysex = underWayFrom(input, event.source);
  if (piece[0] == 0xF0) {
    endUnderWay(input, sysex, sink, user);   // the one before never ended
    input.underWay.push_back(AlsaSysexUnderWay{event.source, {}});
    // push_back may move the entries, so the pointer is taken anew.
    sysex = &input.underWay.back();
  } else if (!sysex) {
    sink(user, piece, size);   // its start came before us, or was lost
    return;
  }
  sysex->bytes.insert(sysex->bytes.end(), piece, piece + size);
  if (sysex->bytes.back() == 0xF7) {
    endUnderWay(input, sysex, sink, user);
  } else if (sysex->bytes.size() >= alsaSysexJoinLimit) {
    sink(user, sysex->bytes.data(), sysex->bytes.size());
    // The entry stays although its bytes are gone, so the sender's next piece is still taken as a
    // continuation.
    sysex->bytes.clear();
  }
}

}  // namespace

bool alsaCoderMake(AlsaCoder& coder) {
  // A coder that already exists is kept, so repeated calls do not leak one.
  if (!coder.encoder && snd_midi_event_new(encoderSize, &coder.encoder) < 0) coder.encoder = nullptr;
  if (!coder.decoder && snd_midi_event_new(decoderSize, &coder.decoder) < 0) coder.decoder = nullptr;
  if (coder.decoder) snd_midi_event_no_status(coder.decoder, 1);   // every message with its status
  return coder.encoder && coder.decoder;
}

void alsaCoderFree(AlsaCoder& coder) {
  if (coder.encoder) snd_midi_event_free(coder.encoder);
  if (coder.decoder) snd_midi_event_free(coder.decoder);
  coder = AlsaCoder();
}

bool alsaEventFromMessage(AlsaCoder& coder, const uint8_t* message, size_t size, snd_seq_event_t& event) {
  snd_seq_ev_clear(&event);
  if (size == 0) return false;
  if (message[0] == 0xF0 || message[0] < 0x80) {   // a system exclusive or a later piece of one
    // The event refers to the caller's bytes without copying them, so message must outlive the
    // event's output.
    snd_seq_ev_set_sysex(&event, static_cast<unsigned>(size), const_cast<uint8_t*>(message));
    return true;
  }
  if (!coder.encoder) return false;
  // Clears what an earlier incomplete message may have left in the encoder.
  snd_midi_event_reset_encode(coder.encoder);
  // The encoder returns the bytes it used, which is positive even for an unfinished message; the
  // type then stays NONE, hence the second test.
  return snd_midi_event_encode(coder.encoder, message, static_cast<long>(size), &event) > 0 &&
         event.type != SND_SEQ_EVENT_NONE;
}

size_t alsaMessageFromEvent(AlsaCoder& coder, const snd_seq_event_t& event, uint8_t* bytes, size_t room) {
  if (!coder.decoder || event.type == SND_SEQ_EVENT_SYSEX) return 0;
  long n = snd_midi_event_decode(coder.decoder, bytes, static_cast<long>(room), &event);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

void alsaInputEvent(AlsaInput& input, const snd_seq_event_t& event, HostReceiveSink sink, void* user) {
  if (event.type == SND_SEQ_EVENT_SYSEX) {
    takeSysexPiece(input, event, sink, user);
    return;
  }
  uint8_t bytes[decoderSize];
  size_t n = alsaMessageFromEvent(input.coder, event, bytes, sizeof bytes);
  if (n == 0) return;
  // Real-time bytes F8 to FF may fall inside a system exclusive and leave it open. A lower status
  // hands on the unfinished one first, which keeps the sink's order of arrival.
  if (bytes[0] < 0xF8) endUnderWay(input, underWayFrom(input, event.source), sink, user);   // a status ends it
  sink(user, bytes, n);
}
