// The MIDI port menu, built for real and read back: with the system's MIDI
// outputs, and with scripted ones.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/override.h"
#include "platform/user.h"
#include "platform/winmm.h"
#include "qx_utility.h"

namespace {

// Builds port menus with mid_CreateMIDIMenu, reads them back through the Win32 menu calls into a
// flat list, and compares that with the list expected. The scripted tests replace entries of
// qx::winmm and qx::user through ScopedOverride while they run. The failing replacements share one
// append counter, so a test sets it to 0 before it builds a menu.
struct Item {
  UINT id;
  std::string text;  // "-" for a separator
};

// Reads by position, since a separator has no identifier of its own to look it up by.
std::vector<Item> ReadMenu(HMENU menu) {
  std::vector<Item> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
      items.push_back({0, "-"});
      continue;
    }
    // Room for the longest text expected here, a port name of 32 characters and its terminator.
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back({GetMenuItemID(menu, i), text});
  }
  return items;
}

// The sizes are asserted first, so the loop cannot index past the shorter list. Identifiers of
// separators are not compared.
void ExpectItems(HMENU menu, const std::vector<Item>& want) {
  const std::vector<Item> got = ReadMenu(menu);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].text, got[i].text) << i;
    if (want[i].text != "-") {
      EXPECT_EQ(want[i].id, got[i].id) << i;
    }
  }
}

TEST(MidiMenu, WithTheSystemsOutputsHoldsTheMapperTheSeparatorAndEachDevice) {
  const UINT devices = midiOutGetNumDevs();
  // The mapper takes the first identifier and device i takes 501 + i; the separator uses up none.
  // Without devices these two items are the whole menu.
  std::vector<Item> want = {{500, "MIDI Mapper"}, {0, "-"}};
  for (UINT i = 0; i < devices; ++i) {
    MIDIOUTCAPSA caps{};
    midiOutGetDevCapsA(i, &caps, sizeof caps);
    want.push_back({501 + i, caps.szPname});
  }
  HMENU menu = mid_CreateMIDIMenu(500);
  ASSERT_NE(nullptr, menu);
  ExpectItems(menu, want);
  // The menu belongs to no window, so the caller has to destroy it.
  DestroyMenu(menu);
}

// Three scripted outputs: a short name, a name that fills the whole field
// without a terminator, and one whose capabilities cannot be read.
UINT WINAPI ThreeDevices() { return 3; }
MMRESULT WINAPI Caps(UINT_PTR id, LPMIDIOUTCAPSA caps, UINT size) {
  if (size != sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
  if (id == 0) std::strcpy(caps->szPname, "Synth A");
  // Every byte of the name is 'B', so the menu code has to stop at the field's size and cannot
  // rely on a terminator.
  if (id == 1) std::memset(caps->szPname, 'B', sizeof caps->szPname);
  // For device 2 the menu falls back to a name made from its index, "MIDI Output 2".
  return id == 2 ? MMSYSERR_BADDEVICEID : MMSYSERR_NOERROR;
}

TEST(MidiMenu, ScriptedDevicesFollowTheMapperInOrderFromTheFirstIdentifier) {
  qx::ScopedOverride count(qx::winmm.midiOutGetNumDevs, &ThreeDevices);
  qx::ScopedOverride caps(qx::winmm.midiOutGetDevCapsA, &Caps);
  // 40000 is above 32767, so an identifier squeezed through a signed 16-bit value would not come
  // back the same.
  HMENU menu = mid_CreateMIDIMenu(40000);
  ASSERT_NE(nullptr, menu);
  ExpectItems(menu, {{40000, "MIDI Mapper"},
                     {0, "-"},
                     {40001, "Synth A"},
                     {40002, std::string(sizeof(MIDIOUTCAPSA::szPname), 'B')},
                     {40003, "MIDI Output 2"}});
  DestroyMenu(menu);
}

// Globals, because the replacements are plain function pointers and cannot capture.
std::vector<HMENU> destroyed;
int appends = 0;
BOOL WINAPI FailThirdAppend(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  // The third append is the first device, after the mapper and the separator. The direct
  // AppendMenuA call is the system's, so the override does not call itself.
  return ++appends == 3 ? FALSE : AppendMenuA(menu, flags, id, text);
}
BOOL WINAPI RecordDestroy(HMENU menu) {
  // Records the handle and still destroys it, so the test can ask afterwards whether it is gone.
  destroyed.push_back(menu);
  return DestroyMenu(menu);
}

int failingAppend = 0;
BOOL WINAPI FailOneAppend(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return ++appends == failingAppend ? FALSE : AppendMenuA(menu, flags, id, text);
}

// The mapper item and the separator go in untested: when either cannot be
// appended the menu still comes back with everything else.
TEST(MidiMenu, AFailedMapperOrSeparatorItemStillGivesTheMenu) {
  qx::ScopedOverride count(qx::winmm.midiOutGetNumDevs, &ThreeDevices);
  qx::ScopedOverride caps(qx::winmm.midiOutGetDevCapsA, &Caps);
  qx::ScopedOverride append(qx::user.AppendMenuA, &FailOneAppend);
  // The devices keep 11 to 13 whichever head item fails: identifiers follow the device index, not
  // the number of items appended.
  const std::vector<Item> devices = {
      {11, "Synth A"}, {12, std::string(sizeof(MIDIOUTCAPSA::szPname), 'B')}, {13, "MIDI Output 2"}};
  struct Case {
    int failing;  // which append fails, counted from 1
    std::vector<Item> head;
  };
  // Each head is what is left in front of the devices when that append fails.
  const Case cases[] = {
      {1, {{0, "-"}}},
      {2, {{10, "MIDI Mapper"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    appends = 0;
    failingAppend = c.failing;
    HMENU menu = mid_CreateMIDIMenu(10);
    ASSERT_NE(nullptr, menu);
    // Mapper, separator and three devices; the failed append is counted too.
    EXPECT_EQ(5, appends);
    std::vector<Item> want = c.head;
    want.insert(want.end(), devices.begin(), devices.end());
    ExpectItems(menu, want);
    DestroyMenu(menu);
  }
}

TEST(MidiMenu, AFailedDeviceItemDestroysTheMenuAndGivesNull) {
  qx::ScopedOverride count(qx::winmm.midiOutGetNumDevs, &ThreeDevices);
  qx::ScopedOverride caps(qx::winmm.midiOutGetDevCapsA, &Caps);
  qx::ScopedOverride append(qx::user.AppendMenuA, &FailThirdAppend);
  qx::ScopedOverride destroy(qx::user.DestroyMenu, &RecordDestroy);
  appends = 0;
  destroyed.clear();
  EXPECT_EQ(nullptr, mid_CreateMIDIMenu(1));
  EXPECT_EQ(3, appends);  // no item after the failed one
  // Destroyed once, by the function itself, as the caller gets no handle to do it with.
  ASSERT_EQ(1u, destroyed.size());
  EXPECT_FALSE(IsMenu(destroyed[0]));
}

}  // namespace
