// A scripted mixer behind the winmm entries of the platform table, for what
// Wine's mixer lacks: CD and synth sources, signed controls, refused lines,
// more lines than the library's table holds. Values live per control id.
#pragma once
#include <windows.h>

#include <map>
#include <vector>

#include "platform/override.h"
#include "platform/winmm.h"

namespace qxtest {

// One control as the test describes it. `value` is only the starting value: the constructor copies
// it out, and later writes change that copy, not this field.
struct ScriptedControl {
  DWORD type;
  LONG minimum, maximum;  // dwMinimum/dwMaximum for unsigned controls
  LONG value;
  DWORD multipleItems = 0;  // cMultipleItems, which every value call must carry
};

// A destination or one of its sources. Only two levels are registered and found, so `sources` of a
// source get no ids.
struct ScriptedLine {
  DWORD componentType;
  std::vector<ScriptedControl> controls;
  std::vector<ScriptedLine> sources;  // destinations only
  bool refuseInfo = false;            // mixerGetLineInfoA fails for it
  bool refuseControls = false;        // mixerGetLineControlsA fails for it
};

// The winmm entries take plain functions with no object argument, so the static stubs reach their
// data through `current_`. That allows one live instance at a time.
class ScriptedMixer {
 public:
  explicit ScriptedMixer(std::vector<ScriptedLine> destinations)
      : destinations_(std::move(destinations)),
        caps_(qx::winmm.mixerGetDevCapsA, &Caps),
        open_(qx::winmm.mixerOpen, &Open),
        close_(qx::winmm.mixerClose, &Close),
        info_(qx::winmm.mixerGetLineInfoA, &Info),
        controls_(qx::winmm.mixerGetLineControlsA, &Controls),
        get_(qx::winmm.mixerGetControlDetailsA, &Get),
        set_(qx::winmm.mixerSetControlDetails, &Set) {
    // Ids: line d * 1000 + s + 1 (s = -1 for the destination), control line id * 100 + c.
    for (size_t d = 0; d < destinations_.size(); ++d) {
      // Destination 1 gets line id 1000 and its first source 1001; control 2 of that source is
      // 100102. Ids stay distinct only with fewer than 1000 sources per destination and at most
      // 100 controls per line.
      Register(destinations_[d], LineId(d, -1));
      for (size_t s = 0; s < destinations_[d].sources.size(); ++s)
        Register(destinations_[d].sources[s], LineId(d, static_cast<int>(s)));
    }
    current_ = this;
  }
  // The stubs use `current_` without a null check, so the code under test must have made its last
  // mixer call before this runs.
  ~ScriptedMixer() { current_ = nullptr; }

  // Reads the stored value directly, so `refuseReads` has no effect here. An unknown id throws
  // std::out_of_range.
  LONG Value(DWORD controlId) const { return values_.at(controlId); }
  // Every value written, in order, with the control it went to.
  std::vector<std::pair<DWORD, LONG>> writes;
  // `opens` counts successful opens only; `closes` counts every call, whatever handle it is given.
  int opens = 0, closes = 0;
  std::vector<HMIXER> closed;  // the handle of every mixerClose, in order
  // The window and instance of the last mixerOpen.
  DWORD_PTR openWindow = 0, openInstance = 0;
  // The stubs look at these on each call, so a test can switch them midway.
  bool refuseCaps = false, refuseOpen = false, refuseReads = false;
  int refuseWrites = 0;  // so many of the next writes are refused
  HMIXER handle = reinterpret_cast<HMIXER>(0x5150);
  // With s = -1 the unsigned sum wraps and the + 1 brings it back, leaving d * 1000.
  static DWORD LineId(size_t d, int s) { return static_cast<DWORD>(d * 1000 + s + 1); }
  static DWORD ControlId(DWORD line, size_t c) { return line * 100 + static_cast<DWORD>(c); }

 private:
  // Fills both maps with the same keys, which Get and Set rely on.
  void Register(const ScriptedLine& line, DWORD id) {
    for (size_t c = 0; c < line.controls.size(); ++c) {
      values_[ControlId(id, c)] = line.controls[c].value;
      items_[ControlId(id, c)] = line.controls[c].multipleItems;
    }
  }
  const ScriptedLine* Find(DWORD d, int s) const {
    if (d >= destinations_.size()) return nullptr;
    if (s < 0) return &destinations_[d];
    if (static_cast<size_t>(s) >= destinations_[d].sources.size()) return nullptr;
    return &destinations_[d].sources[static_cast<size_t>(s)];
  }
  // Undoes LineId: 2003 gives destination 2, source 2, and 2000 gives s = -1, the destination
  // itself.
  const ScriptedLine* FindById(DWORD id) const { return Find(id / 1000, static_cast<int>(id % 1000) - 1); }

