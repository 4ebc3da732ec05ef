// CD audio's command sequences, results and not-open values against the
// scripted MCI, and the open against the real MCI (which has no drive here).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/cd_audio.h"
#include "qx_utility.h"
#include "tests/media/win32/scripted_mci.h"

namespace {

using mcitest::Call;
using mcitest::SameCalls;

// Differs from 0, which is what cd_GetDeviceID answers when nothing is open.
constexpr MCIDEVICEID kId = 5;
const HWND kWindow = reinterpret_cast<HWND>(0x2468);
// The device type is given as a number, not as a driver name. MCI_OPEN_ELEMENT is left out because
// it is added only when a drive letter is passed.
constexpr DWORD kOpenFlags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_WAIT;
constexpr DWORD kStatus = MCI_STATUS_ITEM | MCI_WAIT;

// TMSF is the format kept between calls; MSF is set only around a query that needs it, so this
// call often appears in pairs.
mcitest::Expected SetFormat(DWORD format) {
  return Call(kId, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT).TimeFormat(format);
}
// The commands without fields are sent without a block.
mcitest::Expected Stop() { return Call(kId, MCI_STOP, MCI_WAIT).NoParams(); }

// The double is a member, so it exists before SetUp and for the whole test. The device state lives
// in qx::CdAudio() and outlives a test, so it is reset before and after.
class CdAudio : public ::testing::Test {
 protected:
  void SetUp() override { qx::CdAudio() = {}; }
  void TearDown() override { qx::CdAudio() = {}; }
  // Opens drive D: on device kId and forgets the open's calls.
  void Open() {
    // One ID is queued for one open, so a test that opens again has to queue more or call this
    // helper again.
    mci.openIds = {kId};
    ASSERT_EQ(1, cd_OpenDevice('D'));
    mci.Clear();
  }
  mcitest::ScriptedMci mci;
};

// Every function but the open and the ID query: its not-open value, the
// command whose refusal it reports and the value it reports it with.
struct Guarded {
  const char* name;
  // The functions return different types; casting to long long lets one table hold and compare
  // them all.
  std::function<long long()> call;
  long long notOpen;
  // The single command to refuse. Other commands of the same function still succeed, such as the
  // stop a play sends first.
  UINT refused;
  long long refusal;
};
// The lambdas in the table capture nothing, so the bytes they fill are kept here, where the tests
// can also preset and inspect them.
BYTE outTrack, outMinutes, outSeconds;
char discId[32];
// The two value columns must be read separately because they often differ. cd_GetLength answers 0
// with nothing open but -1 when refused, and cd_Tray answers 1 with nothing open but 0 when
// refused. cd_Stop and cd_CloseDevice pass on MCI's own error code.
const std::vector<Guarded>& GuardedCalls() {
  static const std::vector<Guarded> calls = {
      {"cd_GetDiscID", [] { return (long long)cd_GetDiscID(discId, sizeof discId); }, 0, MCI_INFO, 0},
      {"cd_Play", [] { return (long long)cd_Play(kWindow, 1, 0, 0); }, 0, MCI_PLAY, 0},
      {"cd_PlayEx", [] { return (long long)cd_PlayEx(nullptr, 1, 2); }, 0, MCI_PLAY, 0},
      {"cd_RePlay", [] { return (long long)cd_RePlay(); }, 0, MCI_PLAY, 0},
      {"cd_Stop", [] { return (long long)cd_Stop(); }, 0, MCI_STOP, MCIERR_HARDWARE},
      {"cd_Pause", [] { return (long long)cd_Pause(); }, -1, MCI_PAUSE, -1},
      {"cd_GetNumberOfTracks", [] { return (long long)cd_GetNumberOfTracks(); }, -1, MCI_STATUS, -1},
      {"cd_IsPlaying", [] { return (long long)cd_IsPlaying(1); }, 0, MCI_STATUS, -1},
      {"cd_IsPausing", [] { return (long long)cd_IsPausing(); }, -1, MCI_STATUS, -1},
      {"cd_IsMediaPresent", [] { return (long long)cd_IsMediaPresent(); }, 0, MCI_STATUS, -1},
      {"cd_GetLength", [] { return (long long)cd_GetLength(2, &outMinutes, &outSeconds); }, 0, MCI_STATUS, -1},
      {"cd_GetPosition", [] { return (long long)cd_GetPosition(&outTrack, &outMinutes, &outSeconds); }, 0, MCI_STATUS, -1},
      {"cd_Tray", [] { return (long long)cd_Tray(1); }, 1, MCI_SET, 0},
      {"cd_CloseDevice", [] { return (long long)cd_CloseDevice(); }, 0, MCI_CLOSE, MCIERR_HARDWARE},
  };
  return calls;
}

TEST_F(CdAudio, BeforeAnOpenAndAfterACloseEveryFunctionAnswersNotOpenAndSendsNothing) {
  for (const Guarded& g : GuardedCalls()) EXPECT_EQ(g.notOpen, g.call()) << g.name;
  EXPECT_EQ(0u, cd_GetDeviceID());
  EXPECT_TRUE(SameCalls(mci.calls, {}));

  // The second round needs a device that was really open, to show that a close brings back the
  // same answers as the initial state.
  Open();
  EXPECT_EQ(0u, cd_CloseDevice());
  mci.Clear();
  for (const Guarded& g : GuardedCalls()) EXPECT_EQ(g.notOpen, g.call()) << g.name;
  EXPECT_EQ(0u, cd_GetDeviceID());
  EXPECT_TRUE(SameCalls(mci.calls, {}));
}

TEST_F(CdAudio, EachFunctionFoldsARefusalOfItsCommandIntoItsRefusalValue) {
  for (const Guarded& g : GuardedCalls()) {
    // Each row gets a freshly opened device, since the last function in the table closes it.
    Open();
    mci.commandErrors[g.refused] = MCIERR_HARDWARE;
    // A marker that shows whether any of the three bytes was written.
    outTrack = outMinutes = outSeconds = 0xEE;
    EXPECT_EQ(g.refusal, g.call()) << g.name;
    EXPECT_TRUE(outTrack == 0xEE && outMinutes == 0xEE && outSeconds == 0xEE)
        << g.name << ": a refused query stores nothing";
    // Must come before the next row's open: the cd_Tray row refuses MCI_SET, which the open needs
    // for its time format.
    mci.commandErrors.clear();
    cd_CloseDevice();
  }
}

TEST_F(CdAudio, OpenNamesTheDriveOrTheDefaultDeviceAndSetsTmsf) {
  // All three opens get the same ID, so the helpers that build expected calls for kId fit each of
  // them.
  mci.openIds = {kId, kId, kId};
  EXPECT_EQ(1, cd_OpenDevice('D'));
  EXPECT_EQ(kId, cd_GetDeviceID());
  EXPECT_EQ(1, cd_OpenDevice(0));          // closes D: first
  // The argument is 0x7745, and its low byte 0x45 is the letter E.
  EXPECT_EQ(1, cd_OpenDevice(0x7700 | 'E'));  // only the low byte is the letter
  // Each reopen first stops and closes the old device. The stop is sent although nothing was
  // played, unlike in the AVI functions, where it needs an earlier play.
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(0, MCI_OPEN, kOpenFlags | MCI_OPEN_ELEMENT).DeviceTypeId(MCI_DEVTYPE_CD_AUDIO).Element("D:"),
      SetFormat(MCI_FORMAT_TMSF),
      Stop(), Call(kId, MCI_CLOSE, MCI_WAIT),
      Call(0, MCI_OPEN, kOpenFlags).DeviceTypeId(MCI_DEVTYPE_CD_AUDIO),
      SetFormat(MCI_FORMAT_TMSF),
      Stop(), Call(kId, MCI_CLOSE, MCI_WAIT),
      Call(0, MCI_OPEN, kOpenFlags | MCI_OPEN_ELEMENT).DeviceTypeId(MCI_DEVTYPE_CD_AUDIO).Element("E:"),
      SetFormat(MCI_FORMAT_TMSF),
  }));
  // Entry 4 is the open of the default device, after the first open, its time format, the stop and
  // the close. The comparison skips fields that are not listed, so the absence of a drive name is
  // checked here.
  EXPECT_EQ(0u, mci.calls[4].fields.count("lpstrElementName"));
}

