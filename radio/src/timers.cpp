#include "timers.h"

#include <pthread.h>

#include "morvex.h"

TimerState timersStates[MAX_TIMERS];

// Pages and scripts reset timers from the menus thread while the mixer thread counts them.
// A leaf lock: never held while calling out, so it nests under the mixer lock without risk.
static pthread_mutex_t timersMutex = PTHREAD_MUTEX_INITIALIZER;

namespace {
struct TimersLock {
  TimersLock() { pthread_mutex_lock(&timersMutex); }
  ~TimersLock() { pthread_mutex_unlock(&timersMutex); }
};

// Range of the 22-bit stored value of a persistent timer.
constexpr tmrval_t TIMER_STORED_MAX = (1 << 21) - 1;
constexpr tmrval_t TIMER_STORED_MIN = -(1 << 21);

// What one timer's second step asks to announce; played after the lock is released.
struct TimerAnnounce {
  bool elapsed;
  bool countdown;
  bool minute;
  tmrval_t value;
};

// One timer's step for this call. Returns false when nothing is to be announced.
bool evalTimer(uint8_t i, int16_t throttle, uint8_t tick10ms, TimerAnnounce &out)
{
  const TimerData &d = g_model.timers[i];
  const uint8_t mode = d.mode;
  if (mode == TMRMODE_OFF || mode >= TMRMODE_COUNT) return false;

  TimersLock lock;
  TimerState &s = timersStates[i];

  if (s.state == TMR_OFF && mode != TMRMODE_START && mode != TMRMODE_THR_START) {
    s.state = TMR_RUNNING;
    s.cnt = 0;
    s.sum = 0;
  }

  if (mode == TMRMODE_THR_REL) {
    s.cnt++;
    s.sum += throttle;
  }

  // Capped rather than wrapped, so a huge tick counts one second, never a lost one.
  s.val_10ms = (uint8_t)min_<unsigned>(s.val_10ms + tick10ms, 255);
  if (s.val_10ms < 100) return false;

  // At either limit the timer stops; only this timer, the others go on.
  if (s.val == TIMER_MAX || s.val == TIMER_MIN) return false;

  s.val_10ms -= 100;
  const tmrval_t start = d.start;
  tmrval_t n = start ? start - s.val : s.val;

  if (mode == TMRMODE_START) {
    if (s.state == TMR_OFF && getSwitch(d.swtch)) {
      s.state = TMR_RUNNING;
      s.cnt = s.sum = 0;
    }
    if (s.state != TMR_OFF) n++;
  }
  else if (getSwitch(d.swtch)) {
    switch (mode) {
      case TMRMODE_ON:
        n++;
        break;
      case TMRMODE_THR:
        if (throttle) n++;
        break;
      case TMRMODE_THR_REL:
        if (s.cnt && (uint16_t)(s.sum / s.cnt) >= 128) {
          n++;
          s.sum -= 128 * s.cnt;
        }
        s.cnt = 0;
        break;
      case TMRMODE_THR_START:
        if (throttle > 13 && s.state == TMR_OFF) {
          s.state = TMR_RUNNING;
          s.cnt = s.sum = 0;
        }
        if (s.state != TMR_OFF) n++;
        break;
    }
  }

  out = {};
  if (start) {
    if (s.state == TMR_RUNNING && n >= start) {
      out.elapsed = true;
      s.state = TMR_NEGATIVE;
    }
    else if (s.state == TMR_NEGATIVE && n > start + 59) {
      s.state = TMR_STOPPED;
    }
    n = start - n;
  }

  if (n != s.val) {
    s.val = n;
    if (s.state == TMR_RUNNING) {
      out.countdown = d.countdownBeep != COUNTDOWN_SILENT && start;
      out.minute = d.minuteBeep && n % 60 == 0;
    }
  }
  out.value = n;
  return out.elapsed || out.countdown || out.minute;
}
}  // namespace

void evalTimers(int16_t throttle, uint8_t tick10ms)
{
  for (uint8_t i = 0; i < MAX_TIMERS; i++) {
    TimerAnnounce a;
    if (!evalTimer(i, throttle, tick10ms, a)) continue;
    if (a.elapsed) audioEvent(AU_TIMER1_ELAPSED + i);
    if (a.countdown) audioTimerCountdown(i, a.value);
    if (a.minute) playDuration(a.value, 0, 0);
  }
}

void timerSet(int idx, int val)
{
  if (idx < 0 || idx >= MAX_TIMERS) return;
  TimersLock lock;
  TimerState &s = timersStates[idx];
  s.state = TMR_OFF;
  s.val = limit<tmrval_t>(TIMER_MIN, val, TIMER_MAX);
  s.val_10ms = 0;
}

void timerReset(uint8_t idx)
{
  if (idx >= MAX_TIMERS) return;
  timerSet(idx, g_model.timers[idx].start);
}

void restoreTimers()
{
  TimersLock lock;
  for (uint8_t i = 0; i < MAX_TIMERS; i++) {
    if (g_model.timers[i].persistent) timersStates[i].val = g_model.timers[i].value;
  }
}

void saveTimers()
{
  bool dirty = false;
  {
    TimersLock lock;
    for (uint8_t i = 0; i < MAX_TIMERS; i++) {
      TimerData &d = g_model.timers[i];
      if (!d.persistent) continue;
      // Kept within the stored field, so a long-running timer neither wraps to another value
      // nor marks the model dirty on every flush.
      tmrval_t v = limit(TIMER_STORED_MIN, timersStates[i].val, TIMER_STORED_MAX);
      if (d.value != v) {
        d.value = v;
        dirty = true;
      }
    }
  }
  if (dirty) storageDirty(EE_MODEL);
}
