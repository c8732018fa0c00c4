/*
 * Emulates the radio's EEPROM on a host file, or on a zeroed in-memory image when no file can be
 * opened. Reads and writes go through readFromImage and writeToImage. eepromStartRead and
 * eepromStartWrite store one request in the eeprom_* globals. They run it at once or, after
 * startEepromThread, wake the eeprom thread with a semaphore, and that thread runs it and sets
 * eepromTransferComplete. The globals hold a single request, so a new start replaces any pending
 * one. startEepromThread opens the image before the thread exists, and stopEepromThread joins the
 * thread before the image is closed.
 */
#include "eeprom_driver.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

static uint8_t eepromImage[EEPROM_SIZE];
// Points at eepromImage only while no file is open; otherwise it stays null.
uint8_t *eeprom = nullptr;

const char *eepromFile = nullptr;
static FILE *fp = nullptr;

static sem_t eeprom_write_sem;
static pthread_t eeprom_thread_pid;
static volatile bool eeprom_thread_running = false;
static bool eeprom_thread_started = false;

static uint32_t eeprom_pointer;
static uint8_t *eeprom_buffer_data;
static volatile int32_t eeprom_buffer_size;
static bool eeprom_read_operation;
volatile uint8_t eepromTransferComplete = 1;
void (*eepromWriteObserver)() = nullptr;

void eepromOpenImage(const char *filename)
{
  // Any previous image is closed first, so reopening never leaks a file.
  eepromCloseImage();
  eepromFile = filename;
  if (filename) {
    fp = fopen(filename, "rb+");
    // "rb+" fails on a missing file, and "wb+" then creates it empty.
    if (!fp) fp = fopen(filename, "wb+");
    if (!fp) perror("error in fopen");
  }
  if (!fp) {
    // Without a file the image lives in memory for this run only.
    memset(eepromImage, 0, sizeof(eepromImage));
    eeprom = eepromImage;
  }
}

void eepromCloseImage()
{
  if (fp) {
    fclose(fp);
    fp = nullptr;
  }
  eeprom = nullptr;
}

// The memory image never lets a request reach past its end.
static size_t clipToImage(size_t address, size_t size)
{
  if (address >= EEPROM_SIZE) return 0;
  // The length is cut at the end of the image. An address 4 bytes before the end with a size of 10
  // gives 4.
  return size > EEPROM_SIZE - address ? EEPROM_SIZE - address : size;
}

static void readFromImage(uint8_t *buffer, size_t address, size_t size)
{
  if (fp) {
    if (fseek(fp, (long)address, SEEK_SET) == -1) {
      perror("error in fseek");
      return;
    }
    if (fread(buffer, 1, size, fp) != size) {
      // A short read at the end of a new file sets no host error to report.
      if (ferror(fp))
        perror("error in fread");
      else
        fprintf(stderr, "error in fread: end of file\n");
      // The error and end-of-file flags are cleared so the next transfer on the stream starts
      // fresh.
      clearerr(fp);
    }
  }
  else if (eeprom) {
    size_t n = clipToImage(address, size);
    if (n < size) fprintf(stderr, "error in fread: address beyond the image\n");
    memcpy(buffer, eeprom + address, n);
  }
}

static void writeToImage(const uint8_t *buffer, size_t address, size_t size)
{
  if (fp) {
    if (fseek(fp, (long)address, SEEK_SET) == -1) {
      perror("error in fseek");
      return;
    }
    if (fwrite(buffer, 1, size, fp) != size) perror("error in fwrite");
    // Each completed write reaches the host file at once, so a killed program loses nothing.
    fflush(fp);
  }
  else if (eeprom) {
    size_t n = clipToImage(address, size);
    if (n < size) fprintf(stderr, "error in fwrite: address beyond the image\n");
    memcpy(eeprom + address, buffer, n);
  }
  // The observer is called after every write request, even one that failed or was clipped.
  if (eepromWriteObserver) eepromWriteObserver();
}

void eepromReadBlock(uint8_t *buffer, size_t address, size_t size)
{
  assert(size);
  // assert vanishes under NDEBUG; this check keeps a zero size harmless there too.
  if (size == 0) return;
  readFromImage(buffer, address, size);
}

static void performTransfer()
{
  assert(eeprom_buffer_size);
  if (eeprom_read_operation)
    readFromImage(eeprom_buffer_data, eeprom_pointer, eeprom_buffer_size);
  else
    writeToImage(eeprom_buffer_data, eeprom_pointer, eeprom_buffer_size);
  // The flag is set only after the data has moved, so a poller never sees a half-done transfer.
  eepromTransferComplete = 1;
}

static void eepromTransmitData(size_t address, uint8_t *buffer, size_t size, bool read)
{
  assert(size);
  if (size == 0) return;
  eeprom_pointer = (uint32_t)address;
  eeprom_buffer_data = buffer;
  eeprom_buffer_size = (int32_t)size;
  eeprom_read_operation = read;
  // The flag is cleared before the post, so the thread finds the request pending when it wakes.
  eepromTransferComplete = 0;
  // Without the thread the transfer is already complete when the start call returns.
  if (eeprom_thread_started)
    sem_post(&eeprom_write_sem);
  else
    performTransfer();
}

void eepromStartWrite(uint8_t *buffer, size_t address, size_t size)
{
  eepromTransmitData(address, buffer, size, false);
}

void eepromStartRead(uint8_t *buffer, size_t address, size_t size)
{
  eepromTransmitData(address, buffer, size, true);
}

void eepromWriteBlock(uint8_t *buffer, size_t address, size_t size)
{
  eepromStartWrite(buffer, address, size);
  while (!eepromIsTransferComplete()) usleep(1000);
}

uint8_t eepromIsTransferComplete()
{
  return eepromTransferComplete;
}

uint8_t eepromReadStatus()
{
  return 1;
}

static void *eeprom_thread_function(void *)
{
  while (true) {
    // A wait broken by a signal is retried; any other failure ends the thread.
    if (sem_wait(&eeprom_write_sem) != 0 && errno != EINTR) break;
    if (!eeprom_thread_running) break;
    // The stop post arrives with nothing pending, so this test keeps it from running a stale
    // request.
    if (eepromTransferComplete == 0) performTransfer();
  }
  return nullptr;
}

void startEepromThread(const char *filename)
{
  // Restarting first stops a running thread and closes the old image.
  stopEepromThread();
  eepromOpenImage(filename);
  // The count starts at 0, so the thread sleeps until the first request or stop.
  sem_init(&eeprom_write_sem, 0, 0);
  // Set before the thread exists, so that a stop right after the start cannot be missed.
  eeprom_thread_running = true;
  eeprom_thread_started = true;
  if (pthread_create(&eeprom_thread_pid, nullptr, eeprom_thread_function, nullptr) != 0) {
    perror("error in pthread_create");
    eeprom_thread_running = false;
    eeprom_thread_started = false;
    sem_destroy(&eeprom_write_sem);
    return;
  }
  pthread_setname_np(eeprom_thread_pid, "eeprom");
}

void stopEepromThread()
{
  if (eeprom_thread_started) {
    eeprom_thread_running = false;
    // The post wakes the thread so that it sees eeprom_thread_running cleared and exits before the
    // join.
    sem_post(&eeprom_write_sem);
    pthread_join(eeprom_thread_pid, nullptr);
    sem_destroy(&eeprom_write_sem);
    eeprom_thread_started = false;
  }
  // The image is closed even when no thread was started.
  eepromCloseImage();
}
