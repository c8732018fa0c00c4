/*
 * Formats a message into a 1024-byte buffer, writes and flushes it to standard output, then passes
 * it to traceCallback when one is set.
 */
#include "debug.h"

#include <cstdarg>
#include <cstdio>

traceCallbackFunc traceCallback = nullptr;

void debugPrintf(const char *format, ...)
{
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof(text), format, args);  // longer text is cut
  va_end(args);
  fputs(text, stdout);
  fflush(stdout);
  if (traceCallback) traceCallback(text);
}
