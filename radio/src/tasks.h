#pragma once
// The two firmware tasks, their locks and the synchronous pulse sending.

#include <atomic>

#include "board.h"

extern RTOS_TASK_HANDLE menusTaskId;
extern RTOS_TASK_HANDLE mixerTaskId;
extern RTOS_MUTEX_HANDLE mixerMutex;
extern RTOS_MUTEX_HANDLE audioMutex;
extern FakeTaskStack<2000> menusStack;
extern FakeTaskStack<400> mixerStack;
extern FakeTaskStack<400> audioStack;

// Completed passes of each loop since start-up (watched by the tests and the statistics).
extern std::atomic<uint32_t> mixerPassCount;
extern std::atomic<uint32_t> menusPassCount;

TASK_FUNCTION(mixerTask);
TASK_FUNCTION(menusTask);
void tasksStart();
// Joins the mixer task, then the menus task, once both have left their loops.
void tasksJoin();
void execMixerFrequentActions();
void sendSynchronousPulses(uint8_t runMask);
void pauseMixerCalculations();
void resumeMixerCalculations();
