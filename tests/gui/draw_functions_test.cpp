// Domain drawing against the text it must show: each case draws with the function under test
// and, into a second buffer, the expected text with the plain text primitives.

#include <array>
#include <functional>
#include <string>

#include "gui_fixture.h"

namespace {

using Frame = std::array<pixel_t, DISPLAY_BUFFER_SIZE>;
using Drawing = std::function<void()>;

// Clearing first means the frame holds only what this one drawing put there. The copy is needed
// because both drawings of a case share the single display buffer, and the second render would
// overwrite the first.
Frame render(const Drawing &draw)
{
  lcdClear();
  draw();
  Frame frame;
  std::copy(displayBuf, displayBuf + DISPLAY_BUFFER_SIZE, frame.begin());
  return frame;
}

// The top rows of both frames as text, for the failure message.
std::string picture(const Frame &a, const Frame &b)
{
  std::string out;
  // Only the top 18 rows and the left 70 columns are printed. Each row puts the drawn frame first,
  // then the expected one, two spaces apart. A pixel whose grey is below 100 shows as '#', any
  // other as '.'.
  for (int y = 0; y < 18; y++) {
    for (const Frame *f : {&a, &b}) {
      for (int x = 0; x < 70; x++) out += lcdPixelGrey(f->data(), x, y) < 100 ? '#' : '.';
      out += "  ";
    }
    out += '\n';
  }
  return out;
}

// Any pixel that is not zero makes the frame count as drawn.
bool blank(const Frame &frame)
{
  for (pixel_t p : frame)
    if (p) return false;
  return true;
}

// A case pairs the function under test with a drawing of the text it should produce, made only
// with plain text primitives; the name tags any failure.
struct DrawCase {
  const char *name;
  Drawing actual;
  Drawing expected;
};

// Flags default to 0, so most expected drawings can give just a position and the string.
void text(coord_t x, coord_t y, const char *s, LcdFlags flags = 0) { lcdDrawText(x, y, s, flags); }

// Text drawn piece after piece, each piece where the previous one ended.
void texts(coord_t x, coord_t y, std::initializer_list<std::pair<const char *, LcdFlags>> pieces)
{
  // Each piece starts at lcdNextPos, where the previous piece ended, so pieces with different
  // flags join up exactly like one text drawn in a single call.
  for (auto &piece : pieces) {
    lcdDrawText(x, y, piece.first, piece.second);
    x = lcdNextPos;
  }
}

class DrawFunctions : public GuiTest {
 protected:
  // The expected frame must not be blank, otherwise a function that draws nothing would match an
  // expectation that also draws nothing. Each render clears the screen first, so the order of the
  // two renders does not matter. On a mismatch, both frames are printed side by side.
  void check(const std::vector<DrawCase> &cases)
  {
    for (const DrawCase &c : cases) {
      Frame expected = render(c.expected);
      Frame actual = render(c.actual);
      EXPECT_FALSE(blank(expected)) << c.name;
      EXPECT_TRUE(actual == expected) << c.name << " (drawn, expected)\n" << picture(actual, expected);
    }
  }
};

}  // namespace

TEST_F(DrawFunctions, Timers)
{
  // Worked values: 125 s is 2 min 5 s, so "02:05", right-aligned to end at x 100 and expected from
  // x 74. For -5, the sign sits 5 pixels left of x and the digits start at x. 3725 s with TIMEHOUR
  // is 1 h 2 min 5 s. Without that flag, 6001 s stays "100:01" and the minutes do not roll into
  // hours. The fifth argument applies only to the seconds digits.
  check({
      {"125 s right-aligned ends at x", [] { drawTimer(100, 0, 125, RIGHT); }, [] { text(74, 0, "02:05"); }},
      {"negative", [] { drawTimer(50, 8, -5); }, [] { text(45, 8, "-"); text(50, 8, "00:05"); }},
      {"with hours", [] { drawTimer(10, 16, 3725, TIMEHOUR); }, [] { text(10, 16, "01:02:05"); }},
      {"minutes beyond 99", [] { drawTimer(10, 16, 100 * 60 + 1); }, [] { text(10, 16, "100:01"); }},
      {"mid size right-aligned", [] { drawTimer(140, 20, 61, MIDSIZE | RIGHT); },
       [] { text(104, 20, "01:01", MIDSIZE); }},
      {"seconds in their own flags", [] { drawTimer(0, 0, 61, 0, INVERS); },
       [] { texts(0, 0, {{"01", 0}, {":", 0}, {"01", INVERS}}); }},
  });
}

