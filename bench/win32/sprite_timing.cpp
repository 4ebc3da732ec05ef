// Sprites: 1,024 calls of each export at random places on a 640 x 480
// destination (some cut by its edges), for square sprites of 1 to 64 pixels
// a side, in nanoseconds a call beside FastBlt of the same sprites. Here the
// cost of each call's opening and of the rows shorter than a vector register
// shows, which the whole-image rows hide.
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/win32/timing.h"

namespace {

constexpr int kCalls = 1024;

struct Place {
  int x, y, srcX, srcY;
};

// Destination places from -side / 2 to past the far edge by side / 2, so
// that sprites near an edge are cut; source places anywhere inside.
std::vector<Place> Places(int side, int w, int h) {
  std::vector<Place> places(kCalls);
  unsigned v = 12345u + static_cast<unsigned>(side);
  auto next = [&v](int range) {
    v = v * 1103515245u + 12345u;
    return static_cast<int>((v >> 8) % static_cast<unsigned>(range));
  };
  for (Place& p : places) {
    p.x = next(w) - side / 2;
    p.y = next(h) - side / 2;
    p.srcX = next(w - side + 1);
    p.srcY = next(h - side + 1);
  }
  return places;
}

// Nanoseconds a call: the 1,024 calls repeated for at least 20 ms.
double NsPerCall(const std::vector<Place>& places, const std::function<void(const Place&)>& call) {
  for (const Place& p : places) call(p);  // warm the caches
  long long rounds = 0;
  const double start = qxtiming::Seconds();
  double elapsed = 0;
  do {
    for (const Place& p : places) call(p);
    ++rounds;
    elapsed = qxtiming::Seconds() - start;
  } while (elapsed < 0.02);
  return elapsed * 1e9 / (static_cast<double>(rounds) * kCalls);
}

}  // namespace

QX_TIMING(SpriteTiming) {
  if (run.size().width != 640) return;  // one destination size is enough
  DibSurface dst, a, b, mask, keyed;
  run.Surface(&dst, 24, 1);
  run.Surface(&a, 24, 2);
  run.Surface(&b, 24, 3);
  run.Surface(&mask, 24, 4);
  run.Surface(&keyed, 24, 5);
  // Every third pixel of the keyed source black.
  const int w = run.size().width, h = run.size().height;
  for (long i = 0; i < static_cast<long>(w) * h; i += 3) {
    const long row = i / w, col = i % w;
    BYTE* p = keyed.pixels + row * BytesPerLine(&keyed.info->bmiHeader) + 3 * col;
    p[0] = p[1] = p[2] = 0;
  }
  using Call = std::function<void(const Place&, int)>;
  const struct {
    const char* name;
    bool bothPaths;  // the MMX path and the plain path, else its one path (plain)
    Call call;
  } rows[] = {
      {"AlphaBlendBlt", true,
       [&](const Place& p, int s) {
         AlphaBlendBlt(&dst, p.x, p.y, s, s, &a, p.srcX, p.srcY, &b, p.srcX, p.srcY, 100);
       }},
      {"FillAlpha", true,
       [&](const Place& p, int s) { FillAlpha(&dst, p.x, p.y, s, s, RGB(200, 40, 90), 100); }},
      {"MaskAlphaBlt2", true,
       [&](const Place& p, int s) {
         MaskAlphaBlt2(&dst, p.x, p.y, s, s, &a, p.srcX, p.srcY, &mask, p.srcX, p.srcY, 200);
       }},
      {"MaskTimeAlphaBlt", true,
       [&](const Place& p, int s) {
         MaskTimeAlphaBlt(&dst, p.x, p.y, s, s, &a, p.srcX, p.srcY, &b, p.srcX, p.srcY, &mask,
                          p.srcX, p.srcY, 300);
       }},
      {"MaskKeyBlt", false,
       [&](const Place& p, int s) {
         MaskKeyBlt(&dst, p.x, p.y, s, s, &a, p.srcX, p.srcY, &mask, p.srcX, p.srcY, 128);
       }},
      {"ColorKeyBlt", false,
       [&](const Place& p, int s) { ColorKeyBlt(&dst, p.x, p.y, s, s, &keyed, p.srcX, p.srcY); }},
      {"ColorKeyBlt2", false,
       [&](const Place& p, int s) {
         ColorKeyBlt2(&dst, p.x, p.y, s, s, &keyed, p.srcX, p.srcY, 128);
       }},
  };
  for (int side : {1, 2, 4, 8, 12, 16, 24, 32, 48, 64}) {
    const std::vector<Place> places = Places(side, w, h);
    SetUsageMMX(1);
    const double fast = NsPerCall(
        places, [&](const Place& p) { FastBlt(&dst, p.x, p.y, side, side, &a, p.srcX, p.srcY); });
    printf("%-6s %-28s %5dx%-5d %-6s %9.1f ns %9s\n", qxtiming::Table(), "sprite FastBlt", side,
           side, "mmx", fast, "1.00");
    for (const auto& r : rows)
      for (int mmx = r.bothPaths ? 1 : 0; mmx >= 0; --mmx) {
        SetUsageMMX(mmx);
        const double ns = NsPerCall(places, [&](const Place& p) { r.call(p, side); });
        printf("%-6s %-28s %5dx%-5d %-6s %9.1f ns %9.2f\n", qxtiming::Table(),
               (std::string("sprite ") + r.name).c_str(), side, side, mmx ? "mmx" : "plain", ns,
               ns / fast);
      }
    fflush(stdout);
  }
  SetUsageMMX(1);
  DeleteBitmapData(&dst);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
  DeleteBitmapData(&mask);
  DeleteBitmapData(&keyed);
}