TEST_F(CdAudio, ARefusedOpenOrTimeFormatLeavesNothingOpen) {
  mci.commandErrors[MCI_OPEN] = MCIERR_DEVICE_NOT_READY;
  EXPECT_EQ(0, cd_OpenDevice('D'));
  EXPECT_EQ(1u, mci.calls.size());

  mci.Clear();
  mci.commandErrors.clear();
  mci.openIds = {kId};
  // Here the open itself succeeds and the next step fails. The device must then be closed again,
  // or it would stay open with no ID kept for it.
  mci.commandErrors[MCI_SET] = MCIERR_UNSUPPORTED_FUNCTION;
  EXPECT_EQ(0, cd_OpenDevice('D'));
  EXPECT_EQ(0u, cd_GetDeviceID());
  EXPECT_EQ(1, cd_Tray(0));  // not open
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(0, MCI_OPEN, kOpenFlags | MCI_OPEN_ELEMENT).Element("D:"),
      SetFormat(MCI_FORMAT_TMSF),
      Call(kId, MCI_CLOSE, MCI_WAIT),
  }));
}

TEST_F(CdAudio, PlayPacksTrackMinutesAndSecondsAndNotifiesOnlyAGivenWindow) {
  Open();
  // TMSF puts the track in the low byte, then minutes, seconds and frames. Track 3, minute 1,
  // second 30 gives 3 + (1 << 8) + (30 << 16) = 0x1E0103.
  EXPECT_EQ(1, cd_Play(kWindow, 3, 1, 30));
  EXPECT_EQ(1, cd_Play(nullptr, 3, 0, 0));
  // 0x503 is cut to 3, 0x201 to 1 and 0x31E to 0x1E, which is 30, so the packed start equals that
  // of the first play.
  EXPECT_EQ(1, cd_Play(nullptr, 0x503, 0x201, 0x31E));  // each its low 8 bits
  EXPECT_TRUE(SameCalls(mci.calls, {
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_NOTIFY).Callback(kWindow).From(0x1E0103),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).Callback(0).From(3),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).From(0x1E0103),
  }));
}

