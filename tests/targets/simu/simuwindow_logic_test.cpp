/*
 * Tests the simulator window's logic apart from any window. It covers switch keys that change
 * position on each press, and key taps that keep a short press visible to the radio's key polling.
 * It also covers the LCD palette and nibble layout, finding a free snapshot name, and the tick
 * pacer that turns host time into 10 ms radio ticks. Each piece gets plain inputs, and its outputs
 * are compared with fixed expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "morvex.h"

namespace {

TEST(SwitchKey, PressesCycleThroughPositions)
{
  struct Case {
    uint8_t swtch;
    std::vector<int8_t> afterPresses;
  };
  // A switch key starts at -1; a three-position switch then steps 0, 1, 0, -1 and round again,
  // while a two-position one toggles between 1 and -1.
  const Case cases[] = {
    {0, {0, 1, 0, -1, 0, 1}},  // SA: up, middle, down, middle, up ...
    {4, {0, 1, 0, -1}},        // SE
    {6, {0, 1, 0, -1}},        // SG
    {5, {1, -1, 1, -1}},       // SF: two positions
    {7, {1, -1, 1}},           // SH
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.swtch));
    bool three = switchHasThreePositions(c.swtch);
    SwitchKey sw;
    switchKeyInit(sw, three);
    // A poll with the key up leaves the position; each press moves it once, and the release keeps
    // it.
    EXPECT_EQ(-1, switchKeyPoll(sw, false, three));
    for (int8_t expected : c.afterPresses) {
      EXPECT_EQ(expected, switchKeyPoll(sw, true, three));
      EXPECT_EQ(expected, switchKeyPoll(sw, false, three));
    }
  }
}

TEST(SwitchKey, HoldingMovesOnce)
{
  for (bool three : {true, false}) {
    SwitchKey sw;
    switchKeyInit(sw, three);
    // The position changes on the poll that first sees the key down. Holding through 500 more
    // polls and releasing keep it; only a new press moves it again.
    int8_t first = switchKeyPoll(sw, true, three);
    for (int poll = 0; poll < 500; poll++)
      EXPECT_EQ(first, switchKeyPoll(sw, true, three));
    EXPECT_EQ(first, switchKeyPoll(sw, false, three));
    EXPECT_NE(first, switchKeyPoll(sw, true, three));
  }
}

TEST(SwitchKey, OnlySfAndShHaveTwoPositions)
{
  // Of switches 0 to 7, only 5 and 7 have two positions.
  for (uint8_t s = 0; s < 8; s++)
    EXPECT_EQ(s != 5 && s != 7, switchHasThreePositions(s)) << int(s);
}

// The window's timer event as far as keys go: one keyboard poll, then the radio's ticks, then the
// taps the radio has registered are let go. Collects the key events the radio sends.
class KeyTapsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Clears key state, the pending event and the registered taps so each case starts alike;
    // TearDown runs this again so no state reaches later tests.
    for (Key &k : keys) k.reset();
    pushEvent(0);
    keyTapsClear(taps);
    events.clear();
  }
  void TearDown() override { SetUp(); }

  // keyTapHeld decides whether the key counts as down, keeping a registered tap down after
  // release. Each tick feeds every key, records the radio's event and clears it with pushEvent(0)
  // so the next one is seen. keyTapsUpdate then gets the key's state so a tap the radio has seen
  // can be let go.
  void timerEvent(uint8_t key, bool down, int ticks = 1)
  {
    bool held = keyTapHeld(taps, key, down);
    for (int t = 0; t < ticks; t++) {
      for (uint8_t k = 0; k < NUM_KEYS; k++) keys[k].input(k == key && held);
      if (event_t e = peekEvent()) events.push_back(e);
      pushEvent(0);
    }
    keyTapsUpdate(taps, key, keys[key].keyState());
  }

  int count(event_t e) const { return int(std::count(events.begin(), events.end(), e)); }

  KeyTaps taps;
  std::vector<event_t> events;
};

TEST_F(KeyTapsTest, ATapOfAnyLengthCountsOnce)
{
  const struct {
    const char *what;
    uint8_t key;
    int pollsDown;      // polls that see the key down after its press event
    int ticksPerEvent;  // more than one while the window thread catches up
  } cases[] = {
      {"released before the next poll", KEY_PAGE, 0, 1},
      {"seen by one poll", KEY_PLUS, 1, 1},
      {"while the window was busy", KEY_EXIT, 0, 5},
      {"a trim button", TRM_LH_DWN, 0, 1},
      {"a trim button while busy", TRM_RH_UP, 0, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The tap is registered before any poll sees the key.
    keyTapPress(taps, c.key);
    for (int i = 0; i < c.pollsDown; i++) timerEvent(c.key, true, c.ticksPerEvent);
    for (int i = 0; i < 20; i++) timerEvent(c.key, false, c.ticksPerEvent);
    // Whether the key is already up at the first poll or five ticks pass per event, the radio sees
    // exactly one press and one release, and the tap is let go.
    EXPECT_EQ(events, std::vector<event_t>({EVT_KEY_FIRST(c.key), EVT_KEY_BREAK(c.key)}));
    EXPECT_FALSE(keyTapHeld(taps, c.key, false));
  }
}

TEST_F(KeyTapsTest, TenTapsAreTenPresses)
{
  for (int tap = 0; tap < 10; tap++) {
    keyTapPress(taps, KEY_PLUS);
    // Fifteen key-up events follow each tap; every tap must give one press and one release with no
    // repeat or long-press events.
    for (int i = 0; i < 15; i++) timerEvent(KEY_PLUS, false);
  }
  EXPECT_EQ(count(EVT_KEY_FIRST(KEY_PLUS)), 10);
  EXPECT_EQ(count(EVT_KEY_BREAK(KEY_PLUS)), 10);
  EXPECT_EQ(count(EVT_KEY_REPT(KEY_PLUS)) + count(EVT_KEY_LONG(KEY_PLUS)), 0);
}

TEST_F(KeyTapsTest, HeldKeyRepeatsAsWithoutTaps)
{
  // The keyboard's own auto-repeat sends press events every few polls while the key is held.
  auto hold = [&](bool autoRepeat) {
    // Starts fresh, so the events returned belong to this hold only.
    SetUp();
    keyTapPress(taps, KEY_MINUS);
    for (int i = 0; i < 150; i++) {
      if (autoRepeat && i % 3 == 0) keyTapPress(taps, KEY_MINUS);
      timerEvent(KEY_MINUS, true);
    }
    for (int i = 0; i < 20; i++) timerEvent(KEY_MINUS, false);
    return events;
  };
  std::vector<event_t> plain = hold(false);
  // Repeated taps during a hold must add nothing, so both runs match; the counts below read the
  // second run's events.
  EXPECT_EQ(hold(true), plain);
  EXPECT_EQ(count(EVT_KEY_FIRST(KEY_MINUS)), 1);
  EXPECT_EQ(count(EVT_KEY_LONG(KEY_MINUS)), 1);
  EXPECT_GT(count(EVT_KEY_REPT(KEY_MINUS)), 5);
  EXPECT_EQ(count(EVT_KEY_BREAK(KEY_MINUS)), 1);
}

TEST(LcdColour, GreyLevelsInBothBacklightStates)
{
  struct Case {
    uint8_t z;
    bool light;
    LcdRgb rgb;
  };
  // Backlit levels run from a blue tint at 0 to black at 15, unlit ones from grey 200 to black; an
  // out-of-range level of 200 also gives black.
  const Case cases[] = {
    {0, true, {47, 123, 227}}, {8, true, {22, 58, 106}}, {15, true, {0, 0, 0}},
    {1, true, {44, 115, 212}}, {0, false, {200, 200, 200}}, {8, false, {94, 94, 94}},
    {15, false, {0, 0, 0}}, {1, false, {187, 187, 187}},
    {200, true, {0, 0, 0}},  // a damaged nibble never leaves the palette
  };
  for (const Case &c : cases) {
    LcdRgb got = lcdLevelColour(c.z, c.light);
    EXPECT_EQ(c.rgb.r, got.r) << int(c.z) << " light " << c.light;
    EXPECT_EQ(c.rgb.g, got.g) << int(c.z) << " light " << c.light;
    EXPECT_EQ(c.rgb.b, got.b) << int(c.z) << " light " << c.light;
  }
}

TEST(LcdColour, HigherLevelsAreNeverLighter)
{
  for (bool light : {true, false}) {
    for (uint8_t z = 1; z < 16; z++) {
      LcdRgb a = lcdLevelColour(z - 1, light), b = lcdLevelColour(z, light);
      // Each level must be strictly darker than the one before, judged by the sum of its channels.
      EXPECT_LT(b.r + b.g + b.b, a.r + a.g + a.b) << int(z);
    }
  }
}

TEST(LcdColour, PixelNibblesFollowFrameBufferLayout)
{
  // The buffer is 212 columns by 32 byte rows, each byte holding two panel rows.
  uint8_t buf[212 * 32] = {};
  buf[5 + 3 * 212] = 0xA7;  // rows 6 (low nibble) and 7 (high nibble) of column 5
  buf[211 + 31 * 212] = 0xF1;
  // Pixel (x, y) is in byte x + (y / 2) * 212, low nibble for even y. So (5,6) is the low nibble 7
  // of byte 5 + 3 * 212, and (5,7) its high nibble, 0xA = 10.
  EXPECT_EQ(7, lcdPixelLevel(buf, 5, 6));
  EXPECT_EQ(10, lcdPixelLevel(buf, 5, 7));
  EXPECT_EQ(0, lcdPixelLevel(buf, 6, 6));
  EXPECT_EQ(1, lcdPixelLevel(buf, 211, 62));
  EXPECT_EQ(15, lcdPixelLevel(buf, 211, 63));
}

// fakeExists answers from this set, so each test decides which names are taken without touching
// the disk.
std::set<std::string> existing;
bool fakeExists(const char *name) { return existing.count(name) > 0; }
bool everythingExists(const char *) { return true; }

TEST(SnapshotName, SkipsExistingFiles)
{
  struct Case {
    std::set<std::string> files;
    std::vector<std::string> names;
  };
  // Names start at 01 with two digits and skip taken ones; a taken snapshot_99.png does not stop
  // snapshot_01.png from being chosen first.
  const Case cases[] = {
    {{}, {"snapshot_01.png", "snapshot_02.png"}},
    {{"snapshot_01.png", "snapshot_02.png"}, {"snapshot_03.png", "snapshot_04.png"}},
    {{"snapshot_01.png", "snapshot_03.png"}, {"snapshot_02.png", "snapshot_04.png"}},
    {{"snapshot_99.png"}, {"snapshot_01.png"}},
  };
  for (const Case &c : cases) {
    existing = c.files;
    int idx = 0;
    for (const std::string &expected : c.names) {
      char name[32];
      // idx carries over between calls, and each chosen name is added to the set, so the next call
      // moves past it.
      ASSERT_TRUE(snapshotNextName(idx, name, sizeof(name), fakeExists));
      EXPECT_EQ(expected, name);
      existing.insert(name);
    }
  }
  existing = {};
  // From index 99 the next name needs three digits.
  int idx = 99;
  char name[32];
  ASSERT_TRUE(snapshotNextName(idx, name, sizeof(name), fakeExists));
  EXPECT_STREQ("snapshot_100.png", name);
}

TEST(SnapshotName, GivesUpWhenNoNameIsFree)
{
  int idx = 0;
  char name[32] = "x";
  // When every name is taken the call fails and leaves an empty string.
  EXPECT_FALSE(snapshotNextName(idx, name, sizeof(name), everythingExists));
  EXPECT_STREQ("", name);
  char tiny[8] = "x";
  idx = 0;
  // An 8-byte buffer cannot hold snapshot_01.png, 16 bytes with its terminator, so the call fails
  // and empties it.
  EXPECT_FALSE(snapshotNextName(idx, tiny, sizeof(tiny), fakeExists));
  EXPECT_STREQ("", tiny);
}

TEST(SnapshotName, ReadableFileCheck)
{
  std::string path = std::string(MORVEX_TEST_BINARY_DIR) + "/snapshot_probe.png";
  remove(path.c_str());
  // The removed file is not readable, and an empty file just created is.
  EXPECT_FALSE(fileIsReadable(path.c_str()));
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  EXPECT_TRUE(fileIsReadable(path.c_str()));
  remove(path.c_str());
}

TEST(TickPacer, RunsOneTickPerElapsedTenMilliseconds)
{
  const uint64_t t0 = 5000000;
  struct Case {
    uint64_t elapsedUs;  // since the start tick
    uint32_t ticks;
    uint32_t delayMs;    // until the next tick is due
  };
  // At 9999 us no tick is due and the 1 ms left is rounded up. At 35000 us three ticks run and 5
  // ms remain. At 80000 us eight ticks are owed but only five run.
  const Case cases[] = {
    {0, 0, 10},       {9999, 0, 1},     {10000, 1, 10},  {10400, 1, 10},
    {35000, 3, 5},    {50000, 5, 10},   {80000, 5, 1},   // a lag of 8 ticks: five now ...
    {500000, 5, 1},   // ... and at most five per timer event
    {1000000, 1, 10},  // a stall of more than half a second is dropped
    {1003000, 1, 7},  // keeping the 10 ms grid
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.elapsedUs);
    TickPacer pacer;
    tickPacerInit(pacer);
    // Each case starts with a fresh pacer whose first call runs one tick at t0.
    ASSERT_EQ(1u, tickPacerTicks(pacer, t0));
    EXPECT_EQ(c.ticks, tickPacerTicks(pacer, t0 + c.elapsedUs));
    EXPECT_EQ(c.delayMs, tickPacerDelayMs(pacer, t0 + c.elapsedUs));
  }
}

TEST(TickPacer, LagIsMadeUpOverFollowingEvents)
{
  TickPacer pacer;
  tickPacerInit(pacer);
  tickPacerTicks(pacer, 0);
  // At 123 ms, twelve ticks are owed after the start tick: 5, 5 and 2 over three calls at the same
  // time, then none; 130 ms brings the thirteenth.
  EXPECT_EQ(5u, tickPacerTicks(pacer, 123000));
  EXPECT_EQ(5u, tickPacerTicks(pacer, 123000));
  EXPECT_EQ(2u, tickPacerTicks(pacer, 123000));
  EXPECT_EQ(0u, tickPacerTicks(pacer, 123000));
  EXPECT_EQ(1u, tickPacerTicks(pacer, 130000));
  EXPECT_EQ(0u, tickPacerTicks(pacer, 100));  // a clock that goes back runs nothing
}

TEST(TickPacer, LateTimerEventsKeepTheTickCount)
{
  // Timer events arrive late by a varying amount; over a simulated minute the radio
  // must still see one tick per 10 ms.
  TickPacer pacer;
  tickPacerInit(pacer);
  uint64_t now = 1000;
  uint64_t ticks = tickPacerTicks(pacer, now);
  // A fixed-seed linear congruential generator gives the same lateness on every run.
  uint32_t jitter = 12345;
  while (now < 60000000 + 1000) {
    jitter = jitter * 1103515245u + 12345u;
    uint64_t late = (jitter >> 16) % 7000;  // up to 7 ms late
    if ((jitter >> 8) % 500 == 0)
      late += 40000;  // an occasional busy event loop
    // Each step waits the pacer's delay and arrives up to 7 ms late, now and then 40 ms later
    // still.
    now += tickPacerDelayMs(pacer, now) * 1000 + late;
    ticks += tickPacerTicks(pacer, now);
  }
  // One tick per TICK_US since the start, plus the start tick itself; the count may fall short by
  // up to five ticks still owed when the loop ends.
  uint64_t expected = (now - 1000) / TICK_US + 1;
  EXPECT_LE(ticks, expected);
  EXPECT_GE(ticks + 5, expected);
}

}  // namespace
