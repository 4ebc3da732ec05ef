// The mixer: Wine's own (a PulseAudio null sink started by the test session)
// for the master volume and mute, and a scripted mixer for the tree walk, the
// lookups across destinations and the cases Wine's mixer has no line for.
#include <gtest/gtest.h>
#include <windows.h>

#include "audio/mixer_device.h"
#include "qx_utility.h"
#include "tests/audio/win32/scripted_mixer.h"

namespace {

using qxtest::ScriptedControl;
using qxtest::ScriptedLine;
using qxtest::ScriptedMixer;

// Given as the source, this asks for the destination line's own controls; a source component type
// asks for a line connected to a destination instead.
constexpr DWORD kItself = QX_MIXER_DESTINATION_ITSELF;
constexpr DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
constexpr DWORD kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;
constexpr DWORD kMute = MIXERCONTROL_CONTROLTYPE_MUTE;

// Opens device 0 before each test and closes it after. gtest runs TearDown even when SetUp skips,
// so the close must also answer 0 with no mixer open.
class RealMixerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping inside SetUp keeps the test body from running, so the bodies may take an open mixer
    // for granted.
    if (mixerGetNumDevs() == 0) GTEST_SKIP() << "no mixer: the session's PulseAudio server is not up";
    ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  }
  void TearDown() override { EXPECT_EQ(mixer_CloseDevice(), 0); }
};

// Walks the platform's tree a second time without the library and compares line ids, so the table
// must hold each destination directly followed by its sources, in the platform's own numbering.
TEST_F(RealMixerTest, TableFollowsThePlatformsTree) {
  MIXERCAPSA caps;
  ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), 0u);
  // Serves as the next table index during the walk and as the total number of lines after it.
  int expected = 0;
  for (DWORD d = 0; d < caps.cDestinations; ++d) {
    MIXERLINEA line = {};
    line.cbStruct = sizeof line;
    line.dwDestination = d;
    // With no object-type flag the handle argument is read as a device id, so the cast 0 names
    // device 0, the one SetUp opened.
    ASSERT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(0), &line, MIXER_GETLINEINFOF_DESTINATION), 0u);
    ASSERT_LT(expected, qx::MixerLineCount());
    EXPECT_EQ(qx::MixerLineAt(expected++)->dwLineID, line.dwLineID);
    for (DWORD s = 0; s < line.cConnections; ++s) {
      MIXERLINEA source = {};
      source.cbStruct = sizeof source;
      source.dwDestination = d;
      source.dwSource = s;
      ASSERT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(0), &source, MIXER_GETLINEINFOF_SOURCE), 0u);
      EXPECT_EQ(qx::MixerLineAt(expected++)->dwLineID, source.dwLineID);
    }
  }
  // Catches surplus entries at the end of the table, which the comparison line by line would not
  // reach.
  EXPECT_EQ(qx::MixerLineCount(), expected);
}

TEST_F(RealMixerTest, MasterVolumeAndMuteReadAndSet) {
  const MixerControlRef volume = mixer_GetMixCntlInfo(kSpeakers, kItself, kVolume);
  ASSERT_NE(volume.control, nullptr);
  EXPECT_EQ(volume.line->dwComponentType, kSpeakers);
  EXPECT_EQ(volume.lineControls->dwLineID, volume.line->dwLineID);
  EXPECT_EQ(volume.control->dwControlType, kVolume);
  EXPECT_EQ(volume.control->Bounds.dwMaximum, 65535u);
  // The session's volume is read before it is changed and written back after the check.
  MIXERCONTROLDETAILS_UNSIGNED saved = {}, value = {12345};
  ASSERT_EQ(mixer_MixCntlParam(volume, sizeof saved, &saved, 0), 1);
  ASSERT_EQ(mixer_MixCntlParam(volume, sizeof value, &value, 1), 1);
  // Cleared so that the 12345 just written cannot pass for a value read back.
  value.dwValue = 0;
  ASSERT_EQ(mixer_MixCntlParam(volume, sizeof value, &value, 0), 1);
  EXPECT_NEAR(static_cast<double>(value.dwValue), 12345.0, 1.0);  // the sink keeps its own steps
  EXPECT_EQ(mixer_MixCntlParam(volume, sizeof saved, &saved, 1), 1);

  const MixerControlRef mute = mixer_GetMixCntlInfo(kSpeakers, kItself, kMute);
  ASSERT_NE(mute.control, nullptr);
  MIXERCONTROLDETAILS_BOOLEAN on = {1}, read = {0};
  ASSERT_EQ(mixer_MixCntlParam(mute, sizeof on, &on, 1), 1);
  ASSERT_EQ(mixer_MixCntlParam(mute, sizeof read, &read, 0), 1);
  EXPECT_EQ(read.fValue, 1);
  on.fValue = 0;
  EXPECT_EQ(mixer_MixCntlParam(mute, sizeof on, &on, 1), 1);
}

