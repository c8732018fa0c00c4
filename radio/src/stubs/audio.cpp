/*
 * Provides audio calls that play nothing. The calls for events, trim presses, timer countdowns and
 * durations each add a code to audioEventLog, so callers' tests can check which sounds were asked
 * for. Spoken-language packs list thirteen entries, with English as the current pack.
 */
#include "morvex.h"

AudioQueue audioQueue;
AudioEventLog audioEventLog;

static void logAudio(uint16_t evt)
{
  // Once SIZE codes are stored, later events are dropped rather than wrapped; clear() starts the
  // log over.
  if (audioEventLog.count < AudioEventLog::SIZE) audioEventLog.events[audioEventLog.count++] = evt;
}

void AudioQueue::start() {}
bool AudioQueue::isPlaying(uint8_t) { return false; }
void audioEvent(unsigned int index) { logAudio((uint16_t)index); }
void audioPlay(unsigned int, uint8_t) {}
void setScaledVolume(uint8_t) {}
void referenceSystemAudioFiles() {}
void playModelName() {}
void audioTrimPress(int) { logAudio(AUDIO_LOG_TRIM_PRESS); }
// Timers 0, 1 and 2 log as 0x2000, 0x2001 and 0x2002.
void audioTimerCountdown(uint8_t timer, int) { logAudio(AUDIO_LOG_COUNTDOWN + timer); }
void playDuration(int, uint8_t, uint8_t) { logAudio(AUDIO_LOG_DURATION); }
void AudioQueue::flush() {}
void referenceModelAudioFiles() {}

static const LanguagePack packs[] = {
  {"cz", "Czech"},     {"de", "Deutsch"}, {"en", "English"},  {"es", "Espanol"}, {"fr", "Francais"},
  {"hu", "Hungarian"}, {"it", "Italiano"}, {"nl", "Dutch"},   {"pl", "Polish"},  {"pt", "Portugues"},
  {"ru", "Russian"},   {"se", "Swedish"}, {"sk", "Slovak"},
};
// The trailing null lets callers walk the list without a count.
const LanguagePack *const languagePacks[] = {
  &packs[0], &packs[1], &packs[2], &packs[3], &packs[4], &packs[5], &packs[6],
  &packs[7], &packs[8], &packs[9], &packs[10], &packs[11], &packs[12], nullptr,
};
const LanguagePack *currentLanguagePack = &packs[2];
// Must stay the index of currentLanguagePack: 2 is packs[2], English.
uint8_t currentLanguagePackIdx = 2;
void playModelEvent(uint8_t, uint8_t, uint8_t) {}
void audioKeyPress() {}
void audioKeyError() {}
