// The one mixer of the process: its lines (each destination followed by its
// sources) and all their controls are read once at open time into a table of
// 256 entries; lookups answer with pointers into that table.
#include <stdlib.h>
#include <string.h>

#include "audio/mixer_device.h"
#include "platform/winmm.h"
#include "qx_utility.h"

namespace {

// One table slot. The array at lineControls.pamxctrl is heap memory owned by the slot; every slot
// below lineCount has one, and ReleaseTable frees it.
struct MixerLineEntry {
  MIXERLINEA line;
  MIXERLINECONTROLSA lineControls;
};
// With 4-byte pointers this is 168 bytes of MIXERLINEA plus 24 of MIXERLINECONTROLSA; a build with
// other pointer sizes or packing stops here.
static_assert(sizeof(MixerLineEntry) == 192, "MixerLineEntry");

constexpr int kMaxLines = 256;

HMIXER mixer = nullptr;
MixerLineEntry lines[kMaxLines];
int lineCount = 0;

// Clearing the slots also empties what earlier MixerControlRef values point at, and their control
// pointers dangle, so a ref must be looked up again after a close or reopen.
void ReleaseTable() {
  for (int i = 0; i < lineCount; ++i) free(lines[i].lineControls.pamxctrl);
  lineCount = 0;
  memset(lines, 0, sizeof lines);
}

// Stores one line with its controls; false when the controls cannot be read.
bool AddLine(const MIXERLINEA& line) {
  if (lineCount == kMaxLines) return true;  // lines past the table are dropped
  MixerLineEntry& e = lines[lineCount];
  e.line = line;
  e.lineControls = {};
  e.lineControls.cbStruct = sizeof(MIXERLINECONTROLSA);
  e.lineControls.dwLineID = line.dwLineID;
  e.lineControls.cControls = line.cControls;
  e.lineControls.cbmxctrl = sizeof(MIXERCONTROLA);
  // One byte at least, so a line without controls still has an array to free.
  e.lineControls.pamxctrl = static_cast<MIXERCONTROLA*>(
      calloc(line.cControls != 0 ? line.cControls : 1, sizeof(MIXERCONTROLA)));
  if (e.lineControls.pamxctrl == nullptr ||
      qx::winmm.mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer), &e.lineControls,
                                      MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) {
    // The slot is not counted yet, so ReleaseTable would never reach this array; it has to be
    // freed here.
    free(e.lineControls.pamxctrl);
    memset(&e, 0, sizeof e);
    return false;
  }
  ++lineCount;
  return true;
}

bool LineInfo(DWORD destination, DWORD source, DWORD flags, MIXERLINEA* line) {
  memset(line, 0, sizeof *line);
  line->cbStruct = sizeof *line;
  line->dwDestination = destination;
  line->dwSource = source;
  return qx::winmm.mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), line, flags) ==
         MMSYSERR_NOERROR;
}

}  // namespace

extern "C" int QX_API mixer_CloseDevice(void) {
  if (mixer != nullptr) {
    qx::winmm.mixerClose(mixer);
    mixer = nullptr;
  }
  ReleaseTable();
  return 0;
}

extern "C" int QX_API mixer_OpenDevice(HWND window, UINT index) {
  MIXERCAPSA caps;
  if (qx::winmm.mixerGetDevCapsA(index, &caps, sizeof caps) != MMSYSERR_NOERROR) return 0;
  HMIXER opened = nullptr;
  if (qx::winmm.mixerOpen(&opened, index, reinterpret_cast<DWORD_PTR>(window), 0,
                          CALLBACK_WINDOW) != MMSYSERR_NOERROR)
    return 0;
  // The new device is already open at this point, so a failed open leaves the previous mixer and
  // its table in use. The close must precede the assignment below, because it closes whatever
  // handle mixer holds.
  mixer_CloseDevice();
  mixer = opened;
  for (DWORD d = 0; d < caps.cDestinations; ++d) {
    MIXERLINEA destination;
    // A line that cannot be queried is skipped, and for a destination its sources go with it.
    if (!LineInfo(d, 0, MIXER_GETLINEINFOF_DESTINATION, &destination)) continue;
    if (!AddLine(destination)) return 0;
    for (DWORD s = 0; s < destination.cConnections; ++s) {
      MIXERLINEA source;
      if (!LineInfo(d, s, MIXER_GETLINEINFOF_SOURCE, &source)) continue;
      if (!AddLine(source)) return 0;
    }
  }
  return 1;
}

// Scans in two stages: first for the destination type, then for a source type among the entries
// after it. With destination, wave and MIDI lines in slots 0, 1 and 2, asking for MIDI passes 0
// and 1 and searches the controls of 2. If no control matches, ref.line may still name the last
// line tried, so callers must test ref.control.
extern "C" MixerControlRef QX_API mixer_GetMixCntlInfo(DWORD dstType, DWORD srcType,
                                                       DWORD ctlType) {
  MixerControlRef ref = {nullptr, nullptr, nullptr};
  if (mixer == nullptr) return ref;
  bool destinationFound = false;
  for (int i = 0; i < lineCount; ++i) {
    MixerLineEntry& e = lines[i];
    const DWORD type = e.line.dwComponentType;
    if (!destinationFound) {
      if (type != dstType) continue;
      destinationFound = true;
      // Otherwise the destination's own controls are searched, in this same pass.
      if (srcType != QX_MIXER_DESTINATION_ITSELF) continue;
    } else if (type != srcType) {
      continue;
    }
    ref.line = &e.line;
    ref.lineControls = &e.lineControls;
    for (DWORD c = 0; c < e.lineControls.cControls; ++c) {
      if (e.lineControls.pamxctrl[c].dwControlType == ctlType) {
        ref.control = &e.lineControls.pamxctrl[c];
        return ref;
      }
    }
  }
  return ref;
}

extern "C" int QX_API mixer_MixCntlParam(MixerControlRef ref, DWORD cbDetails, void* details,
                                         int set) {
  if (mixer == nullptr || ref.line == nullptr || ref.control == nullptr) return 0;
  MIXERCONTROLDETAILS d = {};
  d.cbStruct = sizeof d;
  d.dwControlID = ref.control->dwControlID;
  // One channel makes the value uniform: a set applies it to all channels of the line.
  d.cChannels = 1;
  // For a control with multiple items, details must hold cbDetails bytes for each item.
  d.cMultipleItems = ref.control->cMultipleItems;
  d.cbDetails = cbDetails;
  d.paDetails = details;
  const MMRESULT r = set ? qx::winmm.mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &d,
                                                            MIXER_SETCONTROLDETAILSF_VALUE)
                         : qx::winmm.mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer), &d,
                                                             MIXER_GETCONTROLDETAILSF_VALUE);
  return r == MMSYSERR_NOERROR ? 1 : 0;
}

namespace qx {

int MixerLineCount() { return lineCount; }
// The index is not checked; callers keep it from 0 to MixerLineCount() - 1.
const MIXERLINEA* MixerLineAt(int index) { return &lines[index].line; }

}  // namespace qx
