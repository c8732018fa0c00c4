#pragma once
// Finds where a field of a packed record is stored: set it to all ones in a zeroed record
// and look which bits changed.

#include <cstdint>
#include <cstring>

// Fields are filled with all ones on purpose.
#pragma GCC diagnostic ignored "-Woverflow"

struct BitSpan {
  int first;
  int width;
};

template <class Record, class Setter>
BitSpan spanOf(Setter set)
{
  static Record r;  // records can be large; keep them off the stack
  memset(&r, 0, sizeof(r));
  set(r);
  const uint8_t *b = reinterpret_cast<const uint8_t *>(&r);
  int first = -1, last = -1;
  for (int bit = 0; bit < int(sizeof(r) * 8); bit++) {
    if (b[bit / 8] & (1 << (bit % 8))) {
      if (first < 0) first = bit;
      last = bit;
    }
  }
  return {first, first < 0 ? 0 : last - first + 1};
}

struct FieldCase {
  const char *name;
  BitSpan span;
};

#define FIELD(rec, f) \
  FieldCase { #rec "." #f, spanOf<rec>([](rec &r) { r.f = ~0; }) }

// One expected position: the field, its first bit and its width.
struct FieldPosition {
  FieldCase actual;
  int bit;
  int width;
};

#define EXPECT_FIELD_POSITIONS(cases)            \
  for (const auto &c : cases) {                  \
    SCOPED_TRACE(c.actual.name);                 \
    EXPECT_EQ(c.actual.span.first, c.bit);       \
    EXPECT_EQ(c.actual.span.width, c.width);     \
  }
