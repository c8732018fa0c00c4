// The credits screen: a picture, a title and credits that fade in one after the other.

#include "morvex.h"

namespace {

struct Credit {
  const char *name;
  const char *roles[3];
};

const Credit credits[9] = {
    {"Morvex firmware team", {"Mixer and switches", "Pages and popups", nullptr}},
    {"Simulator crew", {"Simulated board", "Window and keys", nullptr}},
    {"Storage keepers", {"EEPROM file system", "Model backups", nullptr}},
    {"Radio link group", {"Module frames", "Bind and failsafe", nullptr}},
    {"Telemetry group", {"Sensors and units", "Logs on the card", nullptr}},
    {"Sound group", {"Tones and voices", "Spoken numbers", nullptr}},
    {"Script group", {"Lua engine", "Screen API", nullptr}},
    {"Testers", {"Flying fields", "Bench radios", "Bug reports"}},
    {"Thank you", {"to every pilot who", "reported, translated", "or helped others"}},
};

const char *const notice[5] = {
    "This firmware is free and",
    "non-commercial. It comes",
    "without any warranty.",
    "It is kept alive by the",
    "donations of its users.",
};

constexpr uint8_t LAST_CREDIT = 9;
constexpr uint8_t CLOSING_NOTICE = 10;

}  // namespace

// Both values persist between calls and are reset on screen entry; greyIndex counts calls since
// the current screen appeared.
static uint8_t screenIndex = 0;
static uint8_t greyIndex = 0;

void menuAboutView(event_t event)
{
  switch (event) {
    case EVT_SCREEN_ENTRY:
      screenIndex = 0;
      greyIndex = 0;
      break;
    case EVT_KEY_FIRST(KEY_EXIT):
      chainMenu(menuMainView);
      return;
    case EVT_PLUS_FIRST:
      // Plus steps back one screen, wrapping from 0 to LAST_CREDIT. The clamp sends the closing
      // notice (10) to 9 rather than 9 to 8.
      screenIndex = screenIndex == 0 ? LAST_CREDIT : min_<uint8_t>(screenIndex - 1, LAST_CREDIT);
      greyIndex = 0;
      break;
    case EVT_MINUS_FIRST:
      // Minus steps forward, and from 9 or 10 wraps to the notice at 0.
      screenIndex = screenIndex >= LAST_CREDIT ? 0 : screenIndex + 1;
      greyIndex = 0;
      break;
  }

  lcdDrawBitmap(0, 0, about_bitmap);
  lcdDrawText(64, 0, STR_ABOUT_TITLE, DBLSIZE);
  lcdDrawSolidHorizontalLine(62, 18, 120, FORCE);
  lcdDrawSolidHorizontalLine(62, 19, 130, FORCE | GREY_DEFAULT);

  // Greys from GREY(15), intensity 0, down to GREY(0), full intensity, one level every two calls,
  // so text is fully drawn after 30 calls.
  const LcdFlags grey = GREY(max_(0, 15 - greyIndex / 2));
  // Screens 0 and 10 show the notice, and screens 1 to 9 show credits[screenIndex - 1].
  if (screenIndex == 0 || screenIndex >= CLOSING_NOTICE) {
    for (uint8_t i = 0; i < 5; i++) lcdDrawText(62, 22 + 8 * i, notice[i], SMLSIZE | grey);
  } else {
    const Credit &credit = credits[screenIndex - 1];
    lcdDrawText(62, 24, credit.name, grey);
    for (uint8_t i = 0; i < 3; i++)
      if (credit.roles[i]) lcdDrawText(68, 36 + 8 * i, credit.roles[i], SMLSIZE | grey);
  }

  // Screens 0, 9 and 10 stay for 255 calls and the others for 150 before the next screen advances.
  const bool longScreen = screenIndex == 0 || screenIndex >= LAST_CREDIT;
  if (++greyIndex >= (longScreen ? 255 : 150)) {
    greyIndex = 0;
    // After the closing notice the view leaves for the main view instead of wrapping.
    if (screenIndex >= CLOSING_NOTICE)
      chainMenu(menuMainView);
    else
      screenIndex++;
  }
}
