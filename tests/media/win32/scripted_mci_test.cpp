// The scripted MCI double itself: what it records, how it answers, and how a
// sequence comparison reports a difference.
#include <gtest/gtest.h>

#include "tests/support/midi_file.h"
#include "tests/media/win32/scripted_mci.h"

namespace {

using mcitest::Call;
using mcitest::ScriptedMci;

// Reads the entry pointer afresh on each call, so the ScriptedMci constructed last answers. The
// block is const only in this signature: answers are written back through it.
MCIERROR Send(MCIDEVICEID id, UINT command, DWORD flags, const void* params) {
  return qx::winmm.mciSendCommandA(id, command, flags, reinterpret_cast<DWORD_PTR>(params));
}

TEST(ScriptedMci, RecordsBlocksAsTheirCommandsAndFlagsLayThemOut) {
  ScriptedMci mci;
  mci.openIds = {7};
  MCI_DGV_OPEN_PARMSA open{};
  open.lpstrElementName = const_cast<char*>("clip.avi");
  open.dwStyle = WS_CHILD;
  open.hWndParent = reinterpret_cast<HWND>(0x120);
  ASSERT_EQ(0u, Send(0, MCI_OPEN,
                     MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT, &open));
  EXPECT_EQ(7u, open.wDeviceID);
  MCI_PLAY_PARMS play{0x55, 10, 20};
  Send(7, MCI_PLAY, MCI_FROM | MCI_NOTIFY, &play);  // dwTo is not named by the flags
  RECT r{1, 2, 30, 40};
  MCI_DGV_RECT_PARMS put{0, r};
  Send(7, MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_WINDOW | MCI_WAIT, &put);
  MCI_DGV_STEP_PARMS step{0, 3};
  Send(7, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT, &step);
  // With a null block, Decode returns before reading any field, which is what NoParams() expects.
  Send(7, MCI_STOP, MCI_WAIT, nullptr);

  EXPECT_TRUE(mcitest::SameCalls(
      mci.calls,
      {Call(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT)
           .Element("clip.avi")
           .Style(WS_CHILD)
           .Parent(reinterpret_cast<HWND>(0x120)),
       Call(7, MCI_PLAY, MCI_FROM | MCI_NOTIFY).Callback(0x55).From(10),
       Call(7, MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_WINDOW | MCI_WAIT).Rect(r),
       Call(7, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT).Frames(3),
       Call(7, MCI_STOP, MCI_WAIT).NoParams()}));
  // SameCalls ignores recorded fields that a row doesn't list, so the absence of dwTo needs its
  // own check; the typed member c.dwTo still holds 20.
  EXPECT_EQ(0u, mci.calls[1].fields.count("dwTo"));
  EXPECT_EQ(7u, mci.calls[0].openedId);

  // A differing field, a field the call lacks and a missing call all fail.
  EXPECT_FALSE(mcitest::SameCalls(mci.calls, {}));
  // Values are compared as hex text: 0xa was recorded, 0xb is wanted.
  EXPECT_FALSE(mcitest::SameCalls({mci.calls[1]}, {Call(7, MCI_PLAY, MCI_FROM | MCI_NOTIFY).From(11)}));
  EXPECT_FALSE(mcitest::SameCalls({mci.calls[1]}, {Call(7, MCI_PLAY, MCI_FROM | MCI_NOTIFY).To(20)}));
  EXPECT_FALSE(mcitest::SameCalls({mci.calls[4]}, {Call(7, MCI_STOP, 0)}));
}

TEST(ScriptedMci, AnswersAsScripted) {
  ScriptedMci mci;
  mci.commandErrors[MCI_PLAY] = MCIERR_HARDWARE;
  // The entry's presence matters, not just its value: a 0 found here makes Answer skip
  // commandErrors. Numbers count from 0 over all recorded calls, so the two plays must come first.
  mci.callErrors[1] = 0;  // the second call succeeds although it is a play
  mci.statusReturns[MCI_STATUS_LENGTH] = 0x2233;
  mci.trackReturns[{MCI_STATUS_LENGTH, 2}] = 0x0405;
  mci.infoText = "disc";
  mci.whereRect = RECT{5, 6, 7, 8};
  MCI_PLAY_PARMS play{};
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_HARDWARE), Send(1, MCI_PLAY, 0, &play));
  EXPECT_EQ(0u, Send(1, MCI_PLAY, 0, &play));
  // Track 2 is in the block from the start, but it picks the answer only once the flags carry
  // MCI_TRACK.
  MCI_STATUS_PARMS status{0, 0, MCI_STATUS_LENGTH, 2};
  Send(1, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status);
  EXPECT_EQ(0x2233u, status.dwReturn);  // no MCI_TRACK: the disc's answer
  Send(1, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, &status);
  EXPECT_EQ(0x0405u, status.dwReturn);
  EXPECT_EQ(0x0405u, mci.calls.back().dwReturn);
  char text[8] = {};
  // Size 5 is the smallest that fits: four characters of "disc" plus the terminator. With 4, the
  // size check fails before anything is copied.
  MCI_INFO_PARMSA info{0, text, 5};
  EXPECT_EQ(0u, Send(1, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT, &info));
  EXPECT_STREQ("disc", text);
  info.dwRetSize = 4;
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_PARAM_OVERFLOW),
            Send(1, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT, &info));
  MCI_DGV_RECT_PARMS where{};
  Send(1, MCI_WHERE, MCI_DGV_WHERE_DESTINATION | MCI_WAIT, &where);
  EXPECT_EQ(8, where.rc.bottom);

  // From here Send reaches this double; its destructor makes mci current again, so nested doubles
  // must end in reverse order.
  ScriptedMci strict;
  strict.checkDevices = true;
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID), Send(1, MCI_STOP, MCI_WAIT, nullptr));
  MCI_OPEN_PARMSA open{};
  // With openIds empty, the open hands out the default openId, 1, which makes device 1 valid until
  // its successful close.
  Send(0, MCI_OPEN, 0, &open);
  EXPECT_EQ(0u, Send(1, MCI_STOP, MCI_WAIT, nullptr));
  EXPECT_EQ(0u, Send(1, MCI_CLOSE, MCI_WAIT, nullptr));
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID), Send(1, MCI_STOP, MCI_WAIT, nullptr));
  // Two plays, two status queries, two info queries and one where; calls that answered an error
  // are recorded too.
  EXPECT_EQ(7u, mci.calls.size());  // the inner double took the later calls
}

