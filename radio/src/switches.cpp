/*
 * Tracks lever and multi-position pot positions with a configurable debounce, answers whether any
 * switch source is on, evaluates logical switches per flight mode, and runs the start-up check
 * that the controls match the model. getSwitchesPosition updates switchesPos and potsPos, which
 * getSwitch reads. evalLogicalSwitches stores each result in the current mode's lswFm context, and
 * logicalSwitchesTimerTick advances the timer, sticky and edge state of every mode's contexts.
 * checkSwitches loops until switches_states, refreshed by getMovedSwitch, and the pots agree with
 * the model's warning settings, or until a key is pressed.
 */
#include "switches.h"

#include <cstdlib>
#include <cstring>

#include "curves.h"
#include "morvex.h"

// One-hot, three bits per lever: 3i for position 0, 3i+1 for middle and 3i+2 for position 2.
// getSwitch reads bit index minus 1.
uint64_t switchesPos = 0;
// Start stamp of a pending middle position; 0 when none is pending.
tmr10ms_t switchesMidposStart[NUM_MIDPOS_SWITCHES] = {};
// The upper nibble holds the position last read, the lower nibble the position accepted after the
// delay.
uint8_t potsPos[NUM_POTS] = {};
tmr10ms_t potsLastposStart[NUM_POTS] = {};
// Two bits per lever as last read by getMovedSwitch: 0 for -1024, 1 for 0, 2 for +1024.
uint32_t switches_states = 0;
// Logical switch contexts, one full set per flight mode.
LogicalSwitchesFlightModeContext lswFm[MAX_FLIGHT_MODES];

const char STR_VCSWFUNC[] =
    "\005"
    "---\0\0a=x\0\0a~x\0\0a>x\0\0a<x\0\0Range|a|>x|a|<xAND\0\0OR\0\0\0XOR\0\0Edge\0a=b\0\0a>b\0\0a<b\0\0"
    "\x88}x\0\0|\x88|}xTimerStcky";

static constexpr uint8_t SWITCH_AUDIO_CATEGORY = 3;
static constexpr uint8_t LOGICAL_SWITCH_AUDIO_CATEGORY = 4;

// Middle-position timer of each lever, -1 for the 2-position levers SF and SH.
static constexpr int8_t midposTimer[NUM_SWITCHES] = {0, 1, 2, 3, 4, -1, 5, -1};

// Delay in ticks is switchesDelay plus 15, so a setting of 0 needs more than 15 ticks.
static tmr10ms_t switchDelayTicks() { return tmr10ms_t(g_eeGeneral.switchesDelay + 15); }

// A stamp of "now" that is never 0, which means "not running".
static tmr10ms_t stampNow() { return max_<tmr10ms_t>(get_tmr10ms(), 1); }

static bool delayElapsed(tmr10ms_t start)
{
  // The signed difference stays correct across a wrap of the tick counter. A start of 0 (nothing
  // pending) never elapses.
  return start && int32_t(get_tmr10ms() - start) > int32_t(switchDelayTicks());
}

// ---------------------------------------------------------------------------
// Physical switches and multi-position pots

// Step count of a pot configured as multi-position switch, 0 when it is not one.
static uint8_t potSteps(uint8_t pot)
{
  if (potConfigOf(pot) != POT_MULTIPOS_SWITCH) return 0;
  StepsCalibData steps;
  // Reinterprets the pot's calibration bytes as step data.
  memcpy(&steps, &g_eeGeneral.calib[NUM_STICKS + pot], sizeof(steps));
  // Counts outside 1..5 are treated as not a multi-position pot.
  return (steps.count >= 1 && steps.count <= 5) ? steps.count : 0;
}

// The knob's -1024..1024 is read as 0..2048, the range the position steps are made for.
static uint8_t potRawPosition(uint8_t pot, uint8_t count)
{
  int raw = int16_t(anaIn(POT1 + pot)) + RESX;
  // For example, with 3 steps the divisor is 2048/3 = 682, so raw 1500 gives step 2.
  return uint8_t(limit(0, raw / (2 * RESX / count), int(count)));
}

