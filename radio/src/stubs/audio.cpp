#include "morvex.h"

AudioQueue audioQueue;

void AudioQueue::start() {}
bool AudioQueue::isPlaying(uint8_t) { return false; }
void audioEvent(unsigned int) {}
void audioPlay(unsigned int, uint8_t) {}
void setScaledVolume(uint8_t) {}
void referenceSystemAudioFiles() {}
void playModelName() {}