// MCI's drivers refuse an MCI_SET without a parameter block, whatever its
// flags (the door commands included); the double answers the same as Wine's
// real sequencer.
TEST(ScriptedMci, RefusesASetWithoutABlockAsTheRealDriversDo) {
  qxtest::MidiFile file;
  MCI_OPEN_PARMSA open{};
  open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(MCI_DEVTYPE_SEQUENCER));
  open.lpstrElementName = file.Path();
  ASSERT_EQ(0u, Send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_WAIT,
                     &open));
  const MCIERROR real = Send(open.wDeviceID, MCI_SET, MCI_SET_DOOR_OPEN, nullptr);
  MCI_SET_PARMS set{};
  // With a block the sequencer refuses the door for another reason: it has none.
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_UNSUPPORTED_FUNCTION),
            Send(open.wDeviceID, MCI_SET, MCI_SET_DOOR_OPEN, &set));
  Send(open.wDeviceID, MCI_CLOSE, MCI_WAIT, nullptr);
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_NULL_PARAMETER_BLOCK), real);

  ScriptedMci mci;
  EXPECT_EQ(real, Send(1, MCI_SET, MCI_SET_DOOR_OPEN, nullptr));
  EXPECT_EQ(real, Send(1, MCI_SET, MCI_SET_DOOR_CLOSED, nullptr));
  EXPECT_EQ(0u, Send(1, MCI_SET, MCI_SET_DOOR_CLOSED, &set));
  EXPECT_EQ(0u, Send(1, MCI_STOP, MCI_WAIT, nullptr));  // commands without fields need none
}

}  // namespace
