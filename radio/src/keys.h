#pragma once
// Key and trim-button events: sampled every 10 ms, turned into first press, long press,
// accelerating repeat and release, handed over through one pending-event slot.

#include <cstdint>

typedef uint16_t event_t;

enum EnumKeys {
  KEY_MENU,
  KEY_EXIT,
  KEY_ENTER,
  KEY_PAGE,
  KEY_PLUS,
  KEY_MINUS,
  KEY_COUNT,
  TRM_BASE = KEY_COUNT,
  TRM_LH_DWN = TRM_BASE,
  TRM_LH_UP,
  TRM_LV_DWN,
  TRM_LV_UP,
  TRM_RV_DWN,
  TRM_RV_UP,
  TRM_RH_DWN,
  TRM_RH_UP,
  TRM_LAST = TRM_RH_UP,
  NUM_KEYS,
};

#define EVT_KEY_MASK(e) ((e) & 0x1F)

#define _MSK_KEY_BREAK 0x0020
#define _MSK_KEY_REPT 0x0040
#define _MSK_KEY_FIRST 0x0060
#define _MSK_KEY_LONG 0x0080
#define _MSK_KEY_FLAGS 0x00E0

constexpr event_t EVT_KEY_BREAK(uint8_t key) { return event_t(key | _MSK_KEY_BREAK); }
constexpr event_t EVT_KEY_REPT(uint8_t key) { return event_t(key | _MSK_KEY_REPT); }
constexpr event_t EVT_KEY_FIRST(uint8_t key) { return event_t(key | _MSK_KEY_FIRST); }
constexpr event_t EVT_KEY_LONG(uint8_t key) { return event_t(key | _MSK_KEY_LONG); }

#define EVT_SCREEN_ENTRY 0x1001
#define EVT_SCREEN_RETURN 0x1002

#define IS_KEY_EVENT(e) (((e) & 0xF000) == 0)
#define IS_TRIM_EVENT(e) (IS_KEY_EVENT(e) && EVT_KEY_MASK(e) >= TRM_BASE)
#define IS_KEY_BREAK(e) (((e) & _MSK_KEY_FLAGS) == _MSK_KEY_BREAK)
#define IS_KEY_REPT(e) (((e) & _MSK_KEY_FLAGS) == _MSK_KEY_REPT)
#define IS_KEY_FIRST(e) (((e) & _MSK_KEY_FLAGS) == _MSK_KEY_FIRST)
#define IS_KEY_LONG(e) (((e) & _MSK_KEY_FLAGS) == _MSK_KEY_LONG)

// Names the script constants export.
#define EVT_MENU_FIRST EVT_KEY_FIRST(KEY_MENU)
#define EVT_MENU_BREAK EVT_KEY_BREAK(KEY_MENU)
#define EVT_MENU_LONG EVT_KEY_LONG(KEY_MENU)
#define EVT_MENU_REPT EVT_KEY_REPT(KEY_MENU)
#define EVT_EXIT_BREAK EVT_KEY_BREAK(KEY_EXIT)
#define EVT_ENTER_FIRST EVT_KEY_FIRST(KEY_ENTER)
#define EVT_ENTER_BREAK EVT_KEY_BREAK(KEY_ENTER)
#define EVT_ENTER_LONG EVT_KEY_LONG(KEY_ENTER)
#define EVT_ENTER_REPT EVT_KEY_REPT(KEY_ENTER)
#define EVT_PAGE_FIRST EVT_KEY_FIRST(KEY_PAGE)
#define EVT_PAGE_BREAK EVT_KEY_BREAK(KEY_PAGE)
#define EVT_PAGE_LONG EVT_KEY_LONG(KEY_PAGE)
#define EVT_PAGE_REPT EVT_KEY_REPT(KEY_PAGE)
#define EVT_PLUS_FIRST EVT_KEY_FIRST(KEY_PLUS)
#define EVT_PLUS_BREAK EVT_KEY_BREAK(KEY_PLUS)
#define EVT_PLUS_LONG EVT_KEY_LONG(KEY_PLUS)
#define EVT_PLUS_REPT EVT_KEY_REPT(KEY_PLUS)
#define EVT_MINUS_FIRST EVT_KEY_FIRST(KEY_MINUS)
#define EVT_MINUS_BREAK EVT_KEY_BREAK(KEY_MINUS)
#define EVT_MINUS_LONG EVT_KEY_LONG(KEY_MINUS)
#define EVT_MINUS_REPT EVT_KEY_REPT(KEY_MINUS)
#define EVT_DOWN_FIRST EVT_MINUS_FIRST
#define EVT_DOWN_BREAK EVT_MINUS_BREAK
#define EVT_DOWN_LONG EVT_MINUS_LONG
#define EVT_DOWN_REPT EVT_MINUS_REPT

