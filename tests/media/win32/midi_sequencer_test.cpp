// The MIDI sequencer's command sequences, results and not-open values against
// the scripted MCI, and open, status and close against the real sequencer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/midi_sequencer.h"
#include "qx_utility.h"
#include "tests/support/midi_file.h"
#include "tests/media/win32/scripted_mci.h"

namespace {

using mcitest::Call;
using mcitest::SameCalls;

// Drives the library's mid_ functions and checks both what they return and the exact MCI commands
// they send. The library keeps its open device in one shared state, qx::MidiSequencer(), so each
// test starts by resetting it. The fixture's tests run against a ScriptedMci: they script IDs,
// modes or error codes, call the library, then compare the recorded calls with a table. The last
// two tests reach the real sequencer with a temporary file, one directly and one through the
// double in forwarding mode.
constexpr MCIDEVICEID kId = 7;
// Never a real window: the scripted MCI only records the handle, so it may be any nonzero value
// the tests can recognise.
const HWND kWindow = reinterpret_cast<HWND>(0x4321);
constexpr DWORD kOpenFlags =
    MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT;

class MidiSequencer : public ::testing::Test {
 protected:
  // Inside this fixture the unqualified name means the test class, so the library's state needs
  // its qx:: prefix. The mci member is built before SetUp and destroyed after TearDown, so the
  // double is installed during both resets.
  void SetUp() override { qx::MidiSequencer() = {}; }
  void TearDown() override { qx::MidiSequencer() = {}; }
  // Opens a file on device kId and forgets the open's call.
  void Open() {
    // The scripted open hands out this ID once; a further open would get the double's default of
    // 1.
    mci.openIds = {kId};
    ASSERT_EQ(1, mid_OpenDevice("song.mid"));
    // Drops only the recorded calls, not the scripted answers. Call numbers for callErrors count
    // from the record's size, so they start again at 0.
    mci.Clear();
  }
  mcitest::ScriptedMci mci;
};

// Every function but the open and the ID query, with its not-open value.
struct Guarded {
  const char* name;
  // The functions return different integer types. Widening to long long keeps an int -1 as -1,
  // which can't be confused with a large DWORD code.
  std::function<long long()> call;
  long long notOpen;
};
const std::vector<Guarded>& GuardedCalls() {
  static const std::vector<Guarded> calls = {
      {"mid_CloseDevice", [] { return (long long)mid_CloseDevice(); }, 0},
      {"mid_Stop", [] { return (long long)mid_Stop(); }, 0},
      {"mid_SetPort", [] { return (long long)mid_SetPort(2); }, 0},
      {"mid_GetPort", [] { return (long long)mid_GetPort(); }, 0},
      {"mid_IsPlaying", [] { return (long long)mid_IsPlaying(1); }, 0},
      {"mid_Pause", [] { return (long long)mid_Pause(); }, -1},
      {"mid_Play", [] { return (long long)mid_Play(kWindow); }, 0},
      {"mid_RePlay", [] { return (long long)mid_RePlay(); }, 0},
  };
  return calls;
}

// The first pass runs on the blank state from SetUp, the second on the state a close leaves
// behind, so a close that forgets to clear something shows up here.
TEST_F(MidiSequencer, BeforeAnOpenAndAfterACloseEveryFunctionAnswersNotOpenAndSendsNothing) {
  for (const Guarded& g : GuardedCalls()) EXPECT_EQ(g.notOpen, g.call()) << g.name;
  EXPECT_EQ(0u, mid_GetDeviceID());
  // An empty table matches only an empty record, so even one stray status query fails the test.
  EXPECT_TRUE(SameCalls(mci.calls, {}));

  Open();
  EXPECT_EQ(0u, mid_CloseDevice());
  mci.Clear();
  for (const Guarded& g : GuardedCalls()) EXPECT_EQ(g.notOpen, g.call()) << g.name;
  EXPECT_EQ(0u, mid_GetDeviceID());
  EXPECT_TRUE(SameCalls(mci.calls, {}));
}

TEST_F(MidiSequencer, OpenNamesTheSequencerTypeTheFileAndTheAliasAndASecondOpenClosesTheFirst) {
  // Two different IDs show which device the stop and close in the middle are addressed to: 7, not
  // 9.
  mci.openIds = {kId, 9};
  EXPECT_EQ(1, mid_OpenDevice("song.mid"));
  EXPECT_EQ(kId, mid_GetDeviceID());
  EXPECT_EQ(1, mid_OpenDevice("other.mid"));
  EXPECT_EQ(9u, mid_GetDeviceID());
  // The first device must be closed before the second open because both use the alias "midi", and
  // MCI refuses an alias already in use. Opens go to device 0, as no ID exists yet.
  EXPECT_TRUE(SameCalls(
      mci.calls, {Call(0, MCI_OPEN, kOpenFlags)
                      .DeviceTypeId(MCI_DEVTYPE_SEQUENCER)
                      .Element("song.mid")
                      .Alias("midi"),
                  Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_CLOSE, MCI_WAIT),
                  Call(0, MCI_OPEN, kOpenFlags)
                      .DeviceTypeId(MCI_DEVTYPE_SEQUENCER)
                      .Element("other.mid")
                      .Alias("midi")}));

