// The AVI frame thread on Wine's real AVIFile and a real window, with the C
// runtime clock, Sleep and a few AVIFile entries served by doubles where the
// test needs exact times or failures.
#include <gtest/gtest.h>
#include <windows.h>
#include <vfw.h>

#include <malloc.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"
#include "tests/support/avi_support.h"
#include "tests/media/win32/scripted_avifile.h"
#include "tests/support/bmp_fixture.h"

namespace {

using qxtest::Pixels;
using qxtest::Window;

// The files played: ffmpeg's compressed fixtures, and uncompressed files that
// AVIFile writes (6 frames at 10 per second with 8-pixel bands; "long" has 30
// frames at 15 per second with 4-pixel bands).
struct Written {
  const char* name;
  int width, height, bits, frames, rate, step;
};
const Written kWritten[] = {{"raw8", 64, 48, 8, 6, 10, 8},
                            {"raw24", 64, 48, 24, 6, 10, 8},
                            {"topdown24", 64, -48, 24, 6, 10, 8},
                            {"long", 120, 16, 24, 30, 15, 4}};

std::string Avi(const std::string& name) {
  static std::map<std::string, std::string> written;
  for (const Written& w : kWritten)
    if (name == w.name) {
      std::string& path = written[name];
      if (path.empty()) path = qxtest::TempPath(name + ".avi");
      return path;
    }
  return qxtest::FixturePath(name.c_str());
}

// --- doubles ---------------------------------------------------------------

// Paints, recorded from the frame thread and passed on to GDI.
std::mutex paintLock;
struct Paint {
  int width, height;
  UINT use;
  WORD bitCount;
  ptrdiff_t pixelOffset;  // from the header to the pixels handed to GDI
  UINT lines;
};
std::vector<Paint> paints;
std::atomic<bool> afterStop{false};
std::atomic<int> paintsAfterStop{0};

int WINAPI RecordPaint(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start,
                       UINT lines, const void* bits, const BITMAPINFO* info, UINT use) {
  if (afterStop) ++paintsAfterStop;
  {
    std::lock_guard<std::mutex> hold(paintLock);
    paints.push_back({static_cast<int>(w), static_cast<int>(h), use, info->bmiHeader.biBitCount,
                      static_cast<const BYTE*>(bits) - reinterpret_cast<const BYTE*>(info),
                      lines});
  }
  return SetDIBitsToDevice(dc, x, y, w, h, sx, sy, start, lines, bits, info, use);
}

std::vector<Paint> Paints() {
  std::lock_guard<std::mutex> hold(paintLock);
  return paints;
}

std::vector<DWORD> sleeps;
void WINAPI RecordSleep(DWORD ms) { sleeps.push_back(ms); }

// Every frame thread the library starts, as a handle of the test's own.
std::vector<HANDLE> frameThreads;
// Whether every thread was started with a place for its id (the 95 family
// refuses a thread without one).
bool everyIdAsked = true;
HANDLE WINAPI RecordCreateThread(SECURITY_ATTRIBUTES* security, SIZE_T stack,
                                 LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                                 DWORD* id) {
  if (id == nullptr) everyIdAsked = false;
  HANDLE thread = CreateThread(security, stack, start, parameter, flags, id);
  HANDLE copy = nullptr;
  if (thread != nullptr)
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE,
                    0);
  frameThreads.push_back(copy);
  return thread;
}
bool Ended(size_t i, DWORD wait = 0) {
  return i < frameThreads.size() && WaitForSingleObject(frameThreads[i], wait) == WAIT_OBJECT_0;
}

std::atomic<int> waits{0};
DWORD WINAPI CountWait(HANDLE h, DWORD ms) {
  ++waits;
  return WaitForSingleObject(h, ms);
}

// Waits up to five seconds for `done`; a failure when it never came.
template <class Done>
void WaitUntil(Done done) {
  for (int i = 0; i < 5000 && !done(); ++i) Sleep(1);
  EXPECT_TRUE(done()) << "waited five seconds";
}

