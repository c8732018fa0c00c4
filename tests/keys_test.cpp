#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "morvex.h"

namespace {

struct TickEvent {
  int tick;
  event_t event;
  bool operator==(const TickEvent &o) const { return tick == o.tick && event == o.event; }
};

std::ostream &operator<<(std::ostream &os, const TickEvent &e)
{
  return os << "{" << e.tick << ", 0x" << std::hex << e.event << std::dec << "}";
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override { resetKeys(); }
  void TearDown() override { keysDownProbe = nullptr; }

  static void resetKeys()
  {
    keysDownProbe = [] { return false; };
    waitKeysReleased();
    keysDownProbe = nullptr;
  }

  // Samples every key once per tick from `from` to `to` - 1, as the 10 ms tick does; `key` is
  // pressed on the ticks where pressed(t) holds. The pending event is taken after each tick.
  // `before(t)` runs before the samples of tick t.
  std::vector<TickEvent> drive(int from, int to, uint8_t key, std::function<bool(int)> pressed,
                               std::function<void(int)> before = {})
  {
    std::vector<TickEvent> events;
    for (int t = from; t < to; t++) {
      if (before) before(t);
      for (uint8_t k = 0; k < NUM_KEYS; k++) keys[k].input(k == key && pressed(t));
      event_t e = peekEvent();
      if (e) events.push_back({t, e});
      pushEvent(0);
    }
    return events;
  }

  static std::function<bool(int)> during(int start, int end)
  {
    return [=](int t) { return t >= start && t < end; };
  }
};

}  // namespace

TEST_F(Keys, HeldKeyAcceleratesItsRepeats)
{
  auto events = drive(0, 300, KEY_PLUS, during(0, 300));
  const event_t F = EVT_KEY_FIRST(KEY_PLUS), L = EVT_KEY_LONG(KEY_PLUS), R = EVT_KEY_REPT(KEY_PLUS);
  const std::vector<TickEvent> start = {{1, F},   {33, L},  {57, R},  {73, R},  {89, R},  {97, R},
                                        {105, R}, {113, R}, {121, R}, {129, R}, {137, R}, {141, R}};
  ASSERT_GE(events.size(), start.size());
  EXPECT_EQ(std::vector<TickEvent>(events.begin(), events.begin() + start.size()), start);

  // Repeats per 48-tick phase at periods 4 and 2, then one every tick.
  auto repeatsIn = [&](int from, int to) {
    int n = 0;
    for (const auto &e : events)
      if (e.tick >= from && e.tick < to) {
        EXPECT_EQ(e.event, R) << e;
        n++;
      }
    return n;
  };
  EXPECT_EQ(repeatsIn(137, 185), 12);
  EXPECT_EQ(repeatsIn(185, 233), 24);
  EXPECT_EQ(repeatsIn(233, 300), 67);
}

