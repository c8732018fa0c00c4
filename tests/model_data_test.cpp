/*
 * Uses GoogleTest to pin down the stored binary layout of the model records and the helpers that
 * work on them. Size and bit-position tables fix each record's byte length and where each field
 * sits in storage, including union members and bit fields that cross a byte boundary. Raw-byte
 * tests then check that signed bit fields read back sign-extended. The remaining tests cover small
 * accessors, setModelDefaults, the address helpers that send bad indexes to zeroed scratch
 * storage, curve point placement after loadCurves, and input recursion. The tests share the
 * globals g_model and g_eeGeneral, so each test that uses g_model sets every byte of it before it
 * starts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "morvex.h"
#include "record_bits.h"

// Any change to a stored record's size shows up here. ModelData must stay 6604 bytes, because the
// last top-level field, modelRegistrationID[7], sits at byte 6603.
TEST(ModelData, RecordSizes)
{
  // Each entry carries its own name so that a failing comparison says which record drifted,
  // instead of only showing two numbers.
  const struct {
    const char *name;
    size_t size;
    size_t expected;
  } cases[] = {
      {"ModelData", sizeof(ModelData), 6604},
      {"ModelHeader", sizeof(ModelHeader), 24},
      {"TimerData", sizeof(TimerData), 16},
      {"MixData", sizeof(MixData), 20},
      {"ExpoData", sizeof(ExpoData), 17},
      {"LimitData", sizeof(LimitData), 13},
      {"CurveHeader", sizeof(CurveHeader), 4},
      {"CurveRef", sizeof(CurveRef), 2},
      {"LogicalSwitchData", sizeof(LogicalSwitchData), 9},
      {"CustomFunctionData", sizeof(CustomFunctionData), 11},
      {"SwashRingData", sizeof(SwashRingData), 8},
      {"FlightModeData", sizeof(FlightModeData), 40},
      {"trim_t", sizeof(trim_t), 2},
      {"GVarData", sizeof(GVarData), 7},
      {"ModuleData", sizeof(ModuleData), 29},
      {"TrainerModuleData", sizeof(TrainerModuleData), 5},
      {"ScriptData", sizeof(ScriptData), 24},
      {"TelemetrySensor", sizeof(TelemetrySensor), 14},
      {"VarioData", sizeof(VarioData), 5},
      {"RssiAlarmData", sizeof(RssiAlarmData), 2},
      {"FrSkyBarData", sizeof(FrSkyBarData), 6},
      {"FrSkyLineData", sizeof(FrSkyLineData), 6},
      {"TelemetryScriptData", sizeof(TelemetryScriptData), 22},
      {"TelemetryScreenData", sizeof(TelemetryScreenData), 24},
  };
  // EXPECT rather than ASSERT, so one run reports every record whose size changed.
  for (const auto &c : cases) EXPECT_EQ(c.size, c.expected) << c.name;
}

// Each offset is written as byte * 8 + bit, where the byte index counts from the start of
// ModelData. The array entries follow from the sizes above. For example, mixData starts at byte
// 76, so mixData[63] starts at 76 + 63 * 20 = 1336, and its name[5] (bit 112, byte 14, plus 5)
// lands on byte 1355. limitData then begins at 1356.
TEST(ModelData, TopLevelFieldsSitAtTheirStoredBits)
{
  const FieldPosition cases[] = {
      {FIELD(ModelData, header.name[0]), 0, 8},
      {FIELD(ModelData, header.modelId[1]), 13 * 8, 8},
      {FIELD(ModelData, header.bitmap[9]), 23 * 8, 8},
      {FIELD(ModelData, timers[2].name[7]), 71 * 8, 8},
      {FIELD(ModelData, telemetryProtocol), 72 * 8, 3},
      {FIELD(ModelData, thrTrim), 72 * 8 + 3, 1},
      {FIELD(ModelData, noGlobalFunctions), 72 * 8 + 4, 1},
      {FIELD(ModelData, displayTrims), 72 * 8 + 5, 2},
      {FIELD(ModelData, ignoreSensorIds), 72 * 8 + 7, 1},
      {FIELD(ModelData, trimInc), 73 * 8, 3},
      {FIELD(ModelData, disableThrottleWarning), 73 * 8 + 3, 1},
      {FIELD(ModelData, displayChecklist), 73 * 8 + 4, 1},
      {FIELD(ModelData, extendedLimits), 73 * 8 + 5, 1},
      {FIELD(ModelData, extendedTrims), 73 * 8 + 6, 1},
      {FIELD(ModelData, throttleReversed), 73 * 8 + 7, 1},
      {FIELD(ModelData, beepANACenter), 74 * 8, 16},
      {FIELD(ModelData, mixData[0].weight), 76 * 8, 11},
      {FIELD(ModelData, mixData[63].name[5]), 1355 * 8, 8},
      {FIELD(ModelData, limitData[0].min), 1356 * 8, 11},
      {FIELD(ModelData, limitData[31].name[5]), 1771 * 8, 8},
      {FIELD(ModelData, expoData[0].mode), 1772 * 8, 2},
      {FIELD(ModelData, expoData[63].curve.value), 2859 * 8, 8},
      {FIELD(ModelData, curves[0].type), 2860 * 8, 1},
      {FIELD(ModelData, curves[31].name[2]), 2987 * 8, 8},
      {FIELD(ModelData, points[0]), 2988 * 8, 8},
      {FIELD(ModelData, points[511]), 3499 * 8, 8},
      {FIELD(ModelData, logicalSw[0].func), 3500 * 8, 8},
      {FIELD(ModelData, logicalSw[63].duration), 4075 * 8, 8},
      {FIELD(ModelData, customFn[0].swtch), 4076 * 8, 9},
      {FIELD(ModelData, customFn[0].func), 4076 * 8 + 9, 7},
      {FIELD(ModelData, customFn[0].all.val), 4078 * 8, 16},
      {FIELD(ModelData, customFn[0].clear.val2), 4082 * 8, 32},
      {FIELD(ModelData, customFn[63].active), 4779 * 8, 8},
      {FIELD(ModelData, swashR.type), 4780 * 8, 8},
      {FIELD(ModelData, swashR.elevatorWeight), 4787 * 8, 8},
      {FIELD(ModelData, flightModeData[0].trim[0].value), 4788 * 8, 11},
      {FIELD(ModelData, flightModeData[8].gvars[8]), 5146 * 8, 16},
      {FIELD(ModelData, thrTraceSrc), 5148 * 8, 8},
      {FIELD(ModelData, switchWarningState), 5149 * 8, 32},
      {FIELD(ModelData, switchWarningEnable), 5153 * 8, 16},
      {FIELD(ModelData, gvars[0].name[0]), 5155 * 8, 8},
      {FIELD(ModelData, gvars[8].spare), 5217 * 8 + 4, 4},
      {FIELD(ModelData, varioData.source), 5218 * 8, 7},
      {FIELD(ModelData, varioData.centerSilent), 5218 * 8 + 7, 1},
      {FIELD(ModelData, varioData.max), 5222 * 8, 8},
      {FIELD(ModelData, rssiSource), 5223 * 8, 8},
      {FIELD(ModelData, voltsSource), 5224 * 8, 8},
      {FIELD(ModelData, altitudeSource), 5225 * 8, 8},
      {FIELD(ModelData, rssiAlarms.disabled), 5226 * 8, 1},
      {FIELD(ModelData, rssiAlarms.warning), 5226 * 8 + 2, 6},
      {FIELD(ModelData, rssiAlarms.spare2), 5227 * 8, 2},
      {FIELD(ModelData, rssiAlarms.critical), 5227 * 8 + 2, 6},
      {FIELD(ModelData, spare1), 5228 * 8, 3},
      {FIELD(ModelData, thrTrimSw), 5228 * 8 + 3, 3},
      {FIELD(ModelData, potsWarnMode), 5228 * 8 + 6, 2},
      {FIELD(ModelData, moduleData[0].type), 5229 * 8, 4},
      {FIELD(ModelData, moduleData[1].raw[24]), 5286 * 8, 8},
      {FIELD(ModelData, failsafeChannels[0]), 5287 * 8, 16},
      {FIELD(ModelData, failsafeChannels[31]), 5349 * 8, 16},
      {FIELD(ModelData, trainerData.mode), 5351 * 8, 8},
      {FIELD(ModelData, trainerData.channelsStart), 5352 * 8, 8},
      {FIELD(ModelData, trainerData.channelsCount), 5353 * 8, 8},
      {FIELD(ModelData, trainerData.frameLength), 5354 * 8, 8},
      {FIELD(ModelData, trainerData.delay), 5355 * 8, 6},
      {FIELD(ModelData, trainerData.pulsePol), 5355 * 8 + 6, 1},
      {FIELD(ModelData, trainerData.spare2), 5355 * 8 + 7, 1},
      {FIELD(ModelData, scriptsData[0].file[0]), 5356 * 8, 8},
      {FIELD(ModelData, scriptsData[0].name[0]), 5362 * 8, 8},
      {FIELD(ModelData, scriptsData[0].inputs[0].value), 5368 * 8, 16},
      {FIELD(ModelData, scriptsData[0].inputs[5].source), 5378 * 8, 16},
      {FIELD(ModelData, scriptsData[6].inputs[5].value), 5522 * 8, 16},
      {FIELD(ModelData, inputNames[0][0]), 5524 * 8, 8},
      {FIELD(ModelData, inputNames[31][3]), 5651 * 8, 8},
      {FIELD(ModelData, potsWarnEnabled), 5652 * 8, 8},
      {FIELD(ModelData, potsWarnPosition[0]), 5653 * 8, 8},
      {FIELD(ModelData, potsWarnPosition[4]), 5657 * 8, 8},
      {FIELD(ModelData, telemetrySensors[0].id), 5658 * 8, 16},
      {FIELD(ModelData, telemetrySensors[59].param), 6494 * 8, 32},
      {FIELD(ModelData, screensType), 6498 * 8, 8},
      {FIELD(ModelData, screens[0].bars[0].source), 6499 * 8, 16},
      {FIELD(ModelData, screens[3].script.inputs[7]), 6591 * 8, 16},
      {FIELD(ModelData, view), 6595 * 8, 8},
      {FIELD(ModelData, modelRegistrationID[0]), 6596 * 8, 8},
      {FIELD(ModelData, modelRegistrationID[7]), 6603 * 8, 8},
  };
  // Checks the whole table in one call. Each entry pairs a field with the expected bit offset from
  // its record's start and its expected width in bits.
  EXPECT_FIELD_POSITIONS(cases);
}

// Bit fields of the line records, including those that straddle bytes.
TEST(ModelData, SubRecordFieldsSitAtTheirStoredBits)
{
  // Members of a union share a start bit. In ModuleData, for example, raw[0], ppm.delay,
  // multi.rfProtocolExtra, pxx.power, sbus.spare1 and pxx2.receivers all begin at bit 32. Likewise
  // TelemetrySensor.id and persistentValue both sit at bit 0, and instance and formula both sit at
  // bit 16. Fields such as TimerData.swtch (bits 22..31) and MixData.offset (bits 32..45) cross a
  // byte boundary.
  const FieldPosition cases[] = {
      {FIELD(TimerData, start), 0, 22},
      {FIELD(TimerData, swtch), 22, 10},
      {FIELD(TimerData, value), 32, 22},
      {FIELD(TimerData, mode), 54, 3},
      {FIELD(TimerData, countdownBeep), 57, 2},
      {FIELD(TimerData, minuteBeep), 59, 1},
      {FIELD(TimerData, persistent), 60, 2},
      {FIELD(TimerData, countdownStart), 62, 2},
      {FIELD(TimerData, name[0]), 64, 8},

      {FIELD(MixData, weight), 0, 11},
      {FIELD(MixData, destCh), 11, 5},
      {FIELD(MixData, srcRaw), 16, 10},
      {FIELD(MixData, carryTrim), 26, 1},
      {FIELD(MixData, mixWarn), 27, 2},
      {FIELD(MixData, mltpx), 29, 2},
      {FIELD(MixData, spare), 31, 1},
      {FIELD(MixData, offset), 32, 14},
      {FIELD(MixData, swtch), 46, 9},
      {FIELD(MixData, flightModes), 55, 9},
      {FIELD(MixData, curve.type), 64, 8},
      {FIELD(MixData, curve.value), 72, 8},
      {FIELD(MixData, delayUp), 80, 8},
      {FIELD(MixData, delayDown), 88, 8},
      {FIELD(MixData, speedUp), 96, 8},
      {FIELD(MixData, speedDown), 104, 8},
      {FIELD(MixData, name[0]), 112, 8},

      {FIELD(ExpoData, mode), 0, 2},
      {FIELD(ExpoData, scale), 2, 14},
      {FIELD(ExpoData, srcRaw), 16, 10},
      {FIELD(ExpoData, carryTrim), 26, 6},
      {FIELD(ExpoData, chn), 32, 5},
      {FIELD(ExpoData, swtch), 37, 9},
      {FIELD(ExpoData, flightModes), 46, 9},
      {FIELD(ExpoData, weight), 55, 8},
      {FIELD(ExpoData, spare), 63, 1},
      {FIELD(ExpoData, name[0]), 64, 8},
      {FIELD(ExpoData, offset), 14 * 8, 8},
      {FIELD(ExpoData, curve.type), 15 * 8, 8},
      {FIELD(ExpoData, curve.value), 16 * 8, 8},

      {FIELD(LimitData, min), 0, 11},
      {FIELD(LimitData, max), 11, 11},
      {FIELD(LimitData, ppmCenter), 22, 10},
      {FIELD(LimitData, offset), 32, 11},
      {FIELD(LimitData, symetrical), 43, 1},
      {FIELD(LimitData, revert), 44, 1},
      {FIELD(LimitData, spare), 45, 3},
      {FIELD(LimitData, curve), 48, 8},
      {FIELD(LimitData, name[0]), 56, 8},

      {FIELD(CurveHeader, type), 0, 1},
      {FIELD(CurveHeader, smooth), 1, 1},
      {FIELD(CurveHeader, points), 2, 6},
      {FIELD(CurveHeader, name[0]), 8, 8},

      {FIELD(LogicalSwitchData, func), 0, 8},
      {FIELD(LogicalSwitchData, v1), 8, 10},
      {FIELD(LogicalSwitchData, v3), 18, 10},
      {FIELD(LogicalSwitchData, andsw), 28, 9},
      {FIELD(LogicalSwitchData, andswtype), 37, 1},
      {FIELD(LogicalSwitchData, spare), 38, 2},
      {FIELD(LogicalSwitchData, v2), 40, 16},
      {FIELD(LogicalSwitchData, delay), 56, 8},
      {FIELD(LogicalSwitchData, duration), 64, 8},

      {FIELD(CustomFunctionData, play.name[7]), 9 * 8, 8},
      {FIELD(CustomFunctionData, all.mode), 4 * 8, 8},
      {FIELD(CustomFunctionData, all.param), 5 * 8, 8},
      {FIELD(CustomFunctionData, all.spare), 6 * 8, 32},
      {FIELD(CustomFunctionData, clear.val1), 2 * 8, 32},
      {FIELD(CustomFunctionData, active), 10 * 8, 8},

      {FIELD(trim_t, value), 0, 11},
      {FIELD(trim_t, mode), 11, 5},
      {FIELD(FlightModeData, trim[3].mode), 6 * 8 + 11, 5},
      {FIELD(FlightModeData, name[0]), 8 * 8, 8},
      {FIELD(FlightModeData, swtch), 18 * 8, 9},
      {FIELD(FlightModeData, spare), 18 * 8 + 9, 7},
      {FIELD(FlightModeData, fadeIn), 20 * 8, 8},
      {FIELD(FlightModeData, fadeOut), 21 * 8, 8},
      {FIELD(FlightModeData, gvars[0]), 22 * 8, 16},

      {FIELD(GVarData, name[2]), 16, 8},
      {FIELD(GVarData, min), 24, 12},
      {FIELD(GVarData, max), 36, 12},
      {FIELD(GVarData, popup), 48, 1},
      {FIELD(GVarData, prec), 49, 1},
      {FIELD(GVarData, unit), 50, 2},
      {FIELD(GVarData, spare), 52, 4},

      {FIELD(ModuleData, type), 0, 4},
      {FIELD(ModuleData, rfProtocol), 4, 4},
      {FIELD(ModuleData, channelsStart), 8, 8},
      {FIELD(ModuleData, channelsCount), 16, 8},
      {FIELD(ModuleData, failsafeMode), 24, 4},
      {FIELD(ModuleData, subType), 28, 3},
      {FIELD(ModuleData, invertedSerial), 31, 1},
      {FIELD(ModuleData, raw[0]), 32, 8},
      {FIELD(ModuleData, ppm.delay), 32, 6},
      {FIELD(ModuleData, ppm.pulsePol), 38, 1},
      {FIELD(ModuleData, ppm.outputType), 39, 1},
      {FIELD(ModuleData, ppm.frameLength), 40, 8},
      {FIELD(ModuleData, multi.rfProtocolExtra), 32, 3},
      {FIELD(ModuleData, multi.disableTelemetry), 35, 1},
      {FIELD(ModuleData, multi.disableMapping), 36, 1},
      {FIELD(ModuleData, multi.customProto), 37, 1},
      {FIELD(ModuleData, multi.autoBindMode), 38, 1},
      {FIELD(ModuleData, multi.lowPowerMode), 39, 1},
      {FIELD(ModuleData, multi.optionValue), 40, 8},
      {FIELD(ModuleData, multi.receiverTelemetryOff), 48, 1},
      {FIELD(ModuleData, multi.receiverHigherChannels), 49, 1},
      {FIELD(ModuleData, multi.spare), 50, 6},
      {FIELD(ModuleData, pxx.power), 32, 2},
      {FIELD(ModuleData, pxx.spare1), 34, 2},
      {FIELD(ModuleData, pxx.receiverTelemetryOff), 36, 1},
      {FIELD(ModuleData, pxx.receiverHigherChannels), 37, 1},
      {FIELD(ModuleData, pxx.antennaMode), 38, 2},
      {FIELD(ModuleData, pxx.spare2), 40, 8},
      {FIELD(ModuleData, sbus.spare1), 32, 6},
      {FIELD(ModuleData, sbus.noninverted), 38, 1},
      {FIELD(ModuleData, sbus.spare2), 39, 1},
      {FIELD(ModuleData, sbus.refreshRate), 40, 8},
      {FIELD(ModuleData, pxx2.receivers), 32, 7},
      {FIELD(ModuleData, pxx2.racingMode), 39, 1},
      {FIELD(ModuleData, pxx2.receiverName[0][0]), 40, 8},
      {FIELD(ModuleData, pxx2.receiverName[2][7]), 28 * 8, 8},
      {FIELD(ModuleData, raw[24]), 28 * 8, 8},

      {FIELD(TelemetrySensor, id), 0, 16},
      {FIELD(TelemetrySensor, persistentValue), 0, 16},
      {FIELD(TelemetrySensor, frskyInstance.physID), 16, 5},
      {FIELD(TelemetrySensor, frskyInstance.rxIndex), 21, 3},
      {FIELD(TelemetrySensor, instance), 16, 8},
      {FIELD(TelemetrySensor, formula), 16, 8},
      {FIELD(TelemetrySensor, label[0]), 24, 8},
      {FIELD(TelemetrySensor, subId), 56, 8},
      {FIELD(TelemetrySensor, type), 64, 1},
      {FIELD(TelemetrySensor, spare1), 65, 1},
      {FIELD(TelemetrySensor, unit), 66, 6},
      {FIELD(TelemetrySensor, prec), 72, 2},
      {FIELD(TelemetrySensor, autoOffset), 74, 1},
      {FIELD(TelemetrySensor, filter), 75, 1},
      {FIELD(TelemetrySensor, logs), 76, 1},
      {FIELD(TelemetrySensor, persistent), 77, 1},
      {FIELD(TelemetrySensor, onlyPositive), 78, 1},
      {FIELD(TelemetrySensor, spare2), 79, 1},
      {FIELD(TelemetrySensor, custom.ratio), 80, 16},
      {FIELD(TelemetrySensor, custom.offset), 96, 16},
      {FIELD(TelemetrySensor, cell.source), 80, 8},
      {FIELD(TelemetrySensor, cell.index), 88, 8},
      {FIELD(TelemetrySensor, cell.spare), 96, 16},
      {FIELD(TelemetrySensor, calc.sources[3]), 104, 8},
      {FIELD(TelemetrySensor, consumption.source), 80, 8},
      {FIELD(TelemetrySensor, consumption.spare[2]), 104, 8},
      {FIELD(TelemetrySensor, dist.gps), 80, 8},
      {FIELD(TelemetrySensor, dist.alt), 88, 8},
      {FIELD(TelemetrySensor, param), 80, 32},

      {FIELD(ScriptData, inputs[0].source), 12 * 8, 16},
      {FIELD(TelemetryScreenData, bars[1].source), 6 * 8, 16},
      {FIELD(TelemetryScreenData, bars[3].barMin), 20 * 8, 16},
      {FIELD(TelemetryScreenData, bars[3].barMax), 22 * 8, 16},
      {FIELD(TelemetryScreenData, lines[3].sources[2]), 22 * 8, 16},
      {FIELD(TelemetryScreenData, script.file[5]), 5 * 8, 8},
      {FIELD(TelemetryScreenData, script.inputs[0]), 6 * 8, 16},
      {FIELD(TelemetryScreenData, script.inputs[7]), 20 * 8, 16},
  };
  EXPECT_FIELD_POSITIONS(cases);
}

// Signed bit fields read back sign-extended from raw stored bytes, straddling ones included.
TEST(ModelData, SignedBitFieldsSignExtendFromStoredBytes)
{
  // MixData.offset occupies bits 32..45: bytes 4 and 5 (low 6 bits).
  MixData mix;
  // Zeroing first means only the two bytes written below carry any set bits.
  memset(&mix, 0, sizeof(mix));
  reinterpret_cast<uint8_t *>(&mix)[4] = 0xFF;
  // 0x3F sets only the low six bits of byte 5. Together with 0xFF in byte 4, all 14 offset bits
  // are ones, which reads as -1. Bits 6 and 7 of byte 5 stay clear, and they are where swtch
  // begins.
  reinterpret_cast<uint8_t *>(&mix)[5] = 0x3F;
  EXPECT_EQ(mix.offset, -1);
  // swtch starts at bit 46, right after offset, so reading 0 shows the all-ones offset did not
  // spill into it.
  EXPECT_EQ(mix.swtch, 0);

  // TimerData.swtch occupies bits 22..31: -3 stored as 0x3FD.
  TimerData timer;
  memset(&timer, 0, sizeof(timer));
  // 0x3FD is 1024 - 3, the 10-bit two's complement of -3. Shifting by 22 places it in bits 22..31.
  // The memcpy copies the word in host byte order, so the test assumes a little-endian host.
  uint32_t word = 0x3FDu << 22;
  memcpy(&timer, &word, 4);
  EXPECT_EQ(timer.swtch, -3);
  // start fills bits 0..21, all left zero by the shifted word.
  EXPECT_EQ(timer.start, 0u);

  // LimitData.ppmCenter bits 22..31; trim_t.value bits 0..10.
  LimitData lim;
  memset(&lim, 0, sizeof(lim));
  // 0x200 sets only the top bit of the 10-bit field, which gives the most negative value, -512.
  word = 0x200u << 22;
  memcpy(&lim, &word, 4);
  EXPECT_EQ(lim.ppmCenter, -512);
  trim_t trim;
  // 0x07FF fills all 11 value bits, giving -1. The mode goes in bits 11..15, so the two fields in
  // the same 16-bit half do not overlap.
  uint16_t half = 0x07FF | (TRIM_MODE_NONE << 11);
  memcpy(&trim, &half, 2);
  EXPECT_EQ(trim.value, -1);
  EXPECT_EQ(trim.mode, TRIM_MODE_NONE);
}

TEST(ModelData, SmallAccessorsOfSubRecords)
{
  // From a zeroed record, the getters return 45 and 42, so each getter adds its stored signed
  // field to that base. The field is 6 bits wide, so -31 gives 45 - 31 = 14 and 31 gives 42 + 31 =
  // 73.
  RssiAlarmData rssi;
  memset(&rssi, 0, sizeof(rssi));
  EXPECT_EQ(rssi.getWarningRssi(), 45);
  EXPECT_EQ(rssi.getCriticalRssi(), 42);
  rssi.warning = -31;
  rssi.critical = 31;
  EXPECT_EQ(rssi.getWarningRssi(), 14);
  EXPECT_EQ(rssi.getCriticalRssi(), 73);

  ModuleData module;
  memset(&module, 0, sizeof(module));
  // 0x53 splits into a low nibble, 3, stored in rfProtocol, and the remaining bits, 5, stored in
  // the 3-bit rfProtocolExtra. getMultiProtocol rebuilds 0x53 from the two parts.
  module.setMultiProtocol(0x53);
  EXPECT_EQ(module.rfProtocol, 3);
  EXPECT_EQ(module.multi.rfProtocolExtra, 5);
  EXPECT_EQ(module.getMultiProtocol(), 0x53);
  module.setMultiProtocol(127);  // low nibble stored in a signed field: read back unsigned
  // 127 puts 0xF in the signed 4-bit rfProtocol, which reads as -1. getMultiProtocol still returns
  // 127, so it must treat the nibble as unsigned when it recombines the parts.
  EXPECT_EQ(module.rfProtocol, -1);
  EXPECT_EQ(module.getMultiProtocol(), 127);

  memset(&g_model, 0, sizeof(g_model));
  // One byte holds the types of all four telemetry screens. The expected list fixes which type
  // each screen reads from the value 0x0E.
  g_model.screensType = 0x0E;
  const uint8_t screens[4] = {TELEMETRY_SCREEN_TYPE_BARS, TELEMETRY_SCREEN_TYPE_SCRIPT, TELEMETRY_SCREEN_TYPE_NONE,
                              TELEMETRY_SCREEN_TYPE_NONE};
  for (int i = 0; i < 4; i++) EXPECT_EQ(g_model.getScreenType(i), screens[i]) << "screen " << i;

  // thrTrimSw is a 3-bit field, so values 4..7 can be stored even though only 0..3 select a trim.
  // Every out-of-range value falls back to the throttle trim.
  const int trimSources[8] = {MIXSRC_TrimThr, MIXSRC_TrimEle, MIXSRC_TrimRud, MIXSRC_TrimAil,
                              MIXSRC_TrimThr, MIXSRC_TrimThr, MIXSRC_TrimThr, MIXSRC_TrimThr};
  for (int i = 0; i < 8; i++) {
    g_model.thrTrimSw = i;  // 4..7 are damaged values
    EXPECT_EQ(g_model.getThrottleStickTrimSource(), trimSources[i]) << "thrTrimSw " << i;
  }
}

// Fixture for setModelDefaults: it first resets the general settings, then fills the model with
// garbage.
class ModelDefaults : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // setModelDefaults reads g_eeGeneral, for example templateSetup and ownerRegistrationID. This
    // reset runs first so each test changes only the settings it sets itself.
    generalDefault();
    // With every byte at 0xA5, any field that setModelDefaults fails to write shows up as nonzero
    // in the checks below.
    memset(&g_model, 0xA5, sizeof(g_model));  // defaults must not depend on the old content
  }
};

TEST_F(ModelDefaults, NewModelFollowsTheDefaultChannelOrder)
{
  g_eeGeneral.templateSetup = 17;  // T A E R
  memcpy(g_eeGeneral.ownerRegistrationID, "OWNER-ID", 8);
  // The slot index is zero-based and the name is one-based, so slot 4 is named MODEL05.
  setModelDefaults(4);

  EXPECT_STREQ(g_model.header.name, "MODEL05");
  const struct {
    int src;
    const char *name;
  } inputs[4] = {{MIXSRC_Thr, "Thr"}, {MIXSRC_Ail, "Ail"}, {MIXSRC_Ele, "Ele"}, {MIXSRC_Rud, "Rud"}};
  // Input i takes its stick from the channel-order template. The matching mixer line then routes
  // input i to channel i at weight 100, with MLTPX_ADD.
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const ExpoData &expo = g_model.expoData[i];
    EXPECT_EQ(expo.srcRaw, inputs[i].src);
    EXPECT_EQ(expo.chn, i);
    EXPECT_EQ(expo.weight, 100);
    // A nonzero mode marks the line as in use. The fifth expo line below, with mode 0, marks where
    // the list ends.
    EXPECT_EQ(expo.mode, 3);
    EXPECT_EQ(expo.curve.type, CURVE_REF_EXPO);
    EXPECT_EQ(expo.curve.value, 0);
    EXPECT_EQ(expo.swtch, 0);
    EXPECT_EQ(expo.flightModes, 0u);
    EXPECT_EQ(memcmp(g_model.inputNames[i], inputs[i].name, 4), 0);  // three letters and a NUL

    const MixData &mix = g_model.mixData[i];
    EXPECT_EQ(mix.destCh, i);
    EXPECT_EQ(mix.srcRaw, MIXSRC_FIRST_INPUT + i);
    EXPECT_EQ(mix.weight, 100);
    EXPECT_EQ(mix.mltpx, MLTPX_ADD);
  }
  // The fifth lines end the lists.
  EXPECT_EQ(g_model.expoData[4].mode, 0);
  // For mixers, a zero srcRaw is what marks the end of the list.
  EXPECT_EQ(g_model.mixData[4].srcRaw, 0);

  // Only flight mode 0 holds zeros here. Every global variable in every other flight mode is
  // expected to hold 1025.
  for (int fm = 0; fm < MAX_FLIGHT_MODES; fm++)
    for (int gv = 0; gv < MAX_GVARS; gv++)
      EXPECT_EQ(g_model.flightModeData[fm].gvars[gv], fm == 0 ? 0 : 1025) << "FM" << fm << " GV" << gv + 1;

  // All eight bytes are copied from the owner ID, and no terminating NUL is expected within them.
  EXPECT_EQ(memcmp(g_model.modelRegistrationID, "OWNER-ID", 8), 0);

  // Everything else is zero.
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&g_model.limitData);
  // limitData covers 32 * 13 = 416 bytes. ASSERT stops at the first stale 0xA5 byte instead of
  // reporting hundreds of failures.
  for (size_t i = 0; i < sizeof(g_model.limitData); i++) ASSERT_EQ(bytes[i], 0) << "limit byte " << i;
  EXPECT_EQ(g_model.moduleData[0].type, MODULE_TYPE_NONE);
  EXPECT_EQ(g_model.telemetrySensors[0].param, 0u);
}

TEST_F(ModelDefaults, SlotNumberTakesTwoDigits)
{
  // Slot 0 gives MODEL01, and the last slot, MAX_MODELS - 1, gives MODEL60, so the one-based
  // number always prints as two digits.
  setModelDefaults(0);
  EXPECT_STREQ(g_model.header.name, "MODEL01");
  setModelDefaults(MAX_MODELS - 1);
  EXPECT_STREQ(g_model.header.name, "MODEL60");
  // After clearInputs and clearMixes, the first expo line has mode 0 and the first mixer line has
  // srcRaw 0, so both lists are empty.
  clearInputs();
  clearMixes();
  EXPECT_EQ(g_model.expoData[0].mode, 0);
  EXPECT_EQ(g_model.mixData[0].srcRaw, 0);
}

TEST(ModelAddresses, DamagedIndexesStayOutsideTheModel)
{
  // Filling with 0x5A makes any stray write into the model show up in the memcmp below.
  memset(&g_model, 0x5A, sizeof(g_model));
  // The 6604-byte snapshot is held in static storage, not on the stack.
  static ModelData before;
  before = g_model;

  // Indexes below zero, exactly at the limit, and far past it are all checked. Each iteration
  // first reads 0 even though the previous one wrote 99, so the scratch record is zeroed again on
  // every out-of-range call.
  for (int idx : {-1, MAX_MIXERS, 1000}) {
    MixData &mix = mixAddress(idx);
    EXPECT_EQ(mix.srcRaw, 0) << idx;  // zeroed scratch
    mix.srcRaw = 99;                  // and writing it changes nothing stored
  }
  expoAddress(MAX_EXPOS).mode = 3;
  limitAddress(-5).revert = 1;
  flightModeAddress(MAX_FLIGHT_MODES).fadeIn = 7;
  lswAddress(MAX_LOGICAL_SWITCHES).func = 3;
  // The writes through the other helpers also used out-of-range indexes. The whole model comparing
  // equal shows none of them reached stored data.
  EXPECT_EQ(memcmp(&before, &g_model, sizeof(g_model)), 0);

  // The last valid indexes, 63 for mixers and 8 for flight modes, must still return the real
  // elements and not the scratch record.
  EXPECT_EQ(&mixAddress(63), &g_model.mixData[63]);
  EXPECT_EQ(&expoAddress(0), &g_model.expoData[0]);
  EXPECT_EQ(&flightModeAddress(8), &g_model.flightModeData[8]);
}

TEST(ModelAddresses, CurvePointsFollowEachOther)
{
  memset(&g_model, 0, sizeof(g_model));
  // Curve 0: 5 standard points; curve 1: 3 custom points (3 y + 1 x); curve 2: 17 standard.
  g_model.curves[1].type = CURVE_TYPE_CUSTOM;
  // The stored point field is the count minus 5, so 3 points are stored as -2, and curve 2's value
  // of 12 gives 17 points. A custom curve also stores x values for its inner points, so 3 points
  // take 3 + 1 = 4 slots.
  g_model.curves[1].points = 3 - 5;
  g_model.curves[2].points = 12;
  loadCurves();
  // Curves are packed back to back: curve 0 starts at 0, curve 1 at 0 + 5 = 5, curve 2 at 5 + 4 =
  // 9, and curve 3 at 9 + 17 = 26.
  EXPECT_EQ(curveAddress(0), &g_model.points[0]);
  EXPECT_EQ(curveAddress(1), &g_model.points[5]);
  EXPECT_EQ(curveAddress(2), &g_model.points[9]);
  EXPECT_EQ(curveAddress(3), &g_model.points[26]);

  // Damaged headers: a point count outside 2..17 becomes a 2-point curve, so every curve
  // stays inside the point table; indexes outside the table get the zeroed scratch buffer.
  for (auto &crv : g_model.curves) {
    crv.type = CURVE_TYPE_CUSTOM;
    // 31 + 5 = 36 points is outside 2..17. Each curve then falls back to a 2-point custom curve,
    // which takes 2 slots, since it has no inner points to add x values for.
    crv.points = 31;  // 36 points claimed
  }
  loadCurves();
  // At 2 slots per curve, curve 15 starts at 15 * 2 = 30, and the last of the 32 curves ends at
  // 64, well inside the 512-point table.
  EXPECT_EQ(curveAddress(15), &g_model.points[15 * 2]);
  EXPECT_EQ(curveEnd[MAX_CURVES - 1], &g_model.points[64]);
  // 32 is one past the last curve and -1 is below the first. Both must return a pointer outside
  // the table whose first byte is zero.
  for (int idx : {32, -1}) {
    int8_t *p = curveAddress(idx);
    EXPECT_TRUE(p < g_model.points || p >= g_model.points + MAX_CURVE_POINTS) << idx;
    EXPECT_EQ(p[0], 0);
  }
  // Reloading from an all-zero model leaves curveEnd matching a zeroed model for any test that
  // runs after this one.
  memset(&g_model, 0, sizeof(g_model));
  loadCurves();
}

TEST(ModelAddresses, InputRecursionLooksAtTheInputsOwnLines)
{
  // Every zeroed expo line has mode 0, so only the five lines written below are in use.
  memset(&g_model, 0, sizeof(g_model));
  const struct {
    uint8_t chn;
    uint16_t src;
  } lines[] = {{0, MIXSRC_Rud}, {0, MIXSRC_SI}, {1, MIXSRC_Ele}, {1, MIXSRC_CH1}, {3, MIXSRC_FIRST_LOGICAL_SWITCH}};
  // Mode 3 marks each line as used. The chn value decides which input the line belongs to.
  for (size_t i = 0; i < DIM(lines); i++) {
    g_model.expoData[i].mode = 3;
    g_model.expoData[i].chn = lines[i].chn;
    g_model.expoData[i].srcRaw = lines[i].src;
  }
  EXPECT_FALSE(isInputRecursive(0));  // SI is still a physical switch
  // Input 1 has a channel output, CH1, among its own lines, so it counts as recursive.
  EXPECT_TRUE(isInputRecursive(1));
  // Input 2 has no lines at all, so it is not recursive.
  EXPECT_FALSE(isInputRecursive(2));
  // Input 3's only line has a logical switch as its source, and that alone makes it recursive.
  EXPECT_TRUE(isInputRecursive(3));
}