class FrameThread : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const Written& w : kWritten)
      ASSERT_TRUE(qxtest::WriteAvi(Avi(w.name), w.width, w.height, w.bits, w.frames, w.rate,
                                    w.step))
          << w.name;
  }
  static void TearDownTestSuite() {
    for (const Written& w : kWritten) DeleteFileA(Avi(w.name).c_str());
  }
  void SetUp() override {
    paints.clear();
    afterStop = false;
    paintsAfterStop = 0;
    sleeps.clear();
    waits = 0;
    frameThreads.clear();
    everyIdAsked = true;
  }
  void TearDown() override {
    AVIThreadStop();
    EXPECT_TRUE(everyIdAsked);
    for (HANDLE h : frameThreads) CloseHandle(h);
    frameThreads.clear();
  }
  void Script(std::vector<clock_t> values) { avi_.ScriptClock(std::move(values)); }
  // Waits until the scripted clock has handed out its last value.
  void WaitForScript() { ASSERT_TRUE(avi_.ClockScriptUsedUp(5000)) << "clock script not used up"; }
  // The last frame thread has ended (on its own, within two seconds).
  void ExpectThreadEnded() {
    ASSERT_FALSE(frameThreads.empty());
    EXPECT_TRUE(Ended(frameThreads.size() - 1, 2000));
  }

  qx::ScopedOverride<decltype(qx::kernel.CreateThread)> threadGuard_{qx::kernel.CreateThread,
                                                                      &RecordCreateThread};
  qx::ScopedOverride<decltype(qx::gdi.SetDIBitsToDevice)> paintGuard_{qx::gdi.SetDIBitsToDevice,
                                                                       &RecordPaint};
  qxtest::ScriptedAviFile avi_;
};

Pixels Crop(const Pixels& p, int width, int height) {
  Pixels out;
  out.width = width;
  out.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.rgb.push_back(p.At(x, y));
  return out;
}

// The frame `position` of a file as the thread gets it (best display format),
// painted the same way (its colour table as RGB colours) into `window`; what
// the window then shows of it.
Pixels ReferencePaint(const char* fixture, LONG position, HWND window) {
  AVIFileInit();
  PAVISTREAM stream = nullptr;
  Pixels out;
  if (AVIStreamOpenFromFileA(&stream, Avi(fixture).c_str(), streamtypeVIDEO, 0,
                             OF_SHARE_DENY_NONE, nullptr) != 0) {
    ADD_FAILURE() << "AVIFile cannot open " << fixture;
    AVIFileExit();
    return out;
  }
  PGETFRAME decoder =
      AVIStreamGetFrameOpen(stream, reinterpret_cast<BITMAPINFOHEADER*>(AVIGETFRAMEF_BESTDISPLAYFMT));
  const auto* h = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(decoder, position));
  if (h != nullptr) {
    DWORD skip = h->biSize + NumOfPalletColors(h) * 4u;
    if (h->biCompression == BI_BITFIELDS && h->biSize == 40) skip += 12;
    const LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 0, 0, h->biWidth, height, 0, 0, 0, height,
                      reinterpret_cast<const BYTE*>(h) + skip,
                      reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS);
    ReleaseDC(window, dc);
    out = qxtest::ReadWindow(window, h->biWidth, height);
  } else {
    ADD_FAILURE() << "no frame " << position << " in " << fixture;
  }
  AVIStreamGetFrameClose(decoder);
  AVIStreamRelease(stream);
  AVIFileExit();
  return out;
}

// --- painted frames ----------------------------------------------------------

