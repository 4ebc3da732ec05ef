// The ACM entries of the platform table behind one double: every call goes on
// to the real ACM unless the test scripts a refusal for its entry, and the
// double counts the calls and keeps what the library handed to each entry.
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
      : suggest_(qx::acm.acmFormatSuggest, &Suggest),
        open_(qx::acm.acmStreamOpen, &Open),
        size_(qx::acm.acmStreamSize, &Size),
        prepare_(qx::acm.acmStreamPrepareHeader, &Prepare),
        convert_(qx::acm.acmStreamConvert, &Convert),
        unprepare_(qx::acm.acmStreamUnprepareHeader, &Unprepare),
        close_(qx::acm.acmStreamClose, &Close),
        add_(qx::acm.acmDriverAddA, &Add),
        remove_(qx::acm.acmDriverRemove, &Remove) {
    current_ = this;
  }
  ~ScriptedAcm() { current_ = nullptr; }
  ScriptedAcm(const ScriptedAcm&) = delete;
  ScriptedAcm& operator=(const ScriptedAcm&) = delete;

  AcmEntry suggest, open, size, prepare, convert, unprepare, close, add, remove;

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
    return Refused(a.open, &r) ? r
                               : ::acmStreamOpen(s, d, src, dst, filter, callback, instance, flags);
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
    return Refused(current_->close, &r) ? r : ::acmStreamClose(s, flags);
  }
  static MMRESULT ACMAPI Add(LPHACMDRIVERID id, HINSTANCE module, LPARAM proc, DWORD priority,
                             DWORD flags) {
    ScriptedAcm& a = *current_;
    a.addModule = module;
    a.addProc = proc;
    a.addPriority = priority;
    a.addFlags = flags;
    MMRESULT r;
    return Refused(a.add, &r) ? r : ::acmDriverAddA(id, module, proc, priority, flags);
  }
  static MMRESULT ACMAPI Remove(HACMDRIVERID id, DWORD flags) {
    MMRESULT r;
    return Refused(current_->remove, &r) ? r : ::acmDriverRemove(id, flags);
  }

  static inline ScriptedAcm* current_ = nullptr;
  qx::ScopedOverride<decltype(qx::acm.acmFormatSuggest)> suggest_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamOpen)> open_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamSize)> size_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamPrepareHeader)> prepare_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamConvert)> convert_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamUnprepareHeader)> unprepare_;
  qx::ScopedOverride<decltype(qx::acm.acmStreamClose)> close_;
  qx::ScopedOverride<decltype(qx::acm.acmDriverAddA)> add_;
  qx::ScopedOverride<decltype(qx::acm.acmDriverRemove)> remove_;
};

}  // namespace qxtest