void getSwitchesPosition(bool startup)
{
  uint64_t newPos = 0;
  for (uint8_t i = 0; i < NUM_SWITCHES; i++) {
    uint8_t p = 3 * i;
    int8_t t = midposTimer[i];
    // Two-position levers have no middle bit: the first bit when switchState says so, else the
    // last.
    if (t < 0) {
      newPos |= 1ull << (switchState(p) ? p : p + 2);
    }
    else if (switchState(p)) {
      newPos |= 1ull << p;
      switchesMidposStart[t] = 0;
    }
    else if (switchState(p + 2)) {
      newPos |= 1ull << (p + 2);
      switchesMidposStart[t] = 0;
    }
    else if (startup || (switchesPos & (1ull << (p + 1))) || g_eeGeneral.switchesDelay == SWITCHES_DELAY_NONE ||
             delayElapsed(switchesMidposStart[t])) {
      // A middle position is accepted at once at start-up, when the lever is already in the
      // middle, with no delay configured, or once the delay has run out.
      newPos |= 1ull << (p + 1);
      switchesMidposStart[t] = 0;
    }
    else {
      // During the delay the old position bit is kept and the timer starts once, so a lever
      // passing through the middle never reports it.
      newPos |= switchesPos & (7ull << p);
      if (!switchesMidposStart[t]) switchesMidposStart[t] = stampNow();
    }
  }

  // Bits set now but not before: each newly reached position plays its sound once.
  uint64_t reached = newPos & ~switchesPos;
  for (uint8_t p = 0; p < 3 * NUM_SWITCHES; p++)
    if (reached & (1ull << p)) playModelEvent(SWITCH_AUDIO_CATEGORY, p, 0);
  switchesPos = newPos;

  for (uint8_t pot = 0; pot < NUM_POTS; pot++) {
    uint8_t count = potSteps(pot);
    if (!count) continue;
    uint8_t pos = potRawPosition(pot, count);
    if (startup) {
      // At start-up the read and accepted positions are set together, with no delay and no sound.
      potsPos[pot] = uint8_t((pos << 4) | pos);
      continue;
    }
    // A new reading restarts the delay.
    if (pos != (potsPos[pot] >> 4)) {
      potsPos[pot] = uint8_t((pos << 4) | (potsPos[pot] & 0x0F));
      potsLastposStart[pot] = stampNow();
    }
    // A reading stable for the delay, or any reading with no delay set, is accepted, and a change
    // plays its sound.
    if (g_eeGeneral.switchesDelay == SWITCHES_DELAY_NONE || delayElapsed(potsLastposStart[pot])) {
      potsLastposStart[pot] = 0;
      if ((potsPos[pot] & 0x0F) != pos) {
        potsPos[pot] = uint8_t((pos << 4) | pos);
        // Six slots per pot: pot 1 at step 2 gives SWSRC_FIRST_MULTIPOS_SWITCH + 7.
        playModelEvent(SWITCH_AUDIO_CATEGORY, uint8_t(SWSRC_FIRST_MULTIPOS_SWITCH - 1 + 6 * pot + pos), 0);
      }
    }
  }
}

static LogicalSwitchContext &lswContext(uint8_t idx)
{
  // An out-of-range current mode uses mode 0's contexts.
  uint8_t fm = mixerCurrentFlightMode < MAX_FLIGHT_MODES ? mixerCurrentFlightMode : 0;
  return lswFm[fm].lsw[idx];
}

