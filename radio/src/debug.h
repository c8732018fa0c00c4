#pragma once
// Debug output: one formatted line to standard output and to an optional trace callback.

#include <cstdint>

typedef void (*traceCallbackFunc)(const char *text);
extern traceCallbackFunc traceCallback;

void debugPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Lines start with the time since start in seconds and end with CR LF.
#define TRACE(f_, ...) debugPrintf("%0.2f " f_ "\r\n", (double)g_tmr10ms / 100.0, ##__VA_ARGS__)
#define TRACE_NOCRLF(f_, ...) debugPrintf(f_, ##__VA_ARGS__)

extern volatile uint32_t g_tmr10ms;
