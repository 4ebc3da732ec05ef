// ACM decoding through the library against sox's own decodes of the same
// files, the two ways of sizing the destination, failures that must leave
// nothing open, and local drivers loaded from a renamed copy of the system's
// IMA ADPCM codec.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "audio/acm_drivers.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/audio/win32/audio_files.h"
#include "tests/audio/win32/scripted_acm.h"

namespace {

using qx::ScopedOverride;
using qxtest::Fixture;

// Runs the acm_ functions on fixture files and on hooked system calls. The decode half follows a
// wave file from wav_OpenWaveForFile through begin, decode and end, and compares samples, call
// counts and the arguments ACM receives. The driver half loads a copied codec by path or by a
// folder scan and decodes through it. The library keeps one open stream and one driver table
// between calls, so tests have to end a decode or free the drivers before the next one starts.
// Hooks count or record in globals, which are reset before use.
struct Decoded {
  WAVEFORMATEX pcm = {};
  DWORD bytes = 0;
  std::vector<uint8_t> samples;
  DWORD sourceBlockAlign = 0, sourceBytes = 0;
};

// wav_OpenWaveForFile -> acm_BeginDecode -> acm_Decode -> acm_EndDecode.
bool DecodeFile(const std::string& path, Decoded* out) {
  WaveFile wave = {};
  if (wav_OpenWaveForFile(path.c_str(), &wave, 1) != 1 || wave.format == nullptr) return false;
  out->sourceBlockAlign = wave.format->nBlockAlign;
  out->sourceBytes = wave.dataSize;
  // On success out->bytes is the destination size, and the buffer below must have that length
  // before acm_Decode writes into it.
  bool ok = acm_BeginDecode(wave.format, wave.sampleCount, wave.dataSize, &out->pcm, &out->bytes) == 1;
  if (ok) {
    out->samples.assign(out->bytes, 0);
    ok = acm_Decode(wave.data, out->samples.data()) == 1;
  }
  // Runs after a failed begin or decode too, where nothing is left open and the result is still
  // expected to be 0.
  EXPECT_EQ(acm_EndDecode(), 0u);
  wav_CloseWaveForFile(&wave);
  return ok;
}

// Copies instead of casting the pointer, which avoids reading bytes through an int16_t pointer.
// The caller must make sure that bytes holds at least count * 2 bytes.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes, size_t count) {
  std::vector<int16_t> s(count);
  memcpy(s.data(), bytes.data(), count * 2);
  return s;
}

