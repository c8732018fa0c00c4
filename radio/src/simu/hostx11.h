#pragma once
// The few direct X11 calls of the window, kept apart from the toolkit headers.

#include <cstdint>

// Whether an X display of that name (null: $DISPLAY) can be opened.
bool hostDisplayOpens(const char *name);

// One keyboard state query per poll instead of one per key.
struct HostKeymap {
  uint8_t bits[32];
  void read(void *display);
  bool isDown(uint8_t keycode) const { return (bits[keycode >> 3] >> (keycode & 7)) & 1; }
};

uint8_t hostKeycode(void *display, uint32_t keysym);

// Installs the function Xlib calls when the connection to the X server breaks. It must not
// return: Xlib would end the process itself.
struct _XDisplay;
typedef int (*HostDisplayLostHandler)(struct _XDisplay *);
void hostOnDisplayLost(HostDisplayLostHandler handler);