bool getSwitch(int swtch, uint8_t flags)
{
  // Indices outside SWSRC_FIRST..SWSRC_LAST are off even when negated.
  if (swtch < SWSRC_FIRST || swtch > SWSRC_LAST) return false;  // no such switch: never on
  int cs = abs(swtch);
  bool result;
  if (cs == SWSRC_NONE) {
    // Returns before the sign is applied, so an unset switch is on in both polarities.
    return true;
  }
  else if (cs == SWSRC_ONE) {
    result = !s_mixer_first_run_done;
  }
  else if (cs == SWSRC_ON) {
    result = true;
  }
  else if (cs <= SWSRC_LAST_SWITCH) {
    // Debounced reads use switchesPos; other reads take the raw lever state.
    result = (flags & GETSWITCH_DEBOUNCED) ? (switchesPos >> (cs - 1)) & 1 : switchState(uint8_t(cs - 1));
  }
  else if (cs <= SWSRC_LAST_MULTIPOS_SWITCH) {
    int i = cs - SWSRC_FIRST_MULTIPOS_SWITCH;
    // Switch i is step i % XPOTS_MULTIPOS_COUNT of pot i / XPOTS_MULTIPOS_COUNT, matched against
    // the accepted lower nibble.
    result = (potsPos[i / XPOTS_MULTIPOS_COUNT] & 0x0F) == i % XPOTS_MULTIPOS_COUNT;
  }
  else if (cs <= SWSRC_LAST_TRIM) {
    int i = cs - SWSRC_FIRST_TRIM;
    // Trim switches come in pairs. The pair is remapped through the stick mode before its button
    // is read.
    uint8_t pair = modn12x3[g_eeGeneral.stickMode][i / 2];
    result = trimDown(uint8_t(pair * 2 + i % 2));
  }
  else if (cs == SWSRC_RADIO_ACTIVITY) {
    result = inactivity.counter <= 1;
  }
  else if (cs >= SWSRC_FIRST_SENSOR) {
    // Every remaining index from SWSRC_FIRST_SENSOR up reads as a sensor that is on unless old, so
    // the later tests only see smaller indices.
    result = !telemetryItems[cs - SWSRC_FIRST_SENSOR].isOld();
  }
  else if (cs == SWSRC_TELEMETRY_STREAMING) {
    result = TELEMETRY_STREAMING();
  }
  else if (cs >= SWSRC_FIRST_FLIGHT_MODE) {
    // Debounced reads compare with flightModeTransitionLast instead of the mixer's current mode.
    uint8_t fm = (flags & GETSWITCH_DEBOUNCED) ? flightModeTransitionLast : mixerCurrentFlightMode;
    result = cs - SWSRC_FIRST_FLIGHT_MODE == fm;
  }
  else {
    // Anything left reads the stored logical switch state of the current mode.
    result = lswContext(uint8_t(cs - SWSRC_FIRST_LOGICAL_SWITCH)).state;
  }
  // A negative index inverts the result.
  return swtch > 0 ? result : !result;
}

// ---------------------------------------------------------------------------
// Logical switches

uint8_t lswFamily(uint8_t func)
{
  // Each test catches the range of functions up to the named one, so the tests must stay in this
  // order.
  if (func <= LS_FUNC_ANEG) return LS_FAMILY_OFS;
  if (func <= LS_FUNC_XOR) return LS_FAMILY_BOOL;
  if (func == LS_FUNC_EDGE) return LS_FAMILY_EDGE;
  if (func <= LS_FUNC_LESS) return LS_FAMILY_COMP;
  if (func <= LS_FUNC_ADIFFEGREATER) return LS_FAMILY_DIFF;
  if (func == LS_FUNC_TIMER) return LS_FAMILY_TIMER;
  return LS_FAMILY_STICKY;
}

int lswTimerValue(int v)
{
  // Three linear pieces: -129..-110 give 0..19 in steps of 1, -109..6 give 20..595 in steps of 5,
  // and from 7 up steps are 10 (7 gives 600, 100 gives 1530).
  int t = v < -109 ? v + 129 : (v <= 6 ? 5 * v + 565 : 10 * v + 530);
  return limit(0, t, 32767);  // stays a valid 16-bit count for damaged operands
}

int32_t getValueForLogicalSwitch(int src)
{
  // Out-of-range sources read 0.
  if (src <= MIXSRC_NONE || src >= MIXSRC_COUNT) return 0;
  int32_t v = getValue(mixsrc_t(src));
  if (src >= MIXSRC_FIRST_INPUT && src <= MIXSRC_LAST_INPUT) {
    int8_t stick = virtualInputsTrims[src - MIXSRC_FIRST_INPUT];
    // An input gets its trim added when virtualInputsTrims names a valid trim; -1 means none.
    if (stick >= 0 && stick < NUM_TRIMS) {
      int16_t trim = trims[stick];
      bool throttle = stick == g_model.getThrottleStickTrimSource() - MIXSRC_FIRST_TRIM;
      // A reversed throttle's trim is subtracted instead.
      v += (throttle && g_model.throttleReversed) ? -trim : trim;
    }
  }
  return v;
}

