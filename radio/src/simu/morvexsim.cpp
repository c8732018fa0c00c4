// The toolkit first: the firmware's drawing macros (LEFT, RIGHT, ...) would clash with it.
#include "morvexsim.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "hostx11.h"
#include "morvex.h"
#include "simuaudio.h"

MorvexSim *morvexSim = nullptr;
int g_snapshot_idx = 0;
volatile uint32_t simuPaintCount = 0;

// clang-format off
FXDEFMAP(MorvexSim) MorvexSimMap[] = {
  FXMAPFUNC(SEL_TIMEOUT, MorvexSim::ID_TIMER, MorvexSim::onTimeout),
  FXMAPFUNC(SEL_SIGNAL, MorvexSim::ID_SIGNAL, MorvexSim::onSignal),
  FXMAPFUNCS(SEL_CHANGED, MorvexSim::ID_STICK1, MorvexSim::ID_LAST - 1, MorvexSim::onAnalogChanged),
  FXMAPFUNCS(SEL_COMMAND, MorvexSim::ID_STICK1, MorvexSim::ID_LAST - 1, MorvexSim::onAnalogChanged),
  FXMAPFUNC(SEL_KEYPRESS, 0, MorvexSim::onKeypress),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, MorvexSim::onMouseDown),
  FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, MorvexSim::onMouseUp),
  FXMAPFUNC(SEL_MOTION, 0, MorvexSim::onMouseMove),
};
// clang-format on

FXIMPLEMENT(MorvexSim, FXMainWindow, MorvexSimMap, ARRAYNUMBER(MorvexSimMap))

namespace {

struct HostKey {
  FXuint keysym;
  uint8_t index;
};

const HostKey radioKeys[] = {
  {KEY_Page_Up, KEY_MENU}, {KEY_Page_Down, KEY_PAGE}, {KEY_Return, KEY_ENTER},
  {KEY_BackSpace, KEY_EXIT}, {KEY_Up, KEY_PLUS}, {KEY_Down, KEY_MINUS},
};

// Trim buttons in their index order: LH down/up, LV down/up, RV down/up, RH down/up.
const FXuint trimKeys[] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8};

// SA ... SH.
const FXuint switchKeysyms[NUM_SIMU_SWITCHES] = {KEY_a, KEY_b, KEY_c, KEY_d, KEY_e, KEY_f, KEY_g, KEY_h};

// Radio key or trim button of a host key, or -1.
int radioKeyOf(FXuint keysym)
{
  for (const HostKey &k : radioKeys)
    if (k.keysym == keysym) return k.index;
  for (unsigned i = 0; i < DIM(trimKeys); i++)
    if (trimKeys[i] == keysym) return TRM_BASE + i;
  return -1;
}

// The radio's half of every way out: the firmware stops and saves what is dirty, the EEPROM
// device and the sound stop.
void shutDownRadio()
{
  // A second Ctrl-C must not cut the saving short.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  simuStop();
  stopEepromThread();
  simuAudioClose();
  SDL_Quit();
}

// Called by Xlib when the connection to the X server is gone (log-out, remote display dropped,
// server killed). Nothing of the window can be used any more, so instead of the toolkit's abort
// the radio shuts down as at a window close, and the program ends.
[[noreturn]] int onDisplayLost(struct _XDisplay *)
{
  static bool lost = false;
  if (!lost) {
    lost = true;
    TRACE("display lost");
    shutDownRadio();
    fprintf(stderr, "simu: the X display was lost; the radio was shut down and its data saved\n");
  }
  fflush(stdout);
  fflush(stderr);
  _exit(EXIT_DISPLAY_LOST);
}

