#include "morvex.h"

AudioQueue audioQueue;

void AudioQueue::start() {}
bool AudioQueue::isPlaying(uint8_t) { return false; }
void audioEvent(unsigned int) {}
void audioPlay(unsigned int, uint8_t) {}
void setScaledVolume(uint8_t) {}
void referenceSystemAudioFiles() {}
void playModelName() {}
void AudioQueue::flush() {}
void referenceModelAudioFiles() {}

static const LanguagePack packs[] = {
  {"cz", "Czech"},     {"de", "Deutsch"}, {"en", "English"},  {"es", "Espanol"}, {"fr", "Francais"},
  {"hu", "Hungarian"}, {"it", "Italiano"}, {"nl", "Dutch"},   {"pl", "Polish"},  {"pt", "Portugues"},
  {"ru", "Russian"},   {"se", "Swedish"}, {"sk", "Slovak"},
};
const LanguagePack *const languagePacks[] = {
  &packs[0], &packs[1], &packs[2], &packs[3], &packs[4], &packs[5], &packs[6],
  &packs[7], &packs[8], &packs[9], &packs[10], &packs[11], &packs[12], nullptr,
};
const LanguagePack *currentLanguagePack = &packs[2];
uint8_t currentLanguagePackIdx = 2;
void playModelEvent(uint8_t, uint8_t, uint8_t) {}