// A failed open must leave the earlier mixer in use: same line count, and lookups still find their
// control.
TEST_F(RealMixerTest, AnAbsentDeviceChangesNothing) {
  const int lines = qx::MixerLineCount();
  EXPECT_EQ(mixer_OpenDevice(nullptr, 99), 0);
  EXPECT_EQ(qx::MixerLineCount(), lines);
  EXPECT_NE(mixer_GetMixCntlInfo(kSpeakers, kItself, kVolume).control, nullptr);
}

TEST_F(RealMixerTest, LookupsThatFindNothing) {
  // Wine's speakers have a wave source but no CD line and no bass control.
  const MixerControlRef cd = mixer_GetMixCntlInfo(kSpeakers, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, kVolume);
  // Three depths of failure follow. With no source line of the type, the line is null; with the
  // line there but no such control, just the control is null; with no such destination, all three
  // pointers are null.
  EXPECT_EQ(cd.line, nullptr);
  EXPECT_EQ(cd.control, nullptr);
  const MixerControlRef bass = mixer_GetMixCntlInfo(kSpeakers, kItself, MIXERCONTROL_CONTROLTYPE_BASS);
  EXPECT_NE(bass.line, nullptr);
  EXPECT_EQ(bass.control, nullptr);
  DWORD v = 0;
  // A reference with a null control is answered with 0, so a caller can pass on a failed lookup
  // unchecked.
  EXPECT_EQ(mixer_MixCntlParam(bass, 4, &v, 0), 0);
  const MixerControlRef none = mixer_GetMixCntlInfo(MIXERLINE_COMPONENTTYPE_DST_TELEPHONE, kItself, kVolume);
  EXPECT_EQ(none.line, nullptr);
  EXPECT_EQ(none.lineControls, nullptr);
  EXPECT_EQ(none.control, nullptr);
}

// Uses no fixture, so nothing is opened here. The scripted mixer does have the volume asked for,
// which ties the null results to the closed state and not to a missing line.
TEST(MixerClosed, AnswersNothingAndCallsNothing) {
  ScriptedMixer scripted({{kSpeakers, {{kVolume, 0, 65535, 7}}, {}}});
  EXPECT_EQ(mixer_CloseDevice(), 0);
  EXPECT_EQ(scripted.closes, 0);
  const MixerControlRef ref = mixer_GetMixCntlInfo(kSpeakers, kItself, kVolume);
  EXPECT_EQ(ref.line, nullptr);
  EXPECT_EQ(ref.control, nullptr);
  DWORD v = 0;
  EXPECT_EQ(mixer_MixCntlParam(ref, 4, &v, 0), 0);
  EXPECT_EQ(qx::MixerLineCount(), 0);
}

constexpr DWORD kCd = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
constexpr DWORD kSynth = MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
constexpr DWORD kWave = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
constexpr DWORD kBass = MIXERCONTROL_CONTROLTYPE_BASS;

// Speakers (volume, bass) with wave, CD (volume) and synth; recording with a
// microphone and a second CD line that has a bass control of two items.
std::vector<ScriptedLine> TwoDestinations() {
  // The fourth number of a control is its current value, different for each volume, so a read
  // tells which line was reached. The fifth, where given, is the item count. The tree makes 1 + 3
  // + 1 + 2 = 7 lines.
  return {{kSpeakers,
           {{kVolume, 0, 65535, 100}, {kBass, 0, 100, 50}},
           {{kWave, {{kVolume, 0, 65535, 1}}, {}},
            {kCd, {{kVolume, 0, 65535, 2}}, {}},
            {kSynth, {{kMute, 0, 1, 0}}, {}}}},
          {MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
           {{kVolume, 0, 65535, 3}},
           {{MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, {{kVolume, 0, 65535, 4}}, {}},
            {kCd, {{kBass, -10, 10, 5, 2}}, {}}}}};
}

