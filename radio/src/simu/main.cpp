// The desktop program: the window, the simulated board, the EEPROM file and the sound card.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// The toolkit first: the firmware's drawing macros (LEFT, RIGHT, ...) would clash with it.
#include "morvexsim.h"

#include "hostx11.h"
#include "morvex.h"
#include "simuaudio.h"

// The display the toolkit will use: its -display option, else $DISPLAY.
static const char *requestedDisplay(int argc, char **argv)
{
  for (int i = 1; i + 1 < argc; i++) {
    if (strcmp(argv[i], "-display") == 0)
      return argv[i + 1];
  }
  return getenv("DISPLAY");
}

int main(int argc, char **argv)
{
  // The toolkit aborts when it cannot reach the display; say how to run instead.
  const char *display = requestedDisplay(argc, argv);
  if (!display || !*display || !hostDisplayOpens(display)) {
    fprintf(stderr,
            "simu: cannot open the X display%s%s; run it under a desktop session or with "
            "xvfb-run bash tools/run.sh\n",
            display && *display ? " " : "", display && *display ? display : "");
    return 2;
  }

  // Probing the sound devices takes a while; it overlaps with building the window.
  std::thread audioOpener(simuAudioOpen);

  FXApp application("Morvex Simu", "Morvex");
  application.init(argc, argv);

  auto *window = new MorvexSim(&application);
  morvexSim = window;
  application.addSignal(SIGINT, window, MorvexSim::ID_SIGNAL);
  application.addSignal(SIGTERM, window, MorvexSim::ID_SIGNAL);
  application.create();
  window->show(PLACEMENT_SCREEN);
  audioOpener.join();

  printf("Model size = %d\n", (int)sizeof(ModelData));
  fflush(stdout);

  simuInit();
  startEepromThread(argc > 1 ? argv[1] : "eeprom.bin");
  simuStart(false, argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);

  return application.run();
}
