// The MIDI port menu: the mapper, a separator, then every MIDI output device.
#include <stdio.h>
#include <string.h>

#include "platform/user.h"
#include "platform/winmm.h"
#include "qx_utility.h"

static_assert(sizeof(MIDIOUTCAPSA) == 52, "MIDIOUTCAPSA");

extern "C" HMENU QX_API mid_CreateMIDIMenu(UINT firstId) {
  HMENU menu = qx::user.CreateMenu();
  if (menu == nullptr) return nullptr;
  const UINT count = qx::winmm.midiOutGetNumDevs();
  qx::user.AppendMenuA(menu, MF_STRING, firstId, "MIDI Mapper");
  qx::user.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  for (UINT i = 0; i < count; ++i) {
    MIDIOUTCAPSA caps = {};
    char caption[sizeof caps.szPname + 1] = {};
    if (qx::winmm.midiOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR)
      memcpy(caption, caps.szPname, sizeof caps.szPname);  // the name may fill the field
    else
      snprintf(caption, sizeof caption, "MIDI Output %u", i);
    if (!qx::user.AppendMenuA(menu, MF_STRING, firstId + 1 + i, caption)) {
      qx::user.DestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}