class ScriptedMixerTest : public testing::Test {
 protected:
  void TearDown() override { mixer_CloseDevice(); }
};

TEST_F(ScriptedMixerTest, DestinationsAreFollowedByTheirSources) {
  ScriptedMixer m(TwoDestinations());
  // The window handle is a made-up number, followed through to the platform's open call.
  ASSERT_EQ(mixer_OpenDevice(reinterpret_cast<HWND>(0x4321), 0), 1);
  EXPECT_EQ(m.openWindow, 0x4321u);  // the window gets the change messages
  EXPECT_EQ(m.openInstance, 0u);
  ASSERT_EQ(qx::MixerLineCount(), 7);
  // In LineId the first number is the destination and the second its source, with -1 for the
  // destination line itself.
  const DWORD order[7] = {ScriptedMixer::LineId(0, -1), ScriptedMixer::LineId(0, 0), ScriptedMixer::LineId(0, 1),
                          ScriptedMixer::LineId(0, 2), ScriptedMixer::LineId(1, -1), ScriptedMixer::LineId(1, 0),
                          ScriptedMixer::LineId(1, 1)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(qx::MixerLineAt(i)->dwLineID, order[i]);
}

TEST_F(ScriptedMixerTest, LookupsSearchSourcesAfterTheDestination) {
  ScriptedMixer m(TwoDestinations());
  ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  const MixerControlRef own = mixer_GetMixCntlInfo(kSpeakers, kItself, kVolume);
  ASSERT_NE(own.control, nullptr);
  EXPECT_EQ(own.line->dwLineID, ScriptedMixer::LineId(0, -1));
  EXPECT_EQ(own.control->dwControlID, ScriptedMixer::ControlId(ScriptedMixer::LineId(0, -1), 0));
  const MixerControlRef cd = mixer_GetMixCntlInfo(kSpeakers, kCd, kVolume);
  ASSERT_NE(cd.control, nullptr);
  EXPECT_EQ(cd.line->dwLineID, ScriptedMixer::LineId(0, 1));
  // Bass: never the speakers' own; the search runs on into the recording
  // destination's CD line.
  const MixerControlRef bass = mixer_GetMixCntlInfo(kSpeakers, kCd, kBass);
  // The speakers' CD line matches the source type but has just a volume, so a match on the line
  // alone must not end the search.
  ASSERT_NE(bass.control, nullptr);
  EXPECT_EQ(bass.line->dwLineID, ScriptedMixer::LineId(1, 1));
  // Nothing found: the last line searched, a null control.
  const MixerControlRef treble = mixer_GetMixCntlInfo(kSpeakers, kCd, MIXERCONTROL_CONTROLTYPE_TREBLE);
  // A non-null line is therefore no sign of success; callers have to test the control.
  EXPECT_EQ(treble.line->dwLineID, ScriptedMixer::LineId(1, 1));
  EXPECT_EQ(treble.lineControls->dwLineID, treble.line->dwLineID);
  EXPECT_EQ(treble.control, nullptr);
  const MixerControlRef noSource = mixer_GetMixCntlInfo(kSpeakers, MIXERLINE_COMPONENTTYPE_SRC_LINE, kVolume);
  EXPECT_EQ(noSource.line, nullptr);
  EXPECT_EQ(noSource.control, nullptr);
  // Values go to the control found, for all channels at once, with its items.
  LONG v = 777;
  ASSERT_EQ(mixer_MixCntlParam(cd, 4, &v, 1), 1);
  EXPECT_EQ(m.Value(cd.control->dwControlID), 777);
  v = 0;
  // The bass range runs from -10 to 10, so the value is read as a signed LONG. Zeroing it first
  // makes the 5 come from the mixer.
  ASSERT_EQ(mixer_MixCntlParam(bass, 4, &v, 0), 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(mixer_MixCntlParam(bass, 2, &v, 0), 0);  // the platform refuses: 0
}

TEST_F(ScriptedMixerTest, RefusedLinesAreSkippedAndRefusedControlsEndTheOpen) {
  std::vector<ScriptedLine> lines = TwoDestinations();
  lines[0].sources[1].refuseInfo = true;  // the CD line
  // A refused destination takes its two sources with it: 7 lines less the CD line less these 3
  // leaves speakers, wave and synth, with synth moved up to index 2.
  lines[1].refuseInfo = true;             // the whole recording destination
  {
    ScriptedMixer m(lines);
    ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
    EXPECT_EQ(qx::MixerLineCount(), 3);
    EXPECT_EQ(qx::MixerLineAt(2)->dwComponentType, kSynth);
    EXPECT_EQ(mixer_CloseDevice(), 0);
  }
  lines = TwoDestinations();
  // Refused controls weigh more than a refused line: the walk stops there. Speakers, wave and CD
  // are already in the table, again 3 lines but not the same ones as above.
  lines[0].sources[2].refuseControls = true;  // the synth line
  ScriptedMixer m(lines);
  // This 0 differs from that of a refused open: the mixer stays open and usable, so it still has
  // to be closed, as the count of one close confirms.
  EXPECT_EQ(mixer_OpenDevice(nullptr, 0), 0);
  EXPECT_EQ(qx::MixerLineCount(), 3);  // the lines read so far, the mixer open
  EXPECT_NE(mixer_GetMixCntlInfo(kSpeakers, kCd, kVolume).control, nullptr);
  EXPECT_EQ(mixer_CloseDevice(), 0);
  EXPECT_EQ(m.closes, 1);
}

// The tree has 1 + 300 + 1 = 302 lines and the table keeps the first 256. Overflow is no failure:
// the open still answers 1, but the CD line, at index 301, cannot be found.
TEST_F(ScriptedMixerTest, LinesPastTheTableAreDropped) {
  ScriptedLine speakers{kSpeakers, {{kVolume, 0, 65535, 0}}, {}};
  for (int i = 0; i < 300; ++i) speakers.sources.push_back({kWave, {}, {}});
  speakers.sources.push_back({kCd, {{kVolume, 0, 65535, 0}}, {}});
  ScriptedMixer m({speakers});
  ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  EXPECT_EQ(qx::MixerLineCount(), 256);
  EXPECT_EQ(mixer_GetMixCntlInfo(kSpeakers, kCd, kVolume).control, nullptr);
}

TEST_F(ScriptedMixerTest, SecondOpenReplacesTheFirstAndFailedOpensChangeNothing) {
  ScriptedMixer m(TwoDestinations());
  ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  m.refuseOpen = true;
  EXPECT_EQ(mixer_OpenDevice(nullptr, 0), 0);
  m.refuseOpen = false;
  m.refuseCaps = true;
  EXPECT_EQ(mixer_OpenDevice(nullptr, 0), 0);
  // Neither the refused open nor the refused capabilities query cost the first handle, and its 7
  // lines are still in the table.
  EXPECT_EQ(m.closes, 0);
  EXPECT_EQ(qx::MixerLineCount(), 7);
  {
    ScriptedMixer second({{kSpeakers, {{kVolume, 0, 65535, 9}}, {{kCd, {}, {}}}}});
    // A handle of its own lets the list of closes tell the two mixers apart; the second double
    // receives the close of the first one's handle too.
    second.handle = reinterpret_cast<HMIXER>(0x6160);
    ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
    // The first handle, closed after the new one opened.
    EXPECT_EQ(second.closed, std::vector<HMIXER>{m.handle});
    EXPECT_EQ(second.opens, 1);
    EXPECT_EQ(qx::MixerLineCount(), 2);
    EXPECT_EQ(mixer_CloseDevice(), 0);
    EXPECT_EQ(second.closed, (std::vector<HMIXER>{m.handle, second.handle}));
  }
  // Closing empties the table, so no line of either mixer outlives its handle.
  EXPECT_EQ(qx::MixerLineCount(), 0);
}

}  // namespace
