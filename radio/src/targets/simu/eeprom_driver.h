#pragma once
// The EEPROM chip of the simulated board: an image file served by the "eeprom" thread.

#include <cstddef>
#include <cstdint>

#define EEPROM_SIZE 32768

extern uint8_t *eeprom;  // in-memory image, used when no image file could be opened
extern volatile uint8_t eepromTransferComplete;

// Opens (or creates) the image file and starts the device thread.
void startEepromThread(const char *filename = "eeprom.bin");
void stopEepromThread();

// The device without its thread: every transfer runs on the caller's thread.
// A null name selects the in-memory image. Used by tools and tests.
void eepromOpenImage(const char *filename);
void eepromCloseImage();

void eepromReadBlock(uint8_t *buffer, size_t address, size_t size);
void eepromWriteBlock(uint8_t *buffer, size_t address, size_t size);
void eepromStartWrite(uint8_t *buffer, size_t address, size_t size);
void eepromStartRead(uint8_t *buffer, size_t address, size_t size);
uint8_t eepromIsTransferComplete();
uint8_t eepromReadStatus();

// Called after each completed write (tools and tests that stop the program at a given write).
extern void (*eepromWriteObserver)();
