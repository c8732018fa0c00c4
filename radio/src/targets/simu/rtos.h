#pragma once
// RTOS emulation on POSIX threads: tasks are threads, mutexes are pthread mutexes,
// waits are board sleeps that end at once when the board stops.

#include <pthread.h>

#include <cstdint>

typedef pthread_t RTOS_TASK_HANDLE;
typedef pthread_mutex_t RTOS_MUTEX_HANDLE;

#define TASK_FUNCTION(task) void *task(void *)
#define TASK_RETURN() return nullptr

// Stack objects exist for the firmware's bookkeeping only; the host owns the real stacks.
template <int SIZE>
class FakeTaskStack {
 public:
  void paint() {}
  uint32_t size() const { return SIZE * 4; }
  uint32_t available() const { return SIZE; }
};

void rtosCreateTask(RTOS_TASK_HANDLE *taskId, void *(*task)(void *), const char *name);
void rtosCreateMutex(RTOS_MUTEX_HANDLE *mutex);

#define RTOS_INIT()
#define RTOS_START()
#define RTOS_CREATE_TASK(taskId, task, name, stackStruct, stackSize, priority) \
  rtosCreateTask(&(taskId), (task), (name))
#define RTOS_CREATE_MUTEX(mutex) rtosCreateMutex(&(mutex))
#define RTOS_LOCK_MUTEX(mutex) pthread_mutex_lock(&(mutex))
#define RTOS_UNLOCK_MUTEX(mutex) pthread_mutex_unlock(&(mutex))
// One wait tick is 1 ms here, although RTOS_GET_TIME counts 2 ms units.
#define RTOS_WAIT_MS(x) simuSleep(x)
#define RTOS_WAIT_TICKS(x) simuSleep(x)

bool simuSleep(uint32_t ms);
bool mixerSchedulerWaitForTrigger(uint8_t timeout);