TEST_F(DrawFunctions, PowerVoltsAndUnits)
{
  // Power in dBm is shown as milliwatts or watts. 30 dBm is 1 W, 20 dBm is 100 mW and 14 dBm is
  // about 25 mW. 27 dBm, about 501 mW, is shown as 500mW. Volts are in tenths, so 75 reads 7.5V.
  // When right-aligned, the number ends at x and the unit starts there. UNIT_HOURS shows no unit
  // text.
  check({
      {"30 dBm", [] { drawPower(0, 0, 30); }, [] { text(0, 0, "1.0W"); }},
      {"20 dBm", [] { drawPower(0, 0, 20); }, [] { text(0, 0, "100mW"); }},
      {"14 dBm", [] { drawPower(0, 0, 14); }, [] { text(0, 0, "25mW"); }},
      {"0 dBm", [] { drawPower(0, 0, 0); }, [] { text(0, 0, "1.0mW"); }},
      {"27 dBm rounds down to fives", [] { drawPower(0, 0, 27); }, [] { text(0, 0, "500mW"); }},
      {"volts", [] { putsVolts(0, 0, 75, 0); }, [] { text(0, 0, "7.5V"); }},
      {"volts without unit", [] { putsVolts(0, 0, 75, UNITLESS); }, [] { text(0, 0, "7.5"); }},
      {"volts right-aligned", [] { putsVolts(50, 0, 123, RIGHT); }, [] { text(50, 0, "12.3", RIGHT); text(50, 0, "V"); }},
      {"metres", [] { drawValueWithUnit(0, 0, 125, UNIT_METERS, 0); }, [] { text(0, 0, "125m"); }},
      {"degrees Celsius", [] { drawValueWithUnit(0, 0, -4, UNIT_CELSIUS, 0); }, [] { text(0, 0, "-4@C"); }},
      {"raw has no unit", [] { drawValueWithUnit(0, 0, 7, UNIT_RAW, 0); }, [] { text(0, 0, "7"); }},
      {"unitless", [] { drawValueWithUnit(0, 0, 125, UNIT_MAH, UNITLESS); }, [] { text(0, 0, "125"); }},
      {"unit above the table", [] { drawValueWithUnit(0, 0, 9, UNIT_HOURS, 0); }, [] { text(0, 0, "9"); }},
      {"unit in the normal font after a big number", [] { drawValueWithUnit(0, 0, 42, UNIT_RPMS, DBLSIZE); },
       [] {
         // The unit starts where the double-size number ended, but it is drawn in the normal font.
         text(0, 0, "42", DBLSIZE);
         text(lcdLastRightPos, 0, "rpm");
       }},
  });
}