TEST_F(CdAudio, PlayExPlaysARangeAndReplayRepeatsTheLastRequest) {
  Open();
  // No request is stored yet, so the play goes out with neither MCI_FROM nor MCI_TO.
  EXPECT_EQ(1, cd_RePlay());  // before any play: from where it stands to the end
  EXPECT_EQ(1, cd_PlayEx(nullptr, MCI_MAKE_TMSF(2, 0, 0, 0), MCI_MAKE_TMSF(3, 0, 0, 0)));
  EXPECT_EQ(1, cd_RePlay());
  // Positions are passed on as already packed values: 0x00010204 is track 4, minute 2, second 1.
  // The window belongs to the stored request, so the replay notifies it too.
  EXPECT_EQ(1, cd_PlayEx(kWindow, 0x00010204, 0x05));
  EXPECT_EQ(1, cd_RePlay());
  // The stored end is still 5 from the range, but the flags are now MCI_FROM alone, so MCI does
  // not read it. The replay repeats those flags and also plays without an end.
  EXPECT_EQ(1, cd_Play(nullptr, 7, 0, 0));  // keeps the range's end, which it does not send
  EXPECT_EQ(5u, mci.calls.back().dwTo);
  EXPECT_EQ(1, cd_RePlay());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Stop(), Call(kId, MCI_PLAY, 0).Callback(0),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO).Callback(0).From(2).To(3),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO).Callback(0).From(2).To(3),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO | MCI_NOTIFY).Callback(kWindow).From(0x10204).To(5),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO | MCI_NOTIFY).Callback(kWindow).From(0x10204).To(5),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).From(7),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).From(7),
  }));

  // A request is kept before it is sent: a refused play is what the replay repeats.
  mci.Clear();
  // callErrors refuses by position in the call list, counted from 0 since the clearing. Call 0 is
  // the stop and call 1 the play, so only the first play fails and the replay's play goes through.
  mci.callErrors = {{1, MCIERR_HARDWARE}};
  EXPECT_EQ(0, cd_PlayEx(kWindow, 4, 6));
  EXPECT_EQ(1, cd_RePlay());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO | MCI_NOTIFY).Callback(kWindow).From(4).To(6),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM | MCI_TO | MCI_NOTIFY).Callback(kWindow).From(4).To(6),
  }));
}

