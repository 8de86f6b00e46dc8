#pragma once
// GET TONE: fetch the synthesizer's current tone through the dump utility.
void getToneFromSynth();
