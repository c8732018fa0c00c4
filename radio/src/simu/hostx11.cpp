/*
 * Wraps the Xlib calls the window needs. It checks whether a display opens by opening and closing
 * it, copies the 256-key bitmap into HostKeymap, maps keysyms to keycodes and installs the
 * lost-connection handler.
 */
#include "hostx11.h"

#include <X11/Xlib.h>
#include <cstring>

bool hostDisplayOpens(const char *name)
{
  Display *display = XOpenDisplay(name);
  if (!display)
    return false;
  XCloseDisplay(display);
  return true;
}

void HostKeymap::read(void *display)
{
  char keys[32];
  XQueryKeymap(static_cast<Display *>(display), keys);
  memcpy(bits, keys, sizeof(bits));
}

uint8_t hostKeycode(void *display, uint32_t keysym)
{
  return XKeysymToKeycode(static_cast<Display *>(display), keysym);
}

void hostOnDisplayLost(HostDisplayLostHandler handler)
{
  XSetIOErrorHandler(handler);
}
