#pragma once
// The host sound card: 32000 Hz, signed 16-bit, mono.

#include <cstdint>

constexpr int AUDIO_SAMPLE_RATE = 32000;

// Opens the sound device; without one the radio runs silent (says so once on stdout).
// Returns whether a device is playing.
bool simuAudioOpen();
void simuAudioClose();
bool simuAudioIsOpen();

// Fills the device's buffer; silence until the audio queue feeds it.
void simuAudioFill(int16_t *samples, int count);
