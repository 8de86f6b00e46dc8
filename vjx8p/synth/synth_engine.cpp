// Voice assignment and the synth's output.
#include "vjx8p/synth/synth_engine.h"
#include <cmath>
#include <cstring>

// Turns MIDI messages into voice starts and releases and renders the voices to stereo.
// synthChannelMessage either stores a controller value in Synth or calls a note or pedal function;
// notes pick their voices by key mode, with a stack of held notes for the solo and unison modes.
// renderSynth reads the stored controls, sums the active voices block by block, and passes the sum
// through chorus and soft clipping. initSynth must come first; setSynthTone can then replace all
// parameters at any point between renderings.
static const float clipKnee = 0.8f;
static const float vibratoAfterTouchSemitones = 1.0f;
static const float brillianceOctaves = 2.0f;
static const float volumeAfterTouch = 0.6f;

void initSynth(Synth& synth, float sampleRate) {
  // Must come before the fields below are set. The zeroed keyMode is also what setSynthTone
  // compares the new one with.
  std::memset(&synth, 0, sizeof synth);
  synth.sampleRate = sampleRate;
  for (int v = 0; v < voiceCount; v++) initVoice(synth.voices[v], v);
  resetLfo(synth.lfo);
  resetChorus(synth.chorus);
  synth.lastNote = -1;
  uint8_t tone[soundToneValues] = {};
  uint8_t patch[soundPatchValues] = {};
  setSynthTone(synth, tone, patch);
}

static bool isSolo(KeyMode m) { return m == keySolo1 || m == keySolo2; }
static bool isUnison(KeyMode m) { return m == keyUnison1 || m == keyUnison2; }
static bool isMono(KeyMode m) { return isSolo(m) || isUnison(m); }
static bool isLegato(KeyMode m) { return m == keySolo2 || m == keyUnison2; }

static void setUnisonDetune(Synth& synth) {
  for (int v = 0; v < voiceCount; v++) {
    // Spreads the voices evenly: the first gets minus unisonDetuneCents, the last plus, and the
    // middle of the range 0. This needs more than one voice.
    synth.voices[v].detuneCents = isUnison(synth.params.keyMode)
                                      ? (v - (voiceCount - 1) * 0.5f) / ((voiceCount - 1) * 0.5f) * synth.params.unisonDetuneCents
                                      : 0.0f;
  }
}

void setSynthTone(Synth& synth, const uint8_t tone[soundToneValues], const uint8_t patch[soundPatchValues]) {
  KeyMode before = synth.params.keyMode;
  int chorusBefore = synth.params.chorusMode;
  synth.params = soundParamsOf(tone, patch);
  if (chorusBefore == 0 && synth.params.chorusMode != 0) resetChorus(synth.chorus);   // nothing old in its delay line
  // Solo and unison modes match a key-up through heldNotes, poly modes through the voices, so keys
  // held across a change of mode are released.
  if (before != synth.params.keyMode) synthAllNotesOff(synth);
  setUnisonDetune(synth);
  for (Voice& voice : synth.voices) {   // a moved envelope slider acts on the sounding notes too
    if (!voice.active) continue;
    for (int e = 0; e < 2; e++) setEnvelopeTimes(voice.env[e], synth.params.env[e], voice.note, synth.sampleRate);
  }
}

static float velocityOf(int velocity) { return velocity / 127.0f; }

// Poly: a voice that is silent, else the one released longest ago, else the
// oldest note. Mode 2 first takes back the voice that last played this note.
static int chooseVoice(Synth& synth, int note) {
  if (synth.params.keyMode == keyPoly2) {
    for (int v = 0; v < voiceCount; v++) {
      // A voice taken back this way leaves nextVoice where it is. The test on startedAt keeps a
      // voice still at 0 from matching by its note number alone.
      if (synth.voices[v].note == note && !synth.voices[v].keyDown && synth.voices[v].startedAt > 0) return v;
    }
  }
  int best = -1;
  for (int pass = 0; pass < 3 && best < 0; pass++) {
    uint32_t oldest = UINT32_MAX;
    for (int i = 0; i < voiceCount; i++) {
      int v = (synth.nextVoice + i) % voiceCount;
      const Voice& voice = synth.voices[v];
      // A voice held only by the pedal still has keyDown set, so it counts as held and can be
      // taken only in the last pass.
      bool candidate = pass == 0 ? !voice.active : (pass == 1 ? !voice.keyDown : true);
      if (!candidate) continue;
      // The search starts at nextVoice, so idle voices are used in turn.
      if (pass == 0) { best = v; break; }
      if (voice.startedAt < oldest) { oldest = voice.startedAt; best = v; }
    }
  }
  synth.nextVoice = (best + 1) % voiceCount;
  return best;
}