// Each fixture's frames reach the window as the decoder gives them, at the
// top-left corner at their own size, in the file's colours (an 8-bit frame's
// table holds RGB colours): the window shows exactly what painting the
// decoded frame the same way shows.
TEST_F(FrameThread, PaintsTheDecodedFrameIntoTheWindowCorner) {
  Window target(40, 40, 96, 80), reference(240, 40, 96, 80);
  for (const char* fixture : {"raw8", "raw24", "topdown24", "cinepak", "msvideo1"}) {
    SCOPED_TRACE(fixture);
    paints.clear();
    avi_.ClearDecoded();
    target.Clear(RGB(0, 0, 128));
    reference.Clear(RGB(0, 0, 128));
    // Start at 1 s; frame 3 (10 per second) is due at 1.3 s and stays.
    Script({1000, 1300});
    ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi(fixture).c_str()), 1);
    WaitForScript();
    WaitUntil([this] { return avi_.ClockOverrun() != 0; });  // the thread is back at the clock: painted
    const std::vector<Paint> got = Paints();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(avi_.Decoded(), std::vector<LONG>{3});
    EXPECT_EQ(got[0].use, static_cast<UINT>(DIB_RGB_COLORS));
    EXPECT_EQ(got[0].width, 64);
    EXPECT_EQ(got[0].height, 48);
    const Pixels shown = qxtest::ReadWindow(target.hwnd(), 96, 80);
    AVIThreadStop();
    EXPECT_TRUE(Crop(shown, 64, 48) == ReferencePaint(fixture, 3, reference.hwnd()));
    // Outside the frame the window keeps its own colour.
    EXPECT_EQ(shown.At(70, 10), RGB(0, 0, 128));
    EXPECT_EQ(shown.At(10, 60), RGB(0, 0, 128));
    // The frame is the right one: frame 3's band at x 24..31.
    EXPECT_EQ(qxtest::BandFrame(Crop(shown, 64, 48), 8), 3);
    // The 8-bit file's own two colours: dark blue, and white in the band.
    if (strcmp(fixture, "raw8") == 0) {
      EXPECT_EQ(shown.At(4, 24), RGB(0, 0, 40));
      EXPECT_EQ(shown.At(27, 24), RGB(255, 255, 255));
    }
  }
}

// Decoders hand out other layouts too: the pixels start after the header, the
// colour table (NumOfPalletColors entries) and, for BI_BITFIELDS, the three
// masks; a top-down frame is painted at its height, not a negative one.
TEST_F(FrameThread, FindsThePixelsAfterTheTableAndPaintsTopDownFramesUpright) {
  const struct {
    const char* what;
    WORD bits;
    DWORD compression, colorsUsed;
    LONG height;
    ptrdiff_t offset;
  } cases[] = {
      {"8 bits, full table", 8, BI_RGB, 0, 4, 40 + 256 * 4},
      {"8 bits, 16 colours", 8, BI_RGB, 16, 4, 40 + 16 * 4},
      {"4 bits", 4, BI_RGB, 0, 4, 40 + 16 * 4},
      {"16 bits", 16, BI_RGB, 0, 4, 40},
      {"16 bits with masks", 16, BI_BITFIELDS, 0, 4, 40 + 12},
      {"32 bits with masks", 32, BI_BITFIELDS, 0, 4, 40 + 12},
      {"24 bits top-down", 24, BI_RGB, 0, -4, 40},
  };
  Window target(40, 40, 96, 80);
  static DWORD frame[2048];  // a packed DIB of 4 x 4 pixels, whatever its layout
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memset(frame, 0x11, sizeof frame);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(frame);
    *h = {};
    h->biSize = sizeof *h;
    h->biWidth = 4;
    h->biHeight = c.height;
    h->biPlanes = 1;
    h->biBitCount = c.bits;
    h->biCompression = c.compression;
    h->biClrUsed = c.colorsUsed;
    if (c.compression == BI_BITFIELDS) {
      const bool wide = c.bits == 32;
      frame[10] = wide ? 0xFF0000 : 0xF800;
      frame[11] = wide ? 0x00FF00 : 0x07E0;
      frame[12] = wide ? 0x0000FF : 0x001F;
    }
    avi_.craftedFrame = frame;
    paints.clear();
    Script({0, 0, 1000});  // frame 0, then past the end of the 6 frames
    ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("raw24").c_str()), 1);
    WaitForScript();
    ExpectThreadEnded();
    AVIThreadStop();
    const std::vector<Paint> got = Paints();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pixelOffset, c.offset);
    EXPECT_EQ(got[0].use, static_cast<UINT>(DIB_RGB_COLORS));  // tables hold RGB colours
    EXPECT_EQ(got[0].width, 4);
    EXPECT_EQ(got[0].height, 4);
    EXPECT_EQ(got[0].lines, 4u);
  }
}

// --- timing against the scripted clock ---------------------------------------