TEST_F(DrawFunctions, SourceNames)
{
  // These names are what the named cases below expect. Sensor 0's label also makes up the minimum
  // and maximum sources, FIRST_TELEM + 1 and + 2, shown as "Alt-" and "Alt+".
  strncpy(g_model.telemetrySensors[0].label, "Alt", TELEM_LABEL_LEN);
  strncpy(g_model.limitData[4].name, "Gear", LEN_CHANNEL_NAME);
  // Input sources count from 1, so source 4 reads inputNames[3] and shows "Gain". Source 6, which
  // has no name, shows its number "06".
  strncpy(g_model.inputNames[3], "Gain", LEN_INPUT_NAME);
  // switchNames[2] belongs to the third switch, SC, which then shows the switch icon and "Flp" in
  // place of its own name.
  strncpy(g_eeGeneral.switchNames[2], "Flp", LEN_SWITCH_NAME);
  strncpy(g_model.timers[1].name, "Engine", LEN_TIMER_NAME);
  check({
      {"none", [] { drawSource(0, 0, MIXSRC_NONE); }, [] { text(0, 0, "---"); }},
      {"input without name",
       [] { drawSource(10, 0, 6); },
       [] {
         // The input icon is a tiny 'I' at (12,1) with a 7 by 7 solid block at (10,0), drawn in
         // this order. The name then starts 8 pixels right of x.
         lcdDrawChar(12, 1, 'I', TINYSIZE);
         lcdDrawSolidFilledRect(10, 0, 7, 7);
         text(18, 0, "06");
       }},
      {"input with name",
       [] { drawSource(10, 0, 4); },
       [] {
         lcdDrawChar(12, 1, 'I', TINYSIZE);
         lcdDrawSolidFilledRect(10, 0, 7, 7);
         text(18, 0, "Gain");
       }},
      {"script output", [] { drawSource(0, 0, MIXSRC_FIRST_LUA + 7); }, [] { text(0, 0, "LUA02b"); }},
      {"stick keeps its icon", [] { drawSource(0, 0, MIXSRC_Thr); }, [] { text(0, 0, STR_CHAR_STICK "Thr"); }},
      {"named switch gets the switch icon", [] { drawSource(0, 0, MIXSRC_SC); }, [] { text(0, 0, STR_CHAR_SWITCH "Flp"); }},
      {"switch without name", [] { drawSource(0, 0, MIXSRC_SD); }, [] { text(0, 0, STR_CHAR_SWITCH "SD"); }},
      {"trainer", [] { drawSource(0, 0, MIXSRC_FIRST_TRAINER + 2, FIXEDWIDTH); }, [] { text(0, 0, "TR03"); }},
      {"channel", [] { drawSource(0, 0, MIXSRC_CH1 + 4); }, [] { text(0, 0, "CH5"); }},
      {"channel with its name",
       [] { drawSource(0, 0, MIXSRC_CH1 + 4, SHOWNAME | FIXEDWIDTH); },
       [] {
         // With FIXEDWIDTH the channel number is padded to two digits. The name follows 3 pixels
         // after it in small size.
         text(0, 0, "CH05 ");
         text(lcdNextPos + 3, 0, "Gear", SMLSIZE);
       }},
      {"global variable", [] { drawSource(0, 0, MIXSRC_GVAR1 + 8); }, [] { text(0, 0, "GV9"); }},
      {"named timer", [] { drawSource(0, 0, MIXSRC_TIMER2); }, [] { text(0, 0, "Engine"); }},
      {"timer without name", [] { drawSource(0, 0, MIXSRC_TIMER3); }, [] { text(0, 0, "Tmr3"); }},
      {"battery", [] { drawSource(0, 0, MIXSRC_TX_VOLTAGE); }, [] { text(0, 0, "Batt"); }},
      {"sensor minimum without icon", [] { drawSource(0, 0, MIXSRC_FIRST_TELEM + 1); }, [] { text(0, 0, "Alt-"); }},
      {"sensor maximum", [] { drawSource(0, 0, MIXSRC_FIRST_TELEM + 2); }, [] { text(0, 0, "Alt+"); }},
      {"damaged index", [] { drawSource(0, 0, 900); }, [] { text(0, 0, STR_INVALID_INDEX); }},
  });
}