uint64_t monotonicMicros()
{
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MorvexSim::MorvexSim(FXApp *app) :
  FXMainWindow(app, "Morvex Simu", nullptr, nullptr, DECOR_ALL, 20, 90, 0, 0)
{
  lcdInit();
  bmp = new FXPPMImage(getApp(), nullptr, IMAGE_OWNED | IMAGE_KEEP | IMAGE_OPAQUE,
                       LCD_W * LCD_ZOOM, LCD_H * LCD_ZOOM);

  auto *knobRow = new FXHorizontalFrame(this, LAYOUT_CENTER_X);
  auto *sliderPanel = new FXHorizontalFrame(this, LAYOUT_FILL_X);

  static const FXint sliderGeometry[NUM_STICK_SLIDERS][4] = {
    {10, 110, 100, 20}, {110, 10, 20, 100}, {130, 10, 20, 100}, {150, 110, 100, 20}};
  for (int i = 0; i < NUM_STICK_SLIDERS; i++) {
    const FXint *g = sliderGeometry[i];
    FXuint orientation = g[2] > g[3] ? SLIDER_HORIZONTAL : SLIDER_VERTICAL;
    sliders[i] = new FXSlider(sliderPanel, this, ID_STICK1 + i,
                              orientation | SLIDER_TICKS_BOTTOM | LAYOUT_FIX_X | LAYOUT_FIX_Y |
                                LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                              g[0], g[1], g[2], g[3]);
    sliders[i]->setRange(-1024, 1024);
    sliders[i]->setTickDelta(7);
    sliders[i]->setValue(0);
  }
  for (int i = 0; i < NUM_KNOBS; i++) {
    knobs[i] = new FXKnob(knobRow, this, ID_KNOB1 + i, FXuint(KNOB_TICKS) | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                          0, 0, 48, 48);
    knobs[i]->setRange(-1024, 1024);
    knobs[i]->setValue(0);
  }
  for (int i = 0; i < NUM_STICK_SLIDERS + NUM_KNOBS; i++)
    simuSetAnalog(i, 0);

  bmf = new FXImageFrame(this, bmp, FRAME_SUNKEN | FRAME_THICK | LAYOUT_CENTER_X, 0, 0, 0, 0, 0, 0, 0, 0);
  bmf->enable();
  bmf->setTarget(this);

  for (int i = 0; i < NUM_SIMU_SWITCHES; i++)
    switchKeyInit(switchKeys[i], switchHasThreePositions(i));
  keyTapsClear(keyTaps);
  tickPacerInit(pacer);
  updateKeysAndSwitches(true);
  // The first tick comes early and paints at once, so the LCD shows without delay.
  getApp()->addTimeout(this, ID_TIMER, 10);
}

void MorvexSim::create()
{
  FXMainWindow::create();
  bmp->create();
  // Replaces the toolkit's handler, which aborts. A write to a dead connection must end in
  // that handler too, not in SIGPIPE.
  hostOnDisplayLost(onDisplayLost);
  signal(SIGPIPE, SIG_IGN);
}

MorvexSim::~MorvexSim()
{
  TRACE("MorvexSim::~MorvexSim()");
  getApp()->removeTimeout(this, ID_TIMER);
  getApp()->removeSignal(SIGINT);
  getApp()->removeSignal(SIGTERM);
  shutDownRadio();
  // The frame refers to the image: drop it first.
  delete bmf;
  delete bmp;
  if (morvexSim == this)
    morvexSim = nullptr;
}

long MorvexSim::onAnalogChanged(FXObject *, FXSelector sel, void *ptr)
{
  FXint id = FXSELID(sel) - ID_STICK1;
  FXint value = (FXint)(FXival)ptr;
  simuSetAnalog(uint8_t(id), int16_t(limit<FXint>(-1024, value, 1024)));
  return 1;
}

void MorvexSim::releaseKeys()
{
  for (const HostKey &k : radioKeys)
    simuSetKey(k.index, false);
  for (unsigned i = 0; i < DIM(trimKeys); i++)
    simuSetTrim(i, false);
  keyTapsClear(keyTaps);
  for (bool &t : switchTaps) t = false;
}

void MorvexSim::updateKeysAndSwitches(bool start)
{
  HostKeymap keymap = {};
  void *display = getApp()->getDisplay();
  if (display && !start)
    keymap.read(display);
  auto down = [&](FXuint keysym) { return display && !start && keymap.isDown(hostKeycode(display, keysym)); };

  for (const HostKey &k : radioKeys)
    simuSetKey(k.index, keyTapHeld(keyTaps, k.index, down(k.keysym)));
  for (unsigned i = 0; i < DIM(trimKeys); i++)
    simuSetTrim(i, keyTapHeld(keyTaps, TRM_BASE + i, down(trimKeys[i])));
  for (int i = 0; i < NUM_SIMU_SWITCHES; i++) {
    bool pressed = down(switchKeysyms[i]) || switchTaps[i];
    switchTaps[i] = false;
    simuSetSwitch(i, switchKeyPoll(switchKeys[i], pressed, switchHasThreePositions(i)));
  }
}

void MorvexSim::refreshDisplay()
{
  bool light = isBacklightEnabled();
  if (!lightKnown) {
    lightKnown = true;
    lightEnabled = light;
  }
  if (light == lightEnabled && !simuLcdRefresh)
    return;
  pixel_t frame[DISPLAY_BUFFER_SIZE];
  simuLcdTakeFrame(frame);
  bool lightChanged = light != lightEnabled;
  if (lightChanged) {
    lightEnabled = light;
    TRACE("backlight %s", light ? "ON" : "OFF");
  }
  // The menus task hands over every frame; drawing an unchanged one again shows nothing new.
  if (!lightChanged && simuPaintCount > 0 && memcmp(frame, lcdFrame, sizeof(frame)) == 0)
    return;
  memcpy(lcdFrame, frame, sizeof(frame));

  FXColor palette[16];
  for (uint8_t z = 0; z < 16; z++) {
    LcdRgb c = lcdLevelColour(z, light);
    palette[z] = FXRGB(c.r, c.g, c.b);
  }
  FXColor *data = bmp->getData();
  const FXint width = LCD_W * LCD_ZOOM;
  for (int y = 0; y < LCD_H; y++) {
    FXColor *row = data + y * LCD_ZOOM * width;
    for (int x = 0; x < LCD_W; x++) {
      FXColor c = palette[lcdPixelLevel(lcdFrame, x, y)];
      row[2 * x] = row[2 * x + 1] = c;
    }
    memcpy(row + width, row, width * sizeof(FXColor));
  }
  bmp->render();
  bmf->setImage(bmp);
  bmf->update();
  simuPaintCount = simuPaintCount + 1;
}

long MorvexSim::onTimeout(FXObject *, FXSelector, void *)
{
  if (hasFocus()) {
    updateKeysAndSwitches(false);
    keysHeld = true;
  }
  else if (keysHeld) {
    // Keys released while another window had the keyboard would stay down for the radio.
    releaseKeys();
    keysHeld = false;
  }

  uint32_t ticks = tickPacerTicks(pacer, monotonicMicros());
  bool refresh = false;
  for (uint32_t i = 0; i < ticks; i++) {
    per10ms();
    if (++timeToRefresh >= 5) {
      timeToRefresh = 0;
      refresh = true;
    }
  }
  for (uint8_t k = 0; k < NUM_KEYS; k++)
    keyTapsUpdate(keyTaps, k, keys[k].keyState());
  if (refresh)
    refreshDisplay();

  getApp()->addTimeout(this, ID_TIMER, tickPacerDelayMs(pacer, monotonicMicros()));
  return 0;
}

long MorvexSim::onKeypress(FXObject *, FXSelector, void *ptr)
{
  auto *event = static_cast<FXEvent *>(ptr);
  if (!event)
    return 0;
  if (event->code == KEY_s)
    makeSnapshot(bmf);
  // The event, unlike the 10 ms poll, sees every press however short.
  int key = radioKeyOf(event->code);
  if (key >= 0)
    keyTapPress(keyTaps, uint8_t(key));
  for (int i = 0; i < NUM_SIMU_SWITCHES; i++) {
    if (event->code == switchKeysyms[i] || event->code == switchKeysyms[i] - (KEY_a - KEY_A))
      switchTaps[i] = true;
  }
  return 0;
}

long MorvexSim::onMouseDown(FXObject *, FXSelector, void *) { return 0; }
long MorvexSim::onMouseUp(FXObject *, FXSelector, void *) { return 0; }
long MorvexSim::onMouseMove(FXObject *, FXSelector, void *) { return 0; }

long MorvexSim::onSignal(FXObject *, FXSelector, void *)
{
  // Same path as the window manager's close button: the firmware shuts down and saves.
  close(TRUE);
  return 1;
}

void MorvexSim::makeSnapshot(const FXDrawable *drawable)
{
  FXint w = drawable->getWidth();
  FXint h = drawable->getHeight();
  FXPNGImage snapshot(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, w, h);
  snapshot.create();
  {
    FXDCWindow dc(&snapshot);
    dc.drawArea(drawable, 0, 0, w, h, 0, 0);
  }
  snapshot.restore();

  char name[32];
  FXFileStream stream;
  if (!snapshotNextName(g_snapshot_idx, name, sizeof(name), fileIsReadable) ||
      !stream.open(name, FXStreamSave, 8192)) {
    printf("Cannot create snapshot %s\n", name);
  }
  else {
    snapshot.savePixels(stream);
    stream.close();
    printf("Snapshot written: %s\n", name);
  }
  fflush(stdout);
}
