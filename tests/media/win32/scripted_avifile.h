// The AVIFile entries of the platform table and the C runtime clock behind one
// double, for the frame thread's tests: every call goes on to Wine's AVIFile
// unless the test scripts otherwise, and the double keeps what the thread
// asked for. The frame thread calls it while the test reads it: what both
// touch is guarded or atomic.
#pragma once
#include <windows.h>
#include <time.h>
#include <vfw.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/avifile.h"
#include "platform/override.h"

namespace qxtest {

class ScriptedAviFile {
 public:
  ScriptedAviFile()
      : clockDone_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        streamOpen_(qx::avifile.AVIStreamOpenFromFileA, &StreamOpen),
        info_(qx::avifile.AVIStreamInfoA, &Info),
        frameOpen_(qx::avifile.AVIStreamGetFrameOpen, &FrameOpen),
        frame_(qx::avifile.AVIStreamGetFrame, &Frame),
        frameClose_(qx::avifile.AVIStreamGetFrameClose, &FrameClose),
        release_(qx::avifile.AVIStreamRelease, &Release),
        clock_(qx::avifile.clock, &Clock) {
    current_ = this;
  }
  ~ScriptedAviFile() {
    current_ = nullptr;
    CloseHandle(clockDone_);
  }
  ScriptedAviFile(const ScriptedAviFile&) = delete;
  ScriptedAviFile& operator=(const ScriptedAviFile&) = delete;

  // The clock as a script: each call answers the next value; past the end it
  // keeps answering the last one and counts the extra calls. No script: the
  // real clock.
  void ScriptClock(std::vector<clock_t> values) {
    std::lock_guard<std::mutex> hold(lock_);
    clockScript_ = std::move(values);
    clockNext_ = 0;
    clockOverrun_ = 0;
    ResetEvent(clockDone_);
  }
  // Whether the last scripted value was handed out within `ms`.
  bool ClockScriptUsedUp(DWORD ms) { return WaitForSingleObject(clockDone_, ms) == WAIT_OBJECT_0; }
  int ClockOverrun() const { return clockOverrun_; }

  // Positions decoded, in order.
  std::vector<LONG> Decoded() {
    std::lock_guard<std::mutex> hold(lock_);
    return decoded_;
  }
  void ClearDecoded() {
    std::lock_guard<std::mutex> hold(lock_);
    decoded_.clear();
  }

  // Scripts, set while no thread runs.
  LONG failingPosition = -1;           // this position decodes to nothing
  const void* craftedFrame = nullptr;  // when set, every position decodes to this
  HRESULT infoResult = 0;              // AVIStreamInfoA's answer, when nonzero
  bool zeroLength = false, zeroScale = false;  // the stream information says so
  bool noDecoder = false;                      // AVIStreamGetFrameOpen gives none

  // What the thread asked for when it opened the stream and its decoder.
  struct {
    std::string name;
    DWORD type = 0;
    LONG number = -1;
    UINT mode = 0;
    bool handler = true;  // a handler class was given
    LONG infoSize = 0;
    const void* decoderFormat = nullptr;  // the format asked of AVIStreamGetFrameOpen
  } opened;
  std::atomic<int> streamsReleased{0}, decodersOpened{0}, decodersClosed{0};

 private:
  static HRESULT WINAPI StreamOpen(PAVISTREAM* stream, LPCSTR name, DWORD type, LONG number,
                                   UINT mode, CLSID* handler) {
    ScriptedAviFile& a = *current_;
    a.opened.name = name != nullptr ? name : "";
    a.opened.type = type;
    a.opened.number = number;
    a.opened.mode = mode;
    a.opened.handler = handler != nullptr;
    return ::AVIStreamOpenFromFileA(stream, name, type, number, mode, handler);
  }
  static HRESULT WINAPI Info(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size) {
    ScriptedAviFile& a = *current_;
    a.opened.infoSize = size;
    const HRESULT hr = ::AVIStreamInfoA(stream, info, size);
    if (a.zeroLength) info->dwLength = 0;
    if (a.zeroScale) info->dwScale = 0;
    return a.infoResult != 0 ? a.infoResult : hr;
  }
  static PGETFRAME WINAPI FrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted) {
    ScriptedAviFile& a = *current_;
    a.opened.decoderFormat = wanted;
    if (a.noDecoder) return nullptr;
    ++a.decodersOpened;
    return ::AVIStreamGetFrameOpen(stream, wanted);
  }
  static LPVOID WINAPI Frame(PGETFRAME decoder, LONG position) {
    ScriptedAviFile& a = *current_;
    {
      std::lock_guard<std::mutex> hold(a.lock_);
      a.decoded_.push_back(position);
    }
    if (position == a.failingPosition) return nullptr;
    if (a.craftedFrame != nullptr) return const_cast<void*>(a.craftedFrame);
    return ::AVIStreamGetFrame(decoder, position);
  }
  static HRESULT WINAPI FrameClose(PGETFRAME decoder) {
    ++current_->decodersClosed;
    return ::AVIStreamGetFrameClose(decoder);
  }
  static ULONG WINAPI Release(PAVISTREAM stream) {
    ++current_->streamsReleased;
    return ::AVIStreamRelease(stream);
  }
  static clock_t __cdecl Clock() {
    ScriptedAviFile& a = *current_;
    std::lock_guard<std::mutex> hold(a.lock_);
    if (a.clockScript_.empty()) return ::clock();
    if (a.clockNext_ < a.clockScript_.size()) {
      const clock_t v = a.clockScript_[a.clockNext_++];
      if (a.clockNext_ == a.clockScript_.size()) SetEvent(a.clockDone_);
      return v;
    }
    ++a.clockOverrun_;
    return a.clockScript_.back();
  }

  static inline ScriptedAviFile* current_ = nullptr;
  std::mutex lock_;
  std::vector<clock_t> clockScript_;
  size_t clockNext_ = 0;
  std::atomic<int> clockOverrun_{0};
  HANDLE clockDone_;
  std::vector<LONG> decoded_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamOpenFromFileA)> streamOpen_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamInfoA)> info_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamGetFrameOpen)> frameOpen_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamGetFrame)> frame_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamGetFrameClose)> frameClose_;
  qx::ScopedOverride<decltype(qx::avifile.AVIStreamRelease)> release_;
  qx::ScopedOverride<decltype(qx::avifile.clock)> clock_;
};

}  // namespace qxtest