// Threshold of an OFS or DIFF function in the scale of its source; false while a telemetry
// source has nothing to compare.
static bool lswThreshold(const LogicalSwitchData &ls, int32_t &y)
{
  // Telemetry and global variable thresholds are used as stored; other sources store percent and
  // are scaled to ±1024.
  if (ls.v1 >= MIXSRC_FIRST_TELEM) {
    if (!TELEMETRY_STREAMING()) return false;
    y = ls.v2;
  }
  else if (ls.v1 >= MIXSRC_FIRST_GVAR) {
    y = ls.v2;
  }
  else {
    y = calc100toRESX(ls.v2);
  }
  return true;
}

static bool evalOfsOrDiff(const LogicalSwitchData &ls, LogicalSwitchContext &ctx)
{
  int32_t x = getValueForLogicalSwitch(ls.v1);
  int32_t y;
  if (!lswThreshold(ls, y)) return false;
  switch (ls.func) {
    case LS_FUNC_VEQUAL: return x == y;
    case LS_FUNC_VALMOSTEQUAL:
      // Global variables must match exactly; other sources may differ by up to 15 of 1024.
      return (ls.v1 >= MIXSRC_FIRST_GVAR && ls.v1 <= MIXSRC_LAST_GVAR) ? x == y : abs(x - y) <= 15;
    case LS_FUNC_VPOS: return x > y;
    case LS_FUNC_VNEG: return x < y;
    case LS_FUNC_APOS: return abs(x) > y;
    case LS_FUNC_ANEG: return abs(x) < y;
    default: break;  // Range and the delta functions
  }
  // The first sample after a reset becomes the reference.
  if (ctx.lastValue == LS_LAST_VALUE_UNSET) ctx.lastValue = int16_t(x);
  int16_t d = int16_t(x - ctx.lastValue);
  bool result, moveReference = false;
  // With y ≥ 0 it fires on a rise of y since the reference, and a fall moves the reference down.
  // For example, with reference 100 and y 50, 80 moves the reference to 80 and then 130 fires.
  // Negative y mirrors this.
  if (ls.func == LS_FUNC_DIFFEGREATER) {
    if (y >= 0) {
      result = d >= y;
      moveReference = d < 0;
    }
    else {
      result = d <= y;
      moveReference = d > 0;
    }
  }
  else {
    // Any other function here fires on a change of at least y either way. The reference moves only
    // when it fires.
    result = abs(d) >= y;
  }
  if (result || moveReference) ctx.lastValue = int16_t(x);
  return result;
}

