#include "morvex.h"

AudioQueue audioQueue;
AudioEventLog audioEventLog;

static void logAudio(uint16_t evt)
{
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
void audioTimerCountdown(uint8_t timer, int) { logAudio(AUDIO_LOG_COUNTDOWN + timer); }
void playDuration(int, uint8_t, uint8_t) { logAudio(AUDIO_LOG_DURATION); }
void playModelEvent(uint8_t, uint8_t, uint8_t) {}
void audioKeyPress() {}
void audioKeyError() {}