  // A refused open leaves nothing open.
  mci.commandErrors[MCI_OPEN] = MCIERR_FILE_NOT_FOUND;
  EXPECT_EQ(0, mid_OpenDevice("missing.mid"));
  EXPECT_EQ(0u, mid_GetDeviceID());
  EXPECT_EQ(-1, mid_Pause());
}

TEST_F(MidiSequencer, CloseStopsClosesAndReturnsTheCodeOfTheClose) {
  Open();
  // Stop and close fail with different codes, so the result reveals its source. The refused stop
  // must not keep the close from being sent, and the ID is dropped although the close is refused
  // too.
  mci.commandErrors[MCI_STOP] = MCIERR_HARDWARE;
  mci.commandErrors[MCI_CLOSE] = MCIERR_DEVICE_NOT_READY;
  EXPECT_EQ(static_cast<DWORD>(MCIERR_DEVICE_NOT_READY), mid_CloseDevice());
  EXPECT_EQ(0u, mid_GetDeviceID());
  EXPECT_TRUE(
      SameCalls(mci.calls, {Call(kId, MCI_STOP, MCI_WAIT).NoParams(),
                            Call(kId, MCI_CLOSE, MCI_WAIT).NoParams()}));
}

TEST_F(MidiSequencer, StopReturnsTheCodeOfTheStop) {
  Open();
  EXPECT_EQ(0u, mid_Stop());
  mci.commandErrors[MCI_STOP] = MCIERR_HARDWARE;
  EXPECT_EQ(static_cast<DWORD>(MCIERR_HARDWARE), mid_Stop());
  EXPECT_TRUE(SameCalls(mci.calls, {Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_STOP, MCI_WAIT)}));
}

TEST_F(MidiSequencer, PlayStopsFirstAndReplaySendsTheKeptWindowAndFlags) {
  Open();
  EXPECT_EQ(1, mid_RePlay());  // before any play: no flags, no window
  EXPECT_EQ(1, mid_Play(nullptr));
  EXPECT_EQ(1, mid_Play(kWindow));
  EXPECT_EQ(1, mid_RePlay());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_PLAY, 0).Callback(0u),
      Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_PLAY, 0).Callback(0u),
      Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_PLAY, MCI_NOTIFY).Callback(kWindow),
      Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_PLAY, MCI_NOTIFY).Callback(kWindow),
  }));
  // Without MCI_FROM and MCI_TO the positions are missing from the text fields that SameCalls
  // compares. The typed members are copied whatever the flags, so they show that the block was
  // zeroed.
  for (const mcitest::MciCall& c : mci.Of(MCI_PLAY)) EXPECT_EQ(0u, c.dwFrom | c.dwTo);

  mci.commandErrors[MCI_PLAY] = MCIERR_HARDWARE;
  EXPECT_EQ(0, mid_Play(kWindow));
  EXPECT_EQ(0, mid_RePlay());
}