TEST_F(DrawFunctions, SwitchesModesAndNames)
{
  // With SA up, SWSRC_SA0 is the active position and is drawn bold, while SA2 is not.
  simuSetSwitch(0, -1);  // SA up
  g_model.flightModeData[2].trim[1].mode = 2 * 1 + 1;  // added to FM1
  g_model.flightModeData[2].trim[2].mode = TRIM_MODE_NONE;
  g_model.flightModeData[2].trim[3].mode = 2 * 2;  // its own
  check({
      {"active switch is bold", [] { drawSwitch(0, 0, SWSRC_SA0); }, [] { text(0, 0, "SA" STR_CHAR_UP, BOLD); }},
      {"inactive switch", [] { drawSwitch(0, 0, SWSRC_SA2); }, [] { text(0, 0, "SA" STR_CHAR_DOWN); }},
      {"no bold when not asked", [] { drawSwitch(0, 0, SWSRC_SA0, 0, false); }, [] { text(0, 0, "SA" STR_CHAR_UP); }},
      {"model name", [] { drawModelName(0, 0, "Glider", 4); }, [] { text(0, 0, "Glider"); }},
      {"empty model name", [] { drawModelName(0, 0, "\0\0\0\0\0\0\0\0\0\0\0", 2); }, [] { text(0, 0, "MODEL03"); }},
      {"flight mode", [] { drawFlightMode(10, 0, 3); }, [] { text(10, 0, "FM2"); }},
      {"inverted flight mode", [] { drawFlightMode(10, 0, -1); }, [] { text(8, 0, "!"); text(10, 0, "FM0"); }},
      {"no flight mode", [] { drawFlightMode(10, 0, 0); }, [] { text(10, 0, "---"); }},
      {"timer mode", [] { drawTimerMode(0, 0, TMRMODE_THR); }, [] { text(0, 0, "THs"); }},
      {"timer switch mode", [] { drawTimerMode(0, 0, 6); }, [] { text(0, 0, "SA" STR_CHAR_UP, BOLD); }},
      {"trim added to another mode", [] { drawTrimMode(0, 0, 2, 1); }, [] { text(0, 0, "+1", FIXEDWIDTH); }},
      {"trim absent", [] { drawTrimMode(0, 0, 2, 2); }, [] { text(0, 0, "--"); }},
      {"own trim", [] { drawTrimMode(0, 0, 2, 3); }, [] { text(0, 0, ":2", FIXEDWIDTH); }},
      {"curve function", [] { drawCurveRef(0, 0, CurveRef{CURVE_REF_FUNC, CURVE_ABS_X}); }, [] { text(0, 0, "|x|"); }},
      {"curve difference",
       [] { drawCurveRef(0, 0, CurveRef{CURVE_REF_DIFF, 25}); },
       [] { text(0, 0, "D"); text(lcdNextPos + 1, 0, "25"); }},
      {"index with padding", [] { drawStringWithIndex(0, 0, "CH", 7, FIXEDWIDTH); }, [] { text(0, 0, "CH07"); }},
      {"index right-aligned", [] { drawStringWithIndex(60, 0, "L", 12, RIGHT); }, [] { text(60, 0, "L12", RIGHT); }},
      {"stick name without icon", [] { drawStickName(0, 0, 2); }, [] { text(0, 0, "Thr"); }},
      {"channel letter", [] { putsChnLetter(0, 0, 4); }, [] { text(0, 0, "A"); }},
      {"receiver of a non-PXX2 module", [] { drawReceiverName(0, 0, 1, 0); }, [] { text(0, 0, "External"); }},
  });

  // Receiver names are read only for a PXX2 module. Before this line module 0 has no such type,
  // which is why receiver 1 of the earlier case showed just "External".
  g_model.moduleData[0].type = MODULE_TYPE_ISRM_PXX2;
  // The trailing spaces must be trimmed in the display. Receiver 2 is left empty and shows "---".
  strncpy(g_model.moduleData[0].pxx2.receiverName[1], "RX8R  ", LEN_RECEIVER_NAME);
  check({
      {"receiver name without trailing spaces", [] { drawReceiverName(0, 0, 0, 1); }, [] { text(0, 0, "RX8R"); }},
      {"empty receiver name", [] { drawReceiverName(0, 0, 0, 2); }, [] { text(0, 0, "---"); }},
  });
}

