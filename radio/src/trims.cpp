/*
 * Trims are stored per flight mode, and a mode's trim record can point at another mode, either
 * sharing that mode's value or adding its own offset to it. getTrimValue and setTrimValue walk
 * that chain for a bounded number of steps. checkTrims turns one trim button event into a step of
 * either the trim or the global variable named in trimGvar; it stores the value first and plays
 * the sound after. The offset operations pause the mixer while they re-run the mixes and rewrite
 * the subtrims in g_model.
 */
#include "trims.h"

#include <cstdlib>
#include <cstring>

#include "morvex.h"

int8_t trimGvar[NUM_TRIMS] = {-1, -1, -1, -1};

// Flight-mode links form chains; a damaged record may loop, so every walk is bounded.
static constexpr uint8_t TRIM_CHAIN_STEPS = MAX_FLIGHT_MODES;

trim_t getRawTrimValue(uint8_t phase, uint8_t idx)
{
  if (phase >= MAX_FLIGHT_MODES || idx >= NUM_TRIMS) return trim_t{};
  return g_model.flightModeData[phase].trim[idx];
}

int getTrimValue(uint8_t phase, uint8_t idx)
{
  int result = 0;
  for (uint8_t i = 0; i < TRIM_CHAIN_STEPS; i++) {
    trim_t t = getRawTrimValue(phase, idx);
    if (t.mode == TRIM_MODE_NONE) return result;
    // The high bits of mode name the mode the value comes from, and bit 0 adds this mode's own
    // value. For example, mode 2 linked to mode 0 with bit 0 set and value 10, with mode 0 at 30,
    // reads 10 + 30 = 40.
    uint8_t p = t.mode >> 1;
    // Mode 0 always ends the walk with its own value.
    if (p == phase || phase == 0) return result + t.value;
    phase = p;
    if (t.mode & 1) result += t.value;
  }
  return 0;
}

bool setTrimValue(uint8_t phase, uint8_t idx, int value)
{
  if (idx >= NUM_TRIMS) return false;
  value = limit(TRIM_EXTENDED_MIN, value, TRIM_EXTENDED_MAX);
  for (uint8_t i = 0; i < TRIM_CHAIN_STEPS; i++) {
    if (phase >= MAX_FLIGHT_MODES) return false;
    trim_t &t = g_model.flightModeData[phase].trim[idx];
    if (t.mode == TRIM_MODE_NONE) return false;
    uint8_t p = t.mode >> 1;
    if (p == phase || phase == 0) {
      t.value = value;
      storageDirty(EE_MODEL);
      return true;
    }
    // For an offset link, stores the difference so that reading back gives value: asking for 40
    // while the linked mode reads 30 stores 10.
    if (t.mode & 1) {
      t.value = limit(TRIM_EXTENDED_MIN, value - getTrimValue(p, idx), TRIM_EXTENDED_MAX);
      storageDirty(EE_MODEL);
      return true;
    }
    phase = p;
  }
  storageDirty(EE_MODEL);
  return true;
}

void evalTrims()
{
  for (uint8_t i = 0; i < NUM_TRIMS; i++)
    trims[i] = (int16_t)(2 * (trimsCheckTimer ? 0 : getTrimValue(mixerCurrentFlightMode, i)));
}

static int throttleTrimStick() { return g_model.getThrottleStickTrimSource() - MIXSRC_FIRST_TRIM; }

static int trimStep(int before)
{
  switch (g_model.trimInc) {
    // Steps grow with distance from the centre: a value of 0 steps by 1, 40 steps by 11, and from
    // 124 on the step is 32.
    case TRIM_INC_EXPONENTIAL: return min_(32, abs(before) / 4 + 1);
    case TRIM_INC_EXTRA_FINE: return 1;
    case TRIM_INC_MEDIUM: return 4;
    case TRIM_INC_COARSE: return 8;
    default: return 2;  // Fine, and damaged values
  }
}

