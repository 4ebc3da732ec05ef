// The ACM entries of the platform table behind one double: every call goes on
// to the real ACM unless the test scripts a refusal for its entry, and the
// double counts the calls and keeps what the library handed to each entry. A
// refused open or add can write a handle before refusing, as some drivers do;
// that handle is no one's, so a close or remove of it is counted and refused,
// never passed on.
#pragma once
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include "platform/acm.h"
#include "platform/override.h"

namespace qxtest {

// One entry's script: calls made, and the answer given in place of ACM's
// (MMSYSERR_NOERROR: ACM answers).
struct AcmEntry {
  int calls = 0;
  MMRESULT refuse = MMSYSERR_NOERROR;
};

class ScriptedAcm {
 public:
  ScriptedAcm()
      : table_(qx::acm, qx::AcmApi{&Suggest, &Open, &Size, &Prepare, &Convert, &Unprepare, &Close,
                                   &Add, &Remove}) {
    current_ = this;
  }
  ~ScriptedAcm() { current_ = nullptr; }
  ScriptedAcm(const ScriptedAcm&) = delete;
  ScriptedAcm& operator=(const ScriptedAcm&) = delete;

  AcmEntry suggest, open, size, prepare, convert, unprepare, close, add, remove;

  // What a refused open or add writes to its handle (null: nothing).
  HACMSTREAM leftStream = nullptr;
  HACMDRIVERID leftDriver = nullptr;

  // The arguments of each entry's last call (the first value of each field is
  // one no library call passes, so a call that never came shows).
  HACMDRIVER suggestDriver = reinterpret_cast<HACMDRIVER>(1);
  const void *suggestSrc = nullptr, *suggestDst = nullptr;
  DWORD suggestSize = 0, suggestFlags = 0;
  HACMDRIVER openDriver = reinterpret_cast<HACMDRIVER>(1);
  const void *openSrc = nullptr, *openDst = nullptr, *openFilter = &openDriver;
  DWORD_PTR openCallback = 1, openInstance = 1;
  DWORD openFlags = 0, sizeSource = 0, sizeFlags = 0, prepareFlags = 1, convertFlags = 0;
  ACMSTREAMHEADER prepared = {};  // the header as the library set it up
  HMODULE addModule = nullptr;
  LPARAM addProc = 0;
  DWORD addPriority = 1, addFlags = 0;

 private:
  static bool Refused(AcmEntry& entry, MMRESULT* answer) {
    ++entry.calls;
    *answer = entry.refuse;
    return entry.refuse != MMSYSERR_NOERROR;
  }
  static MMRESULT ACMAPI Suggest(HACMDRIVER d, LPWAVEFORMATEX src, LPWAVEFORMATEX dst, DWORD size,
                                 DWORD flags) {
    ScriptedAcm& a = *current_;
    a.suggestDriver = d;
    a.suggestSrc = src;
    a.suggestDst = dst;
    a.suggestSize = size;
    a.suggestFlags = flags;
    MMRESULT r;
    return Refused(a.suggest, &r) ? r : ::acmFormatSuggest(d, src, dst, size, flags);
  }
  static MMRESULT ACMAPI Open(LPHACMSTREAM s, HACMDRIVER d, LPWAVEFORMATEX src, LPWAVEFORMATEX dst,
                              LPWAVEFILTER filter, DWORD_PTR callback, DWORD_PTR instance,
                              DWORD flags) {
    ScriptedAcm& a = *current_;
    a.openDriver = d;
    a.openSrc = src;
    a.openDst = dst;
    a.openFilter = filter;
    a.openCallback = callback;
    a.openInstance = instance;
    a.openFlags = flags;
    MMRESULT r;
    if (!Refused(a.open, &r))
      return ::acmStreamOpen(s, d, src, dst, filter, callback, instance, flags);
    if (a.leftStream != nullptr) *s = a.leftStream;
    return r;
  }
  static MMRESULT ACMAPI Size(HACMSTREAM s, DWORD input, LPDWORD output, DWORD flags) {
    ScriptedAcm& a = *current_;
    a.sizeSource = input;
    a.sizeFlags = flags;
    MMRESULT r;
    return Refused(a.size, &r) ? r : ::acmStreamSize(s, input, output, flags);
  }
  static MMRESULT ACMAPI Prepare(HACMSTREAM s, LPACMSTREAMHEADER h, DWORD flags) {
    ScriptedAcm& a = *current_;
    a.prepared = *h;
    a.prepareFlags = flags;
    MMRESULT r;
    return Refused(a.prepare, &r) ? r : ::acmStreamPrepareHeader(s, h, flags);
  }
  static MMRESULT ACMAPI Convert(HACMSTREAM s, LPACMSTREAMHEADER h, DWORD flags) {
    ScriptedAcm& a = *current_;
    a.convertFlags = flags;
    MMRESULT r;
    return Refused(a.convert, &r) ? r : ::acmStreamConvert(s, h, flags);
  }
  static MMRESULT ACMAPI Unprepare(HACMSTREAM s, LPACMSTREAMHEADER h, DWORD flags) {
    MMRESULT r;
    return Refused(current_->unprepare, &r) ? r : ::acmStreamUnprepareHeader(s, h, flags);
  }
  static MMRESULT ACMAPI Close(HACMSTREAM s, DWORD flags) {
    MMRESULT r;
    if (Refused(current_->close, &r)) return r;
    return s != nullptr && s == current_->leftStream ? MMSYSERR_INVALHANDLE
                                                     : ::acmStreamClose(s, flags);
  }
  static MMRESULT ACMAPI Add(LPHACMDRIVERID id, HINSTANCE module, LPARAM proc, DWORD priority,
                             DWORD flags) {
    ScriptedAcm& a = *current_;
    a.addModule = module;
    a.addProc = proc;
    a.addPriority = priority;
    a.addFlags = flags;
    MMRESULT r;
    if (!Refused(a.add, &r)) return ::acmDriverAddA(id, module, proc, priority, flags);
    if (a.leftDriver != nullptr) *id = a.leftDriver;
    return r;
  }
  static MMRESULT ACMAPI Remove(HACMDRIVERID id, DWORD flags) {
    MMRESULT r;
    if (Refused(current_->remove, &r)) return r;
    return id != nullptr && id == current_->leftDriver ? MMSYSERR_INVALHANDLE
                                                       : ::acmDriverRemove(id, flags);
  }

  static inline ScriptedAcm* current_ = nullptr;
  qx::ScopedOverride<qx::AcmApi> table_;  // in AcmApi's order
};

}  // namespace qxtest