// Generic movement on this radio: PLUS = previous / increase, MINUS = next / decrease.
#define EVT_VIRTUAL_PREV EVT_KEY_FIRST(KEY_PLUS)
#define EVT_VIRTUAL_PREV_REPT EVT_KEY_REPT(KEY_PLUS)
#define EVT_VIRTUAL_NEXT EVT_KEY_FIRST(KEY_MINUS)
#define EVT_VIRTUAL_NEXT_REPT EVT_KEY_REPT(KEY_MINUS)
#define EVT_VIRTUAL_DEC EVT_KEY_FIRST(KEY_MINUS)
#define EVT_VIRTUAL_DEC_REPT EVT_KEY_REPT(KEY_MINUS)
#define EVT_VIRTUAL_INC EVT_KEY_FIRST(KEY_PLUS)
#define EVT_VIRTUAL_INC_REPT EVT_KEY_REPT(KEY_PLUS)
#define EVT_VIRTUAL_PREV_PAGE EVT_KEY_LONG(KEY_PAGE)
#define EVT_VIRTUAL_NEXT_PAGE EVT_KEY_BREAK(KEY_PAGE)
#define EVT_VIRTUAL_MENU EVT_KEY_BREAK(KEY_MENU)
#define EVT_VIRTUAL_MENU_LONG EVT_KEY_LONG(KEY_MENU)
#define EVT_VIRTUAL_ENTER EVT_KEY_BREAK(KEY_ENTER)
#define EVT_VIRTUAL_ENTER_LONG EVT_KEY_LONG(KEY_ENTER)
#define EVT_VIRTUAL_EXIT EVT_KEY_BREAK(KEY_EXIT)

// Key states besides released (0) and the repeat periods 16, 8, 4, 2, 1.
#define KSTATE_OFF 0
#define KSTATE_RPTDELAY 95  // waiting for long press and repeat
#define KSTATE_START 97     // pressed, first event due
#define KSTATE_PAUSE 98
#define KSTATE_KILLED 99

class Key {
 public:
  // One 10 ms sample of the key (true = pressed). Called by the tick for all keys in order.
  void input(bool val);
  bool state() const { return m_vals != 0; }
  void pauseEvents();
  void killEvents();
  uint8_t key() const;

  uint8_t vals() const { return m_vals; }
  uint8_t cnt() const { return m_cnt; }
  uint8_t keyState() const { return m_state; }
  void reset();

 private:
  uint8_t m_vals;
  uint8_t m_cnt;
  uint8_t m_state;
};
static_assert(sizeof(Key) == 3);

extern Key keys[NUM_KEYS];

void pushEvent(event_t evt);
event_t getEvent(bool trim = false);
event_t peekEvent();
void pauseEvents(event_t event);
void killEvents(event_t event);
void killAllEvents();
bool waitKeysReleased();

// The board's key reader (true while a navigation key is down). The default here, used
// without a board, looks at the last samples of the key records.
bool keyDown();

// What waitKeysReleased polls instead of keyDown() when set; tests install a probe that
// also advances g_tmr10ms.
typedef bool (*KeysDownProbe)();
extern KeysDownProbe keysDownProbe;

// Called on every first press; the runtime resets its inactivity counter there. No-op default.
void keyPressActivity();