void checkTrims()
{
  event_t event = getEvent(true);
  if (!IS_TRIM_EVENT(event) || !(IS_KEY_FIRST(event) || IS_KEY_REPT(event))) return;

  // Each stick has a down event and an up event, the odd one being up; the stick-mode table maps
  // the button pair to a stick.
  uint8_t k = EVT_KEY_MASK(event) - TRM_BASE;
  uint8_t stick = modn12x3[g_eeGeneral.stickMode][k / 2];
  bool up = k & 1;

  trimsDisplayTimer = 200;
  trimsDisplayMask |= (uint8_t)(1u << stick);

  int8_t gv = trimGvar[stick];
  bool isGVar = gv >= 0 && gv < MAX_GVARS;
  uint8_t phase;
  int before, step;
  bool idleThrottleTrim = false;
  if (isGVar) {
    phase = getGVarFlightMode(mixerCurrentFlightMode, gv);
    before = g_model.flightModeData[phase].gvars[gv];
    step = 1;
  }
  else {
    phase = mixerCurrentFlightMode;
    before = getTrimValue(phase, stick);
    // The idle throttle trim moves in fixed steps of 4 and does not stop at the centre.
    idleThrottleTrim = stick == throttleTrimStick() && g_model.thrTrim;
    step = idleThrottleTrim ? 4 : trimStep(before);
  }

  int after = up ? before + step : before - step;

  // Sounds and key handling wait until the value is stored: a disabled trim stays silent.
  unsigned sound = 0;
  bool pause = false, kill = false;

  // Reaching or crossing zero snaps the value to 0, sounds the middle and pauses repeats. For
  // example, 3 stepped down by 4 gives -1, which is stored as 0.
  if (!idleThrottleTrim && before && (after == 0 || (after < 0) != (before < 0))) {
    after = 0;
    sound = AU_TRIM_MIDDLE;
    pause = true;
  }

  if (!isGVar) {
    // The limit sounds play only on the step that first reaches the limit, and they stop the key's
    // repeat.
    if (before > TRIM_MIN && after <= TRIM_MIN) {
      sound = AU_TRIM_MIN;
      kill = true;
    }
    else if (before < TRIM_MAX && after >= TRIM_MAX) {
      sound = AU_TRIM_MAX;
      kill = true;
    }
    // Without extended trims, a step past the limit in its own direction keeps the old value.
    if (!g_model.extendedTrims && ((up && after > TRIM_MAX) || (!up && after < TRIM_MIN))) after = before;
    after = limit(TRIM_EXTENDED_MIN, after, TRIM_EXTENDED_MAX);
    // Nothing is sounded when the chain has no value to write.
    if (!setTrimValue(phase, stick, after)) return;
  }
  else {
    const GVarData &gvar = g_model.gvars[gv];
    // A global variable's min and max are stored as distances from -GVAR_MAX and from GVAR_MAX.
    int lower = (int)gvar.min - GVAR_MAX;
    int upper = GVAR_MAX - (int)gvar.max;
    if (after < lower) {
      after = lower;
      sound = AU_TRIM_MIN;
      kill = true;
    }
    else if (after > upper) {
      after = upper;
      sound = AU_TRIM_MAX;
      kill = true;
    }
    g_model.flightModeData[phase].gvars[gv] = (int16_t)after;
    storageDirty(EE_MODEL);
    if (gvar.popup) {
      gvarLastChanged = gv;
      gvarDisplayTimer = 100;
    }
  }

  if (pause) pauseEvents(event);
  if (kill) killEvents(event);
  if (sound)
    audioEvent(sound);
  else
    audioTrimPress(after);
}

void instantTrim()
{
  int16_t anasNoSticks[MAX_INPUTS];
  // The inputs are evaluated twice, first ignoring the sticks and then using them, so the
  // difference per input is the sticks' share.
  evalInputs(e_perout_mode_notrainer | e_perout_mode_nosticks);
  memcpy(anasNoSticks, anas, sizeof(anasNoSticks));
  evalInputs(e_perout_mode_notrainer);

  for (uint8_t stick = 0; stick < NUM_STICKS; stick++) {
    if (stick == MIXSRC_Thr - MIXSRC_Rud) continue;
    int change = 0;
    bool addTrim = false;
    for (uint8_t i = 0; i < MAX_EXPOS; i++) {
      const ExpoData &ed = g_model.expoData[i];
      if (!ed.mode) break;
      if (ed.srcRaw != MIXSRC_Rud + stick) continue;
      // The trim moves only when every input line of this stick shows the same change; a line with
      // a negative carryTrim, or a line with a different change, cancels it.
      if (ed.carryTrim < 0) {
        addTrim = false;
        break;
      }
      int d = anas[ed.chn] - anasNoSticks[ed.chn];
      if (addTrim && d != change) {
        addTrim = false;
        break;
      }
      addTrim = true;
      change = d;
    }
    if (addTrim && abs(change) > 9) {
      // trims holds doubled values, so halving converts back: a change of 40 with trims at 20
      // gives 30.
      int trim = limit(TRIM_EXTENDED_MIN, (change + trims[stick]) / 2, TRIM_EXTENDED_MAX);
      setTrimValue(mixerCurrentFlightMode, stick, trim);
    }
  }

  storageDirty(EE_MODEL);
  audioEvent(AU_WARNING2);
}