TEST(AcmDecode, MatchesSoxDecodes) {
  struct Case {
    const char* file;
    WORD channels;
    int lastBlockTolerance;  // largest difference of a 16-bit sample in the last source block
  };
  // IMA ADPCM, a-law and mu-law decode bit for bit as sox does. MS ADPCM is
  // identical too except in the last block, which sox's encoder pads past the
  // tone: there the two decoders' predictors part, by 77 at most (measured on the
  // undithered fixtures, which every build makes alike).
  for (const Case& c : {Case{"ima_mono", 1, 0}, Case{"ima_stereo", 2, 0}, Case{"alaw_mono", 1, 0},
                        Case{"mulaw_mono", 1, 0}, Case{"msadpcm_mono", 1, 77}}) {
    SCOPED_TRACE(c.file);
    Decoded d;
    ASSERT_TRUE(DecodeFile(Fixture(std::string(c.file) + ".wav"), &d));
    EXPECT_EQ(d.pcm.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(d.pcm.nChannels, c.channels);
    EXPECT_EQ(d.pcm.nSamplesPerSec, 22050u);
    EXPECT_EQ(d.pcm.wBitsPerSample, 16);
    const std::vector<uint8_t> sox = qxtest::ReadFile(Fixture(std::string(c.file) + ".sox.raw"));
    ASSERT_FALSE(sox.empty());
    // Only whole source blocks convert; sox decodes the same whole blocks.
    ASSERT_EQ(d.bytes, sox.size());
    const size_t n = sox.size() / 2;
    const std::vector<int16_t> ours = AsSamples(d.samples, n), theirs = AsSamples(sox, n);
    // The division drops a partial source block. For ima_mono 22 blocks give n = 11110 samples, so
    // one block is 505 and lastBlock is 10605. For mono a-law and mu-law a block is one byte, so
    // the last block is a single sample. In stereo, n counts the samples of both channels.
    const size_t blocks = d.sourceBytes / d.sourceBlockAlign, lastBlock = n - n / blocks;
    int worst = 0, worstLast = 0;
    for (size_t i = 0; i < n; ++i) {
      // Picks which of the two maxima this sample counts towards, so a difference before the last
      // block can't hide behind the tolerance.
      int& w = i < lastBlock ? worst : worstLast;
      // The operands are promoted to int, so even 32767 - (-32768) doesn't overflow.
      w = std::max(w, abs(ours[i] - theirs[i]));
    }
    EXPECT_EQ(worst, 0);
    EXPECT_LE(worstLast, c.lastBlockTolerance);
  }
}

int sizeCalls = 0;
// The leading :: names the system function. Going through qx::acm here would call this hook again
// without end.
MMRESULT ACMAPI CountingSize(HACMSTREAM s, DWORD in, LPDWORD out, DWORD flags) {
  ++sizeCalls;
  return ::acmStreamSize(s, in, out, flags);
}

// ACM sizes the destination for the source bytes; a sample count of an 8-bit
// source sizes it instead when it lies within one source block (here 2 PCM
// bytes) of that size, and is passed over when further off. A 4-bit source
// takes ACM's size whatever its count.
TEST(AcmDecode, SampleCountSizesEightBitSourcesWhenItFitsTheData) {
  ScopedOverride size(qx::acm.acmStreamSize, &CountingSize);
  WaveFile alaw = {}, ima = {};
  ASSERT_EQ(wav_OpenWaveForFile(Fixture("alaw_mono.wav").c_str(), &alaw, 0), 1);
  ASSERT_EQ(wav_OpenWaveForFile(Fixture("ima_mono.wav").c_str(), &ima, 0), 1);
  ASSERT_EQ(alaw.sampleCount, alaw.dataSize);  // sox's "fact": one byte a sample
  const DWORD acmSize = alaw.dataSize * 2;
  const struct {
    DWORD count, bytes;
  } cases[] = {
      {0, acmSize},
      {alaw.sampleCount, acmSize},
      {alaw.sampleCount - 1, acmSize - 2},
      {alaw.sampleCount + 1, acmSize + 2},
      {alaw.sampleCount + 2, acmSize},
      {alaw.sampleCount / 2, acmSize},      // a count of half the data
      {alaw.sampleCount * 4, acmSize},      // a byte count of 32-bit samples
      {0x544C4946, acmSize},                // the text "FILT"
      {0x80000001, acmSize},                // a product past 32 bits
  };
  WAVEFORMATEX pcm;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    DWORD bytes = 0;
    sizeCalls = 0;
    ASSERT_EQ(acm_BeginDecode(alaw.format, c.count, alaw.dataSize, &pcm, &bytes), 1);
    EXPECT_EQ(pcm.nBlockAlign, 2);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_GE(sizeCalls, 1);
  }
  DWORD bytes = 0;
  ASSERT_EQ(acm_BeginDecode(ima.format, ima.sampleCount + 100, ima.dataSize, &pcm, &bytes), 1);
  EXPECT_EQ(bytes, 22u * 505 * 2);  // 22 whole blocks of 505 samples
  EXPECT_EQ(acm_EndDecode(), 0u);
  wav_CloseWaveForFile(&alaw);
  wav_CloseWaveForFile(&ima);
}

class AcmStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(wav_OpenWaveForFile(Fixture("ima_mono.wav").c_str(), &ima_, 1), 1);
  }
  void TearDown() override {
    acm_EndDecode();
    wav_CloseWaveForFile(&ima_);
  }
  int Begin() { return acm_BeginDecode(ima_.format, 0, ima_.dataSize, &pcm_, &bytes_); }

  qxtest::ScriptedAcm acm_;
  WaveFile ima_ = {};
  WAVEFORMATEX pcm_ = {};
  DWORD bytes_ = 0;
};

TEST_F(AcmStreamTest, EndWithNothingOpenCallsNothing) {
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls + acm_.unprepare.calls, 0);
  std::vector<uint8_t> out(64);
  EXPECT_EQ(acm_Decode(ima_.data, out.data()), 0);  // no begin: the prepare fails
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls, 0);
}