// 15 frames a second, 30 frames: frame 0 first, each frame when its time has
// come, late frames skipped (never decoded), the end when the clock reaches
// frame 30's time (2 s after the start) and not before.
TEST_F(FrameThread, ShowsTheFrameDueNowAndEndsAtTheStreamLength) {
  Window target(40, 40, 140, 40);
  Script({5000,                  // start: 5.0 s
          5000, 5030, 5066,      // 0, 0 (0.45), 0 (0.99)
          5067,                  // 1 (1.005)
          5400,                  // 6: frames 2 to 5 are late
          5401, 5999,            // 6, 14
          6999,                  // 29, the last frame
          6999, 6999});          // the last frame stays on screen
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("long").c_str()), 1);
  WaitForScript();
  WaitUntil([this] { return avi_.ClockOverrun() != 0; });
  EXPECT_EQ(avi_.Decoded(), (std::vector<LONG>{0, 1, 6, 14, 29}));
  EXPECT_EQ(Paints().size(), 5u);
  EXPECT_EQ(AVIThreadIsPlay(), 1);
  // Still on the last frame: the thread keeps reading the clock.
  const int overrun = avi_.ClockOverrun();
  Sleep(30);
  EXPECT_GT(avi_.ClockOverrun(), overrun);
  Pixels last = qxtest::ReadWindow(target.hwnd(), 120, 16);
  EXPECT_EQ(qxtest::BandFrame(last, 4), 29);
  AVIThreadStop();
}

TEST_F(FrameThread, EndsOnItsOwnAtTheEndAndStaysOnUntilStopped) {
  qx::ScopedOverride sleep(qx::kernel.Sleep, &RecordSleep);
  Window target(40, 40, 140, 40);
  Script({0, 0, 1999, 2000});  // 2 s after the start: index 30, the end
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("long").c_str()), 1);
  WaitForScript();
  ExpectThreadEnded();
  EXPECT_EQ(avi_.ClockOverrun(), 0);  // ended at 2000 without reading the clock again
  EXPECT_EQ(avi_.Decoded(), (std::vector<LONG>{0, 29}));
  EXPECT_EQ(AVIThreadIsPlay(), 1);  // on until stopped
  AVIThreadStop();
  EXPECT_EQ(AVIThreadIsPlay(), 0);
  EXPECT_EQ(sleeps, std::vector<DWORD>{50});
}

// A first frame that is already past the end (a clock jump) ends at once.
TEST_F(FrameThread, AClockPastTheEndPaintsNothing) {
  Window target(40, 40, 140, 40);
  Script({100, 100000});
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("long").c_str()), 1);
  WaitForScript();
  ExpectThreadEnded();
  EXPECT_TRUE(avi_.Decoded().empty());
  EXPECT_TRUE(Paints().empty());
}

// A frame that does not decode is not painted; the next one is.
TEST_F(FrameThread, AFrameThatDoesNotDecodeIsSkipped) {
  Window target(40, 40, 140, 40);
  avi_.failingPosition = 1;
  Script({0, 0, 70, 140, 2000});
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("long").c_str()), 1);
  WaitForScript();
  ExpectThreadEnded();
  EXPECT_EQ(avi_.Decoded(), (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(Paints().size(), 2u);
}

// The first video stream, opened shared with no handler class; its whole
// 140-byte information block is read; frames come in the display's best
// format.
TEST_F(FrameThread, OpensTheFirstVideoStreamSharedAndReadsItsInformation) {
  Window target(40, 40, 96, 80);
  const std::string file = Avi("raw8");
  Script({0, 0, 1000});  // frame 0, then past the end
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), file.c_str()), 1);
  WaitForScript();
  ExpectThreadEnded();
  AVIThreadStop();
  EXPECT_EQ(avi_.opened.name, file);
  EXPECT_EQ(avi_.opened.type, DWORD{streamtypeVIDEO});
  EXPECT_EQ(avi_.opened.number, 0);
  EXPECT_EQ(avi_.opened.mode, UINT{OF_SHARE_DENY_NONE});
  EXPECT_FALSE(avi_.opened.handler);
  EXPECT_EQ(avi_.opened.infoSize, 140);
  EXPECT_EQ(avi_.opened.decoderFormat, reinterpret_cast<const void*>(AVIGETFRAMEF_BESTDISPLAYFMT));
  EXPECT_EQ(avi_.Decoded(), std::vector<LONG>{0});
}

// --- files and streams that cannot be played -----------------------------------

