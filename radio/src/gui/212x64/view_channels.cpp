// The channel monitor: 16 channel outputs or mixer sums per page, with names and gauges.

#include <cstring>

#include "morvex.h"

void menuChannelsView(event_t event)
{
  // State lives in the shared reusableBuffer, so it is zeroed on entry rather than kept between
  // visits.
  auto &state = reusableBuffer.viewChannels;
  switch (event) {
    case EVT_SCREEN_ENTRY:
      memset(&state, 0, sizeof(state));
      break;
    case EVT_EXIT_BREAK:
      popMenu();
      break;
    case EVT_ENTER_FIRST:
      state.mixersView = !state.mixersView;
      break;
    case EVT_PLUS_FIRST:
    case EVT_MINUS_FIRST:
      state.secondPage = !state.secondPage;
      break;
  }

  lcdDrawText(LCD_W / 2, 0, state.mixersView ? STR_MONITOR_MIXERS : STR_MONITOR_CHANNELS, CENTER);
  lcdInvertLine(0);
  lcdDrawSolidVerticalLine(LCD_W / 2, FH, LCD_H - FH);

  bool longNames = false;
  // Each page shows two columns of eight channels; the second page starts at channel 16.
  uint8_t ch = state.secondPage ? 16 : 0;
  for (uint8_t col = 0; col < 2; col++) {
    const coord_t x = col ? LCD_W / 2 + 2 : 1;
    // longNames narrows the gauges from 58 to 48 pixels. It is set after a frame finds a name
    // longer than 4 characters, takes effect on the next frame and stays until entry clears it.
    const coord_t w = state.longNames ? 48 : 58;
    // Column 0 with wide gauges puts the gauge at x = 1 + 103 - 58 - 1 = 45.
    const coord_t gaugeX = x + 103 - w - (col ? 0 : 1);
    for (uint8_t line = 0; line < 8; line++, ch++) {
      const coord_t y = 9 + 7 * line;
      const char *name = g_model.limitData[ch].name;
      if (zexist(name, LEN_CHANNEL_NAME)) {
        if (zlen(name, LEN_CHANNEL_NAME) > 4) longNames = true;
        lcdDrawSizedText(x, y, name, LEN_CHANNEL_NAME, SMLSIZE);
      } else {
        drawSource(x, y, MIXSRC_CH1 + ch, SMLSIZE);
      }
      // Mixer sums are scaled against 2048 and outputs against 1024.
      const int16_t value = state.mixersView ? ex_chans[ch] : channelOutputs[ch];
      lcdDrawNumber(gaugeX - 1, y + 1, calcRESXto1000(value), TINYSIZE | PREC1 | RIGHT);
      drawGauge(gaugeX, y, w, 6, value, state.mixersView ? 2048 : 1024);
    }
  }
  if (longNames) state.longNames = true;
}

void menuMainViewChannelsMonitor(event_t event)
{
  if (event == EVT_EXIT_BREAK || event == EVT_PAGE_BREAK) {
    chainMenu(menuMainView);
    // Clearing the event keeps menuChannelsView from also handling the exit with popMenu.
    event = 0;
  }
  menuChannelsView(event);
}