bool getLogicalSwitch(uint8_t idx)
{
  if (idx >= MAX_LOGICAL_SWITCHES) return false;
  const LogicalSwitchData &ls = g_model.logicalSw[idx];
  LogicalSwitchContext &ctx = lswContext(idx);
  uint8_t family = lswFamily(ls.func);
  bool result;

  // A disabled, unknown or AND-gated switch is off and drops its delta reference, so the next
  // enabled pass starts fresh. Sticky and edge keep their state, since lastValue holds their latch
  // and counter.
  if (ls.func == LS_FUNC_NONE || ls.func > LS_FUNC_MAX || (ls.andsw && !getSwitch(ls.andsw))) {
    result = false;
    if (family != LS_FAMILY_STICKY && family != LS_FAMILY_EDGE) ctx.lastValue = LS_LAST_VALUE_UNSET;
  }
  else {
    switch (family) {
      case LS_FAMILY_BOOL: {
        bool a = getSwitch(ls.v1), b = getSwitch(ls.v2);
        result = ls.func == LS_FUNC_AND ? (a && b) : ls.func == LS_FUNC_OR ? (a || b) : (a != b);
        break;
      }
      case LS_FAMILY_TIMER:
        // On while tickTimer holds lastValue at zero or below, which is the v1 phase.
        result = ctx.lastValue <= 0;
        break;
      case LS_FAMILY_STICKY:
      case LS_FAMILY_EDGE:
        // Bit 0 of lastValue is the latch (sticky) or the one-tick pulse (edge).
        result = ctx.lastValue & 1;
        break;
      case LS_FAMILY_COMP: {
        int32_t x = getValueForLogicalSwitch(ls.v1), y = getValueForLogicalSwitch(ls.v2);
        result = ls.func == LS_FUNC_EQUAL ? x == y : ls.func == LS_FUNC_GREATER ? x > y : x < y;
        break;
      }
      default:
        result = evalOfsOrDiff(ls, ctx);
        break;
    }
  }

  // A true result waits delay ticks (none for edge) and then shows for duration ticks, or as long
  // as it stays true when duration is 0. Once enabled, it stays on until the duration runs out
  // even if the result drops.
  if (ls.delay || ls.duration) {
    if (result) {
      if (ctx.timerState == SWITCH_START) {
        ctx.timerState = SWITCH_DELAY;
        ctx.timer = family == LS_FAMILY_EDGE ? 0 : ls.delay;
      }
      if (ctx.timerState == SWITCH_DELAY) {
        if (ctx.timer) {
          result = false;
        }
        else {
          ctx.timerState = SWITCH_ENABLE;
          ctx.timer = ls.duration;
        }
      }
      if (ctx.timerState == SWITCH_ENABLE) {
        result = ls.duration == 0 || ctx.timer > 0;
        // When the duration ends, the sticky latch byte is cleared, turning it off; bit 8, the
        // last input, is kept.
        if (!result && family == LS_FAMILY_STICKY) ctx.lastValue = int16_t(ctx.lastValue & ~0xFF);
      }
    }
    else if (ctx.timerState == SWITCH_ENABLE && ls.duration > 0 && ctx.timer > 0) {
      result = true;
    }
    else {
      // Otherwise the timer re-arms for the next true result.
      ctx.timerState = SWITCH_START;
      ctx.timer = 0;
    }
  }
  return result;
}

void evalLogicalSwitches(bool isCurrentFlightmode)
{
  for (uint8_t idx = 0; idx < MAX_LOGICAL_SWITCHES; idx++) {
    LogicalSwitchContext &ctx = lswContext(idx);
    bool result = getLogicalSwitch(idx);
    // Sounds play only for the current flight mode, on each change of state.
    if (isCurrentFlightmode && result != bool(ctx.state))
      playModelEvent(LOGICAL_SWITCH_AUDIO_CATEGORY, idx, result ? 1 : 0);
    ctx.state = result;
  }
}

// lastValue reloads to -v1 time, counts up to -1, reloads to +v2 time and counts down to 0, then
// repeats. For example, v1 = v2 = 0 gives -565 … -1, then 565 … 0.
static void tickTimer(const LogicalSwitchData &ls, LogicalSwitchContext &ctx)
{
  int16_t &v = ctx.lastValue;
  if (v == 0 || v == LS_LAST_VALUE_UNSET)
    v = int16_t(-lswTimerValue(ls.v1));
  else if (v == -1)
    v = int16_t(lswTimerValue(ls.v2));
  else if (v < 0)
    v++;
  else
    v--;
}

static void tickSticky(const LogicalSwitchData &ls, LogicalSwitchContext &ctx)
{
  // The low byte is the latch and bit 8 is the last input seen. Unlatched it watches v1, latched
  // it watches v2, and each rising edge toggles the latch.
  uint8_t latch = uint8_t(ctx.lastValue & 0xFF);
  bool stored = (ctx.lastValue >> 8) & 1;
  bool now = getSwitch(latch ? ls.v2 : ls.v1);
  if (now != stored) {
    stored = now;
    if (now) latch = latch ? 0 : 1;
  }
  ctx.lastValue = int16_t((stored ? 0x100 : 0) | latch);
}