TEST_F(DrawFunctions, SourceAndSensorValues)
{
  // With prec 1 a raw 84 shows as 8.4V. The cells sensor uses prec 2, so 412 shows as 4.12V.
  TelemetrySensor &volts = g_model.telemetrySensors[0];
  strncpy(volts.label, "RxBt", TELEM_LABEL_LEN);
  volts.unit = UNIT_VOLTS;
  volts.prec = 1;
  TelemetrySensor &cells = g_model.telemetrySensors[1];
  strncpy(cells.label, "Cels", TELEM_LABEL_LEN);
  cells.unit = UNIT_CELLS;
  cells.prec = 2;
  // Global variable 3 gets unit 1 and one decimal, so a raw 125 shows as "12.5%".
  g_model.gvars[2].unit = 1;
  g_model.gvars[2].prec = 1;
  // Inputs and switches are in percent of 1024, so 512 is 50 and -1024 is -100. Channels are in
  // tenths of a percent, so 512 is 50.0. A raw -1 is about -0.098 and shows as -0.1. Timer values
  // are seconds, so 75 is "01:15".
  check({
      {"input in percent", [] { drawSourceCustomValue(0, 0, 1, 512); }, [] { text(0, 0, "50"); }},
      {"switch in percent", [] { drawSourceCustomValue(0, 0, MIXSRC_SA, -1024); }, [] { text(0, 0, "-100"); }},
      {"channel in tenths", [] { drawSourceCustomValue(0, 0, MIXSRC_CH1, 512); }, [] { text(0, 0, "50.0"); }},
      {"channel rounds", [] { drawSourceCustomValue(0, 0, MIXSRC_CH1, -1); }, [] { text(0, 0, "-0.1"); }},
      {"battery", [] { drawSourceCustomValue(0, 0, MIXSRC_TX_VOLTAGE, 81); }, [] { text(0, 0, "8.1"); }},
      {"timer", [] { drawSourceCustomValue(0, 0, MIXSRC_TIMER1, 75); }, [] { text(0, 0, "01:15"); }},
      {"expired timer blinks inverted",
       [] {
         g_tmr10ms = 64;  // the visible phase
         drawSourceCustomValue(10, 0, MIXSRC_TIMER1, -3);
       },
       [] {
         // A negative timer is drawn inverted, with its sign 5 pixels left of x.
         text(5, 0, "-", INVERS);
         texts(10, 0, {{"00", INVERS}, {":", INVERS}, {"03", INVERS}});
       }},
      {"global variable with unit and decimal", [] { drawSourceCustomValue(0, 0, MIXSRC_GVAR1 + 2, 125); },
       [] { text(0, 0, "12.5%"); }},
      {"sensor with decimal and unit", [] { drawSourceCustomValue(0, 0, MIXSRC_FIRST_TELEM, 84); },
       [] { text(0, 0, "8.4V"); }},
      {"cells shown in volts", [] { drawSensorCustomValue(0, 0, 1, 412); }, [] { text(0, 0, "4.12V"); }},
  });
  // A sensor index equal to MAX_TELEMETRY_SENSORS lies past the table, and nothing may be drawn
  // for it.
  EXPECT_TRUE(blank(render([] { drawSensorCustomValue(0, 0, MAX_TELEMETRY_SENSORS, 5); })));
}

