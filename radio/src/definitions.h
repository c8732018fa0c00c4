#pragma once
// Small helpers shared by every part of the firmware.

#include <cstddef>
#include <cstdint>

#define PACKED __attribute__((packed))

#define DIM(arr) (sizeof(arr) / sizeof((arr)[0]))

template <class T>
constexpr T limit(T lo, T val, T hi)
{
  return val < lo ? lo : (val > hi ? hi : val);
}

template <class T>
constexpr T min_(T a, T b)
{
  return a < b ? a : b;
}

template <class T>
constexpr T max_(T a, T b)
{
  return a > b ? a : b;
}

// Copy of a fixed-length record name into a NUL-terminated buffer of n+1 bytes.
#define ZLEN(s) (sizeof(s))
