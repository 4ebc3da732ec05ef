#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/win32/timing.h"

namespace qxtiming {
namespace {

struct Entry {
  const char* name;
  TimingFn fn;
};

std::vector<Entry>& Entries() {
  // Built on the first call, so a Registrar that is a global in another source file can append
  // whatever the order of static initialisation.
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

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

namespace {

// Repeats the call until 0.2 s have passed and returns calls per second.
double CallsPerSecond(const std::function<void()>& call) {
  call();  // warm caches and page in the surfaces
  long long n = 0;
  const double start = Seconds();
  double elapsed = 0;
  // The clock is read after every call, so at least one call counts and the last may overrun:
  // calls of 0.15 s stop at n = 2, elapsed 0.3, about 6.7 per second.
  do {
    call();
    ++n;
    elapsed = Seconds() - start;
  } while (elapsed < 0.2);
  return static_cast<double>(n) / elapsed;
}

}  // namespace

// The table of row loops this process runs: the DLL reads QX_CPU at attach.
const char* Table() {
  const char* table = getenv("QX_CPU");
  return table != nullptr ? table : "best";
}

namespace {

// The tables to run, as tools/bench.sh names them from the library's list
// (QX_TABLES, separated by spaces); none when it is not set.
std::vector<std::string> Tables() {
  std::vector<std::string> tables;
  const char* list = getenv("QX_TABLES");
  std::string name;
  for (const char* p = list != nullptr ? list : "";; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!name.empty()) tables.push_back(name);
      name.clear();
      if (*p == '\0') break;
    } else {
      name += *p;
    }
  }
  return tables;
}

// Rounds of every row: QX_BENCH_ROUNDS, at least 3.
int Rounds() {
  const char* value = getenv("QX_BENCH_ROUNDS");
  const int rounds = value != nullptr ? atoi(value) : 3;
  return rounds < 3 ? 3 : rounds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs this program once more for each table, one after the other, with
// QX_CPU naming it; the rows come out on the same console. Without QX_TABLES
// the rows run here, on the table the DLL chose.
int RunEveryTable(int argc, char** argv) {
  std::string command = "\"" + std::string(argv[0]) + "\"";
  for (int i = 1; i < argc; ++i) command += " \"" + std::string(argv[i]) + "\"";
  for (const std::string& table : Tables()) {
    SetEnvironmentVariableA("QX_CPU", table.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    fflush(stdout);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
      fprintf(stderr, "could not start the %s run\n", table.c_str());
      return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  SetEnvironmentVariableA("QX_CPU", nullptr);
  return 0;
}

}  // namespace

Registrar::Registrar(const char* name, TimingFn fn) { Entries().push_back(Entry{name, fn}); }

void Run::Surface(DibSurface* s, int bitCount, unsigned seed) const {
  memset(s, 0, sizeof *s);
  RGBQUAD table[256];
  unsigned v = seed;
  // The low byte of v is left out because the low bits of such a generator repeat after a few
  // steps. The same seed gives the same colours and pixels in every run.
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

void DissolveMask(DibSurface* mask, unsigned seed) {
  const BITMAPINFOHEADER& h = mask->info->bmiHeader;
  const int stride = BytesPerLine(&h);
  unsigned v = seed;
  auto next = [&v] { return (v = v * 1103515245u + 12345u) >> 16; };
  for (int y = 0; y < h.biHeight; ++y) {
    BYTE* row = mask->pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < h.biWidth;) {
      const unsigned kind = next() % 4, grey = next() % 256;
      for (int run = 1 + static_cast<int>(next() % 8); run > 0 && x < h.biWidth; --run, ++x)
        for (int k = 0; k < 3; ++k)
          row[3 * x + k] = static_cast<BYTE>(kind == 0   ? 0
                                             : kind == 1 ? 255
                                             : kind == 2 ? grey
                                                         : next());
    }
  }
}

void GradientMask(DibSurface* mask) {
  const BITMAPINFOHEADER& h = mask->info->bmiHeader;
  const int stride = BytesPerLine(&h);
  for (int y = 0; y < h.biHeight; ++y)
    for (int x = 0; x < h.biWidth; ++x)
      mask->pixels[static_cast<size_t>(y) * stride + x] =
          static_cast<BYTE>((x + y) * 255 / (h.biWidth + h.biHeight));
}

double Run::MemcpyRate() const {
  const size_t bytes = static_cast<size_t>((size_.width * 3 + 3) & ~3) * size_.height;
  std::vector<BYTE> a(bytes, 1), b(bytes, 2);
  const double perSecond = CallsPerSecond([&] { memcpy(a.data(), b.data(), bytes); });
  return perSecond * size_.width * size_.height * 1e-6;
}

// Each round times the call and then memcpy of one image beside it, so a
// machine that slows down between rounds moves both; the row gives the
// median rate, the spread of the rounds' rates around it, the median memcpy
// rate and the median of the rounds' ratios to it.
double Run::Measure(const std::string& name, const char* path, long long pixels,
                    const std::function<void()>& call, double baseline) const {
  // QX_ROWS keeps the rows whose name holds it.
  const char* rows = getenv("QX_ROWS");
  if (rows != nullptr && name.find(rows) == std::string::npos) return 0;
  std::vector<double> rates, limits, ratios;
  for (int round = 0; round < Rounds(); ++round) {
    rates.push_back(CallsPerSecond(call) * static_cast<double>(pixels) * 1e-6);
    limits.push_back(MemcpyRate());
    ratios.push_back(rates.back() / limits.back());
  }
  const double rate = Median(rates);
  const double spread = 100 *
                        (*std::max_element(rates.begin(), rates.end()) -
                         *std::min_element(rates.begin(), rates.end())) /
                        rate;
  char against[32] = "-";
  if (baseline > 0) snprintf(against, sizeof against, "%.2f", rate / baseline);
  printf("%-6s %-30s %5dx%-5d %-6s %9.1f %6.0f%% %9.0f %8.2f %9s\n", Table(), name.c_str(),
         size_.width, size_.height, path, rate, spread, Median(limits), Median(ratios), against);
  fflush(stdout);
  return rate;
}

}  // namespace qxtiming

int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  if (getenv("QX_CPU") == nullptr) {
    printf("medians of %d rounds a row; spread: (slowest to fastest round) / median\n",
           qxtiming::Rounds());
    printf("%-6s %-30s %-11s %-6s %9s %7s %9s %8s %9s\n", "table", "operation", "size", "path",
           "Mpx/s", "spread", "memcpy", "xmemcpy", "xbaseline");
    if (!qxtiming::Tables().empty()) return qxtiming::RunEveryTable(argc, argv);
  }
  HDC screen = GetDC(nullptr);
  const qxtiming::Sizes sizes[] = {{640, 480}, {1920, 1080}};
  for (const auto& entry : qxtiming::Entries()) {
    if (only != nullptr && strstr(entry.name, only) == nullptr) continue;
    for (const qxtiming::Sizes& size : sizes) entry.fn(qxtiming::Run(screen, size));
  }
  ReleaseDC(nullptr, screen);
  return 0;
}