TEST_F(MidiSequencer, PauseFlipsBetweenPauseAndResumeAndANewPlayOrStopStartsUnpaused) {
  Open();
  EXPECT_EQ(1, mid_Pause());
  EXPECT_EQ(0, mid_Pause());
  EXPECT_EQ(1, mid_Pause());
  // The third pause left the state paused. Had this play not cleared it, the next mid_Pause would
  // send MCI_RESUME and answer 0 instead of 1.
  EXPECT_EQ(1, mid_Play(nullptr));
  EXPECT_EQ(1, mid_Pause());  // pauses the new play
  EXPECT_EQ(0u, mid_Stop());
  EXPECT_EQ(1, mid_Pause());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_PAUSE, MCI_WAIT).NoParams(), Call(kId, MCI_RESUME, 0).NoParams(),
      Call(kId, MCI_PAUSE, MCI_WAIT),
      Call(kId, MCI_STOP, MCI_WAIT), Call(kId, MCI_PLAY, 0),
      Call(kId, MCI_PAUSE, MCI_WAIT),
      Call(kId, MCI_STOP, MCI_WAIT),
      Call(kId, MCI_PAUSE, MCI_WAIT),
  }));

  // A refused command answers -1 and the state stays flipped.
  mci.Clear();
  // The last pause above succeeded, so the next call is a resume. It is refused, yet the call
  // after it sends a pause, which is not scripted to fail and answers 1.
  mci.commandErrors[MCI_RESUME] = MCIERR_HARDWARE;
  EXPECT_EQ(-1, mid_Pause());
  EXPECT_EQ(1, mid_Pause());
  EXPECT_TRUE(SameCalls(mci.calls, {Call(kId, MCI_RESUME, 0), Call(kId, MCI_PAUSE, MCI_WAIT)}));
}

TEST_F(MidiSequencer, IsPlayingCountsAPauseOnlyForTheArgumentOne) {
  Open();
  struct Case {
    DWORD mode;
    int countPaused, want;
  };
  // The paused row with argument 2 wants 0: the argument is compared with one, not taken as true
  // or false.
  const Case cases[] = {
      {MCI_MODE_PLAY, 0, 1},  {MCI_MODE_PLAY, 1, 1},  {MCI_MODE_PAUSE, 0, 0},
      {MCI_MODE_PAUSE, 1, 1}, {MCI_MODE_PAUSE, 2, 0}, {MCI_MODE_STOP, 1, 0},
      {MCI_MODE_SEEK, 1, 0},  {MCI_MODE_NOT_READY, 1, 0},
  };
  for (const Case& c : cases) {
    mci.SetMode(c.mode);
    EXPECT_EQ(c.want, mid_IsPlaying(c.countPaused)) << c.mode << " " << c.countPaused;
  }
  EXPECT_TRUE(SameCalls({mci.calls[0]},
                        {Call(kId, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_STATUS_MODE)}));
  // A refused query answers -1, distinct from 0 for not playing.
  mci.commandErrors[MCI_STATUS] = MCIERR_HARDWARE;
  EXPECT_EQ(-1, mid_IsPlaying(1));
}

TEST_F(MidiSequencer, SetPortWhilePlayingPausesSetsAndResumes) {
  Open();
  mci.SetMode(MCI_MODE_PLAY);
  mci.commandErrors[MCI_SET] = MCIERR_OUTOFRANGE;  // not passed on while playing
  EXPECT_EQ(0, mid_SetPort(2));
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_STATUS_MODE),
      Call(kId, MCI_PAUSE, MCI_WAIT),
      Call(kId, MCI_SET, MCI_SEQ_SET_PORT | MCI_WAIT).Port(2),
      Call(kId, MCI_RESUME, 0),
  }));

  // The result is the resume's; a refused mode query also takes this path.
  mci.Clear();
  mci.commandErrors[MCI_RESUME] = MCIERR_HARDWARE;
  mci.commandErrors[MCI_STATUS] = MCIERR_HARDWARE;
  EXPECT_EQ(-1, mid_SetPort(MCI_SEQ_MAPPER));
  // An ASSERT, because the next line indexes the third call: status, pause, set, resume.
  ASSERT_EQ(4u, mci.calls.size());
  EXPECT_EQ(static_cast<DWORD>(MCI_SEQ_MAPPER), mci.calls[2].dwPort);
}

TEST_F(MidiSequencer, SetPortWhileStoppedSendsTheSetAloneAndReturnsItsCode) {
  Open();
  mci.SetMode(MCI_MODE_STOP);
  EXPECT_EQ(0, mid_SetPort(0));
  mci.SetMode(MCI_MODE_PAUSE);  // paused counts as not playing here
  mci.commandErrors[MCI_SET] = MCIERR_OUTOFRANGE;
  // Here the caller gets the MCI code itself, unlike the playing path, where the set's code is
  // dropped.
  EXPECT_EQ(static_cast<int>(MCIERR_OUTOFRANGE), mid_SetPort(5));
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_STATUS_MODE),
      Call(kId, MCI_SET, MCI_SEQ_SET_PORT | MCI_WAIT).Port(0),
      Call(kId, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_STATUS_MODE),
      Call(kId, MCI_SET, MCI_SEQ_SET_PORT | MCI_WAIT).Port(5),
  }));
}

