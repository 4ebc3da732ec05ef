// The timing host: each *_timing.cpp registers rows with QX_TIMING; every row
// runs at 640 x 480 and 1920 x 1080 on DIB sections made by the DLL and prints
// the median megapixels per second of its rounds, beside memcpy of the same
// bytes re-timed in every round and GDI's closest call.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "qx_utility.h"

namespace qxtiming {

struct Sizes {
  int width, height;
};

class Run {
 public:
  Run(HDC screen, Sizes size) : screen_(screen), size_(size) {}
  Sizes size() const { return size_; }
  HDC screen() const { return screen_; }
  // A 24-bit (or 8-bit) DIB section from BufferDIBSection with seeded pixels.
  void Surface(DibSurface* s, int bitCount, unsigned seed) const;
  // Times `call` (one blit of `pixels` pixels) in 3 rounds or more, memcpy
  // re-timed after each, and prints a row of medians:
  //   table  name  size  path  Mpx/s  spread  memcpy  xmemcpy  xbaseline
  // `baseline` is the Mpx/s of the alternative a host would use (0: none);
  // the result is the median Mpx/s.
  double Measure(const std::string& name, const char* path, long long pixels,
                 const std::function<void()>& call, double baseline = 0) const;
  // Mpx/s of memcpy over the bytes of one 24-bit image of this size.
  double MemcpyRate() const;

 private:
  HDC screen_;
  Sizes size_;
};

// Masks as transitions have them. A dissolve: a 24-bit mask of short runs
// (1 to 8 pixels) of 0, of 255, of one grey and of noise, at random. A wipe:
// an 8-bit diagonal gradient.
void DissolveMask(DibSurface* mask, unsigned seed);
void GradientMask(DibSurface* mask);

// Seconds on the performance counter, and the name of the table of row loops
// this process runs ("best" when QX_CPU does not name one).
double Seconds();
const char* Table();

using TimingFn = void (*)(const Run&);
struct Registrar {
  Registrar(const char* name, TimingFn fn);
};

#define QX_TIMING(name)                                           \
  static void name(const qxtiming::Run&);                         \
  static const qxtiming::Registrar name##_registrar(#name, name); \
  static void name(const qxtiming::Run& run)

}  // namespace qxtiming
