/*
 * Computes the output channels in each mixer cycle. doMixerCalculations samples the analogs and
 * switches, then evalMixes runs evalFlightModeMixes for the current flight mode and for any mode
 * still fading out. That function turns sticks, pots and expo lines into anas, the swash mix into
 * cyc_anas, and sums the mix lines into chans, scaled by 256. evalMixes then blends the fading
 * modes and runs the special functions on ticks. It stores each channel in ex_chans, which channel
 * sources read in the next cycle, and in channelOutputs through applyLimits.
 * doMixerPeriodicUpdates runs timers, throttle statistics and the 100 ms and 1 s housekeeping, and
 * sets s_mixer_first_run_done.
 */
#include "mixer.h"

#include <cstdlib>
#include <cstring>

#include "morvex.h"

int16_t calibratedAnalogs[NUM_CALIBRATED_ANALOGS];
int16_t anas[MAX_INPUTS];
int8_t virtualInputsTrims[MAX_INPUTS];
int16_t trims[NUM_TRIMS];
int16_t cyc_anas[NUM_CYC];
int32_t chans[MAX_OUTPUT_CHANNELS];
int16_t ex_chans[MAX_OUTPUT_CHANNELS];
int16_t channelOutputs[MAX_OUTPUT_CHANNELS];
int32_t act[MAX_MIXERS];
SwOn swOn[MAX_MIXERS];
uint8_t mixWarning;
uint16_t bpanaCenter;
// SAFETY_NONE lets the channel follow its mix; any other value forces the output to that many
// percent, clamped to ±150 in applyLimits.
int16_t safetyCh[MAX_OUTPUT_CHANNELS] = {
    SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE,
    SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE,
    SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE,
    SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE, SAFETY_NONE,
};
// Set by the first doMixerPeriodicUpdates call. Until then stick-centre beeps stay silent and
// slowed lines jump straight to their target.
uint8_t s_mixer_first_run_done = false;

// Seconds with a nonzero average throttle.
uint16_t s_timeCumThr;
// Adds the one-second average throttle divided by 8, once per second.
uint16_t s_timeCum16ThrP;
// Ring buffer with one entry per ten seconds; s_traceWr counts every entry ever written and is
// taken modulo THROTTLE_TRACE_LEN.
uint8_t s_traceBuf[THROTTLE_TRACE_LEN];
uint16_t s_traceWr;

// Sample sums of the throttle statistics: the running second and the running ten seconds.
static uint16_t s_sum_1s, s_cnt_1s;
static uint32_t s_sum_10s;
static uint16_t s_cnt_10s;
static uint8_t s_secs_10s;

void resetThrottleStatistics()
{
  s_timeCumThr = 0;
  s_timeCum16ThrP = 0;
  s_sum_10s = 0;
  s_cnt_10s = 0;
  s_secs_10s = 0;
  s_sum_1s = 0;
  s_cnt_1s = 0;
  s_traceWr = 0;
}

// Ticks since the previous call, modulo 256; 1 when the clock went backwards.
static uint8_t ticksSince(tmr10ms_t &last)
{
  tmr10ms_t now = get_tmr10ms();
  // The signed difference stays correct across a wrap of the tick counter. A result of 0 tells
  // callers that no tick has elapsed. For example, a gap of 300 ticks returns 44.
  int32_t diff = (int32_t)(now - last);
  last = now;
  return diff < 0 ? 1 : (uint8_t)diff;
}

static constexpr int32_t CHAN_SUM_MAX = 1 << 30;  // keeps 64 lines of any weight within 32 bits
static constexpr int32_t MIX_LINE_MAX = CHAN_SUM_MAX / MAX_MIXERS;

static bool isTrainerSource(mixsrc_t src) { return src >= MIXSRC_FIRST_TRAINER && src <= MIXSRC_LAST_TRAINER; }
static bool trainerValid() { return ppmInputValidityTimer != 0; }

// ---------------------------------------------------------------------------
// Sources

static int32_t switchSourceValue(uint8_t sw)
{
  if (sw >= NUM_SWITCHES) return 0;
  uint8_t config = switchConfigOf(sw);
  if (config == SWITCH_NONE) return 0;
  // A two-position switch can only give ±RESX; only a three-position switch reports 0 for its
  // middle state.
  if (switchState(sw * 3)) return -RESX;
  if (config == SWITCH_3POS && switchState(sw * 3 + 1)) return 0;
  return RESX;
}

static int32_t trainerSourceValue(uint8_t n)
{
  int32_t v = ppmInput[n];
  // Only the first four trainer channels carry a calibration centre. Doubling matches the scale
  // that applyLimits uses for trainer pass-through.
  if (n < 4) v -= g_eeGeneral.trainer.calib[n];
  return v * 2;
}

