#pragma once
// The desktop window that stands in for the radio's LCD, sticks, pots, keys and switches.

#include <fx.h>
#include <fxkeys.h>
#include <FXPNGImage.h>

#include "simulcd.h"
#include "simuwindow_logic.h"

constexpr int LCD_ZOOM = 2;
constexpr int NUM_STICK_SLIDERS = 4;
constexpr int NUM_KNOBS = 5;
constexpr int NUM_SIMU_SWITCHES = 8;
// Exit status when the X display goes away under the running program.
constexpr int EXIT_DISPLAY_LOST = 3;

class MorvexSim : public FXMainWindow {
  FXDECLARE(MorvexSim)

 public:
  enum {
    ID_TIMER = 2,
    ID_SIGNAL = FXMainWindow::ID_LAST,
    ID_STICK1,
    ID_KNOB1 = ID_STICK1 + NUM_STICK_SLIDERS,
    ID_LAST = ID_KNOB1 + NUM_KNOBS,
  };

  explicit MorvexSim(FXApp *app);
  ~MorvexSim() override;
  void create() override;

  long onTimeout(FXObject *, FXSelector, void *);
  long onKeypress(FXObject *, FXSelector, void *);
  long onMouseDown(FXObject *, FXSelector, void *);
  long onMouseUp(FXObject *, FXSelector, void *);
  long onMouseMove(FXObject *, FXSelector, void *);
  long onSignal(FXObject *, FXSelector, void *);
  long onAnalogChanged(FXObject *, FXSelector, void *);

  void makeSnapshot(const FXDrawable *drawable);

 protected:
  MorvexSim() {}

 private:
  void updateKeysAndSwitches(bool start);
  void releaseKeys();
  void refreshDisplay();

  FXImage *bmp = nullptr;
  FXImageFrame *bmf = nullptr;
  FXSlider *sliders[NUM_STICK_SLIDERS] = {};
  FXKnob *knobs[NUM_KNOBS] = {};

  pixel_t lcdFrame[DISPLAY_BUFFER_SIZE] = {};
  SwitchKey switchKeys[NUM_SIMU_SWITCHES];
  KeyTaps keyTaps;
  bool switchTaps[NUM_SIMU_SWITCHES] = {};  // switch key pressed since the last poll
  TickPacer pacer;
  int timeToRefresh = 4;
  bool lightEnabled = false;
  bool lightKnown = false;
  bool keysHeld = false;
};

extern MorvexSim *morvexSim;
extern int g_snapshot_idx;
// Number of LCD repaints so far; tools read it to time the first frame.
extern volatile uint32_t simuPaintCount;