TEST_F(DrawFunctions, ReceiverStatusBits)
{
  TelemetrySensor &status = g_model.telemetrySensors[0];
  strncpy(status.label, "RxS", TELEM_LABEL_LEN);
  status.unit = UNIT_BITFIELD;
  status.id = 0x0B20;
  TelemetrySensor &rx = g_model.telemetrySensors[1];
  // Copying makes rx and servos share status's label, unit and id. rx then differs only in subId
  // and servos only in id, which pick the text each bit maps to.
  rx = status;
  rx.subId = 1;
  TelemetrySensor &servos = g_model.telemetrySensors[2];
  servos = status;
  servos.id = 0x0B80;
  telemetryProtocol = PROTOCOL_TELEMETRY_FRSKY_SPORT;
  // Bit 2 of the first sensor names CH03. On the servos sensor, bit 1 names CH18, so that sensor's
  // bits count from channel 17.
  check({
      {"channel failure", [] { drawSensorCustomValue(0, 0, 0, 0x0004); }, [] { text(0, 0, "CH03 KO"); }},
      {"all fine", [] { drawSensorCustomValue(0, 0, 0, 0); }, [] { text(0, 0, "OK"); }},
      {"receiver lost", [] { drawSensorCustomValue(0, 0, 1, 1 << 7); }, [] { text(0, 0, "Rx1 Lost"); }},
      {"receiver fine", [] { drawSensorCustomValue(0, 0, 1, 0); }, [] { text(0, 0, "Rx OK"); }},
      {"higher servos", [] { drawSensorCustomValue(0, 0, 2, 1 << 1); }, [] { text(0, 0, "CH18 KO"); }},
      {"bus overload", [] { drawSensorCustomValue(0, 0, 2, 1 << 8); }, [] { text(0, 0, "S.P Ovl"); }},
      {"big request drawn small one row lower", [] { drawSensorCustomValue(0, 0, 1, 1); },
       [] { text(0, 0, "Rx1 Ovl"); }},
  });
  // With DBLSIZE the status text is still drawn in the normal size, one row lower.
  check({{"big request", [] { drawSensorCustomValue(0, 0, 1, 1, DBLSIZE); }, [] { text(0, 1, "Rx1 Ovl"); }}});
  EXPECT_TRUE(blank(render([] { drawSensorCustomValue(0, 0, 2, 1 << 12); })));  // no text for this bit
  telemetryProtocol = PROTOCOL_TELEMETRY_CROSSFIRE;
  // Under another telemetry protocol these bits have no text at all.
  EXPECT_TRUE(blank(render([] { drawSensorCustomValue(0, 0, 0, 4); })));
  // Put back to 0 so the protocol set here does not stay set after this test.
  telemetryProtocol = 0;
}

TEST_F(DrawFunctions, GpsCoordinatesAndDates)
{
  g_eeGeneral.gpsFormat = 0;
  // The coordinate is in millionths of a degree. For 48123456, 0.123456° is 7.407 minutes, and
  // 0.407 minutes is 24.44 seconds, so the reading is 48° 07' 24.44". One short vertical line
  // marks minutes and two mark seconds. A negative value, such as 2.5° written as -2500000, takes
  // the second letter, W, and shows 2° 30'.
  check({
      {"degrees, minutes and seconds",
       [] { drawGPSCoord(20, 0, 48123456, "NS", 0, true); },
       [] {
         text(10, 0, "48@07");
         coord_t tick = lcdNextPos;
         lcdDrawSolidVerticalLine(tick, 0, 2);
         text(tick + 4, 0, "24.44");
         tick = lcdNextPos;
         lcdDrawSolidVerticalLine(tick, 0, 2);
         lcdDrawSolidVerticalLine(tick + 2, 0, 2);
         text(tick + 4, 0, "N");
       }},
      {"negative without seconds",
       [] { drawGPSCoord(20, 0, -2500000, "EW", 0, false); },
       [] {
         text(10, 0, "2@30");
         coord_t tick = lcdNextPos;
         lcdDrawSolidVerticalLine(tick, 0, 2);
         text(tick + 2, 0, "W");
       }},
  });
  // Format 1 shows decimal minutes instead, so 7.407 minutes becomes "7.40".
  g_eeGeneral.gpsFormat = 1;
  check({{"decimal minutes",
          [] { drawGPSCoord(20, 0, 48123456, "NS", 0, true); },
          [] {
            text(10, 0, "48@");
            text(lcdNextPos + 6, 0, "7.40");
            text(lcdNextPos + 1, 0, "N");
          }}});

  TelemetryItem &item = telemetryItems[5];
  item.datetime = {2024, 3, 9, 7, 5, 2};
  g_model.telemetrySensors[5].unit = UNIT_DATETIME;
  g_tmr10ms = 0;
  check({{"date phase", [] { drawDate(0, 0, telemetryItems[5], DBLSIZE); }, [] { text(0, 0, "2024-03-09"); }},
         {"two-line date", [] { drawTelemScreenDate(0, 0, 5); },
          [] { text(0, 1, "07:05:02"); text(0, 9, "09-03-2024"); }}});
  g_tmr10ms = 64;
  check({{"time phase", [] { drawSensorCustomValue(0, 0, 5, 0); }, [] { text(0, 0, "07:05:02"); }}});
}