TEST_F(CdAudio, PauseFlipsAndANewPlayOrStopStartsUnpaused) {
  Open();
  // No play is needed before a pause here, whereas the AVI pause answers -1 without one.
  EXPECT_EQ(1, cd_Pause());
  EXPECT_EQ(0, cd_Pause());
  EXPECT_EQ(1, cd_Pause());
  // The disc is paused at this point. If the play did not reset that state, the next pause would
  // send a resume and answer 0.
  EXPECT_EQ(1, cd_Play(nullptr, 1, 0, 0));
  EXPECT_EQ(1, cd_Pause());
  // The stop has to reset the paused state in the same way, so the last pause answers 1 again.
  EXPECT_EQ(0u, cd_Stop());
  EXPECT_EQ(1, cd_Pause());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_PAUSE, MCI_WAIT).NoParams(), Call(kId, MCI_RESUME, 0).NoParams(),
      Call(kId, MCI_PAUSE, MCI_WAIT),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).From(1),
      Call(kId, MCI_PAUSE, MCI_WAIT),
      Stop(),
      Call(kId, MCI_PAUSE, MCI_WAIT),
  }));
}

TEST_F(CdAudio, ModeQueriesTellPlayingAndPausedApart) {
  Open();
  // The numbered columns are the results for the arguments 0, 1 and 2 of cd_IsPlaying. Only the
  // argument 1 counts a paused disc as playing; 0 and 2 give the same results in these modes.
  struct Case {
    DWORD mode;
    int playing0, playing1, playing2, pausing;
  };
  const Case cases[] = {
      {MCI_MODE_PLAY, 1, 1, 1, 0}, {MCI_MODE_PAUSE, 0, 1, 0, 1},
      {MCI_MODE_STOP, 0, 0, 0, 0}, {MCI_MODE_OPEN, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    mci.SetMode(c.mode);
    EXPECT_EQ(c.playing0, cd_IsPlaying(0)) << c.mode;
    EXPECT_EQ(c.playing1, cd_IsPlaying(1)) << c.mode;
    EXPECT_EQ(c.playing2, cd_IsPlaying(2)) << c.mode;
    EXPECT_EQ(c.pausing, cd_IsPausing()) << c.mode;
  }
  // Neither the argument nor the result changes the command: each recorded call is the same mode
  // query.
  for (const mcitest::MciCall& c : mci.calls)
    EXPECT_TRUE(SameCalls({c}, {Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_MODE)}));
}

TEST_F(CdAudio, TrackCountAndMediaPresence) {
  Open();
  mci.statusReturns[MCI_STATUS_NUMBER_OF_TRACKS] = 12;
  // Presence is answered as 1 or 0, while the track count comes back as the number MCI gave.
  mci.statusReturns[MCI_STATUS_MEDIA_PRESENT] = TRUE;
  EXPECT_EQ(12, cd_GetNumberOfTracks());
  EXPECT_EQ(1, cd_IsMediaPresent());
  mci.statusReturns[MCI_STATUS_MEDIA_PRESENT] = FALSE;
  EXPECT_EQ(0, cd_IsMediaPresent());
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_NUMBER_OF_TRACKS),
      Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_MEDIA_PRESENT),
      Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_MEDIA_PRESENT),
  }));
}