// Each case ends the thread at once with nothing painted, and whatever was
// opened is closed again.
TEST_F(FrameThread, UnplayableFilesAndStreamsPaintNothing) {
  const std::string garbage = qxtest::TempPath("garbage.avi");
  qxtest::WriteFile(garbage, std::vector<uint8_t>(600, 0x5A));
  const std::string missing = qxtest::TempPath("missing.avi");
  const std::string raw8 = Avi("raw8");
  const struct {
    const char* what;
    std::string file;
    HRESULT info;
    bool zeroLength, noDecoder, zeroScale;
    int released, decoders;
  } cases[] = {
      {"missing file", missing, 0, false, false, false, 0, 0},
      {"not an AVI file", garbage, 0, false, false, false, 0, 0},
      {"no stream information", raw8, AVIERR_ERROR, false, false, false, 1, 0},
      {"no decoder", raw8, 0, false, true, false, 1, 0},
      {"length 0", raw8, 0, true, false, false, 1, 1},
      {"scale 0", raw8, 0, false, false, true, 1, 1},
  };
  Window target(40, 40, 96, 80);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    avi_.streamsReleased = avi_.decodersOpened = avi_.decodersClosed = 0;
    avi_.infoResult = c.info;
    avi_.zeroLength = c.zeroLength;
    avi_.noDecoder = c.noDecoder;
    avi_.zeroScale = c.zeroScale;
    ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), c.file.c_str()), 1);
    ExpectThreadEnded();
    EXPECT_EQ(AVIThreadIsPlay(), 1);
    EXPECT_TRUE(Paints().empty());
    EXPECT_TRUE(avi_.Decoded().empty());
    EXPECT_EQ(avi_.streamsReleased, c.released);
    EXPECT_EQ(avi_.decodersOpened, c.decoders);
    EXPECT_EQ(avi_.decodersClosed, c.decoders);
    AVIThreadStop();
  }
  DeleteFileA(garbage.c_str());
}

// A null file name is a file that cannot be played.
TEST_F(FrameThread, ANullNameGivesAThreadThatEndsAtOnce) {
  Window target(40, 40, 96, 80);
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), nullptr), 1);
  ExpectThreadEnded();
  EXPECT_EQ(AVIThreadIsPlay(), 1);
  AVIThreadStop();
  EXPECT_TRUE(Paints().empty());
}

HANDLE WINAPI NoThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE, void*, DWORD,
                       DWORD*) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// Blocks in use on the C runtime heap (the library's malloc).
int CrtBlocks() {
  _HEAPINFO entry = {};
  int n = 0;
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) ++n;
  return n;
}

// No thread, no playback: the call says so and holds nothing.
TEST_F(FrameThread, AThreadThatCannotStartIsReportedAndLeavesNothingOn) {
  qx::ScopedOverride create(qx::kernel.CreateThread, &NoThread);
  qx::ScopedOverride wait(qx::kernel.WaitForSingleObject, &CountWait);
  Window target(40, 40, 96, 80);
  const std::string file = Avi("raw8");
  const int blocks = CrtBlocks();
  EXPECT_EQ(AVIThreadPlayFile(target.hwnd(), file.c_str()), 0);
  EXPECT_EQ(AVIThreadIsPlay(), 0);
  EXPECT_EQ(CrtBlocks(), blocks);  // the name copy went again
  AVIThreadStop();
  EXPECT_EQ(waits, 0);
}

// --- stopping ----------------------------------------------------------------

// A clock that stands still.
const std::vector<clock_t> kStuckClock = {777};

// The thread sits on frame 0 reading the clock; clearing the run flag ends it,
// and after AVIThreadStop has returned nothing is painted any more.
TEST_F(FrameThread, StopEndsARunningThreadAndNothingIsPaintedAfterIt) {
  avi_.ScriptClock(kStuckClock);
  qx::ScopedOverride wait(qx::kernel.WaitForSingleObject, &CountWait);
  qx::ScopedOverride sleep(qx::kernel.Sleep, &RecordSleep);
  Window target(40, 40, 96, 80);
  ASSERT_EQ(AVIThreadPlayFile(target.hwnd(), Avi("raw8").c_str()), 1);
  EXPECT_EQ(AVIThreadIsPlay(), 1);
  WaitUntil([] { return !Paints().empty(); });
  EXPECT_FALSE(Ended(0));
  AVIThreadStop();
  afterStop = true;
  EXPECT_EQ(AVIThreadIsPlay(), 0);
  EXPECT_TRUE(Ended(0));  // waited for, not abandoned
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(sleeps, std::vector<DWORD>{50});
  EXPECT_EQ(avi_.Decoded(), std::vector<LONG>{0});
  // A second stop returns at once: no wait, no pause.
  AVIThreadStop();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(sleeps, std::vector<DWORD>{50});
  Sleep(50);
  EXPECT_EQ(paintsAfterStop, 0);
}