int32_t getValue(mixsrc_t src)
{
  // The ranges are tested in ascending source order, so each test relies on the ones before it,
  // and the MIXSRC_ constants must keep that order. Lua sources read 0.
  if (src == MIXSRC_NONE) return 0;
  if (src <= MIXSRC_LAST_INPUT) return anas[src - MIXSRC_FIRST_INPUT];
  if (src <= MIXSRC_LAST_LUA) return 0;
  if (src <= MIXSRC_LAST_POT) return calibratedAnalogs[src - MIXSRC_FIRST_STICK];
  if (src == MIXSRC_MAX) return RESX;
  if (src <= MIXSRC_LAST_HELI) return cyc_anas[src - MIXSRC_FIRST_HELI];
  if (src <= MIXSRC_LAST_TRIM)
    return calc1000toRESX(getTrimValue(mixerCurrentFlightMode, src - MIXSRC_FIRST_TRIM) * 8);
  if (src <= MIXSRC_LAST_SWITCH) return switchSourceValue(src - MIXSRC_FIRST_SWITCH);
  if (src <= MIXSRC_LAST_LOGICAL_SWITCH)
    return getSwitch(SWSRC_FIRST_LOGICAL_SWITCH + src - MIXSRC_FIRST_LOGICAL_SWITCH) ? RESX : -RESX;
  if (src <= MIXSRC_LAST_TRAINER) return trainerSourceValue(src - MIXSRC_FIRST_TRAINER);
  if (src <= MIXSRC_LAST_CH) return ex_chans[src - MIXSRC_FIRST_CH];
  if (src <= MIXSRC_LAST_GVAR) return getGVarValue(src - MIXSRC_FIRST_GVAR, mixerCurrentFlightMode);
  if (src == MIXSRC_TX_VOLTAGE) return g_vbat100mV;
  if (src <= MIXSRC_LAST_RESERVE) {
    // Minutes of the day, kept non-negative for negative times. For example, t = -60 gives (-60 +
    // 86400) % 86400 = 86340, which is 1439.
    gtime_t t = __atomic_load_n(&g_rtcTime, __ATOMIC_RELAXED);
    return (int32_t)(((t % 86400) + 86400) % 86400 / 60);
  }
  if (src <= MIXSRC_LAST_TIMER) return timersStates[src - MIXSRC_FIRST_TIMER].val;
  if (src <= MIXSRC_LAST_TELEM) {
    // Each telemetry item has three sources in a row: value, minimum and maximum. For example, n =
    // 7 reads the minimum of item 2.
    uint16_t n = src - MIXSRC_FIRST_TELEM;
    const TelemetryItem &item = telemetryItems[n / 3];
    switch (n % 3) {
      case 0: return item.value;
      case 1: return item.valueMin;
      default: return item.valueMax;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Trims of sources

int8_t getSourceTrimOrigin(mixsrc_t src)
{
  // A stick is its own trim origin. An input uses the trim that applyExpos recorded for it, and -1
  // means none.
  if (src >= MIXSRC_FIRST_STICK && src <= MIXSRC_LAST_STICK) return (int8_t)(src - MIXSRC_FIRST_STICK);
  if (src >= MIXSRC_FIRST_INPUT && src <= MIXSRC_LAST_INPUT) return virtualInputsTrims[src - MIXSRC_FIRST_INPUT];
  return -1;
}

int getStickTrimValue(int stick, int stickValue)
{
  if (stick < 0 || stick >= NUM_TRIMS) return 0;
  int trim = trims[stick];
  // With thrTrim set, the throttle trim acts fully at low stick and fades to nothing at full
  // stick. With trimMax 250 and stick at -RESX, trim -250 gives 0 and trim 0 gives 250; at +RESX
  // every trim gives 0.
  if (stick == g_model.getThrottleStickTrimSource() - MIXSRC_FIRST_TRIM) {
    if (g_model.throttleReversed) trim = -trim;
    if (g_model.thrTrim) {
      int trimMax = g_model.extendedTrims ? 1000 : 250;
      return (RESX - stickValue) * (trim + trimMax) / (2 * RESX);
    }
  }
  return trim;
}

int getSourceTrimValue(mixsrc_t src, int stickValue)
{
  int8_t origin = getSourceTrimOrigin(src);
  return origin < 0 ? 0 : getStickTrimValue(origin, stickValue);
}

// ---------------------------------------------------------------------------
// Inputs

void applyExpos(int16_t *inputs, uint8_t mode, mixsrc_t ovwrIdx, int16_t ovwrValue)
{
  // Expo lines are read in order, and the first line whose mode is 0 ends the list. Once a line
  // for an input is applied, later adjacent lines for that same input are skipped, so the first
  // active line of each group wins. activeExpo is touched only in normal evaluations.
  int8_t cur_chn = -1;
  for (uint8_t i = 0; i < MAX_EXPOS; i++) {
    if (mode == e_perout_mode_normal) swOn[i].activeExpo = false;
    ExpoData &ed = g_model.expoData[i];
    if (!ed.mode) break;
    if (ed.chn == cur_chn) continue;
    // flightModes is a mask of the modes in which the line is off.
    if (ed.flightModes & (1u << mixerCurrentFlightMode)) continue;
    if (isTrainerSource(ed.srcRaw) && !trainerValid()) continue;
    if (!getSwitch(ed.swtch)) continue;

    int32_t v;
    if (ed.srcRaw == ovwrIdx) {
      v = ovwrValue;
    }
    else {
      v = getValue(ed.srcRaw);
      // Telemetry is scaled so that ed.scale maps to RESX; for example, v = 50 with scale 100
      // gives RESX/2.
      if (ed.srcRaw >= MIXSRC_FIRST_TELEM && ed.scale > 0) v = (int32_t)((int64_t)v * RESX / ed.scale);
      v = limit<int32_t>(-RESX, v, RESX);
    }
    // Bit 0 of mode enables the negative side and bit 1 the positive side; 0 counts as positive.
    // For example, mode 2 with v = -300 skips the line.
    if (!((v < 0 && (ed.mode & 1)) || (v >= 0 && (ed.mode & 2)))) continue;

    if (mode == e_perout_mode_normal) swOn[i].activeExpo = true;
    cur_chn = (int8_t)ed.chn;
    if (ed.curve.value) v = applyCurve(v, ed.curve);
    // Weight and offset come back in tenths of a percent. For example, v = 1024 with weight 500
    // (50 %) gives 512.
    int weight = getGVarFieldValuePrec1(ed.weight, -100, 100, mixerCurrentFlightMode);
    v = divRoundClosest(v * weight, 1000);
    int offset = getGVarFieldValuePrec1(ed.offset, -100, 100, mixerCurrentFlightMode);
    if (offset) v += divRoundClosest(calc100toRESX(offset), 10);

    // A negative carryTrim selects trim -carryTrim-1. Zero uses the stick's own trim when the
    // source is a stick. Any other value gives no trim.
    int8_t trim = -1;
    if (ed.carryTrim < 0 && ed.carryTrim >= -NUM_TRIMS)
      trim = (int8_t)(-ed.carryTrim - 1);
    else if (ed.carryTrim == 0)
      trim = getSourceTrimOrigin(ed.srcRaw) >= 0 && ed.srcRaw <= MIXSRC_LAST_STICK ? ed.srcRaw - MIXSRC_FIRST_STICK : -1;
    virtualInputsTrims[ed.chn] = trim;
    inputs[ed.chn] = (int16_t)v;
  }
}

static bool isAnalogConfigured(uint8_t i)
{
  if (i < NUM_STICKS) return true;
  if (i < NUM_STICKS + NUM_POTS) return potConfigOf(i - NUM_STICKS) != POT_NONE;
  return sliderConfigOf(i - NUM_STICKS - NUM_POTS) != SLIDER_NONE;
}

void evalInputs(uint8_t mode)
{
  uint16_t anaCenter = 0;
  for (uint8_t i = 0; i < NUM_CALIBRATED_ANALOGS; i++) {
    // Sticks are remapped through the stick-mode table to their logical channel; pots and sliders
    // keep their index.
    uint8_t ch = i < NUM_STICKS ? modn12x3[g_eeGeneral.stickMode][i] : i;
    int32_t v = (int16_t)anaIn(i);
    if (i >= POT1 && i <= POT3 && potConfigOf(i - POT1) == POT_MULTIPOS_SWITCH) v -= RESX;
    v = limit<int32_t>(-RESX, v, RESX);
    if (ch == MIXSRC_Thr - MIXSRC_Rud && g_model.throttleReversed) v = -v;
    calibratedAnalogs[ch] = (int16_t)v;

    if (mode == e_perout_mode_normal) {
      // Centre detection with hysteresis: |v| below 16 enters the centre, and below 32 keeps it.
      // The beep sounds only on entering, only if beepANACenter enables it, only after the first
      // run, and only for a configured analog.
      uint16_t mask = (uint16_t)(1u << ch);
      bool wasCentre = bpanaCenter & mask;
      int a = abs(v) / 16;
      if (a == 0 || (a == 1 && wasCentre)) {
        anaCenter |= mask;
        if (!wasCentre && (g_model.beepANACenter & mask) && s_mixer_first_run_done && isAnalogConfigured(i))
          audioEvent(AU_STICK1_MIDDLE + i);
      }
    }

    if (ch < NUM_STICKS) {
      if (mode & e_perout_mode_nosticks) v = 0;
      if (mode <= e_perout_mode_inactive_flight_mode && isFunctionActive(FUNCTION_TRAINER_STICK1 + ch) &&
          trainerValid()) {
        // Mode 1 adds the student signal and mode 2 replaces the stick. The student value, less
        // its calibration centre, is scaled by studWeight/50, so weight 100 doubles it.
        const TrainerMix &td = g_eeGeneral.trainer.mix[ch];
        if (td.mode && td.srcChn < MAX_TRAINER_CHANNELS) {
          int32_t s = ppmInput[td.srcChn];
          if (td.srcChn < 4) s -= g_eeGeneral.trainer.calib[td.srcChn];
          s = s * td.studWeight / 50;
          if (td.mode == 1)
            v = limit<int32_t>(-RESX, v + s, RESX);
          else if (td.mode == 2)
            v = s;
        }
      }
      calibratedAnalogs[ch] = (int16_t)v;
    }
  }

  // Expos run after the analogs so they read this pass's calibratedAnalogs.
  applyExpos(anas, mode);
  evalTrims();

  // Only normal evaluations store the centre state, so editor or fade passes cannot disturb the
  // hysteresis.
  if (mode == e_perout_mode_normal) bpanaCenter = anaCenter;
}

// ---------------------------------------------------------------------------
// Heli swash

static uint32_t isqrt64(uint64_t n)
{
  // Bitwise floor square root. For example, n = 10: bit = 4 gives n = 6 and r = 4; bit = 1 gives n
  // = 1 and r = 3; the result is 3.
  uint64_t r = 0, bit = 1ull << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    if (n >= r + bit) {
      n -= r + bit;
      r = (r >> 1) + bit;
    }
    else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return (uint32_t)r;
}

static void evalHeli()
{
  const SwashRingData &swash = g_model.swashR;
  if (swash.type == SWASH_TYPE_NONE || swash.type > SWASH_TYPE_MAX) {
    memset(cyc_anas, 0, sizeof(cyc_anas));
    return;
  }

  int64_t ele = getValue(swash.elevatorSource);
  int64_t ail = getValue(swash.aileronSource);
  // Swash ring: a stick vector longer than the ring radius is scaled back onto the circle. For
  // example, ele = 600 and ail = 800 give d = 1000, so ring 500 yields 300 and 400.
  if (swash.value) {
    int64_t ring = calc100toRESX(swash.value);
    uint64_t d2 = (uint64_t)(ele * ele + ail * ail);
    if (d2 > (uint64_t)(ring * ring)) {
      int64_t d = isqrt64(d2);
      ele = ele * ring / d;
      ail = ail * ring / d;
    }
  }

  int32_t vp = (int32_t)(swash.elevatorWeight * (ele + getSourceTrimValue(swash.elevatorSource, 0)) / 100);
  int32_t vr = (int32_t)(swash.aileronWeight * (ail + getSourceTrimValue(swash.aileronSource, 0)) / 100);
  int32_t vc = swash.collectiveSource ? swash.collectiveWeight * getValue(swash.collectiveSource) / 100 : 0;

  int32_t c1, c2, c3;
  switch (swash.type) {
    case SWASH_TYPE_120: {
      // vr × (1 - 1/8 - 1/128 - 1/512) ≈ 0.865·vr, close to sin 60°, computed with integer
      // divisions only.
      int32_t r = vr - vr / 8 - vr / 128 - vr / 512;
      c1 = vc - vp;
      c2 = vc + vp / 2 + r;
      c3 = vc + vp / 2 - r;
      break;
    }
    case SWASH_TYPE_120X: {
      int32_t p = vp - vp / 8 - vp / 128 - vp / 512;
      c1 = vc - vr;
      c2 = vc + vr / 2 + p;
      c3 = vc + vr / 2 - p;
      break;
    }
    case SWASH_TYPE_140:
      c1 = vc - vp;
      c2 = vc + vp + vr;
      c3 = vc + vp - vr;
      break;
    default:  // 90
      c1 = vc - vp;
      c2 = vc + vr;
      c3 = vc - vr;
      break;
  }
  cyc_anas[0] = (int16_t)c1;
  cyc_anas[1] = (int16_t)c2;
  cyc_anas[2] = (int16_t)c3;
}

// ---------------------------------------------------------------------------
// Mix lines

// round(v * w / 10) in 64 bits, kept to one line's share of a channel sum.
static int32_t weighLine(int32_t v, int32_t w)
{
  // Rounds half away from zero: 3×5 gives 2, and -3×5 gives -2.
  int64_t p = (int64_t)v * w;
  p = (p < 0 ? p - 5 : p + 5) / 10;
  return (int32_t)limit<int64_t>(-MIX_LINE_MAX, p, MIX_LINE_MAX);
}

void evalFlightModeMixes(uint8_t mode, uint8_t tick10ms)
{
  evalInputs(mode);
  if (tick10ms) evalLogicalSwitches(mode == e_perout_mode_normal);
  evalHeli();

  memset(chans, 0, sizeof(chans));
  uint8_t warnings = 0;
  uint32_t dirtyChannels = 0xFFFFFFFF;
  uint8_t pass = 0;
  const uint8_t fm = mixerCurrentFlightMode;
  const int throttleTrim = g_model.getThrottleStickTrimSource() - MIXSRC_FIRST_TRIM;

  // Pass 0 evaluates every channel. A line that reads channel k marks its destination dirty when k
  // is still dirty and was either not yet summed (k >= dest) or turned dirty in this pass. Later
  // passes recompute only dirty channels, until none remain or MAX_MIXER_PASSES is reached.
  do {
    uint32_t passDirtyChannels = 0;

    for (uint8_t i = 0; i < MAX_MIXERS; i++) {
      MixData &md = g_model.mixData[i];
      SwOn &sw = swOn[i];
      if (mode == e_perout_mode_normal && pass == 0) sw.activeMix = false;
      if (md.srcRaw == 0) break;

      const uint8_t dest = md.destCh;
      const uint32_t destMask = 1u << dest;
      if (!(dirtyChannels & destMask)) continue;
      // Lines of one channel must be adjacent; the sum is cleared at the first line of each run.
      if (i == 0 || g_model.mixData[i - 1].destCh != dest) chans[dest] = 0;

      bool mixCondition = md.flightModes != 0 || md.swtch;
      // 4 means on and 0 means off. Changes larger than 3 against sw.now start a delay.
      int32_t mixEnabled = (!(md.flightModes & (1u << fm)) && getSwitch(md.swtch)) ? 4 : 0;
      if (isTrainerSource(md.srcRaw) && !trainerValid()) {
        mixCondition = true;
        mixEnabled = 0;
      }

      int32_t v;
      // In these modes a disabled line is skipped outright, and channel sources keep the ex_chans
      // value from getValue.
      if (mode > e_perout_mode_inactive_flight_mode) {
        if (!mixEnabled) continue;
        v = getValue(md.srcRaw);
      }
      else {
        v = getValue(md.srcRaw);
        if (md.srcRaw >= MIXSRC_FIRST_CH && md.srcRaw <= MIXSRC_LAST_CH) {
          uint8_t k = md.srcRaw - MIXSRC_FIRST_CH;
          if (k != dest) {
            uint32_t kMask = 1u << k;
            if ((dirtyChannels & kMask) && (k >= dest || (passDirtyChannels & kMask))) passDirtyChannels |= destMask;
            // On pass 0 a lower channel is already summed in this pass. A higher one keeps last
            // cycle's ex_chans, until a later pass reads its fresh sum.
            if (k < dest || pass > 0) v = chans[k] >> 8;
          }
        }
        // A line without a switch or mode mask follows its source value, so its delays trigger on
        // source changes larger than 3.
        if (!mixCondition) mixEnabled = limit<int32_t>(INT16_MIN, v, INT16_MAX);
      }

      bool applyOffsetAndCurve = true;
      if (mode == e_perout_mode_normal && abs(mixEnabled - sw.now) > 3) {
        // The value before the change is kept only if no delay is already running. Delays are set
        // in tenths and stored in ticks.
        if (!sw.delay) sw.prev = sw.now;
        sw.delay = (mixEnabled > sw.now ? md.delayUp : md.delayDown) * 10;
        sw.now = (int16_t)mixEnabled;
      }
      if (mode == e_perout_mode_normal && sw.delay > 0) {
        sw.delay = sw.delay > tick10ms ? sw.delay - tick10ms : 0;
        if (!mixCondition)
          v = sw.prev;
        else if (mixEnabled)
          continue;  // being switched on: stays off until the delay ends
      }
      else {
        if (mode == e_perout_mode_normal) sw.now = sw.prev = (int16_t)mixEnabled;
        if (!mixEnabled) {
          // A slowed line that is switched off keeps running toward its neutral value: 0 for add,
          // RESX for multiply. Replace lines have no neutral, so they drop out.
          if ((md.speedDown || md.speedUp) && md.mltpx != MLTPX_REP) {
            if (mixCondition) {
              // Let the slow bring the line to its neutral value.
              v = md.mltpx == MLTPX_ADD ? 0 : RESX;
              applyOffsetAndCurve = false;
            }
          }
          else if (mixCondition) {
            continue;
          }
        }
      }

      if (mode == e_perout_mode_normal && (!mixCondition || mixEnabled || sw.delay)) {
        sw.activeMix = true;
        if (md.mixWarn) warnings |= (uint8_t)(1u << (md.mixWarn - 1));
      }

      if (applyOffsetAndCurve) {
        bool applyTrims = !(mode & e_perout_mode_notrims);
        // The notrims modes still keep the throttle trim when thrTrim is set and the source's trim
        // is the throttle trim.
        if (!applyTrims && g_model.thrTrim && getSourceTrimOrigin(md.srcRaw) == throttleTrim) applyTrims = true;
        if (applyTrims && !md.carryTrim) v += getSourceTrimValue(md.srcRaw, v);
      }

      int32_t weight = calc100to256(getGVarFieldValuePrec1(md.weight, -1013, 1013, fm));

      if (mode <= e_perout_mode_inactive_flight_mode && (md.speedUp || md.speedDown)) {
        int32_t &a = act[i];
        // act holds the line value × 256. Slows move only on ticks, and before the first run they
        // jump straight to the target. Each tick moves (tick10ms << 19)/(speed×10); for example,
        // speed 5 moves 10485 per tick, about 41 in line units.
        if ((int16_t)v != (int16_t)(a / 256)) {
          if (tick10ms || !s_mixer_first_run_done) {
            int32_t target = limit<int32_t>(INT16_MIN, v, INT16_MAX) * 256;
            if (s_mixer_first_run_done) {
              if (target < a && md.speedDown) {
                a -= (int32_t)(tick10ms << 19) / (md.speedDown * 10);
                if (target < a) target = a;
              }
              else if (target > a && md.speedUp) {
                a += (int32_t)(tick10ms << 19) / (md.speedUp * 10);
                if (target > a) target = a;
              }
            }
            a = target;
          }
        }
        v = a >> 8;
      }

      // Curves normally shape the value before weighting; a CURVE_REF_DIFF curve is applied later,
      // to the weighted and offset value.
      if (applyOffsetAndCurve && md.curve.type != CURVE_REF_DIFF && md.curve.value) v = applyCurve(v, md.curve);

      int32_t dv = weighLine(v, weight);

      if (applyOffsetAndCurve) {
        int offset = getGVarFieldValuePrec1(md.offset, -1013, 1013, fm);
        // Shifted by 8 to match the ×256 channel sums.
        if (offset) dv += divRoundClosest(calc100toRESX(offset), 10) << 8;
      }

      if (md.curve.type == CURVE_REF_DIFF && md.curve.value) dv = applyCurve(dv, md.curve);

      int32_t &sum = chans[dest];
      switch (md.mltpx) {
        case MLTPX_REP:
          sum = dv;
          if (mode == e_perout_mode_normal) {
            // A replace line clears the active flags of the earlier lines of the same channel,
            // since their sum is discarded.
            for (int j = i - 1; j >= 0 && g_model.mixData[j].destCh == dest; j--) swOn[j].activeMix = false;
          }
          break;
        case MLTPX_MUL:
          // The product is scaled by 2^10, so a line worth 1024 (dv >> 8) leaves the sum
          // unchanged.
          sum = (int32_t)limit<int64_t>(-CHAN_SUM_MAX, ((int64_t)sum * (dv >> 8)) >> 10, CHAN_SUM_MAX);
          break;
        default:  // Add, and damaged values
          sum = limit(-CHAN_SUM_MAX, sum + dv, CHAN_SUM_MAX);
          break;
      }
    }

    tick10ms = 0;  // later passes advance neither time nor delays
    dirtyChannels &= passDirtyChannels;
  } while (++pass < MAX_MIXER_PASSES && dirtyChannels);

  // Fading-out modes and editor evaluations must not clear the warnings of the current mode.
  if (mode == e_perout_mode_normal) mixWarning = warnings;
}

// ---------------------------------------------------------------------------
// Limits

// Kept within the extended +-150 %, so a damaged record gives no output beyond it.
int getLimitMin(const LimitData &lim)
{
  // Plain limits are stored relative to ∓1000; for example, a stored min of -200 means -1200.
  int v = isLargeGVarRef(lim.min) ? getGVarFieldValue(lim.min, -1500, 1500, mixerCurrentFlightMode) : lim.min - 1000;
  return limit(-1500, v, 1500);
}

int getLimitMax(const LimitData &lim)
{
  int v = isLargeGVarRef(lim.max) ? getGVarFieldValue(lim.max, -1500, 1500, mixerCurrentFlightMode) : lim.max + 1000;
  return limit(-1500, v, 1500);
}

int getLimitOffset(const LimitData &lim) { return getGVarFieldValue(lim.offset, -1000, 1000, mixerCurrentFlightMode); }

int16_t applyLimits(uint8_t channel, int32_t value)
{
  if (channel >= MAX_OUTPUT_CHANNELS) return 0;

  // A forced safety value is in percent, clamped to ±150 and capped at ±1.5 RESX.
  if (safetyCh[channel] != SAFETY_NONE)
    return (int16_t)limit(-RESX * 3 / 2, calc100toRESX(limit<int>(-150, safetyCh[channel], 150)), RESX * 3 / 2);

  if (isFunctionActive(FUNCTION_TRAINER_CHANNELS) && trainerValid() && channel < MAX_TRAINER_CHANNELS)
    return (int16_t)(ppmInput[channel] * 2);

  const LimitData &lim = g_model.limitData[channel];

  // A negative curve index applies the curve to the inverted value. The value is divided by 256 to
  // line units and multiplied back.
  if (lim.curve > 0)
    value = applyCustomCurve(value / 256, lim.curve - 1) * 256;
  else if (lim.curve < 0)
    value = applyCustomCurve(-(value / 256), -lim.curve - 1) * 256;

  int32_t limP = calc1000toRESX(getLimitMax(lim));
  int32_t limN = calc1000toRESX(getLimitMin(lim));
  // The offset is clamped between the two limits.
  int32_t ofs = limit(limN, (int32_t)calc1000toRESX(getLimitOffset(lim)), limP);

  value = limit<int32_t>(-RESX * 256, value, RESX * 256);
  if (value) {
    // Symmetrical limits scale from zero; asymmetrical ones scale from the offset to each limit.
    // For example, limits ±RESX with offset RESX/2 and full deflection reach RESX and -RESX.
    int32_t span = lim.symetrical ? (value > 0 ? limP : -limN) : (value > 0 ? limP - ofs : ofs - limN);
    ofs += value * span / (RESX * 256);
  }

  ofs = limit(limN, ofs, limP);
  if (lim.revert) ofs = -ofs;
  return (int16_t)ofs;
}

// ---------------------------------------------------------------------------
// The cycle

void evalMixes(uint8_t tick10ms)
{
  const uint8_t fm = getFlightMode();
  checkFlightModeChange(fm);
  announceFlightModeChange(fm);

  // Fade: weighted mean of every fading mode. The current mode is always evaluated normally,
  // so its delays and slows keep time even when the fade mask no longer holds it.
  static int64_t fadeSum[MAX_OUTPUT_CHANNELS];
  static int32_t ownChans[MAX_OUTPUT_CHANNELS];
  const bool fading = isFlightModeFading();
  uint32_t fadeWeight = 0;
  if (!fading) {
    mixerCurrentFlightMode = fm;
    evalFlightModeMixes(e_perout_mode_normal, tick10ms);
  }
  else {
    memset(fadeSum, 0, sizeof(fadeSum));
    // The current mode is always evaluated, even when the fade mask lacks it.
    const uint16_t modes = flightModesFade | (uint16_t)(1u << fm);
    for (uint8_t p = 0; p < MAX_FLIGHT_MODES; p++) {
      if (!(modes & (1u << p))) continue;
      mixerCurrentFlightMode = p;
      if (p == fm) {
        evalFlightModeMixes(e_perout_mode_normal, tick10ms);
        // Kept for fadeResult, which falls back to it when every fading weight is 0.
        memcpy(ownChans, chans, sizeof(ownChans));
      }
      else {
        evalFlightModeMixes(e_perout_mode_inactive_flight_mode, 0);
      }
      fadeAddChannels(fadeSum, fadeWeight, chans, MAX_OUTPUT_CHANNELS, p);
    }
    // Restored so later readers see the active mode rather than the last faded one.
    mixerCurrentFlightMode = fm;
  }

  if (tick10ms) {
    // The mixer only requests a volume; checkSpeakerVolume in the menus task applies it.
    requiredSpeakerVolume = (uint8_t)(g_eeGeneral.speakerVolume + 12);
    requiredBacklightBright = g_eeGeneral.backlightBright;
    if (!g_model.noGlobalFunctions) evalFunctions(g_eeGeneral.customFn, globalFunctionsContext);
    evalFunctions(g_model.customFn, modelFunctionsContext);
  }

  for (uint8_t ch = 0; ch < MAX_OUTPUT_CHANNELS; ch++) {
    // every fading mode at weight 0: the current mode alone
    int32_t value = fading ? fadeResult(fadeSum[ch], fadeWeight, ownChans[ch]) : chans[ch];
    // ex_chans is what channel sources read in the next cycle, in line units.
    ex_chans[ch] = (int16_t)limit<int32_t>(INT16_MIN, value / 256, INT16_MAX);
    channelOutputs[ch] = applyLimits(ch, value);
  }

  fadeFlightModes(fm, tick10ms);
}

void doMixerCalculations()
{
  static tmr10ms_t lastTMR;
  uint8_t tick10ms = ticksSince(lastTMR);
  getADC();
  getSwitchesPosition(!s_mixer_first_run_done);
  evalMixes(tick10ms);
}

// Throttle position 0..2048 from the chosen trace source.
static int32_t throttleTraceValue()
{
  uint8_t src = g_model.thrTraceSrc;
  // A channel source is mapped to 0..2·RESX between its limits. For example, limits RESX and 0
  // with output RESX/2 give RESX, half throttle.
  if (src >= THROTTLE_SOURCE_FIRST_CHANNEL && src - THROTTLE_SOURCE_FIRST_CHANNEL < MAX_OUTPUT_CHANNELS) {
    uint8_t ch = src - THROTTLE_SOURCE_FIRST_CHANNEL;
    const LimitData &lim = g_model.limitData[ch];
    int32_t limP = calc1000toRESX(getLimitMax(lim));
    int32_t limN = calc1000toRESX(getLimitMin(lim));
    int32_t val = channelOutputs[ch];
    val = lim.revert ? limP - val : val - limN;
    if (lim.symetrical) val -= calc1000toRESX(getLimitOffset(lim));
    int32_t span = limP - limN;
    if (span != 0 && span != 2 * RESX) val = val * 2 * RESX / span;
    return limit<int32_t>(0, val, 2 * RESX);
  }
  // A pot source indexes calibratedAnalogs at src + NUM_STICKS - 1; any other source uses the
  // throttle stick. Adding RESX maps -RESX..RESX to 0..2·RESX.
  int32_t val = (src >= THROTTLE_SOURCE_FIRST_POT && src < THROTTLE_SOURCE_FIRST_CHANNEL)
                    ? calibratedAnalogs[src + NUM_STICKS - 1]
                    : calibratedAnalogs[MIXSRC_Thr - MIXSRC_Rud];
  return val + RESX;
}

static void throttleStatisticsSecond()
{
  uint16_t average = s_cnt_1s ? s_sum_1s / s_cnt_1s : 0;
  s_timeCum16ThrP += average / 8;
  if (average) s_timeCumThr++;
  s_cnt_10s += s_cnt_1s;
  // Sums are quartered, so each trace entry is a quarter of the one-second average scale.
  s_sum_10s += s_sum_1s / 4;
  if (++s_secs_10s >= 10) {
    s_secs_10s = 0;
    uint8_t trace = s_cnt_10s ? (uint8_t)(s_sum_10s / s_cnt_10s) : 0;
    s_traceBuf[s_traceWr % THROTTLE_TRACE_LEN] = trace;
    s_traceWr++;
    s_sum_10s = 0;
    s_cnt_10s = 0;
  }
  s_sum_1s = 0;
  s_cnt_1s = 0;
}

void doMixerPeriodicUpdates()
{
  static tmr10ms_t lastTMR;
  static uint8_t s_cnt_100ms;
  static uint8_t s_cnt_1s_of_100ms;
  static uint8_t moduleBeepCount[NUM_MODULES];

  uint8_t tick10ms = ticksSince(lastTMR);
  // With no tick elapsed, nothing is counted, but the first run still ends.
  if (!tick10ms) {
    s_mixer_first_run_done = true;
    return;
  }

  int32_t throttle = throttleTraceValue();
  evalTimers((int16_t)(throttle / 16), tick10ms);
  s_sum_1s += (uint16_t)(throttle / 16);
  s_cnt_1s++;

  // A long stall catches up by at most one extra 100 ms step, never by a burst of them.
  s_cnt_100ms = (uint8_t)min_<unsigned>(s_cnt_100ms + tick10ms, 19);
  if (s_cnt_100ms >= 10) {
    s_cnt_100ms -= 10;
    logicalSwitchesTimerTick();
    checkTrainerSignalWarning();

    if (++s_cnt_1s_of_100ms >= 10) {
      s_cnt_1s_of_100ms = 0;
      sessionTimer++;
      uint16_t idle = ++inactivity.counter;
      // After inactivityTimer minutes without activity, this beeps every 8 seconds.
      if ((idle & 7) == 1 && g_eeGeneral.inactivityTimer && idle > g_eeGeneral.inactivityTimer * 60)
        audioEvent(AU_INACTIVITY);

      for (uint8_t w = 0; w < 3; w++) {
        // Each of up to three warnings sounds on its own second of a 4-second cycle.
        if ((mixWarning & (1u << w)) && (sessionTimer & 3) == w) audioEvent(AU_MIX_WARNING_1 + w);
      }

      throttleStatisticsSecond();
    }
  }

  for (uint8_t m = 0; m < NUM_MODULES; m++) {
    if (moduleState[m].mode >= MODULE_MODE_BEEP_FIRST) {
      // The count is in calls, not ticks.
      if (++moduleBeepCount[m] >= 250) {
        moduleBeepCount[m] = 0;
        audioEvent(AU_SPECIAL_SOUND_CHEEP);
      }
    }
    else {
      moduleBeepCount[m] = 0;
    }
  }

  checkTrims();
  s_mixer_first_run_done = true;
}