// Where a new note's pitch starts: the voice's own pitch while it sounds, else
// the last note played; below 0 when portamento is off.
static float glideStart(const Synth& synth, const Voice& voice) {
  if (!synth.params.portamento || synth.lastNote < 0) return -1.0f;
  return voice.active ? voice.pitch : static_cast<float>(synth.lastNote);
}

static void playMono(Synth& synth, int note, float velocity, bool retrigger) {
  int last = isUnison(synth.params.keyMode) ? voiceCount : 1;
  for (int v = 0; v < last; v++) {
    Voice& voice = synth.voices[v];
    startVoice(voice, synth.params, note, velocity, glideStart(synth, voice), retrigger, synth.sampleRate, ++synth.clock);
  }
}

void synthNoteOn(Synth& synth, int note, int velocity) {
  if (velocity == 0) {
    synthNoteOff(synth, note);
    return;
  }
  float vel = velocityOf(velocity);
  if (isMono(synth.params.keyMode)) {
    // Read before the removal below, so striking the only held note again still counts as legato.
    bool anyHeld = synth.heldCount > 0;
    for (int i = 0; i < synth.heldCount; i++) {
      if (synth.heldNotes[i] == note) {
        // A note stands in the stack once, newest last: 60 struck again in 60, 64, 67 gives 64,
        // 67, 60.
        std::memmove(&synth.heldNotes[i], &synth.heldNotes[i + 1], sizeof(int) * (synth.heldCount - i - 1));
        synth.heldCount--;
        break;
      }
    }
    if (synth.heldCount == noteStackSize) {
      // A full stack drops its oldest note, whose later note off then finds nothing and returns.
      std::memmove(&synth.heldNotes[0], &synth.heldNotes[1], sizeof(int) * (noteStackSize - 1));
      synth.heldCount--;
    }
    synth.heldNotes[synth.heldCount++] = note;
    playMono(synth, note, vel, !(anyHeld && isLegato(synth.params.keyMode)));
  } else {
    int v = chooseVoice(synth, note);
    Voice& voice = synth.voices[v];
    startVoice(voice, synth.params, note, vel, glideStart(synth, voice), true, synth.sampleRate, ++synth.clock);
  }
  // Set after the voices start, since glideStart needs the previous note until then.
  synth.lastNote = note;
}

void synthNoteOff(Synth& synth, int note) {
  if (isMono(synth.params.keyMode)) {
    int i = 0;
    while (i < synth.heldCount && synth.heldNotes[i] != note) i++;
    if (i == synth.heldCount) return;
    bool wasTop = i == synth.heldCount - 1;
    std::memmove(&synth.heldNotes[i], &synth.heldNotes[i + 1], sizeof(int) * (synth.heldCount - i - 1));
    synth.heldCount--;
    // The newest held note is the one playing, so letting go of an older one changes no voice.
    if (!wasTop) return;
    if (synth.heldCount > 0) {
      const Voice& voice = synth.voices[0];
      // Falls back to the newest note still held: with 60 and then 64 down, releasing 64 plays 60,
      // at voice 0's velocity because no key was struck.
      playMono(synth, synth.heldNotes[synth.heldCount - 1], voice.velocity, !isLegato(synth.params.keyMode));
      synth.lastNote = synth.heldNotes[synth.heldCount - 1];
      return;
    }
    for (Voice& voice : synth.voices) {
      if (!voice.keyDown) continue;
      // keyDown stays set under the pedal; synthSustain releases the voice when the pedal comes
      // up.
      if (synth.sustainPedal) voice.sustained = true; else releaseVoice(voice);
    }
    return;
  }
  for (Voice& voice : synth.voices) {
    // A sustained voice has had its note off already. The loop goes on after a match, because one
    // note can be held on several voices.
    if (!voice.keyDown || voice.sustained || voice.note != note) continue;
    if (synth.sustainPedal) voice.sustained = true; else releaseVoice(voice);
  }
}

