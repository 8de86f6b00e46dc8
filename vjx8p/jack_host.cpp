// JACK client.
#include "vjx8p/jack_host.h"
#include <jack/jack.h>
#include <jack/midiport.h>
#include <chrono>
#include <cstring>

// Runs the instrument as a JACK client. openJackHost registers the ports, matches the sample rate,
// sets the callbacks, activates the client and makes the connections. From then on process does
// the work of each period: it takes the console's actions, renders audio between incoming MIDI
// events, sends queued messages and publishes a view. The other callbacks only leave word in the
// host, through pendingRate and serverGone, and do not touch the instrument.
static const char* const inPortName = "in";
static const char* const outPortName = "out";
static const char* const audioPortNames[2] = {"left", "right"};

static int process(jack_nframes_t frames, void* arg) {
  JackHost& host = *static_cast<JackHost*>(arg);
  Instrument& instrument = *host.instrument;
  void* in = jack_port_get_buffer(static_cast<jack_port_t*>(host.midiIn), frames);
  void* out = jack_port_get_buffer(static_cast<jack_port_t*>(host.midiOut), frames);
  float* left = static_cast<float*>(jack_port_get_buffer(static_cast<jack_port_t*>(host.audio[0]), frames));
  float* right = static_cast<float*>(jack_port_get_buffer(static_cast<jack_port_t*>(host.audio[1]), frames));
  auto start = std::chrono::steady_clock::now();
  // JACK requires the MIDI output buffer to be cleared in each period before events are written to
  // it.
  jack_midi_clear_buffer(out);
  // Taking the rate and leaving 0 in one step means each change is handled once; 0 stands for no
  // change.
  float rate = host.pendingRate.exchange(0);
  if (rate > 0 && rate != instrument.synth.sampleRate) setInstrumentSampleRate(instrument, rate);
  Handover& handover = *host.handover;
  applyPanelActions(handover, instrument);
  jack_nframes_t done = 0;
  jack_nframes_t count = jack_midi_get_event_count(in);
  for (jack_nframes_t e = 0; e < count; e++) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, in, e) != 0) continue;
    // Rendering up to each event's frame before receiving it gives notes their exact timing. With
    // 256 frames and two events at 64, frames 0 to 63 are rendered, both events are received, and
    // 64 to 255 follow after the loop. A time beyond the period is clamped, so rendering cannot
    // run past the buffers.
    jack_nframes_t at = event.time < frames ? event.time : frames;
    if (at > done) {
      instrumentRender(instrument, left + done, right + done, static_cast<int>(at - done));
      done = at;
    }
    instrumentReceive(instrument, event.buffer, event.size);
  }
  if (done < frames) instrumentRender(instrument, left + done, right + done, static_cast<int>(frames - done));
  meterBlock(handover.meter, left, right, static_cast<int>(frames), instrument.synth.sampleRate);
  for (int m = 0; m < instrument.outgoingCount; m++) {
    // Everything goes out at frame 0, in queue order. A write fails when the port buffer has no
    // room; that message is counted as dropped and not tried again.
    if (jack_midi_event_write(out, 0, instrument.outgoing[m].bytes, instrument.outgoing[m].length) != 0) {
      instrument.outgoingDropped++;
    }
  }
  instrument.outgoingCount = 0;
  // The period's own time: work that took longer than the period missed its deadline.
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  handover.periods++;
  if (micros > static_cast<long long>(handover.longestMicros)) handover.longestMicros = static_cast<uint32_t>(micros);
  // Compares work time with period length without dividing: 256 frames at 48000 Hz last about 5333
  // microseconds, so 5400 counts as late.
  if (micros * instrument.synth.sampleRate > 1e6 * frames) handover.latePeriods++;
  publishView(handover, instrument);
  return 0;
}

static void shutdown(jack_status_t, const char* reason, void* arg) {
  JackHost& host = *static_cast<JackHost*>(arg);
  // The reason is stored before the flag, so a thread that sees serverGone set can read it.
  host.shutdownReason = reason ? reason : "";
  host.serverGone = true;
}

static int sampleRateChanged(jack_nframes_t rate, void* arg) {
  JackHost& host = *static_cast<JackHost*>(arg);
  // The voices belong to the process thread, so the rate is only left here for its next period.
  host.pendingRate = static_cast<float>(rate);
  return 0;
}

// libjack's own messages: dropped, the host says what matters in its own words
// (and tries to reconnect every few seconds, which would repeat them each time).
static void quiet(const char*) {}

static bool fail(JackHost& host, std::string* error, const std::string& text) {
  *error = text;
  closeJackHost(host);
  return false;
}

bool openJackHost(JackHost& host, const std::string& name, const std::string& connectOut, const std::string& connectIn,
                  bool connectAudio, std::string* error) {
  host.serverGone = false;
  host.noServer = false;
  jack_set_error_function(quiet);
  jack_set_info_function(quiet);
  jack_status_t status;
  // JackUseExactName makes a taken name fail the open instead of letting JACK pick another one,
  // which would change the port names.
  jack_client_t* client = jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
  if (!client) {
    host.noServer = !(status & JackNameNotUnique);
    if (status & JackNameNotUnique) *error = "the JACK client name " + name + " is taken (use --name)";
    else *error = "no JACK server is running";
    return false;
  }
  // Stored before the ports are made, so that fail can close the client from here on.
  host.client = client;
  jack_port_t* in = jack_port_register(client, inPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  jack_port_t* out = jack_port_register(client, outPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  jack_port_t* left = jack_port_register(client, audioPortNames[0], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  jack_port_t* right = jack_port_register(client, audioPortNames[1], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  if (!in || !out || !left || !right) return fail(host, error, "could not make the JACK ports");
  host.midiIn = in;
  host.midiOut = out;
  host.audio[0] = left;
  host.audio[1] = right;
  float rate = static_cast<float>(jack_get_sample_rate(client));
  // Not active yet: the instrument is still the console's alone.
  if (host.instrument->synth.sampleRate != rate) setInstrumentSampleRate(*host.instrument, rate);
  // Discards a rate left over from an earlier client.
  host.pendingRate = 0;
  // The callbacks must be in place before jack_activate, as JACK does not accept them on an active
  // client.
  jack_set_process_callback(client, process, &host);
  jack_set_sample_rate_callback(client, sampleRateChanged, &host);
  jack_on_info_shutdown(client, shutdown, &host);
  if (jack_activate(client) != 0) return fail(host, error, "could not activate the JACK client");
  // A failed connection leaves a message in error, but the client keeps running and the result is
  // still true. If both connections fail, the second message replaces the first.
  if (!connectOut.empty() && jack_connect(client, jack_port_name(out), connectOut.c_str()) != 0) {
    *error = "could not connect " + std::string(jack_port_name(out)) + " to " + connectOut;
  }
  if (!connectIn.empty() && jack_connect(client, connectIn.c_str(), jack_port_name(in)) != 0) {
    *error = "could not connect " + connectIn + " to " + std::string(jack_port_name(in));
  }
  if (connectAudio) {
    const char** playback = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    // The first physical playback port gets left and the second right; with a single port only
    // left is connected.
    for (int side = 0; playback && side < 2 && playback[side]; side++) {
      jack_connect(client, jack_port_name(static_cast<jack_port_t*>(host.audio[side])), playback[side]);
    }
    if (playback) jack_free(playback);
  }
  return true;
}

void closeJackHost(JackHost& host) {
  // With the client set to null after closing, a second call does nothing.
  if (!host.client) return;
  jack_client_close(static_cast<jack_client_t*>(host.client));
  host.client = nullptr;
}