  static MMRESULT WINAPI Caps(UINT_PTR index, LPMIXERCAPSA caps, UINT size) {
    if (current_->refuseCaps || index != 0 || size != sizeof(MIXERCAPSA)) return MMSYSERR_BADDEVICEID;
    memset(caps, 0, sizeof *caps);
    caps->cDestinations = static_cast<DWORD>(current_->destinations_.size());
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Open(LPHMIXER mixer, UINT, DWORD_PTR window, DWORD_PTR instance, DWORD flags) {
    if (current_->refuseOpen || flags != CALLBACK_WINDOW) return MMSYSERR_NOMEM;
    ++current_->opens;
    current_->openWindow = window;
    current_->openInstance = instance;
    *mixer = current_->handle;
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Close(HMIXER mixer) {
    ++current_->closes;
    current_->closed.push_back(mixer);
    return MMSYSERR_NOERROR;
  }
  // Calls on any handle but the open one's, or with other flags or sizes than
  // the library's, are refused.
  static bool OnMixer(HMIXEROBJ object) { return object == reinterpret_cast<HMIXEROBJ>(current_->handle); }
  static MMRESULT WINAPI Info(HMIXEROBJ object, LPMIXERLINEA line, DWORD flags) {
    // Compared whole because the destination flag is zero and cannot be tested as a bit. Any added
    // flag is refused too.
    if (!OnMixer(object) || (flags != MIXER_GETLINEINFOF_DESTINATION && flags != MIXER_GETLINEINFOF_SOURCE))
      return MMSYSERR_INVALFLAG;
    const bool destination = flags == MIXER_GETLINEINFOF_DESTINATION;
    if (destination && line->dwSource != 0) return MMSYSERR_INVALPARAM;
    const int s = destination ? -1 : static_cast<int>(line->dwSource);
    const ScriptedLine* l = current_->Find(line->dwDestination, s);
    if (l == nullptr || l->refuseInfo || line->cbStruct != sizeof(MIXERLINEA)) return MIXERR_INVALLINE;
    // Fields not set below keep what the caller put there.
    line->dwLineID = LineId(line->dwDestination, s);
    line->dwComponentType = l->componentType;
    line->cConnections = static_cast<DWORD>(l->sources.size());
    line->cControls = static_cast<DWORD>(l->controls.size());
    line->cChannels = 2;
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Controls(HMIXEROBJ object, LPMIXERLINECONTROLSA list, DWORD flags) {
    // The caller needs the line id and exact control count that Info reported; a different count
    // is refused.
    const ScriptedLine* l = current_->FindById(list->dwLineID);
    if (!OnMixer(object) || l == nullptr || l->refuseControls || flags != MIXER_GETLINECONTROLSF_ALL ||
        list->cbStruct != sizeof(MIXERLINECONTROLSA) ||
        list->cControls != l->controls.size() || list->cbmxctrl != sizeof(MIXERCONTROLA))
      return MIXERR_INVALLINE;
    for (size_t c = 0; c < l->controls.size(); ++c) {
      MIXERCONTROLA& m = list->pamxctrl[c];
      memset(&m, 0, sizeof m);
      m.cbStruct = sizeof m;
      m.dwControlID = ControlId(list->dwLineID, c);
      m.dwControlType = l->controls[c].type;
      // Bounds is a union, so the same bits also serve as dwMinimum and dwMaximum.
      m.Bounds.lMinimum = l->controls[c].minimum;
      m.Bounds.lMaximum = l->controls[c].maximum;
      m.cMultipleItems = l->controls[c].multipleItems;
    }
    return MMSYSERR_NOERROR;
  }
  // One 4-byte value for all channels, in a 24-byte record on the open mixer.
  static bool ValueCall(HMIXEROBJ object, LPMIXERCONTROLDETAILS d) {
    auto items = current_->items_.find(d->dwControlID);
    return OnMixer(object) && items != current_->items_.end() &&
           d->cbStruct == sizeof(MIXERCONTROLDETAILS) && d->cChannels == 1 && d->cbDetails == 4 &&
           d->cMultipleItems == items->second;
  }
  static MMRESULT WINAPI Get(HMIXEROBJ object, LPMIXERCONTROLDETAILS d, DWORD flags) {
    // May be end(); it is dereferenced only after ValueCall has found the same id in `items_`.
    auto v = current_->values_.find(d->dwControlID);
    if (current_->refuseReads || flags != MIXER_GETCONTROLDETAILSF_VALUE || !ValueCall(object, d))
      return MIXERR_INVALCONTROL;
    memcpy(d->paDetails, &v->second, 4);
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Set(HMIXEROBJ object, LPMIXERCONTROLDETAILS d, DWORD flags) {
    auto v = current_->values_.find(d->dwControlID);
    if (flags != MIXER_SETCONTROLDETAILSF_VALUE || !ValueCall(object, d)) return MIXERR_INVALCONTROL;
    // Tested after the form of the call, so a malformed call does not use up a refusal. With
    // refuseWrites = 2, two well-formed writes fail and the third is stored; the failed ones are
    // not in `writes`.
    if (current_->refuseWrites > 0) {
      --current_->refuseWrites;
      return MMSYSERR_ERROR;
    }
    // Stored as given, with no clamping to minimum and maximum, so a test sees exactly what was
    // sent.
    memcpy(&v->second, d->paDetails, 4);
    current_->writes.push_back({d->dwControlID, v->second});
    return MMSYSERR_NOERROR;
  }

  static inline ScriptedMixer* current_ = nullptr;
  // Declared before the overrides, so it is built before them and destroyed after them. Find
  // returns pointers into it, so it must not change once constructed.
  std::vector<ScriptedLine> destinations_;
  std::map<DWORD, LONG> values_;
  std::map<DWORD, DWORD> items_;
  qx::ScopedOverride<decltype(qx::winmm.mixerGetDevCapsA)> caps_;
  qx::ScopedOverride<decltype(qx::winmm.mixerOpen)> open_;
  qx::ScopedOverride<decltype(qx::winmm.mixerClose)> close_;
  qx::ScopedOverride<decltype(qx::winmm.mixerGetLineInfoA)> info_;
  qx::ScopedOverride<decltype(qx::winmm.mixerGetLineControlsA)> controls_;
  qx::ScopedOverride<decltype(qx::winmm.mixerGetControlDetailsA)> get_;
  qx::ScopedOverride<decltype(qx::winmm.mixerSetControlDetails)> set_;
};

}  // namespace qxtest