static void tickEdge(const LogicalSwitchData &ls, LogicalSwitchContext &ctx)
{
  if (ctx.lastValue == LS_LAST_VALUE_UNSET) ctx.lastValue = 0;
  // Ticks v1 has been on, stored shifted left by one above the pulse flag, so a pulse lasts a
  // single tick.
  uint16_t counter = uint16_t(ctx.lastValue) >> 1;
  bool pulse = false;
  int t = lswTimerValue(ls.v2);
  if (getSwitch(ls.v1)) {
    // With v3 = -1 the pulse fires as the counter reaches the v2 time while v1 is still on.
    if (ls.v3 == -1 && counter == t) pulse = true;
    if (counter < 1000) counter++;
  }
  else {
    // On release the pulse fires after more than the v2 time; unless v3 is 0, release must also
    // come by the v2+v3 time.
    if (counter > t && (ls.v3 == 0 || counter <= lswTimerValue(ls.v2 + ls.v3))) pulse = true;
    counter = 0;
  }
  ctx.lastValue = int16_t((counter << 1) | (pulse ? 1 : 0));
}

void logicalSwitchesTimerTick()
{
  // Every mode's contexts advance, so timers and latches keep running in modes not in use.
  for (uint8_t fm = 0; fm < MAX_FLIGHT_MODES; fm++) {
    for (uint8_t i = 0; i < MAX_LOGICAL_SWITCHES; i++) {
      const LogicalSwitchData &ls = g_model.logicalSw[i];
      LogicalSwitchContext &ctx = lswFm[fm].lsw[i];
      if (ls.func == LS_FUNC_TIMER)
        tickTimer(ls, ctx);
      else if (ls.func == LS_FUNC_STICKY)
        tickSticky(ls, ctx);
      else if (ls.func == LS_FUNC_EDGE)
        tickEdge(ls, ctx);
      // ctx.timer counts the delay and duration ticks that getLogicalSwitch checks.
      if (ctx.timer) ctx.timer--;
    }
  }
}

void logicalSwitchesReset()
{
  // Zeroes every context, then marks every delta reference as unset.
  memset(lswFm, 0, sizeof(lswFm));
  for (auto &fm : lswFm)
    for (auto &ctx : fm.lsw) ctx.lastValue = LS_LAST_VALUE_UNSET;
}

void logicalSwitchesCopyState(uint8_t src, uint8_t dst)
{
  if (src >= MAX_FLIGHT_MODES || dst >= MAX_FLIGHT_MODES || src == dst) return;
  lswFm[dst] = lswFm[src];
}

// ---------------------------------------------------------------------------
// Moved switches and the start-up warning

int getMovedSwitch()
{
  static tmr10ms_t lastCall = 0;
  int result = 0;
  for (uint8_t i = 0; i < NUM_SWITCHES; i++) {
    if (switchConfigOf(i) == SWITCH_NONE) continue;
    // Lever position from its value: -1024 gives 0, 0 gives 1, 1024 gives 2.
    uint8_t pos = uint8_t(limit<int32_t>(0, (getValue(mixsrc_t(MIXSRC_SA + i)) + RESX) / RESX, 2));
    if (((switches_states >> (2 * i)) & 3) != pos) {
      switches_states = (switches_states & ~(3u << (2 * i))) | (uint32_t(pos) << (2 * i));
      // Reported as 1 + 3i + pos; when several controls move, the last one checked wins.
      result = 1 + 3 * i + pos;
    }
  }
  for (uint8_t pot = 0; pot < NUM_POTS; pot++) {
    uint8_t count = potSteps(pot);
    if (!count) continue;
    uint8_t pos = potRawPosition(pot, count);
    // A pot differing from its accepted step reports SWSRC_FIRST_MULTIPOS_SWITCH + 6 * pot + pos,
    // but potsPos is not updated here.
    if (pos != (potsPos[pot] & 0x0F)) result = SWSRC_FIRST_MULTIPOS_SWITCH + 6 * pot + pos;
  }
  tmr10ms_t now = get_tmr10ms();
  // After more than 10 ticks without a call, the result is 0, so a call after a pause only
  // resynchronises switches_states.
  if (int32_t(now - lastCall) > 10) result = 0;
  lastCall = now;
  return result;
}

