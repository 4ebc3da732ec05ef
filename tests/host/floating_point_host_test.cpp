// Hosts that unmask floating-point exceptions, as Pascal runtimes do (x87
// control word 0x1332, MXCSR 0x1900): every export that computes in floating
// point, with ordinary and extreme arguments, must return without a trap,
// leave both control registers and the exception flags as the host set them,
// and give what it gives a host that masks everything.
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/fpu_words.h"
#include "tests/support/surface_fixture.h"

namespace {

// Runs each case twice, first as a host that masks every floating-point exception and then as one
// that unmasks three of them, and compares the result bytes. RunUnder loads the host's words and
// hands the body a Run; the body makes its measured calls through Run::Call, which switches the
// registers around each one, and stores results with Keep. A vectored handler notes the first trap
// in a global that the test clears before each pass. A last test, outside the table, checks that
// exception flags neither leak out nor get lost.
constexpr uint16_t kPascalControl = 0x1332;  // IM, ZM, OM unmasked; 64-bit precision
constexpr uint32_t kPascalMxcsr = 0x1900;    // IM, ZM, OM unmasked
// The six exception mask bits of the x87 control word. Or-ed into 0x1332 they give 0x133F, the
// same host with everything masked and its precision unchanged.
constexpr uint16_t kMasked = 0x003F;
constexpr uint32_t kSseMasked = 0x1F80;
// Everything masked and 53-bit precision, where the host's word has 64-bit.
constexpr uint16_t kOwnControl = 0x027F;  // the test program's own x87 settings

using qxtest::HasSse;
using qxtest::LoadFpu;
using qxtest::ReadFpu;
using FpuState = qxtest::FpuWords;

std::string Describe(const FpuState& s) {
  char text[80];
  snprintf(text, sizeof text, "x87 control %04x flags %02x, MXCSR %08lx", s.control, s.flags,
           static_cast<unsigned long>(s.mxcsr));
  return text;
}

// A trap that escapes the library is recorded, and the program goes on with
// every exception masked, so one faulty export is reported, not fatal.
DWORD trapped = 0;

// Sees every exception in the process ahead of the frame-based handlers, so it passes on those
// that are not floating point. Continuing runs the trapping instruction again, and it would trap
// without end if the saved context were not masked first.
LONG CALLBACK CatchFloatTrap(EXCEPTION_POINTERS* e) {
  const DWORD code = e->ExceptionRecord->ExceptionCode;
  // The x87 codes run without a gap from denormal operand to underflow, so a range test covers
  // them; SSE traps have codes of their own.
  const bool x87 = code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW;
  const bool sse = code == STATUS_FLOAT_MULTIPLE_FAULTS || code == STATUS_FLOAT_MULTIPLE_TRAPS;
  if (!x87 && !sse) return EXCEPTION_CONTINUE_SEARCH;
  // Keeps the first code, since later traps may only follow from it.
  if (trapped == 0) trapped = code;
  CONTEXT* c = e->ContextRecord;
  c->FloatSave.ControlWord |= kMasked;
  // Clears the exception, stack fault and summary bits (0 to 7) and the busy bit 15, so no pending
  // exception is raised again. The stack top and condition codes stay, as the interrupted code
  // still needs them.
  c->FloatSave.StatusWord &= ~0x80FFu;
  // The same registers in the FXSAVE image: control, status, MXCSR.
  BYTE* fx = c->ExtendedRegisters;
  // Both images must agree, since either may be the one the system loads back.
  uint16_t word;
  memcpy(&word, fx, 2);
  word |= kMasked;
  memcpy(fx, &word, 2);
  memcpy(&word, fx + 2, 2);
  word &= ~0x80FFu;
  memcpy(fx + 2, &word, 2);
  uint32_t mxcsr;
  memcpy(&mxcsr, fx + 24, 4);
  // Sets the six mask bits and clears the six sticky flags below them.
  mxcsr = (mxcsr | kSseMasked) & ~0x3Fu;
  memcpy(fx + 24, &mxcsr, 4);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// What one run of a case gave: the result bytes, and the first call after
// which the registers differed from what the host had set.
struct Outcome {
  std::vector<uint8_t> bytes;
  // Empty while no call has changed the registers; changedTo means something only when this names
  // a call.
  std::string changedBy;
  FpuState changedTo;
};

class Run {
 public:
  explicit Run(FpuState host) : host_(host) {}
  // One export call under the host's settings, which must be the same
  // afterwards; the test's own work runs under its usual masked settings.
  template <class F>
  void Call(const char* name, F&& call) {
    LoadFpu(host_.control, host_.mxcsr);
    call();
    // Read at once, before other code can raise a flag. The test's own settings return before the
    // comparison and the string assignment, so those run masked.
    const FpuState now = ReadFpu();
    LoadFpu(kOwnControl, kSseMasked);
    // Each call starts from freshly loaded host words, so a change made by one does not spread to
    // the next; only the first is reported.
    if (!(now == host_) && out_.changedBy.empty()) {
      out_.changedBy = name;
      out_.changedTo = now;
    }
  }
  template <class T>
  void Keep(const T& value) {
    // Raw bytes make the comparison exact: 0 and -0 differ, and a NaN equals one with the same
    // bits. T must be a plain value without padding.
    Keep(&value, sizeof value);
  }
  void Keep(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out_.bytes.insert(out_.bytes.end(), b, b + n);
  }
  // A large block as a 64-bit FNV-1a hash.
  void KeepHash(const uint8_t* p, size_t n) {
    // A 4096 x 4096 surface at 24 bits has about 50 million bytes, of which the outcome gets only
    // this 8-byte value. The unsigned multiplication is meant to wrap.
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    Keep(h);
  }
  Outcome& outcome() { return out_; }

 private:
  FpuState host_;
  Outcome out_;
};

using Body = std::function<void(Run&)>;

Outcome RunUnder(uint16_t control, uint32_t mxcsr, const Body& body) {
  // As the registers read back (the x87 keeps its reserved bit 6 set).
  LoadFpu(control, mxcsr);
  const FpuState host = ReadFpu();
  LoadFpu(kOwnControl, kSseMasked);
  Run run(host);
  // Starts both passes from the same rand sequence, as different random numbers would look like a
  // floating-point difference.
  srand(7);
  body(run);
  return run.outcome();
}

struct Case {
  const char* name;
  Body body;
};

// Splines: a curve through the given knots, its coefficients and values.
void Spline(Run& r, const std::vector<float>& x, const std::vector<float>& y,
            const std::vector<float>& at) {
  QX_LOCAL_PROC(InitSpline);
  QX_LOCAL_PROC(BuildSpline);
  QX_LOCAL_PROC(CalcSpline);
  QX_LOCAL_PROC(DeleteSpline);
  SplineCurve curve = {};
  // n counts segments, one fewer than the knots: five knots give n = 4 and four of each
  // coefficient. InitSpline must run before the knots are copied into the curve.
  const int n = static_cast<int>(x.size()) - 1;
  ASSERT_EQ(InitSpline(&curve, n), 1);
  memcpy(curve.knotX, x.data(), x.size() * sizeof(float));
  memcpy(curve.knotY, y.data(), y.size() * sizeof(float));
  r.Call("BuildSpline", [&] { BuildSpline(&curve); });
  r.Keep(curve.coefB, n * sizeof(float));
  r.Keep(curve.coefC, n * sizeof(float));
  r.Keep(curve.coefD, n * sizeof(float));
  for (float t : at) {
    float v = 0;
    r.Call("CalcSpline", [&] { v = CalcSpline(&curve, t); });
    r.Keep(v);
  }
  DeleteSpline(&curve);
}

const float kInf = INFINITY;
const float kNan = NAN;

std::vector<float> WideKnots() {
  std::vector<float> x;
  // Thirteen rising knots. The outer ones fit a float but their squares, 1e-60 and 1e60, do not.
  for (int e = -30; e <= 30; e += 5) x.push_back(static_cast<float>(pow(10.0, e)));
  return x;
}

void Revise(Run& r, double hue, double saturation) {
  QX_LOCAL_PROC(ReviseHSB);
  qxtest::TestSurface s(16, 8, 24, 3);
  r.Call("ReviseHSB", [&] { ReviseHSB(s.get(), 0, 0, 16, 8, hue, saturation, 0.0, 0); });
  // Works on what the first call left, in an inner rectangle and with 1e30 as third amount, so
  // even the ordinary case has an extreme argument.
  r.Call("ReviseHSB absolute",
         [&] { ReviseHSB(s.get(), 1, 1, 7, 5, hue, saturation, 1e30, 1); });
  r.Keep(s.Bytes(), s.Size());
}

void Scale(Run& r, int dstW, int dstH, int srcW, int srcH) {
  QX_LOCAL_PROC(BilinearBlt);
  qxtest::TestSurface dst(dstW, dstH, 24, 1), src(srcW, srcH, 24, 2);
  r.Call("BilinearBlt",
         [&] { BilinearBlt(dst.get(), 0, 0, dstW, dstH, src.get(), 0, 0, srcW, srcH); });
  r.KeepHash(dst.Bytes(), dst.Size());
}

void Ellipses(Run& r, int x, int y, int w, int h) {
  QX_LOCAL_PROC(ColorEllipse);
  QX_LOCAL_PROC(ImageEllipse);
  qxtest::TestSurface dst(64, 48, 24, 1), src(64, 48, 24, 2), mask(64, 48, 24, 3);
  r.Call("ColorEllipse",
         [&] { ColorEllipse(dst.get(), x, y, w, h, RGB(200, 30, 90), nullptr, 0, 0, 256); });
  r.Call("ColorEllipse masked",
         [&] { ColorEllipse(dst.get(), x, y, w, h, RGB(20, 130, 9), mask.get(), x, y, 100); });
  // The source and mask origins follow the box, so a box starting at -8388608 gives all three
  // surfaces the same negative origin. The three draws pile up on one destination, which is kept
  // once.
  r.Call("ImageEllipse",
         [&] { ImageEllipse(dst.get(), x, y, w, h, src.get(), x, y, mask.get(), x, y, 77); });
  r.Keep(dst.Bytes(), dst.Size());
}

struct Powder {
  // The cases fill these by position, so moving a field would silently change what their numbers
  // mean.
  int sizeStart, sizeEnd, life, decayBase, speed;
  double direction, accelScale;
  int spread, scatter;
  unsigned jitter;
};

void Particles(Run& r, const Powder& p, double drift, double accel) {
  QX_LOCAL_PROC(ptc_SetCondition);
  QX_LOCAL_PROC(ptc_CreatePowder);
  QX_LOCAL_PROC(ptc_Create);
  QX_LOCAL_PROC(ptc_Move);
  QX_LOCAL_PROC(ptc_RenderColorParticle);
  QX_LOCAL_PROC(ptc_RenderImageParticle);
  QX_LOCAL_PROC(ptc_ColorEraseParticle);
  QX_LOCAL_PROC(ptc_DeleteParticleMatters);
  // Each pair gets both signs: an infinite drift passes +inf and -inf in one call.
  r.Call("ptc_SetCondition", [&] { ptc_SetCondition(drift, -drift, accel, -accel, 0); });
  ParticleMatters* set = nullptr;
  r.Call("ptc_CreatePowder", [&] {
    set = ptc_CreatePowder(PTC_EMIT_ALL | PTC_SCATTER_DIR, 0, 32, 24, 12, p.sizeStart, p.sizeEnd,
                           p.life, p.decayBase, p.speed, p.direction, p.spread, p.accelScale,
                           p.scatter, 100, 3, 5, p.jitter, p.jitter);
  });
  ASSERT_NE(set, nullptr);
  qxtest::TestSurface dst(64, 48, 24, 1), src(64, 48, 24, 2);
  // Every step goes on from the particles and pixels of the one before, so a small difference
  // early on carries through to the bytes kept at the end.
  for (unsigned step = 0; step < 4; ++step) {
    int moved = 0;
    r.Call("ptc_Create", [&] { ptc_Create(16, set); });
    r.Call("ptc_Move", [&] { moved = ptc_Move(16, set); });
    r.Keep(moved);
    r.Call("ptc_RenderColorParticle",
           [&] { ptc_RenderColorParticle(dst.get(), set, RGB(1, 2, 3), nullptr, 1); });
    r.Call("ptc_RenderImageParticle", [&] {
      ptc_RenderImageParticle(set, dst.get(), 1, 1, src.get(), 0, 0, nullptr, 0, 0, 1);
    });
    r.Call("ptc_ColorEraseParticle",
           [&] { ptc_ColorEraseParticle(40, set, dst.get(), RGB(9, 8, 7), nullptr, nullptr); });
  }
  // The particle records are kept besides the pixels, so a difference that never reached the
  // surface still shows. This must come before the set is deleted.
  r.Keep(set->particles, set->count * sizeof(Particle));
  r.Keep(dst.Bytes(), dst.Size());
  ptc_DeleteParticleMatters(set);
  // The condition was set apart from any particle set, so it is zeroed for the passes and cases
  // that follow.
  ptc_SetCondition(0, 0, 0, 0, 0);
}

void Blocks(Run& r, int right, int bottom, int half, double direction) {
  QX_LOCAL_PROC(ptc_CreateBltPowder);
  QX_LOCAL_PROC(ptc_ImageEraseParticle);
  QX_LOCAL_PROC(ptc_DeleteParticleMatters);
  ParticleMatters* set = nullptr;
  r.Call("ptc_CreateBltPowder", [&] {
    set = ptc_CreateBltPowder(PTC_LAYOUT_TOP, 1, 0, 0, right, bottom, 1000, half, 0, 255, 10,
                              INT_MAX, direction, 180, 1e30, 0, 100, 0, 0, 0, 0);
  });
  // No set is an acceptable result as long as both passes agree. Keeping the flag also stops the
  // outcome from being empty, which the test would reject.
  r.Keep(set != nullptr);
  if (set == nullptr) return;
  r.Keep(set->count);
  qxtest::TestSurface dst(64, 48, 24, 1), src(64, 48, 24, 2), blocks(64, 48, 24, 3);
  r.Call("ptc_ImageEraseParticle", [&] {
    ptc_ImageEraseParticle(30, set, dst.get(), src.get(), nullptr, blocks.get());
  });
  r.Keep(set->particles, set->count * sizeof(Particle));
  r.Keep(dst.Bytes(), dst.Size());
  ptc_DeleteParticleMatters(set);
}

const Case kCases[] = {
    {"spline, ordinary",
     [](Run& r) {
       // -2 and 11 lie outside the knots, 0 and 7 on the first and last.
       Spline(r, {0, 1, 2, 4, 7}, {0, 3, -1, 2, 5}, {-2, 0, 0.5f, 3, 7, 11});
     }},
    {"spline through +-1e30",
     [](Run& r) { Spline(r, {0, 1, 2, 3}, {1e30f, -1e30f, 1e30f, 0}, {0.5f, 1.5f, 2.5f, -4, 9}); }},
    {"spline on knots from 1e-30 to 1e30",
     [](Run& r) {
       // The values are the knots reversed, so the first segment falls by about 1e30 over a width
       // of about 1e-25, a slope near 1e55 that no float holds.
       const std::vector<float> x = WideKnots();
       Spline(r, x, std::vector<float>(x.rbegin(), x.rend()), {1e-20f, 1e10f, 3e29f, 1e30f});
     }},
    {"spline with coincident knots",
     [](Run& r) { Spline(r, {0, 0, 0, 1}, {1e30f, -1e30f, 2, 3}, {0, 1e-6f, 0.5f}); }},
    {"spline evaluated at +-inf and NaN",
     [](Run& r) { Spline(r, {0, 1, 2, 4}, {0, 3, -1, 2}, {kInf, -kInf, kNan, -kNan, 1e30f}); }},
    {"ReviseHSB, ordinary", [](Run& r) { Revise(r, 0.3, 0.5); }},
    {"ReviseHSB, lower saturation", [](Run& r) { Revise(r, -0.7, -0.4); }},
    {"ReviseHSB, +-1e30", [](Run& r) { Revise(r, 1e30, -1e30); }},
    {"ReviseHSB, inf and NaN", [](Run& r) { Revise(r, INFINITY, NAN); }},
    {"BilinearBlt 1x1 to 4096x4096", [](Run& r) { Scale(r, 4096, 4096, 1, 1); }},
    {"BilinearBlt 4096x4096 to 1x1", [](Run& r) { Scale(r, 1, 1, 4096, 4096); }},
    {"BilinearBlt 3x5 to 17x11", [](Run& r) { Scale(r, 17, 11, 3, 5); }},
    {"ellipses, ordinary", [](Run& r) { Ellipses(r, 5, 3, 40, 30); }},
    {"ellipses, huge boxes", [](Run& r) { Ellipses(r, -(1 << 23), -(1 << 23), 1 << 24, 1 << 24); }},
    {"ellipses, past the largest side",
     [](Run& r) { Ellipses(r, INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
    {"ellipses, flat and thin", [](Run& r) { Ellipses(r, -100, 20, 1 << 24, 1); }},
    {"particles, ordinary",
     [](Run& r) { Particles(r, {6, 1, 255, 40, 60, 30.0, 1.0, 45, 3, 2}, 1.5, 20.0); }},
    {"particles, constant size",
     [](Run& r) { Particles(r, {4, 4, 255, 40, 60, 0.0, 1.0, 90, 0, 1}, 0.0, 0.0); }},
    {"particles, largest speeds and sizes",
     [](Run& r) {
       // The size runs from INT_MAX to INT_MIN, a difference no int holds.
       Particles(r, {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 1e30, 1e30, INT_MAX, INT_MAX,
                     UINT_MAX / 2},
                 1e30, -1e30);
     }},
    {"particles, infinite conditions",
     [](Run& r) {
       Particles(r, {3, 1, 100, 1, INT_MAX, -1e30, -1e30, 10, 2, 0}, INFINITY, NAN);
     }},
    {"block powder, ordinary", [](Run& r) { Blocks(r, 64, 48, 4, 45.0); }},
    {"block powder, huge area", [](Run& r) { Blocks(r, INT_MAX, INT_MAX, 1, 1e30); }},
};

class UnmaskedHost : public testing::TestWithParam<size_t> {};

TEST_P(UnmaskedHost, NoTrapSameRegistersSameResults) {
  const Case& c = kCases[GetParam()];
  SCOPED_TRACE(c.name);
  // The 1 puts the handler at the front of the list, so it sees a trap before other vectored
  // handlers.
  PVOID handler = AddVectoredExceptionHandler(1, CatchFloatTrap);
  ASSERT_NE(handler, nullptr);
  trapped = 0;
  const Outcome masked = RunUnder(kPascalControl | kMasked, kSseMasked, c.body);
  // Copied out before the next pass clears it, so each trap is charged to its own host.
  const DWORD maskedTrap = trapped;
  trapped = 0;
  const Outcome unmasked = RunUnder(kPascalControl, kPascalMxcsr, c.body);
  const DWORD unmaskedTrap = trapped;
  // A failed ASSERT in a helper leaves only that helper, so the handler is still removed.
  RemoveVectoredExceptionHandler(handler);
  EXPECT_EQ(maskedTrap, 0u);
  EXPECT_EQ(unmaskedTrap, 0u) << "a floating-point trap escaped the library";
  EXPECT_EQ(masked.changedBy, "") << Describe(masked.changedTo);
  EXPECT_EQ(unmasked.changedBy, "") << Describe(unmasked.changedTo);
  // Compared as a truth value, so a failure does not print both byte vectors.
  EXPECT_TRUE(masked.bytes == unmasked.bytes) << "results differ from a masking host's";
  // Two passes that gave up early would compare equal; this catches them.
  EXPECT_FALSE(unmasked.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(FloatingPoint, UnmaskedHost,
                         testing::Range<size_t>(0, sizeof kCases / sizeof kCases[0]),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so the rest
                           // is dropped. The case names must still differ after that.
                           for (const char* p = kCases[info.param].name; *p; ++p)
                             if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// A host that masks exceptions and reads the flags afterwards keeps its own
// flags, and finds none of the library's added: the library's overflow and
// invalid operations stay inside the call.
TEST(FloatingPoint, HostFlagsSurviveAndLibraryFlagsStayInside) {
  QX_LOCAL_PROC(InitSpline);
  QX_LOCAL_PROC(BuildSpline);
  QX_LOCAL_PROC(CalcSpline);
  QX_LOCAL_PROC(DeleteSpline);
  SplineCurve curve = {};
  ASSERT_EQ(InitSpline(&curve, 2), 1);
  const float x[3] = {0, 1, 2}, y[3] = {1e30f, -1e30f, 1e30f};
  memcpy(curve.knotX, x, sizeof x);
  memcpy(curve.knotY, y, sizeof y);
  for (uint16_t hostFlags : {0x00, 0x04, 0x20}) {
    SCOPED_TRACE(hostFlags);
    const uint16_t control = 0x037F;
    // MXCSR flags can simply be loaded, and its zero-divide (0x04) and inexact (0x20) bits sit
    // where the x87 has them. The x87 flag needs a real operation, below.
    const uint32_t mxcsr = kSseMasked | (hostFlags & 0x3F);
    LoadFpu(control, mxcsr);
    if (hostFlags != 0) {
      // Raise the host's own x87 flag: divide by zero or inexact.
      volatile double one = 1.0, zero = 0.0, three = 3.0;
      // The volatile operands keep the division at run time, where it raises just the one flag.
      volatile double q = hostFlags == 0x04 ? one / zero : one / three;
      (void)q;
    }
    const FpuState before = ReadFpu();
    BuildSpline(&curve);
    const float beyond = CalcSpline(&curve, 1e30f);
    const float notANumber = CalcSpline(&curve, NAN);
    const FpuState after = ReadFpu();
    // The expectations wait until the test's own settings are back, so their work cannot touch the
    // readings.
    LoadFpu(kOwnControl, kSseMasked);
    // Checks the setup: the host must hold exactly the flag meant.
    EXPECT_EQ(before.flags, hostFlags);
    EXPECT_TRUE(after == before) << Describe(before) << " became " << Describe(after);
    // 1e30 lies far past the last knot, 2, and its cube overflows. Without that overflow inside
    // the call, unchanged flags would prove little.
    EXPECT_TRUE(isinf(beyond) || isnan(beyond)) << beyond;
    EXPECT_EQ(notANumber, 0.0f);  // NaN falls in no segment
  }
  DeleteSpline(&curve);
}

}  // namespace