TEST_F(AcmStreamTest, SecondBeginClosesTheFirstStream) {
  ASSERT_EQ(Begin(), 1);
  ASSERT_EQ(Begin(), 1);
  EXPECT_EQ(acm_.close.calls, 1);
  EXPECT_EQ(acm_.unprepare.calls, 1);  // the header was set up, so it is unprepared
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls, 2);
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls, 2);
}

TEST_F(AcmStreamTest, FailuresLeaveNothingOpen) {
  acm_.size.refuse = MMSYSERR_INVALPARAM;
  EXPECT_EQ(Begin(), 0);
  EXPECT_EQ(acm_.close.calls, 1);
  acm_.size.refuse = MMSYSERR_NOERROR;
  // A format no driver converts: ACM refuses the suggestion, nothing opens.
  WAVEFORMATEX odd = *ima_.format;
  odd.wFormatTag = 0x7A7A;
  odd.cbSize = 0;
  EXPECT_EQ(acm_BeginDecode(&odd, 0, 1024, &pcm_, &bytes_), 0);
  EXPECT_EQ(pcm_.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(acm_.close.calls, 1);
  acm_.convert.refuse = ACMERR_BUSY;
  ASSERT_EQ(Begin(), 1);
  std::vector<uint8_t> out(bytes_);
  EXPECT_EQ(acm_Decode(ima_.data, out.data()), 0);
  EXPECT_EQ(acm_.close.calls, 2);
  EXPECT_EQ(acm_.unprepare.calls, 1);
  acm_.convert.refuse = MMSYSERR_NOERROR;
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls, 2);
}

// An open refused after writing a handle: the library keeps no stream, so
// nothing is closed later.
TEST_F(AcmStreamTest, NoStreamIsKeptFromARefusedOpen) {
  acm_.open.refuse = ACMERR_NOTPOSSIBLE;
  acm_.leftStream = reinterpret_cast<HACMSTREAM>(0x5EED);
  EXPECT_EQ(Begin(), 0);
  EXPECT_EQ(acm_.open.calls, 1);
  EXPECT_EQ(pcm_.wFormatTag, WAVE_FORMAT_PCM) << "the suggestion came before the open";
  EXPECT_EQ(acm_EndDecode(), 0u);
  EXPECT_EQ(acm_.close.calls, 0) << "nothing to close";
}

TEST(AcmDecodeCalls, FormatsFlagsAndHeaderHandedToAcm) {
  qxtest::ScriptedAcm calls;
  WaveFile ima = {};
  ASSERT_EQ(wav_OpenWaveForFile(Fixture("ima_mono.wav").c_str(), &ima, 1), 1);
  WAVEFORMATEX pcm;
  DWORD bytes = 0;
  ASSERT_EQ(acm_BeginDecode(ima.format, 0, ima.dataSize, &pcm, &bytes), 1);
  EXPECT_EQ(calls.suggestDriver, nullptr);
  EXPECT_EQ(calls.suggestSrc, ima.format);
  EXPECT_EQ(calls.suggestDst, &pcm);
  EXPECT_EQ(calls.suggestSize, sizeof(WAVEFORMATEX));
  EXPECT_EQ(calls.suggestFlags, static_cast<DWORD>(ACM_FORMATSUGGESTF_WFORMATTAG));
  EXPECT_EQ(calls.openDriver, nullptr);
  EXPECT_EQ(calls.openSrc, ima.format);
  EXPECT_EQ(calls.openDst, &pcm);
  EXPECT_EQ(calls.openFilter, nullptr);
  EXPECT_EQ(calls.openCallback, 0u);
  EXPECT_EQ(calls.openInstance, 0u);
  EXPECT_EQ(calls.openFlags, static_cast<DWORD>(ACM_STREAMOPENF_NONREALTIME));
  EXPECT_EQ(calls.sizeSource, ima.dataSize);
  EXPECT_EQ(calls.sizeFlags, static_cast<DWORD>(ACM_STREAMSIZEF_SOURCE));
  std::vector<uint8_t> out(bytes);
  ASSERT_EQ(acm_Decode(ima.data, out.data()), 1);
  EXPECT_EQ(calls.prepareFlags, 0u);
  EXPECT_EQ(calls.prepared.cbStruct, 84u);
  EXPECT_EQ(calls.prepared.fdwStatus, 0u);
  EXPECT_EQ(calls.prepared.pbSrc, ima.data);
  EXPECT_EQ(calls.prepared.cbSrcLength, ima.dataSize);
  EXPECT_EQ(calls.prepared.pbDst, out.data());
  EXPECT_EQ(calls.prepared.cbDstLength, bytes);
  EXPECT_EQ(calls.prepared.cbSrcLengthUsed + calls.prepared.cbDstLengthUsed, 0u);
  EXPECT_EQ(calls.convertFlags, static_cast<DWORD>(ACM_STREAMCONVERTF_BLOCKALIGN));
  EXPECT_EQ(acm_EndDecode(), 0u);
  wav_CloseWaveForFile(&ima);
}