TEST_F(FrameThread, StopWithoutAPlaybackDoesNothing) {
  qx::ScopedOverride wait(qx::kernel.WaitForSingleObject, &CountWait);
  qx::ScopedOverride sleep(qx::kernel.Sleep, &RecordSleep);
  AVIThreadStop();
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(sleeps.empty());
  EXPECT_EQ(AVIThreadIsPlay(), 0);
}

// A second AVIThreadPlayFile while one plays stops the first (its thread
// ends) and plays the new file into the new window.
TEST_F(FrameThread, PlayingAgainStopsTheFirstPlayback) {
  avi_.ScriptClock(kStuckClock);
  qx::ScopedOverride sleep(qx::kernel.Sleep, &RecordSleep);
  Window first(40, 40, 96, 80), second(240, 40, 96, 80);
  ASSERT_EQ(AVIThreadPlayFile(first.hwnd(), Avi("raw8").c_str()), 1);
  WaitUntil([] { return !Paints().empty(); });
  ASSERT_EQ(AVIThreadPlayFile(second.hwnd(), Avi("raw24").c_str()), 1);
  EXPECT_EQ(sleeps, std::vector<DWORD>{50});  // the first was stopped
  WaitUntil([] { return Paints().size() >= 2; });
  EXPECT_TRUE(Ended(0));
  EXPECT_FALSE(Ended(1));
  const std::vector<Paint> got = Paints();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].bitCount, 8);
  EXPECT_EQ(got[1].bitCount, 24);
  AVIThreadStop();
  EXPECT_TRUE(Ended(1));
  // The frame went into the second window: frame 0's band at x 0..7.
  Pixels shown = qxtest::ReadWindow(second.hwnd(), 64, 48);
  EXPECT_EQ(qxtest::BandFrame(shown, 8), 0);
}

// --- no leaks -------------------------------------------------------------------

struct Counts {
  int threads, handles, heapBlocks;
};
Counts Count() {
  return {qxtest::ThreadCount(), qxtest::HandleCount(), qxtest::HeapBlocks()};
}

// Each cycle's thread has ended when its stop returns.
void Cycles(HWND window, const std::string& file, int n) {
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(AVIThreadPlayFile(window, file.c_str()), 1);
    AVIThreadStop();
    ASSERT_EQ(frameThreads.size(), 1u);
    ASSERT_TRUE(Ended(0));
    CloseHandle(frameThreads[0]);
    frameThreads.clear();
  }
}

// 200 play/stop cycles with the 50 ms pause and the clock served by doubles,
// and 20 with the real ones, leave no thread, handle or heap block behind.
// Some cycles stop before the file is open, some after frame 0 was painted.
TEST_F(FrameThread, PlayStopCyclesLeakNothing) {
  Window target(40, 40, 96, 80);
  const std::string file = Avi("raw8");
  {
    qx::ScopedOverride sleep(qx::kernel.Sleep, &RecordSleep);
    avi_.ScriptClock(kStuckClock);
    Cycles(target.hwnd(), file, 20);  // first-use allocations of AVIFile and COM
    const Counts before = Count();
    Cycles(target.hwnd(), file, 200);
    const Counts after = Count();
    EXPECT_EQ(sleeps.size(), 220u);
    // (Wine starts short-lived threads of its own now and then: fewer is fine.)
    EXPECT_LE(after.threads, before.threads);
    // One leaked handle or block a cycle would show as 200.
    EXPECT_LT(after.handles - before.handles, 20);
    EXPECT_LT(after.heapBlocks - before.heapBlocks, 100);
    avi_.ScriptClock({});  // the real clock again
  }
  const Counts before = Count();
  Cycles(target.hwnd(), file, 20);
  const Counts after = Count();
  EXPECT_LE(after.threads, before.threads);
  EXPECT_LT(after.handles - before.handles, 5);
  EXPECT_LT(after.heapBlocks - before.heapBlocks, 20);
  EXPECT_EQ(AVIThreadIsPlay(), 0);
}

}  // namespace
