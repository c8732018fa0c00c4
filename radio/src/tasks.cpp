#include "tasks.h"

#include "morvex.h"

RTOS_TASK_HANDLE menusTaskId;
RTOS_TASK_HANDLE mixerTaskId;
RTOS_MUTEX_HANDLE mixerMutex;
RTOS_MUTEX_HANDLE audioMutex;
FakeTaskStack<2000> menusStack;
FakeTaskStack<400> mixerStack;
FakeTaskStack<400> audioStack;

std::atomic<uint32_t> mixerPassCount{0};
std::atomic<uint32_t> menusPassCount{0};

static bool tasksRunning = false;

void execMixerFrequentActions() {}

void sendSynchronousPulses(uint8_t runMask)
{
  if ((runMask & 1) && isModuleSynchronous(0) && setupPulsesInternalModule())
    intmoduleSendNextFrame();
  if ((runMask & 2) && isModuleSynchronous(1) && setupPulsesExternalModule())
    extmoduleSendNextFrame();
}

void pauseMixerCalculations() { RTOS_LOCK_MUTEX(mixerMutex); }
void resumeMixerCalculations() { RTOS_UNLOCK_MUTEX(mixerMutex); }

TASK_FUNCTION(mixerTask)
{
  // Pulses are paused by tasksStart before this thread exists: pausing here would race with
  // the menus task, which may already have finished start-up and unpaused them.
  while (true) {
    // A real radio may wake several times before the mixer is due; here every wait is one pass.
    for (uint8_t timeout = 0; timeout < 50; timeout += 5) {
      execMixerFrequentActions();
      if (!mixerSchedulerWaitForTrigger(5)) break;
    }

    if (pwrCheck() == e_power_off) TASK_RETURN();
    if (s_pulses_paused) continue;

    uint16_t t0 = getTmr2MHz();
    RTOS_LOCK_MUTEX(mixerMutex);
    doMixerCalculations();
    sendSynchronousPulses(3);
    doMixerPeriodicUpdates();
    RTOS_UNLOCK_MUTEX(mixerMutex);

    telemetryWakeup();

    uint8_t full = 7;
    heartbeat.compare_exchange_strong(full, 0);

    uint16_t duration = (uint16_t)(getTmr2MHz() - t0);
    if (duration > maxMixerDuration) maxMixerDuration = duration;
    mixerPassCount++;
  }
}

TASK_FUNCTION(menusTask)
{
  morvexInit();

  while (pwrCheck() != e_power_off) {
    uint32_t start = RTOS_GET_TIME();
    perMain();
    menusPassCount++;
    // RTOS time counts 2 ms units, waits count 1 ms: a pass shortens the following wait.
    uint32_t runtime = RTOS_GET_TIME() - start;
    if (runtime < 50) RTOS_WAIT_TICKS(50 - runtime);
  }

  drawSleepBitmap();
  morvexClose(true);
  boardOff();
  TASK_RETURN();
}

void tasksStart()
{
  RTOS_INIT();
  RTOS_CREATE_MUTEX(audioMutex);
  RTOS_CREATE_MUTEX(mixerMutex);
  s_pulses_paused = true;  // the mixer idles until the end of start-up
  RTOS_CREATE_TASK(mixerTaskId, mixerTask, "mixer", mixerStack, 400, 5);
  RTOS_CREATE_TASK(menusTaskId, menusTask, "menus", menusStack, 2000, 10);
  tasksRunning = true;
  RTOS_START();
}

void tasksJoin()
{
  if (!tasksRunning) return;
  pthread_join(mixerTaskId, nullptr);
  pthread_join(menusTaskId, nullptr);
  tasksRunning = false;
}
