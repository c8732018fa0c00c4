#pragma once
// The simulated LCD panel: the frame hand-over between the menus task and the window.

#include <atomic>
#include <cstdint>

#define LCD_W 212
#define LCD_H 64
#define LCD_DEPTH 4
#define DISPLAY_BUFFER_SIZE (LCD_W * LCD_H / 2)  // two 4-bit pixels a byte

typedef uint8_t pixel_t;

extern pixel_t simuLcdBuf[DISPLAY_BUFFER_SIZE];
extern pixel_t simuLcdBackupBuf[DISPLAY_BUFFER_SIZE];
// Set by lcdRefresh, cleared by the window once it has taken the frame.
extern std::atomic<bool> simuLcdRefresh;

// Window side: copies the last complete frame into dest and clears simuLcdRefresh;
// returns whether a new frame had arrived since the previous call.
bool simuLcdTakeFrame(pixel_t *dest);

// Hands displayBuf over to the panel (one complete frame).
void lcdRefresh();
void lcdInit();
void lcdOff();
void toplcdOff();
void lcdSetRefVolt(uint8_t value);
void lcdCopy(void *dest, const void *src);
pixel_t *lcdGetBackupBuffer();
