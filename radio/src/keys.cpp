#include "keys.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "board.h"

Key keys[NUM_KEYS];
KeysDownProbe keysDownProbe = nullptr;


// One slot, no queue: a new event replaces an unconsumed one. The tick thread writes it,
// the menus and mixer threads take it.
static std::atomic<event_t> s_evt{0};

// The tick runs the state machines while the menus and mixer threads pause, kill or reset
// keys; the records are small, so one lock serialises them.
static std::mutex keysMutex;

static constexpr uint8_t LONG_PRESS_TICKS = 32;
static constexpr uint8_t REPEAT_START_TICKS = 40;
static constexpr uint8_t REPEAT_PERIOD_TICKS = 48;
static constexpr uint8_t PAUSE_TICKS = 64;
static constexpr uint8_t FIRST_REPEAT_PERIOD = 16;
static constexpr uint8_t PAUSED_REPEAT_PERIOD = 8;
static constexpr tmr10ms_t RELEASE_TIMEOUT_TICKS = 299;

uint8_t Key::key() const { return uint8_t(this - keys); }

void Key::reset()
{
  m_vals = 0;
  m_cnt = 0;
  m_state = KSTATE_OFF;
}

void Key::input(bool val)
{
  std::lock_guard<std::mutex> lock(keysMutex);
  m_vals = uint8_t((m_vals << 1) | (val ? 1 : 0));
  m_cnt++;

  if (m_state != KSTATE_OFF && m_vals == 0) {
    // Eight released samples in a row.
    if (m_state != KSTATE_KILLED) pushEvent(EVT_KEY_BREAK(key()));
    m_state = KSTATE_OFF;
    m_cnt = 0;
    return;
  }

  switch (m_state) {
    case KSTATE_OFF:
      if (m_vals == 1) {
        m_state = KSTATE_START;
        m_cnt = 0;
      }
      break;

    case KSTATE_START:
      pushEvent(EVT_KEY_FIRST(key()));
      keyPressActivity();
      m_state = KSTATE_RPTDELAY;
      m_cnt = 0;
      break;

    case KSTATE_RPTDELAY:
      if (m_cnt == LONG_PRESS_TICKS) pushEvent(EVT_KEY_LONG(key()));
      if (m_cnt == REPEAT_START_TICKS) {
        m_state = FIRST_REPEAT_PERIOD;
        m_cnt = 0;
      }
      break;

    case 16:
    case 8:
    case 4:
    case 2:
      if (m_cnt >= REPEAT_PERIOD_TICKS) {
        m_state /= 2;
        m_cnt = 0;
      }
      [[fallthrough]];
    case 1:
      if ((m_cnt & (m_state - 1)) == 0) pushEvent(EVT_KEY_REPT(key()));
      break;

    case KSTATE_PAUSE:
      if (m_cnt >= PAUSE_TICKS) {
        m_state = PAUSED_REPEAT_PERIOD;
        m_cnt = 0;
      }
      break;

    default:  // killed, or a value no state machine produces
      break;
  }
}

void Key::pauseEvents()
{
  std::lock_guard<std::mutex> lock(keysMutex);
  m_state = KSTATE_PAUSE;
  m_cnt = 0;
}

void Key::killEvents()
{
  std::lock_guard<std::mutex> lock(keysMutex);
  m_state = KSTATE_KILLED;
}

void pushEvent(event_t evt) { s_evt.store(evt); }

event_t peekEvent() { return s_evt.load(); }

event_t getEvent(bool trim)
{
  event_t evt = s_evt.load();
  // Take the event only if it is of the asked kind, and only if it is still the one seen.
  while (evt && bool(IS_TRIM_EVENT(evt)) == trim) {
    if (s_evt.compare_exchange_weak(evt, 0)) return evt;
  }
  return 0;
}

void pauseEvents(event_t event)
{
  uint8_t key = EVT_KEY_MASK(event);
  if (key < NUM_KEYS) keys[key].pauseEvents();
}

void killEvents(event_t event)
{
  uint8_t key = EVT_KEY_MASK(event);
  if (key < NUM_KEYS) keys[key].killEvents();
}

void killAllEvents()
{
  for (auto &k : keys) k.killEvents();
}

static bool navigationKeyDown()
{
  return keysDownProbe ? keysDownProbe() : keyDown();
}

bool waitKeysReleased()
{
  tmr10ms_t start = get_tmr10ms();
  while (navigationKeyDown()) {
    if (tmr10ms_t(get_tmr10ms() - start) > RELEASE_TIMEOUT_TICKS) return false;
    if (!keysDownProbe) std::this_thread::yield();
  }
  {
    std::lock_guard<std::mutex> lock(keysMutex);
    for (auto &k : keys) k.reset();
  }
  pushEvent(0);
  return true;
}