TEST_F(Keys, PressAndReleasePatterns)
{
  const uint8_t key = KEY_ENTER;
  const event_t F = EVT_KEY_FIRST(key), L = EVT_KEY_LONG(key), R = EVT_KEY_REPT(key), B = EVT_KEY_BREAK(key);
  const struct {
    const char *name;
    std::function<bool(int)> pressed;
    std::vector<TickEvent> expected;
  } cases[] = {
      {"one pressed sample", during(0, 1), {{1, F}, {8, B}}},
      {"released for 7 samples only: one press",
       [](int t) { return t < 5 || (t >= 12 && t < 14); },
       {{1, F}, {21, B}}},
      {"pressed again within 80 ms: the long-press count goes on",
       [](int t) { return t < 10 || (t >= 15 && t < 40); },
       {{1, F}, {33, L}, {47, B}}},
      {"held 400 ms: long press, no repeat", during(0, 40), {{1, F}, {33, L}, {47, B}}},
      {"held 600 ms: one repeat", during(0, 60), {{1, F}, {33, L}, {57, R}, {67, B}}},
      {"long press falls due after letting go", during(0, 30), {{1, F}, {33, L}, {37, B}}},
      {"pressed from the second sample", during(1, 2), {{2, F}, {9, B}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    resetKeys();
    EXPECT_EQ(drive(0, 120, key, c.pressed), c.expected);
  }
}

TEST_F(Keys, TrimButtonsGiveTrimEvents)
{
  auto events = drive(0, 20, TRM_LV_UP, during(0, 1));
  const std::vector<TickEvent> expected = {{1, EVT_KEY_FIRST(TRM_LV_UP)}, {8, EVT_KEY_BREAK(TRM_LV_UP)}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(EVT_KEY_FIRST(TRM_LV_UP), 0x69);
  EXPECT_TRUE(IS_TRIM_EVENT(EVT_KEY_FIRST(TRM_LV_UP)));
  EXPECT_FALSE(IS_TRIM_EVENT(EVT_KEY_FIRST(KEY_MINUS)));
  EXPECT_FALSE(IS_TRIM_EVENT(EVT_SCREEN_ENTRY));
}

TEST_F(Keys, KilledKeyIsSilentUntilReleased)
{
  auto events = drive(0, 100, KEY_ENTER, during(0, 90), [](int t) {
    if (t == 5) killEvents(EVT_KEY_BREAK(KEY_ENTER));
  });
  const std::vector<TickEvent> killed = {{1, EVT_KEY_FIRST(KEY_ENTER)}};
  EXPECT_EQ(events, killed);  // no long press, no repeat, no release

  // The next press starts normally.
  events = drive(100, 130, KEY_ENTER, during(110, 111));
  const std::vector<TickEvent> next = {{111, EVT_KEY_FIRST(KEY_ENTER)}, {118, EVT_KEY_BREAK(KEY_ENTER)}};
  EXPECT_EQ(events, next);
}

TEST_F(Keys, PausedKeyResumesAtPeriodEight)
{
  const event_t R = EVT_KEY_REPT(KEY_PLUS);
  auto events = drive(0, 420, KEY_PLUS, during(0, 400), [](int t) {
    if (t == 251) pauseEvents(EVT_KEY_REPT(KEY_PLUS));  // repeating at period 1 by then
  });
  std::vector<TickEvent> afterPause;
  for (const auto &e : events)
    if (e.tick > 250) afterPause.push_back(e);
  // Nothing for 72 ticks, every 8 ticks for 48 ticks, then every 4; the release still counts.
  const std::vector<TickEvent> expected = {{322, R}, {330, R}, {338, R}, {346, R}, {354, R}, {362, R},
                                           {366, R}, {370, R}, {374, R}, {378, R}, {382, R}, {386, R},
                                           {390, R}, {394, R}, {398, R}, {402, R}, {406, R},
                                           {407, EVT_KEY_BREAK(KEY_PLUS)}};
  EXPECT_EQ(afterPause, expected);
}

TEST_F(Keys, OutOfRangeKeyPartsAreIgnored)
{
  drive(0, 3, KEY_MENU, during(0, 3));
  const uint8_t stateBefore = keys[KEY_MENU].keyState();
  for (event_t e : {event_t(0x1F), event_t(EVT_KEY_BREAK(31)), event_t(14), event_t(EVT_KEY_LONG(NUM_KEYS))}) {
    killEvents(e);
    pauseEvents(e);
  }
  for (uint8_t k = 0; k < NUM_KEYS; k++)
    EXPECT_EQ(keys[k].keyState(), k == KEY_MENU ? stateBefore : KSTATE_OFF) << "key " << int(k);

  killAllEvents();
  for (uint8_t k = 0; k < NUM_KEYS; k++) EXPECT_EQ(keys[k].keyState(), KSTATE_KILLED);
  EXPECT_TRUE(drive(3, 30, KEY_MENU, during(3, 5)).empty());  // no release event either
}

TEST_F(Keys, PendingEventGoesToTheConsumerOfItsKind)
{
  const struct {
    event_t pending;
    bool takenByMenus;
  } cases[] = {
      {EVT_KEY_FIRST(KEY_MENU), true},
      {EVT_KEY_BREAK(KEY_MINUS), true},
      {EVT_SCREEN_ENTRY, true},
      {EVT_SCREEN_RETURN, true},
      {EVT_KEY_FIRST(TRM_LH_DWN), false},
      {EVT_KEY_REPT(TRM_RH_UP), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pending);
    pushEvent(c.pending);
    const bool trim = !c.takenByMenus;
    // The other consumer gets nothing and leaves the event in place.
    EXPECT_EQ(getEvent(!trim), 0);
    EXPECT_EQ(peekEvent(), c.pending);
    EXPECT_EQ(getEvent(trim), c.pending);
    EXPECT_EQ(getEvent(trim), 0);
    EXPECT_EQ(getEvent(!trim), 0);
  }
  // One slot: a newer event replaces an unconsumed one.
  pushEvent(EVT_KEY_FIRST(TRM_LH_UP));
  pushEvent(EVT_KEY_FIRST(KEY_EXIT));
  EXPECT_EQ(getEvent(true), 0);
  EXPECT_EQ(getEvent(false), EVT_KEY_FIRST(KEY_EXIT));
}

namespace {
// A key that stays down until a given tick; every poll is one tick later.
tmr10ms_t releaseTick;
bool heldUntilReleaseTick()
{
  g_tmr10ms = g_tmr10ms + 1;
  return g_tmr10ms < releaseTick;
}
}  // namespace

TEST_F(Keys, WaitKeysReleasedGivesUpAfterThreeSeconds)
{
  drive(0, 50, KEY_EXIT, during(0, 50));  // EXIT held, repeating
  const Key before = keys[KEY_EXIT];
  pushEvent(EVT_KEY_LONG(KEY_EXIT));

  g_tmr10ms = 1000;
  releaseTick = 1000 + 350;  // held 3.5 s
  keysDownProbe = heldUntilReleaseTick;
  EXPECT_FALSE(waitKeysReleased());
  EXPECT_EQ(g_tmr10ms, 1000u + 300u);  // gave up on the first poll past 299 ticks
  EXPECT_EQ(keys[KEY_EXIT].keyState(), before.keyState());
  EXPECT_EQ(keys[KEY_EXIT].vals(), before.vals());
  EXPECT_EQ(keys[KEY_EXIT].cnt(), before.cnt());
  EXPECT_EQ(peekEvent(), EVT_KEY_LONG(KEY_EXIT));

  // Released after 2.99 s: all key records are reset and the pending event is gone.
  g_tmr10ms = 2000;
  releaseTick = 2000 + 299;
  EXPECT_TRUE(waitKeysReleased());
  for (const Key &k : keys) {
    EXPECT_EQ(k.keyState(), KSTATE_OFF);
    EXPECT_EQ(k.vals(), 0);
    EXPECT_EQ(k.cnt(), 0);
  }
  EXPECT_EQ(peekEvent(), 0);
  keysDownProbe = nullptr;

  // A long press still down at the reset gives no stale events afterwards.
  auto events = drive(0, 20, KEY_EXIT, during(0, 1));
  const std::vector<TickEvent> fresh = {{1, EVT_KEY_FIRST(KEY_EXIT)}, {8, EVT_KEY_BREAK(KEY_EXIT)}};
  EXPECT_EQ(events, fresh);
}

TEST_F(Keys, KeyIndexAndPressedHistory)
{
  for (uint8_t k = 0; k < NUM_KEYS; k++) EXPECT_EQ(keys[k].key(), k);
  drive(0, 1, KEY_PAGE, during(0, 1));
  EXPECT_TRUE(keys[KEY_PAGE].state());
  drive(1, 8, KEY_PAGE, during(0, 1));
  EXPECT_TRUE(keys[KEY_PAGE].state());  // pressed within the last 8 samples
  drive(8, 9, KEY_PAGE, during(0, 1));
  EXPECT_FALSE(keys[KEY_PAGE].state());
}

// Integration: the tick thread pushes navigation and trim events while the menus and the
// mixer consumers take them; neither may ever receive an event of the other kind.
TEST(KeysIntegration, ConcurrentConsumersOnlyTakeTheirKind)
{
  std::atomic<bool> done{false};
  std::atomic<int> wrongKind{0}, taken{0};
  auto consumer = [&](bool trim) {
    while (!done) {
      event_t e = getEvent(trim);
      if (!e) {
        std::this_thread::yield();
        continue;
      }
      taken++;
      if (bool(IS_TRIM_EVENT(e)) != trim) wrongKind++;
    }
  };
  std::thread menus(consumer, false), mixer(consumer, true);
  for (long i = 0; taken < 5000 && i < 200000000; i++) {
    pushEvent(i & 1 ? EVT_KEY_REPT(KEY_PLUS) : EVT_KEY_REPT(TRM_LH_UP));
    if (i % 16 == 0) std::this_thread::yield();
  }
  done = true;
  menus.join();
  mixer.join();
  pushEvent(0);
  EXPECT_EQ(wrongKind, 0);
  EXPECT_GE(taken, 5000);
}