TEST_F(DrawFunctions, MultiProtocolNames)
{
  ModuleData &module = g_model.moduleData[1];
  module.type = MODULE_TYPE_MULTIMODULE;
  module.setMultiProtocol(2);
  // Protocol 90 has no name and is shown as the number 93. A sub-type past the names, or past a
  // protocol's list, is shown as its plain number.
  check({
      {"protocol name", [] { lcdDrawMultiProtocolString(0, 0, 1, 2); }, [] { text(0, 0, "FrSky"); }},
      {"last named protocol", [] { lcdDrawMultiProtocolString(0, 0, 1, 83); }, [] { text(0, 0, "Config"); }},
      {"protocol beyond the names", [] { lcdDrawMultiProtocolString(0, 0, 1, 90); }, [] { text(0, 0, "93"); }},
      {"sub-type name", [] { lcdDrawMultiSubProtocolString(0, 0, 1, 2); }, [] { text(0, 0, "D16 8ch"); }},
      {"longest sub-type name", [] { lcdDrawMultiSubProtocolString(0, 0, 1, 7); }, [] { text(0, 0, "D16Cloned"); }},
  });
  module.setMultiProtocol(20);  // J6 Pro: no sub-type names
  check({{"sub-type as a number", [] { lcdDrawMultiSubProtocolString(0, 0, 1, 3); }, [] { text(0, 0, "3"); }}});
  module.setMultiProtocol(9);  // SymaX: two sub-types
  check({{"sub-type beyond the list", [] { lcdDrawMultiSubProtocolString(0, 0, 1, 5); }, [] { text(0, 0, "5"); }}});

  // Unknown and name-only protocols both return the terminating entry, whose protocol is
  // MM_RF_CUSTOM_SELECTED.
  EXPECT_EQ(getMultiProtocolDefinition(17)->protocol, MM_RF_CUSTOM_SELECTED);  // named only
  EXPECT_EQ(getMultiProtocolDefinition(200)->protocol, MM_RF_CUSTOM_SELECTED);
  const mm_protocol_definition *futaba = getMultiProtocolDefinition(19);
  EXPECT_TRUE(futaba->failsafe);
  EXPECT_TRUE(futaba->disable_ch_mapping);
  EXPECT_STREQ(futaba->optionsstr, "RF Freq. fine tune");
  EXPECT_STREQ(getMultiProtocolDefinition(24)->optionsstr, "RF Power");
  EXPECT_STREQ(mm_options_strings::options[9], "RF power");
  int previous = -1;
  // The table is walked up to that terminator. Protocol numbers must rise strictly, and each
  // maxSubtype must stay below 8.
  for (const mm_protocol_definition *p = multi_protocols; p->protocol != MM_RF_CUSTOM_SELECTED; p++) {
    EXPECT_GT(p->protocol, previous);
    EXPECT_LT(p->maxSubtype, 8);  // three bits of sub-type
    previous = p->protocol;
  }
}