TEST_F(CdAudio, LengthSwitchesToMsfForTheQueryAndBackAndKeepsSingleBytes) {
  Open();
  // MSF holds minutes in the low byte, seconds in the next and frames in the third, so this value
  // is 0x112B3A. The first two bytes are stored and the frames are dropped.
  mci.statusReturns[MCI_STATUS_LENGTH] = MCI_MAKE_MSF(0x3A, 0x2B, 0x11);   // the disc
  mci.trackReturns[{MCI_STATUS_LENGTH, 2}] = MCI_MAKE_MSF(4, 30, 70);     // track 2
  BYTE minutes = 0, seconds = 0;
  // Track 9999 asks for the whole disc: the query is sent without MCI_TRACK and gets the disc's
  // answer. Track 2 is sent with the flag and gets its own.
  EXPECT_EQ(1, cd_GetLength(9999, &minutes, &seconds));
  EXPECT_EQ(0x3A, minutes);
  EXPECT_EQ(0x2B, seconds);
  EXPECT_EQ(1, cd_GetLength(2, &minutes, &seconds));
  EXPECT_EQ(4, minutes);
  EXPECT_EQ(30, seconds);
  // Each query restores TMSF before it returns, because the plays pack their positions in that
  // format and do not set it themselves.
  EXPECT_TRUE(SameCalls(mci.calls, {
      SetFormat(MCI_FORMAT_MSF), Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_LENGTH),
      SetFormat(MCI_FORMAT_TMSF),
      SetFormat(MCI_FORMAT_MSF), Call(kId, MCI_STATUS, kStatus | MCI_TRACK).Item(MCI_STATUS_LENGTH).Track(2),
      SetFormat(MCI_FORMAT_TMSF),
  }));

  // A refused switch to MSF: the query runs in TMSF and nothing switches back.
  mci.Clear();
  // Position 0 is the switch to MSF, the first command after the clearing. Its refusal is not
  // reported: the call still answers 1.
  mci.callErrors[0] = MCIERR_HARDWARE;
  EXPECT_EQ(1, cd_GetLength(2, &minutes, &seconds));
  EXPECT_TRUE(SameCalls(mci.calls, {
      SetFormat(MCI_FORMAT_MSF),
      Call(kId, MCI_STATUS, kStatus | MCI_TRACK).Item(MCI_STATUS_LENGTH).Track(2),
  }));

  // A refused query still switches back.
  mci.Clear();
  // Position 1 is the query, between the two format changes. It answers -1, yet the format must go
  // back or later positions would be read as MSF.
  mci.callErrors = {{1, MCIERR_HARDWARE}};
  EXPECT_EQ(-1, cd_GetLength(9999, &minutes, &seconds));
  EXPECT_TRUE(SameCalls(mci.calls, {
      SetFormat(MCI_FORMAT_MSF), Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_LENGTH),
      SetFormat(MCI_FORMAT_TMSF),
  }));
}

TEST_F(CdAudio, PositionIsWithinTheTrackInTmsfOrFromTheDiscStartInMsf) {
  Open();
  // The packed value is 0x090F0204, from the low byte up: track 4, minute 2, second 15, frame 9. A
  // position inside the track needs no format change.
  mci.statusReturns[MCI_STATUS_POSITION] = MCI_MAKE_TMSF(4, 2, 15, 9);
  BYTE track = 0, minutes = 0, seconds = 0;
  EXPECT_EQ(1, cd_GetPosition(&track, &minutes, &seconds));
  EXPECT_EQ(4, track);
  EXPECT_EQ(2, minutes);
  EXPECT_EQ(15, seconds);
  mci.statusReturns[MCI_STATUS_POSITION] = MCI_MAKE_MSF(12, 40, 3);
  // A null track pointer selects the time from the disc start, which has no track part, and that
  // is why the format is switched for it.
  EXPECT_EQ(1, cd_GetPosition(nullptr, &minutes, &seconds));
  EXPECT_EQ(12, minutes);
  EXPECT_EQ(40, seconds);
  // The start is 2 + (5 << 16) = 0x050002, which is right only if the query before it restored
  // TMSF.
  EXPECT_EQ(1, cd_Play(nullptr, 2, 0, 5));  // TMSF again: no switch before the play
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_POSITION),
      SetFormat(MCI_FORMAT_MSF), Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_POSITION),
      SetFormat(MCI_FORMAT_TMSF),
      Stop(), Call(kId, MCI_PLAY, MCI_FROM).From(0x050002),
  }));

  // A refused query from the disc start still switches back.
  mci.Clear();
  mci.callErrors = {{1, MCIERR_HARDWARE}};
  minutes = seconds = 0xEE;
  EXPECT_EQ(-1, cd_GetPosition(nullptr, &minutes, &seconds));
  EXPECT_TRUE(minutes == 0xEE && seconds == 0xEE);
  EXPECT_TRUE(SameCalls(mci.calls, {
      SetFormat(MCI_FORMAT_MSF), Call(kId, MCI_STATUS, kStatus).Item(MCI_STATUS_POSITION),
      SetFormat(MCI_FORMAT_TMSF),
  }));
}