// Adds the output change that the trims make, at centred sticks, to each chosen channel's subtrim.
// Mixer paused by the caller.
static void trimsToOffsets(uint32_t channelMask)
{
  int16_t withoutTrims[MAX_OUTPUT_CHANNELS];
  // The mixes run twice with the sticks centred, the first time without trims, so the difference
  // per channel is what the trims add.
  evalFlightModeMixes(e_perout_mode_nosticks | e_perout_mode_notrims | e_perout_mode_notrainer, 0);
  for (uint8_t i = 0; i < MAX_OUTPUT_CHANNELS; i++) withoutTrims[i] = applyLimits(i, chans[i]);
  evalFlightModeMixes(e_perout_mode_nosticks | e_perout_mode_notrainer, 0);
  for (uint8_t i = 0; i < MAX_OUTPUT_CHANNELS; i++) {
    if (!(channelMask & (1u << i))) continue;
    LimitData &ld = g_model.limitData[i];
    // A subtrim that names a global variable is left alone rather than overwritten.
    if (isLargeGVarRef(ld.offset)) continue;
    int diff = applyLimits(i, chans[i]) - withoutTrims[i];
    if (ld.revert) diff = -diff;
    // A diff of 128 adds 125 to the offset.
    ld.offset = limit(-1000, ld.offset + diff * 125 / 128, 1000);
  }
}

void moveTrimsToOffsets()
{
  pauseMixerCalculations();
  trimsToOffsets(0xFFFFFFFF);

  for (uint8_t stick = 0; stick < NUM_TRIMS; stick++) {
    if (g_model.thrTrim && stick == throttleTrimStick()) continue;
    // Every mode that owns its value has the active mode's total subtracted, so the active mode
    // ends at 0 and the others keep their distance from it. With active mode 0 at 10 and mode 1
    // owning 15, mode 1 is left at 5.
    int original = getTrimValue(mixerCurrentFlightMode, stick);
    for (uint8_t fm = 0; fm < MAX_FLIGHT_MODES; fm++) {
      trim_t t = getRawTrimValue(fm, stick);
      if (t.mode >> 1 == fm) setTrimValue(fm, stick, t.value - original);
    }
  }

  resumeMixerCalculations();
  storageDirty(EE_MODEL);
  audioEvent(AU_WARNING2);
}

void copyTrimsToOffset(uint8_t ch)
{
  if (ch >= MAX_OUTPUT_CHANNELS) return;
  pauseMixerCalculations();
  trimsToOffsets(1u << ch);
  resumeMixerCalculations();
  storageDirty(EE_MODEL);
}

void copySticksToOffset(uint8_t ch)
{
  if (ch >= MAX_OUTPUT_CHANNELS) return;
  pauseMixerCalculations();
  LimitData &ld = g_model.limitData[ch];
  int64_t zero = channelOutputs[ch];
  evalFlightModeMixes(e_perout_mode_nosticks | e_perout_mode_notrainer, 0);
  int64_t val = chans[ch];
  int64_t lim = val >= 0 ? getLimitMax(ld) : getLimitMin(ld);
  if (val < 0) val = -val;
  // At or beyond full scale the output sits on its limit whatever the subtrim: nothing to solve.
  if (val < 262144 && !isLargeGVarRef(ld.offset)) {
    // Solves for the subtrim that makes centred sticks give the present output: with val 0 and
    // zero at 1024, offset = 1024 * 256000 / 262144 = 1000.
    int64_t offset = (zero * 256000 - val * lim) / (262144 - val);
    if (ld.revert) offset = -offset;
    ld.offset = (int16_t)limit<int64_t>(-1000, offset, 1000);
  }
  resumeMixerCalculations();
  storageDirty(EE_MODEL);
}

void copyMinMaxToOutputs(uint8_t ch)
{
  if (ch >= MAX_OUTPUT_CHANNELS) return;
  pauseMixerCalculations();
  // Copied by value, since the loop rewrites the source channel too.
  const LimitData src = g_model.limitData[ch];
  for (LimitData &ld : g_model.limitData) {
    ld.min = src.min;
    ld.max = src.max;
    ld.ppmCenter = src.ppmCenter;
  }
  resumeMixerCalculations();
  storageDirty(EE_MODEL);
}

void flightReset(uint8_t check)
{
  for (uint8_t i = 0; i < MAX_TIMERS; i++) {
    // Timers set to manual reset keep their value.
    if (g_model.timers[i].persistent != TIMER_PERSISTENT_MANUAL_RESET) timerReset(i);
  }
  telemetryReset();
  s_mixer_first_run_done = false;
  timeAutomaticPromptsSilence = get_tmr10ms();
  resetThrottleStatistics();
  logicalSwitchesReset();
  if (check) checkAll();
}