void synthAllNotesOff(Synth& synth) {
  synth.heldCount = 0;
  for (Voice& voice : synth.voices) {
    if (voice.keyDown) releaseVoice(voice);
  }
}

void synthSustain(Synth& synth, bool down) {
  synth.sustainPedal = down;
  if (down) return;
  for (Voice& voice : synth.voices) {
    if (voice.sustained) releaseVoice(voice);
  }
}

void synthChannelMessage(Synth& synth, const uint8_t* m, int length) {
  // Drops the channel nibble, so messages of every channel act alike. The message must have at
  // least one byte.
  uint8_t kind = m[0] & 0xF0;
  if (kind == 0x90 && length == 3) synthNoteOn(synth, m[1], m[2]);
  else if (kind == 0x80 && length == 3) synthNoteOff(synth, m[1]);
  else if (kind == 0xE0 && length == 3) synth.bend = ((m[2] << 7 | m[1]) - 8192) / 8192.0f;
  else if (kind == 0xD0 && length == 2) synth.pressure = m[1] / 127.0f;
  else if (kind == 0xB0 && length == 3) {
    if (m[1] == 1) synth.lever = m[2] / 127.0f;
    else if (m[1] == 64) synthSustain(synth, m[2] >= 64);
    else if (m[1] == 123) synthAllNotesOff(synth);
  }
}

bool synthSilent(const Synth& synth) {
  for (const Voice& voice : synth.voices) {
    if (voice.active) return false;
  }
  // With the voices gone the delay line may still hold sound, so rendering goes on until it is
  // quiet.
  return synth.params.chorusMode == 0 || chorusQuiet(synth.chorus);
}

int synthActiveVoices(const Synth& synth) {
  int n = 0;
  for (const Voice& voice : synth.voices) n += voice.active ? 1 : 0;
  return n;
}

static float softClip(float x) {
  float magnitude = std::fabs(x);
  if (magnitude <= clipKnee) return x;
  // Above the knee the curve bends towards 1 without a jump in level or slope: 1.0 gives 0.8 + 0.2
  // * tanh(1), about 0.95.
  float over = clipKnee + (1.0f - clipKnee) * std::tanh((magnitude - clipKnee) / (1.0f - clipKnee));
  return x < 0.0f ? -over : over;
}

void renderSynth(Synth& synth, float* left, float* right, int count) {
  if (synthSilent(synth)) {
    std::memset(left, 0, sizeof(float) * count);
    std::memset(right, 0, sizeof(float) * count);
    synth.lfo.phase += synth.params.lfoHz * count / synth.sampleRate;
    synth.lfo.phase -= std::floor(synth.lfo.phase);
    return;
  }
  const SoundParams& p = synth.params;
  VoiceControl control;
  control.sampleRate = synth.sampleRate;
  for (int done = 0; done < count; done += controlBlock) {
    int n = count - done < controlBlock ? count - done : controlBlock;
    // One LFO value serves the whole block. The last block is shorter when count is not a multiple
    // of controlBlock.
    control.lfo = stepLfo(synth.lfo, p.lfoWave, p.lfoHz, synth.sampleRate, n);
    control.pitchOffset = synth.bend * p.bendSemitones + synth.lever * p.bendLfoSemitones * control.lfo;
    control.brillianceOctaves = 0.0f;
    control.volume = 1.0f;
    if (p.afterTouch == touchVibrato) control.pitchOffset += synth.pressure * vibratoAfterTouchSemitones * control.lfo;
    if (p.afterTouch == touchBrilliance) control.brillianceOctaves = synth.pressure * brillianceOctaves;
    if (p.afterTouch == touchVolume) control.volume = 1.0f + synth.pressure * volumeAfterTouch;
    // Zeroed for each block, as all active voices are given the same buffer.
    float mono[controlBlock] = {};
    for (Voice& voice : synth.voices) {
      if (voice.active) renderVoice(voice, p, control, mono, n);
    }
    for (int i = 0; i < n; i++) {
      float l = mono[i], r = mono[i];
      if (p.chorusMode > 0) stepChorus(synth.chorus, p.chorusMode, synth.sampleRate, mono[i], l, r);
      left[done + i] = softClip(l);
      right[done + i] = softClip(r);
    }
  }
}