// ---- Local drivers --------------------------------------------------------

constexpr char kEntry[] = "DriverProc";

// A folder with a renamed copy of the system's IMA ADPCM codec (a copy that
// kept its name would be swapped for the system one), a second ".acm" file
// without the entry point, and a folder named like a driver.
class AcmDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    // FALSE lets the copy overwrite a file that is already there.
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\imaadp32.acm").c_str(), Codec().c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((qxtest::ProgramFolder() + "wave_resources.dll").c_str(),
                          (folder_ + "noentry.acm").c_str(), FALSE));
    // CreateDirectoryA fails if the folder exists, so folder_ has to be fresh for each test.
    ASSERT_TRUE(CreateDirectoryA((folder_ + "x.acm").c_str(), nullptr));
  }
  // Removes what a scan left in the table, also after a failed assertion, so that the copied codec
  // doesn't stay loaded into the next test.
  void TearDown() override { acm_FreeDrivers(); }
  std::string Codec() const { return folder_ + "qximaadp.acm"; }
  // File names are appended directly, so the path must end in a backslash. A new fixture object,
  // and with it a new call, is made for each test.
  const std::string folder_ = qxtest::TempFolder("drivers");
};

// GetModuleHandleA adds no reference, so asking doesn't keep the module loaded. The full path
// tells the copy from a system codec under another name.
bool Loaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

// Decodes the IMA fixture through one driver only, and compares with sox.
void DecodeThrough(HACMDRIVERID id) {
  HACMDRIVER driver = nullptr;
  // An opened driver handle given to acmStreamOpen keeps ACM from searching other drivers, so the
  // system's own codec can't do the work unnoticed. A failed ASSERT ends this helper but not the
  // test that called it.
  ASSERT_EQ(acmDriverOpen(&driver, id, 0), 0u);
  WaveFile ima = {};
  ASSERT_EQ(wav_OpenWaveForFile(Fixture("ima_mono.wav").c_str(), &ima, 1), 1);
  WAVEFORMATEX pcm = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  HACMSTREAM stream = nullptr;
  ASSERT_EQ(acmStreamOpen(&stream, driver, ima.format, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME), 0u);
  std::vector<uint8_t> out(22u * 505 * 2);
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = static_cast<LPBYTE>(ima.data);
  h.cbSrcLength = ima.dataSize;
  h.pbDst = out.data();
  h.cbDstLength = static_cast<DWORD>(out.size());
  ASSERT_EQ(acmStreamPrepareHeader(stream, &h, 0), 0u);
  ASSERT_EQ(acmStreamConvert(stream, &h, ACM_STREAMCONVERTF_BLOCKALIGN), 0u);
  EXPECT_EQ(h.cbDstLengthUsed, out.size());
  EXPECT_EQ(out, qxtest::ReadFile(Fixture("ima_mono.sox.raw")));
  // The order matters: the header is unprepared while its stream is open, and the stream is closed
  // before the driver it runs on.
  acmStreamUnprepareHeader(stream, &h, 0);
  acmStreamClose(stream, 0);
  acmDriverClose(driver, 0);
  wav_CloseWaveForFile(&ima);
}