// Switches (bit i) and pots (bit 8 + i) that are not where the model wants them.
static uint32_t badControls()
{
  uint32_t bad = 0;
  for (uint8_t i = 0; i < NUM_SWITCHES; i++) {
    uint8_t config = switchConfigOf(i);
    // Skipped: absent levers, toggle levers and levers whose switchWarningEnable bit is set.
    if (config == SWITCH_NONE || config == SWITCH_TOGGLE || (g_model.switchWarningEnable & (1u << i))) continue;
    if (((g_model.switchWarningState >> (2 * i)) & 3) != ((switches_states >> (2 * i)) & 3)) bad |= 1u << i;
  }
  if (g_model.potsWarnMode) {
    evalFlightModeMixes(0, 0);
    for (uint8_t i = 0; i < NUM_POTS + NUM_SLIDERS; i++) {
      if (i < NUM_POTS && potConfigOf(i) == POT_NONE) continue;
      if (g_model.potsWarnEnabled & (1u << i)) continue;
      // Stored positions are the analog value divided by 16; a difference of 2 or more is bad.
      if (abs(g_model.potsWarnPosition[i] - (calibratedAnalogs[NUM_STICKS + i] >> 4)) >= 2) bad |= 1u << (8 + i);
    }
  }
  return bad;
}

static void drawBadControls(uint32_t bad)
{
  drawAlertBox("CONTROL", nullptr, "Press any key to skip");
  coord_t x = 60;
  int shown = 0;
  // Bits below 8 are levers and bits from 8 up are pots, then sliders, as badControls sets them.
  for (uint8_t i = 0; i < 8 + NUM_POTS + NUM_SLIDERS; i++) {
    if (!(bad & (1u << i))) continue;
    // At most five controls are named; a sixth bad one shows as an ellipsis.
    if (shown == 5) {
      lcdDrawText(x, 36, "...");
      break;
    }
    char name[16];
    if (i < 8) {
      getSourceString(name, MIXSRC_FIRST_SWITCH + i);
      lcdDrawText(x, 36, name, INVERS);
      x = lcdNextPos;
      static const char positions[3] = {'\x82', '-', '\x83'};
      // Glyph of the wanted lever position, with the stored value clamped to 2.
      lcdDrawChar(x, 36, uint8_t(positions[limit<uint32_t>(0, (g_model.switchWarningState >> (2 * i)) & 3, 2)]), INVERS);
    }
    else {
      uint8_t pot = i - 8;
      getSourceString(name, MIXSRC_FIRST_POT + pot);
      lcdDrawText(x, 36, name + 1, INVERS);  // the raw name, without the glyph
      x = lcdNextPos;
      bool up = g_model.potsWarnPosition[pot] > (calibratedAnalogs[NUM_STICKS + pot] >> 4);
      // Pots turn left/right, sliders move up/down.
      char glyph = pot < NUM_POTS ? (up ? '\x81' : '\x80') : (up ? '\x82' : '\x83');
      lcdDrawChar(x, 36, uint8_t(glyph), INVERS);
    }
    x = lcdNextPos + 3;
    shown++;
  }
}

void checkSwitches()
{
  uint32_t lastBad = 0;
  bool drawn = false;
  while (true) {
    if (s_pulses_paused) getADC();
    // Refreshes switches_states, which badControls compares with the model.
    getMovedSwitch();
    uint32_t bad = badControls();
    if (!bad) return;
    resetBacklightTimeout();
    // The screen is redrawn only when the set of bad controls changes, and the alert sound plays
    // only the first time.
    if (!drawn || bad != lastBad) {
      if (!drawn) audioEvent(AU_SWITCH_ALERT);
      drawn = true;
      lastBad = bad;
      drawBadControls(bad);
      lcdRefresh();
      lcdSetContrast();
      // Waits for release so a key already held does not end the check at once.
      waitKeysReleased();
    }
    // Any key or a power-off request ends the check even with controls still bad.
    if (keyDown() || pwrCheck() == e_power_off) return;
    checkBacklight();
    if (simuSleep(10)) return;  // stopping, or no board that could move the levers
  }
}
