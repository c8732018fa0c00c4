/*
 * Opens SDL's audio subsystem on demand for one mono, signed 16-bit stream at AUDIO_SAMPLE_RATE.
 * SDL's callback asks simuAudioFill for every buffer, and the nonzero device id in audioDevice
 * doubles as the open flag.
 */
#include "simuaudio.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

static SDL_AudioDeviceID audioDevice = 0;

void simuAudioFill(int16_t *samples, int count)
{
  memset(samples, 0, size_t(count) * sizeof(int16_t));
}

static void audioCallback(void *, Uint8 *stream, int len)
{
  // len counts bytes, so 2048 bytes become 1024 samples.
  simuAudioFill(reinterpret_cast<int16_t *>(stream), len / int(sizeof(int16_t)));
}

bool simuAudioOpen()
{
  // A second open keeps the running device.
  if (audioDevice)
    return true;
  // The window handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    printf("simu: no sound device (%s), running silent\n", SDL_GetError());
    fflush(stdout);
    return false;
  }
  SDL_AudioSpec wanted, obtained;
  memset(&wanted, 0, sizeof(wanted));
  wanted.freq = AUDIO_SAMPLE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = audioCallback;
  audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!audioDevice) {
    printf("simu: no sound device (%s), running silent\n", SDL_GetError());
    fflush(stdout);
    // The subsystem is shut down again, so a failed open leaves nothing running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Devices open paused; unpausing starts the callbacks.
  SDL_PauseAudioDevice(audioDevice, 0);
  return true;
}

void simuAudioClose()
{
  if (audioDevice) {
    SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
    // The subsystem is quit only here, paired with the successful open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool simuAudioIsOpen()
{
  return audioDevice != 0;
}