TEST_F(AcmDriverTest, AddedDriverDecodesAndIsRemovedWithItsModule) {
  AcmDriverEntry entry = {};
  ASSERT_EQ(acm_AddDriver(Codec().c_str(), kEntry, &entry), 1);
  EXPECT_NE(entry.module, nullptr);
  EXPECT_NE(entry.driverId, nullptr);
  EXPECT_TRUE(Loaded(Codec()));
  DecodeThrough(entry.driverId);
  acm_RemoveDriver(&entry);
  EXPECT_EQ(entry.module, nullptr);
  EXPECT_EQ(entry.driverId, nullptr);
  // The module is gone only if the add took a single reference or the removal gave back all it
  // took.
  EXPECT_FALSE(Loaded(Codec()));
}

// The entry point is added as a function driver of this process only.
TEST_F(AcmDriverTest, DriverIsAddedAsALocalFunctionDriver) {
  qxtest::ScriptedAcm acm;
  AcmDriverEntry entry = {};
  ASSERT_EQ(acm_AddDriver(Codec().c_str(), kEntry, &entry), 1);
  EXPECT_EQ(acm.addModule, entry.module);
  EXPECT_EQ(acm.addProc, reinterpret_cast<LPARAM>(GetProcAddress(entry.module, kEntry)));
  EXPECT_EQ(acm.addPriority, 0u);
  EXPECT_EQ(acm.addFlags, static_cast<DWORD>(ACM_DRIVERADDF_FUNCTION));
  acm_RemoveDriver(&entry);
}

TEST_F(AcmDriverTest, FailedAddsLeaveTheEntryEmptyAndNothingLoaded) {
  AcmDriverEntry entry = {};
  // The DLL loads but has no such entry point, so the add has to unload it again before it reports
  // failure.
  EXPECT_EQ(acm_AddDriver((folder_ + "noentry.acm").c_str(), kEntry, &entry), 0);
  EXPECT_EQ(entry.module, nullptr);
  EXPECT_FALSE(Loaded(folder_ + "noentry.acm"));
  EXPECT_EQ(acm_AddDriver((folder_ + "absent.acm").c_str(), kEntry, &entry), 0);
  EXPECT_EQ(acm_AddDriver(Codec().c_str(), "NoSuchProc", &entry), 0);
  EXPECT_FALSE(Loaded(Codec()));
  // The name part alone is MAX_PATH characters long, so the whole path exceeds the limit wherever
  // the folder lies.
  const std::string longName = folder_ + std::string(MAX_PATH, 'a') + ".acm";
  EXPECT_EQ(acm_AddDriver(longName.c_str(), kEntry, &entry), 0);
  EXPECT_EQ(entry.module, nullptr);
  EXPECT_EQ(entry.driverId, nullptr);
}

// An add refused after writing an id: the module is freed again and the
// entry keeps no id, so removing it removes nothing.
TEST_F(AcmDriverTest, ARefusedDriverIsFreedAndNothingIsRemoved) {
  qxtest::ScriptedAcm acm;
  acm.add.refuse = MMSYSERR_NOMEM;
  acm.leftDriver = reinterpret_cast<HACMDRIVERID>(0x5EED);
  AcmDriverEntry entry = {};
  EXPECT_EQ(acm_AddDriver(Codec().c_str(), kEntry, &entry), 0);
  EXPECT_EQ(acm.add.calls, 1);
  EXPECT_NE(acm.addModule, nullptr) << "loaded and offered to ACM";
  EXPECT_EQ(entry.module, nullptr);
  EXPECT_EQ(entry.driverId, nullptr);
  EXPECT_FALSE(Loaded(Codec())) << "the module went again";
  acm_RemoveDriver(&entry);
  EXPECT_EQ(acm.remove.calls, 0) << "no id to remove";
}