TEST_F(MidiSequencer, GetPortReportsThePortOrZeroWhenRefused) {
  Open();
  mci.statusReturns[MCI_SEQ_STATUS_PORT] = MCI_SEQ_MAPPER;
  EXPECT_EQ(static_cast<DWORD>(MCI_SEQ_MAPPER), mid_GetPort());
  mci.statusReturns[MCI_SEQ_STATUS_PORT] = 3;
  EXPECT_EQ(3u, mid_GetPort());
  EXPECT_TRUE(SameCalls({mci.calls[0]}, {Call(kId, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT)
                                             .Item(MCI_SEQ_STATUS_PORT)}));
  // Port 3 is still scripted, so the 0 can only come from the refusal.
  mci.commandErrors[MCI_STATUS] = MCIERR_HARDWARE;
  EXPECT_EQ(0u, mid_GetPort());
}

TEST(MidiSequencerReal, OpensAFileAnswersStatusQueriesAndCloses) {
  qx::MidiSequencer() = {};
  // The destructor deletes the file, so this object has to outlive the close below.
  qxtest::MidiFile file;
  EXPECT_EQ(0, mid_OpenDevice("qx_no_such_file.mid"));
  ASSERT_EQ(1, mid_OpenDevice(file.Path()));
  const UINT id = mid_GetDeviceID();
  EXPECT_NE(0u, id);
  EXPECT_EQ(0, mid_IsPlaying(1));  // stopped: an answer, not a refusal
  EXPECT_EQ(0u, mid_Stop());
  // The sequencer starts on the mapper and keeps it; without MIDI outputs it
  // refuses port 0 and passes the code on while stopped.
  EXPECT_EQ(static_cast<DWORD>(MCI_SEQ_MAPPER), mid_GetPort());
  EXPECT_EQ(0, mid_SetPort(MCI_SEQ_MAPPER));
  EXPECT_EQ(static_cast<DWORD>(MCI_SEQ_MAPPER), mid_GetPort());
  if (midiOutGetNumDevs() == 0) {
    // Checked only on machines without outputs, since elsewhere port 0 may exist and be accepted.
    EXPECT_NE(0, mid_SetPort(0));  // there is no output 0
  }
  // The device answers under its alias as well.
  char mode[32] = {};
  EXPECT_EQ(0u, mciSendStringA("status midi mode", mode, sizeof mode, nullptr));
  EXPECT_STREQ("stopped", mode);
  EXPECT_EQ(0u, mid_CloseDevice());
  EXPECT_EQ(0u, mid_GetDeviceID());
  // Closing frees the alias, so the same string command that worked above must now fail.
  EXPECT_NE(0u, mciSendStringA("status midi mode", mode, sizeof mode, nullptr));
  qx::MidiSequencer() = {};
}

TEST(MidiSequencerReal, TheRealSequencerAcceptsTheSameCommandSequence) {
  qx::MidiSequencer() = {};
  qxtest::MidiFile file;
  mcitest::ScriptedMci mci;
  // Must be set before the open, or the script would answer it and no real device would exist.
  mci.forward = true;  // recorded, answered by the real MCI
  ASSERT_EQ(1, mid_OpenDevice(file.Path()));
  // The real MCI picks this ID, so the expected table is built from it rather than from a
  // constant.
  const MCIDEVICEID id = mid_GetDeviceID();
  EXPECT_EQ(0, mid_IsPlaying(0));
  EXPECT_EQ(0u, mid_CloseDevice());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(0, MCI_OPEN, kOpenFlags).DeviceTypeId(MCI_DEVTYPE_SEQUENCER).Element(file.Path()).Alias("midi"),
      Call(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT).Item(MCI_STATUS_MODE),
      Call(id, MCI_STOP, MCI_WAIT).NoParams(), Call(id, MCI_CLOSE, MCI_WAIT).NoParams(),
  }));
  for (const mcitest::MciCall& c : mci.calls) EXPECT_EQ(0u, c.result) << c.Text();
  // The double reads the ID from the open's block once the real MCI has filled it in, so this
  // checks that the library kept that same ID.
  EXPECT_EQ(id, mci.calls[0].openedId);
  EXPECT_EQ(static_cast<DWORD_PTR>(MCI_MODE_STOP), mci.calls[1].dwReturn);
  qx::MidiSequencer() = {};
}

}  // namespace
