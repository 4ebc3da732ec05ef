#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "bench/win32/timing.h"

namespace qxtiming {
namespace {

struct Entry {
  const char* name;
  TimingFn fn;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

double Seconds() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Repeats the call until 0.2 s have passed and returns calls per second.
double CallsPerSecond(const std::function<void()>& call) {
  call();  // warm caches and page in the surfaces
  long long n = 0;
  const double start = Seconds();
  double elapsed = 0;
  do {
    call();
    ++n;
    elapsed = Seconds() - start;
  } while (elapsed < 0.2);
  return static_cast<double>(n) / elapsed;
}

}  // namespace

Registrar::Registrar(const char* name, TimingFn fn) { Entries().push_back(Entry{name, fn}); }

void Run::Surface(DibSurface* s, int bitCount, unsigned seed) const {
  memset(s, 0, sizeof *s);
  RGBQUAD table[256];
  unsigned v = seed;
  for (RGBQUAD& c : table) {
    v = v * 1103515245u + 12345u;
    c = RGBQUAD{static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24),
                0};
  }
  if (!BufferDIBSection(screen_, size_.width, size_.height, bitCount, table, s)) {
    fprintf(stderr, "BufferDIBSection failed\n");
    exit(1);
  }
  const size_t bytes = static_cast<size_t>(BytesPerLine(&s->info->bmiHeader)) * size_.height;
  for (size_t i = 0; i < bytes; ++i)
    s->pixels[i] = static_cast<BYTE>((v = v * 1103515245u + 12345u) >> 16);
}

double Run::MemcpyRate() const {
  const size_t bytes = static_cast<size_t>((size_.width * 3 + 3) & ~3) * size_.height;
  std::vector<BYTE> a(bytes, 1), b(bytes, 2);
  const double perSecond = CallsPerSecond([&] { memcpy(a.data(), b.data(), bytes); });
  return perSecond * size_.width * size_.height * 1e-6;
}

double Run::Measure(const std::string& name, const char* path, long long pixels,
                    const std::function<void()>& call, double baseline) const {
  const double rate = CallsPerSecond(call) * static_cast<double>(pixels) * 1e-6;
  const double limit = MemcpyRate();
  char against[32] = "-";
  if (baseline > 0) snprintf(against, sizeof against, "%.2f", rate / baseline);
  printf("%-28s %5dx%-5d %-6s %9.1f %9.2f %9s\n", name.c_str(), size_.width, size_.height, path,
         rate, rate / limit, against);
  fflush(stdout);
  return rate;
}

}  // namespace qxtiming

int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  HDC screen = GetDC(nullptr);
  printf("%-28s %-11s %-6s %9s %9s %9s\n", "operation", "size", "path", "Mpx/s", "xmemcpy",
         "xbaseline");
  const qxtiming::Sizes sizes[] = {{640, 480}, {1920, 1080}};
  for (const auto& entry : qxtiming::Entries()) {
    if (only != nullptr && strstr(entry.name, only) == nullptr) continue;
    for (const qxtiming::Sizes& size : sizes) entry.fn(qxtiming::Run(screen, size));
  }
  ReleaseDC(nullptr, screen);
  return 0;
}