TEST_F(AcmDriverTest, ScanAddsEveryDriverFileOfTheFolder) {
  // Any file name in the folder names the folder.
  ASSERT_EQ(acm_ScanDrivers((folder_ + "game.exe").c_str(), kEntry), 1);
  int count = 0;
  const AcmDriverEntry* table = qx::AcmDriverList(&count);
  ASSERT_EQ(count, 2);  // the folder x.acm is not counted
  int added = 0;
  for (int i = 0; i < count; ++i) {
    // An entry is either complete or empty. noentry.acm keeps its place in the table with both
    // fields null, so a reader of the table must skip such entries.
    EXPECT_EQ(table[i].module == nullptr, table[i].driverId == nullptr);
    if (table[i].driverId != nullptr) {
      ++added;
      DecodeThrough(table[i].driverId);
    }
  }
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(Loaded(Codec()));
  // A second scan removes the first's drivers before adding them again.
  ASSERT_EQ(acm_ScanDrivers(folder_.c_str(), kEntry), 1);
  // Fetched again, since the second scan replaces what the first one set up.
  table = qx::AcmDriverList(&count);
  ASSERT_EQ(count, 2);
  // Exactly one of the two entries holds a driver. The test doesn't rely on the order in which the
  // search returns the files.
  EXPECT_NE(table[0].driverId == nullptr, table[1].driverId == nullptr);
  acm_FreeDrivers();
  EXPECT_EQ(qx::AcmDriverList(&count), nullptr);
  EXPECT_EQ(count, 0);
  // One free after two scans is enough, which shows that the second scan gave back the first one's
  // module reference.
  EXPECT_FALSE(Loaded(Codec()));
}

TEST_F(AcmDriverTest, FolderWithOnlyADirectoryMatchGivesAnEmptyTable) {
  const std::string only = qxtest::TempFolder("only");
  ASSERT_TRUE(CreateDirectoryA((only + "x.acm").c_str(), nullptr));
  ASSERT_EQ(acm_ScanDrivers(only.c_str(), kEntry), 1);
  int count = -1;
  // A match that is only a directory still makes a table, with no entries. A folder without a
  // match, below, makes the scan return 0 and leaves no table, so callers can tell the two apart.
  EXPECT_NE(qx::AcmDriverList(&count), nullptr);
  EXPECT_EQ(count, 0);
  const std::string none = qxtest::TempFolder("none");
  EXPECT_EQ(acm_ScanDrivers(none.c_str(), kEntry), 0);
  EXPECT_EQ(qx::AcmDriverList(&count), nullptr);
}

std::string lastPattern;
// Records the pattern and reports that nothing was found, so the scan ends before it touches the
// disk.
HANDLE WINAPI RecordPattern(LPCSTR pattern, LPWIN32_FIND_DATAA) {
  lastPattern = pattern;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

TEST(AcmScanPattern, FolderOfThePathAndTheMask) {
  ScopedOverride find(qx::kernel.FindFirstFileA, &RecordPattern);
  struct Case {
    const char* path;
    const char* pattern;
  };
  // (0x95 0x5C is one code page 932 character whose second byte is a backslash.)
  for (const Case& c : {Case{"C:\\Game\\game.exe", "C:\\Game\\*.acm"}, Case{"C:\\Game\\", "C:\\Game\\*.acm"},
                        Case{"game.exe", "\\*.acm"}, Case{"", "\\*.acm"}, Case{"D:\\a\\b\\", "D:\\a\\b\\*.acm"},
                        Case{"D:/a/b.exe", "D:/a\\*.acm"},
                        // A bare drive names that drive's current folder.
                        Case{"C:x.acm", "C:*.acm"}, Case{"C:", "C:*.acm"}, Case{"C:\x95\x5C.exe", "C:*.acm"},
                        Case{"C:\\Game\\\x95\x5C.exe", "C:\\Game\\*.acm"},
                        Case{"C:\\\x95\x5C\\game.exe", "C:\\\x95\x5C\\*.acm"}}) {
    lastPattern.clear();
    EXPECT_EQ(acm_ScanDrivers(c.path, kEntry), 0) << c.path;
    EXPECT_EQ(lastPattern, c.pattern) << c.path;
  }
  // A path of MAX_PATH or more, and one under it (259 characters) whose
  // pattern would not fit, are refused before any search: no search of some
  // other folder (the root) takes the place of the one named.
  for (const std::string& tooLong : {"C:\\" + std::string(MAX_PATH - 8, 'd') + "\\x.exe",
                                     "C:\\" + std::string(254, 'd') + "\\a"}) {
    lastPattern.clear();
    EXPECT_EQ(acm_ScanDrivers(tooLong.c_str(), kEntry), 0);
    EXPECT_EQ(lastPattern, "") << tooLong.size() << " characters";
  }
}

// A folder whose search first finds only a directory and then, on the
// second pass, a file as well: the new file finds no entry to fill.
int searches = 0, loads = 0;
HANDLE WINAPI GrowingFirst(LPCSTR, LPWIN32_FIND_DATAA found) {
  ++searches;
  memset(found, 0, sizeof *found);
  strcpy(found->cFileName, "x.acm");
  found->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  // The search number doubles as the handle, so GrowingNext can tell the counting pass (1) from
  // the filling pass (2).
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(searches));
}
BOOL WINAPI GrowingNext(HANDLE search, LPWIN32_FIND_DATAA found) {
  // In the second pass the first call finds the directory's attributes still in found and turns
  // them into a file's; the next call sees a normal file and ends. This needs the scan to hand the
  // same structure to both calls.
  if (reinterpret_cast<uintptr_t>(search) != 2 || found->dwFileAttributes == FILE_ATTRIBUTE_NORMAL) return FALSE;
  strcpy(found->cFileName, "late.acm");
  found->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  return TRUE;
}
// The handles are just small numbers, which the real FindClose must not be given.
BOOL WINAPI NoClose(HANDLE) { return TRUE; }
HMODULE WINAPI CountingLoad(LPCSTR) {
  ++loads;
  return nullptr;
}