TEST_F(CdAudio, CloseForgetsTheTimeFormatSoTheNextOpenSetsItAgain) {
  Open();
  // The refusal is handed to the caller, but the device counts as closed from then on, so
  // cd_GetDeviceID answers 0.
  mci.commandErrors[MCI_CLOSE] = MCIERR_DEVICE_NOT_READY;
  EXPECT_EQ(static_cast<DWORD>(MCIERR_DEVICE_NOT_READY), cd_CloseDevice());
  EXPECT_EQ(0u, cd_GetDeviceID());
  mci.commandErrors.clear();
  mci.openIds = {kId};
  // The list below shows no second stop or close ahead of this open, because the refused close
  // left nothing to close.
  EXPECT_EQ(1, cd_OpenDevice('D'));
  EXPECT_TRUE(SameCalls(mci.calls, {
      Stop(), Call(kId, MCI_CLOSE, MCI_WAIT).NoParams(),
      Call(0, MCI_OPEN, kOpenFlags | MCI_OPEN_ELEMENT).Element("D:"),
      SetFormat(MCI_FORMAT_TMSF),
  }));
}

TEST_F(CdAudio, DiscIdAsksOnlyWithABuffer) {
  Open();
  // Eight characters and the terminating null take 9 bytes: they fit in 16 but not in 4.
  mci.infoText = "2f0c8a14";
  char id[16] = {};
  EXPECT_EQ(1, cd_GetDiscID(id, sizeof id));
  EXPECT_STREQ("2f0c8a14", id);
  // A null buffer answers 1 without asking MCI, so only two commands are expected for the three
  // calls.
  EXPECT_EQ(1, cd_GetDiscID(nullptr, 16));
  EXPECT_EQ(0, cd_GetDiscID(id, 4));  // MCI refuses a buffer too short
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT).ReturnBuffer(true).RetSize(16),
      Call(kId, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT).RetSize(4),
  }));
}

// The door commands carry a block although they read no field of it: MCI's
// drivers refuse an MCI_SET without one (after moving the door).
TEST_F(CdAudio, TrayOpensAndClosesWithoutWaiting) {
  Open();
  EXPECT_EQ(1, cd_Tray(1));
  EXPECT_EQ(1, cd_Tray(0));
  // Any nonzero argument opens the door, negative ones included; only 0 closes it. The flags carry
  // no MCI_WAIT, so the call does not wait for the door to finish moving.
  EXPECT_EQ(1, cd_Tray(-5));
  EXPECT_TRUE(SameCalls(mci.calls, {
      Call(kId, MCI_SET, MCI_SET_DOOR_OPEN),
      Call(kId, MCI_SET, MCI_SET_DOOR_CLOSED),
      Call(kId, MCI_SET, MCI_SET_DOOR_OPEN),
  }));
  for (const mcitest::MciCall& c : mci.calls) EXPECT_TRUE(c.hasParams);
  // Set after the device is open, because the open sends an MCI_SET of its own and would fail on
  // it.
  mci.commandErrors[MCI_SET] = MCIERR_HARDWARE;
  EXPECT_EQ(0, cd_Tray(1));
}

// The test prefix has no CD drive: MCI refuses a drive letter and the default
// device alike, and nothing stays open.
TEST(CdAudioReal, OpenRefusesWithoutADrive) {
  // This test does not use the fixture, so no double is created and the commands go to the
  // system's MCI. The state is therefore reset by hand at both ends.
  qx::CdAudio() = {};
  EXPECT_EQ(0, cd_OpenDevice('D'));
  EXPECT_EQ(0, cd_OpenDevice(0));
  EXPECT_EQ(0u, cd_GetDeviceID());
  // With nothing open cd_Tray answers 1 and the track count -1, so these two results confirm that
  // neither refused open left a device behind.
  EXPECT_EQ(1, cd_Tray(1));  // not open: nothing sent
  EXPECT_EQ(-1, cd_GetNumberOfTracks());
  qx::CdAudio() = {};
}

}  // namespace