TEST(AcmScanGrowingFolder, FilesFoundAfterTheCountAreLeftAlone) {
  ScopedOverride first(qx::kernel.FindFirstFileA, &GrowingFirst);
  ScopedOverride next(qx::kernel.FindNextFileA, &GrowingNext);
  ScopedOverride close(qx::kernel.FindClose, &NoClose);
  ScopedOverride load(qx::kernel.LoadLibraryA, &CountingLoad);
  searches = loads = 0;
  EXPECT_EQ(acm_ScanDrivers("C:\\Game\\", kEntry), 1);
  EXPECT_EQ(searches, 2);
  // The count was 0, so late.acm has no entry and must not even be loaded.
  EXPECT_EQ(loads, 0);
  int count = -1;
  qx::AcmDriverList(&count);
  EXPECT_EQ(count, 0);
  // These tests have no fixture that frees the table, so they do it themselves while the hooks are
  // in place.
  acm_FreeDrivers();
}

// A folder with one driver file at the count and more by the second pass: the
// pass ends once the one entry is used, without searching on.
int laterNexts = 0;
std::string loadedName;
HANDLE WINAPI OneFileFirst(LPCSTR, LPWIN32_FIND_DATAA found) {
  ++searches;
  memset(found, 0, sizeof *found);
  strcpy(found->cFileName, "a.acm");
  found->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(searches));
}
// Never ends the second search by itself, so a scan that didn't stop at its last entry would run
// on. The attributes stay those of the normal file found first.
BOOL WINAPI MoreFilesNext(HANDLE search, LPWIN32_FIND_DATAA found) {
  if (reinterpret_cast<uintptr_t>(search) != 2) return FALSE;
  ++laterNexts;
  strcpy(found->cFileName, "late.acm");
  return TRUE;
}
HMODULE WINAPI RecordingLoad(LPCSTR name) {
  ++loads;
  loadedName = name;
  return nullptr;
}

TEST(AcmScanGrowingFolder, PassEndsWhenEveryEntryIsUsed) {
  ScopedOverride first(qx::kernel.FindFirstFileA, &OneFileFirst);
  ScopedOverride next(qx::kernel.FindNextFileA, &MoreFilesNext);
  ScopedOverride close(qx::kernel.FindClose, &NoClose);
  ScopedOverride load(qx::kernel.LoadLibraryA, &RecordingLoad);
  searches = loads = laterNexts = 0;
  EXPECT_EQ(acm_ScanDrivers("C:\\Game\\game.exe", kEntry), 1);
  EXPECT_EQ(searches, 2);
  // The single entry is used up by a.acm, so the scan must stop before it asks for another file.
  EXPECT_EQ(laterNexts, 0);
  EXPECT_EQ(loads, 1);
  // The found name comes without a folder, so the scan has to put the folder of the given path
  // before it.
  EXPECT_EQ(loadedName, "C:\\Game\\a.acm");
  int count = -1;
  const AcmDriverEntry* table = qx::AcmDriverList(&count);
  // The failed load still uses its entry, which stays empty, and the scan as a whole returns 1.
  ASSERT_EQ(count, 1);
  EXPECT_EQ(table[0].module, nullptr);
  EXPECT_EQ(table[0].driverId, nullptr);
  acm_FreeDrivers();
}

}  // namespace
