// WAVE files walked with reads and seeks, and "WAVE" resources of a real
// module: what is taken from each chunk, the file left at the samples, and
// files that end early or declare more than they hold.
#include <gtest/gtest.h>
#include <malloc.h>
#include <windows.h>

#include <string>

#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/support/wave_image.h"
#include "tests/audio/win32/audio_files.h"

namespace {

using qxtest::WaveImage;

// Compares raw bytes, padding included, so it passes only when the record was cleared as a whole;
// a close or refusal that reset most fields but left one pointer or count behind fails here.
bool AllZero(const WaveFile& w) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&w);
  for (size_t i = 0; i < sizeof w; ++i)
    if (p[i] != 0) return false;
  return true;
}

class WaveFileTest : public testing::Test {
 protected:
  // Writes the image to a fresh file and opens it into wave_.
  int Open(const std::vector<uint8_t>& image, int load) {
    // The image is read back before the library sees it, so a failed write shows up here and not
    // as an odd parser result.
    path_ = qxtest::TempPath("t.wav");
    qxtest::WriteFile(path_, image);
    EXPECT_EQ(qxtest::ReadFile(path_), image);
    return wav_OpenWaveForFile(path_.c_str(), &wave_, load);
  }
  // Runs after refusals and after a test that already closed the record, so closing an all-zero
  // record must also return 0.
  void TearDown() override { EXPECT_EQ(wav_CloseWaveForFile(&wave_), 0); }

  std::string path_;  // the file of the last Open
  // Must start as zeros: an open first releases what the record holds, and stray bytes would be
  // taken for a file or a block.
  WaveFile wave_ = {};
};

TEST(WaveFormat, FillsAPcmFormatFromItsThreeNumbers) {
  WAVEFORMATEX f;
  memset(&f, 0x55, sizeof f);
  EXPECT_EQ(wav_SetWaveFormat(2, 16, 44100, &f), 176400u);
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nSamplesPerSec, 44100u);
  EXPECT_EQ(f.nBlockAlign, 4);
  EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(f.wBitsPerSample, 16);
  EXPECT_EQ(f.cbSize, 0);
  EXPECT_EQ(wav_SetWaveFormat(1, 4, 22050, &f), 0u);
  EXPECT_EQ(f.nBlockAlign, 0);
  EXPECT_EQ(wav_SetWaveFormat(0x10001, 0x10008, 8000, &f), 8000u);  // low 16 bits
  EXPECT_EQ(f.nChannels, 1);
  EXPECT_EQ(f.wBitsPerSample, 8);
  // The product of the two 16-bit numbers is unsigned: 65535 x 65535 / 8 is
  // 0x1FFFC000, stored in 16 bits.
  EXPECT_EQ(wav_SetWaveFormat(0xFFFF, 0xFFFF, 2, &f), 2u * 0xC000);
  EXPECT_EQ(f.nBlockAlign, 0xC000);
}

// An even number of bytes, so the chunk needs no pad byte and the image ends at the last sample.
const std::vector<uint8_t> kSamples = {10, 11, 12, 13, 14, 15};

// One chunk of each kind the tests look at. The LIST body has an odd length of 3, so a pad byte
// follows it; a walk that forgot the padding would misread every later chunk header.
std::vector<uint8_t> FullImage() {
  return WaveImage()
      .Chunk("fmt ", WaveImage::PcmFormat(1, 8000))
      .Chunk("LIST", {'I', 'N', 'F'})
      .Chunk("fact", WaveImage::Le32s({3}))
      .Chunk("smpl", WaveImage::Sampler(1000, 5000))
      .Chunk("data", kSamples)
      .Bytes();
}

TEST_F(WaveFileTest, LoadedFileHoldsFormatCountLoopAndSamples) {
  ASSERT_EQ(Open(FullImage(), 1), 1);
  // With load set the samples are in memory, and the file is closed before the call returns.
  EXPECT_EQ(wave_.file, nullptr);
  ASSERT_NE(wave_.format, nullptr);
  EXPECT_EQ(wave_.format->nSamplesPerSec, 8000u);
  // Taken from the "fact" chunk, not worked out from the 6 data bytes.
  EXPECT_EQ(wave_.sampleCount, 3u);
  EXPECT_EQ(wave_.loopStart, 1000u);
  EXPECT_EQ(wave_.loopEnd, 5000u);
  // RIFF header 12, "fmt " 8 + 16, LIST 8 + 3 + 1 pad, "fact" 8 + 4, "smpl" 8 + 60, then the
  // 8-byte "data" header: the samples start at 136.
  EXPECT_EQ(wave_.dataOffset, 12 + 24 + 12 + 12 + 68 + 8);
  ASSERT_EQ(wave_.dataSize, kSamples.size());
  ASSERT_NE(wave_.data, nullptr);
  EXPECT_EQ(memcmp(wave_.data, kSamples.data(), kSamples.size()), 0);
  EXPECT_EQ(wave_.reserved, 0u);
}

// With load 0 the record keeps the open file instead of a block, and the caller reads the samples
// from the current position.
TEST_F(WaveFileTest, StreamedFileIsLeftAtTheFirstSample) {
  ASSERT_EQ(Open(FullImage(), 0), 1);
  ASSERT_NE(wave_.file, nullptr);
  EXPECT_EQ(wave_.data, nullptr);
  // Checked before the read below, which moves the pointer.
  EXPECT_EQ(fl_GetFilePointer(wave_.file), static_cast<unsigned long long>(wave_.dataOffset));
  std::vector<uint8_t> read(wave_.dataSize);
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(wave_.file, read.data(), wave_.dataSize, &got, nullptr));
  EXPECT_EQ(read, kSamples);
  // Opening again on the same record releases the first file.
  ASSERT_EQ(Open(WaveImage().Chunk("fmt ", WaveImage::PcmFormat(2, 11025)).Bytes(), 0), 1);
  // The format now comes from the second image, so nothing of the first open is left in the
  // record.
  EXPECT_EQ(wave_.format->nChannels, 2);
  EXPECT_EQ(wave_.dataSize, 0u);  // no data: positioned at 0
  EXPECT_EQ(fl_GetFilePointer(wave_.file), 0u);
  // This explicit close is followed by the one in TearDown, which then meets an empty record.
  EXPECT_EQ(wav_CloseWaveForFile(&wave_), 0);
  EXPECT_TRUE(AllZero(wave_));
}

// The walk does not stop at the first "data" chunk: later chunks replace the format and the
// samples found earlier. The 36-byte sampler body ends where its first loop entry would begin, so
// there is no loop to take, and the walk still has to reach the two chunks behind it.
TEST_F(WaveFileTest, LastChunkOfAKindWinsAndAShortSamplerIsSteppedOver) {
  const std::vector<uint8_t> image = WaveImage()
                                         .Chunk("fmt ", WaveImage::PcmFormat(1, 8000))
                                         .Chunk("data", {1, 2})
                                         .Chunk("smpl", WaveImage::Sampler(7, 9, 36))
                                         .Chunk("fmt ", WaveImage::PcmFormat(2, 22050))
                                         .Chunk("data", {3, 4, 5})
                                         .Bytes();
  ASSERT_EQ(Open(image, 1), 1);
  EXPECT_EQ(wave_.format->nSamplesPerSec, 22050u);
  // The size and the bytes both come from the second "data" chunk; mixing the two would give 2
  // bytes or a first byte of 1.
  ASSERT_EQ(wave_.dataSize, 3u);
  EXPECT_EQ(static_cast<BYTE*>(wave_.data)[0], 3);
  // The 7 and 9 given to the short sampler must not appear here.
  EXPECT_EQ(wave_.loopStart, 0u);
  EXPECT_EQ(wave_.loopEnd, 0u);
}

std::string openedName;
DWORD openAccess = 0, openShare = 0, openDisposition = 0, openFlags = 0;
// Starts as 1, as openTemplate does, so that the later check for null passes only if the double
// really received a null.
LPSECURITY_ATTRIBUTES openSecurity = reinterpret_cast<LPSECURITY_ATTRIBUTES>(1);
HANDLE openTemplate = reinterpret_cast<HANDLE>(1);
// Records the arguments and then opens the file for real, so the parser behind it works as usual.
// The globals hold the last call only.
HANDLE WINAPI RecordCreate(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD flags, HANDLE templateFile) {
  openedName = name;
  openAccess = access;
  openShare = share;
  openSecurity = security;
  openDisposition = disposition;
  openFlags = flags;
  openTemplate = templateFile;
  return CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

// The file is opened for shared sequential reading of an existing file.
// One rule in both walks: a "fact" chunk shorter than 4 bytes holds no
// sample count and is stepped over (the memory walk read the next chunk's
// first bytes as the rest of it).
TEST_F(WaveFileTest, BothWalksStepOverAFactChunkShorterThanFourBytes) {
  const std::vector<uint8_t> shortFact = {7, 0}, wholeFact = WaveImage::Le32s({9});
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    DWORD count;
  } cases[] = {
      {"alone", WaveImage().Chunk("fact", shortFact).Chunk("data", kSamples).Bytes(), 0},
      {"before a whole one",
       WaveImage().Chunk("fact", shortFact).Chunk("fact", wholeFact).Chunk("data", kSamples).Bytes(),
       9},
      {"after a whole one",
       WaveImage().Chunk("fact", wholeFact).Chunk("fact", shortFact).Chunk("data", kSamples).Bytes(),
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Open(c.image, 1), 1);
    EXPECT_EQ(wave_.sampleCount, c.count);
    EXPECT_EQ(wave_.dataSize, kSamples.size());
    DWORD count = 0xDEAD;
    EXPECT_EQ(wav_ParseWaveResource(c.image.data(), nullptr, &count, nullptr, nullptr), 1);
    EXPECT_EQ(count, c.count);
  }
}

// The file is opened for shared sequential reading of an existing file.
TEST_F(WaveFileTest, FileIsOpenedForSharedSequentialReading) {
  // Restores the entry when the test body ends, before TearDown closes the file.
  qx::ScopedOverride create(qx::kernel.CreateFileA, &RecordCreate);
  ASSERT_EQ(Open(FullImage(), 0), 1);
  EXPECT_EQ(openedName, path_);
  EXPECT_EQ(openAccess, static_cast<DWORD>(GENERIC_READ));
  EXPECT_EQ(openShare, static_cast<DWORD>(FILE_SHARE_READ));
  EXPECT_EQ(openSecurity, nullptr);
  EXPECT_EQ(openDisposition, static_cast<DWORD>(OPEN_EXISTING));
  EXPECT_EQ(openFlags, static_cast<DWORD>(FILE_FLAG_SEQUENTIAL_SCAN));
  EXPECT_EQ(openTemplate, nullptr);
}

// Four refusals that differ in where they stop: the form type at offset 8, the mark at offset 0, a
// 12-byte format body (14 is the least accepted), and a file that ends after 6 of the 12 RIFF
// header bytes.
TEST_F(WaveFileTest, RefusalsLeaveTheRecordEmpty) {
  std::vector<uint8_t> avi = FullImage();
  memcpy(&avi[8], "AVI ", 4);
  std::vector<uint8_t> notRiff = FullImage();
  memcpy(&notRiff[0], "RIFX", 4);
  const std::vector<std::vector<uint8_t>> refused = {
      avi, notRiff, WaveImage().Chunk("fmt ", std::vector<uint8_t>(12, 1)).Chunk("data", {1}).Bytes(),
      std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0}};
  for (const auto& image : refused) {
    // A loaded record goes in each time, so the zero check also shows that a refused open drops
    // the earlier format and samples instead of leaving them beside a result of 0.
    ASSERT_EQ(Open(FullImage(), 1), 1);  // something to release first
    EXPECT_EQ(Open(image, 1), 0);
    EXPECT_TRUE(AllZero(wave_));
  }
  // A file that cannot be opened returns the same 0 and leaves the record empty.
  EXPECT_EQ(wav_OpenWaveForFile(qxtest::TempPath("absent.wav").c_str(), &wave_, 0), 0);
  EXPECT_TRUE(AllZero(wave_));
}

TEST_F(WaveFileTest, SizesPastTheEndOfTheFileAreCutThere) {
  // "data" claims 1000 bytes, the file holds 6; RIFF claims far more.
  ASSERT_EQ(Open(WaveImage()
                     .Chunk("fmt ", WaveImage::PcmFormat(1, 8000))
                     .Chunk("data", kSamples, 1000)
                     .Bytes(0x7FFFFFFF),
                 1),
            1);
  ASSERT_EQ(wave_.dataSize, 6u);
  EXPECT_EQ(memcmp(wave_.data, kSamples.data(), 6), 0);
  EXPECT_EQ(_msize(wave_.data), 6u) << "sized from the cut, not the declared 1000";
  // A file that ends inside a chunk header ends the walk there.
  std::vector<uint8_t> cut = FullImage();
  cut.resize(cut.size() - kSamples.size() - 4);
  ASSERT_EQ(Open(cut, 0), 1);
  EXPECT_EQ(wave_.sampleCount, 3u);
  EXPECT_EQ(wave_.dataSize, 0u);
  // A format body that the file cuts below 14 bytes is refused.
  std::vector<uint8_t> shortFormat =
      WaveImage().Chunk("fmt ", WaveImage::PcmFormat(1, 8000)).Bytes();
  shortFormat.resize(12 + 8 + 10);
  EXPECT_EQ(Open(shortFormat, 1), 0);
}

// GetFileSize gives 0xFFFFFFFF both for a failure and for a file of that
// length: only an error set by the call refuses the file, never one that an
// earlier call left behind.
DWORD sizeError = NO_ERROR;
DWORD WINAPI AllOnesSize(HANDLE, LPDWORD high) {
  *high = 0;
  if (sizeError != NO_ERROR) SetLastError(sizeError);
  return INVALID_FILE_SIZE;
}
HANDLE WINAPI OpenLeavingAnError(LPCSTR name, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                 HANDLE templateFile) {
  HANDLE file = CreateFileA(name, access, share, security, disposition, flags, templateFile);
  SetLastError(ERROR_ACCESS_DENIED);
  return file;
}

TEST_F(WaveFileTest, LengthOfAllOnesIsRefusedOnlyWithAnErrorOfItsOwn) {
  qx::ScopedOverride size(qx::kernel.GetFileSize, &AllOnesSize);
  qx::ScopedOverride create(qx::kernel.CreateFileA, &OpenLeavingAnError);
  sizeError = NO_ERROR;
  ASSERT_EQ(Open(FullImage(), 1), 1);
  ASSERT_EQ(wave_.dataSize, kSamples.size());
  EXPECT_EQ(memcmp(wave_.data, kSamples.data(), kSamples.size()), 0);
  sizeError = ERROR_INVALID_HANDLE;
  EXPECT_EQ(Open(FullImage(), 1), 0);
  EXPECT_TRUE(AllZero(wave_));
}

// A file of more than 4 GiB (sparse: a hole, then one chunk) whose RIFF size
// is 0xFFFFFFFF: a LIST chunk steps to 4 GiB, where a "data" chunk is not read.
TEST_F(WaveFileTest, WalkEndsAtFourGigabytes) {
  // Ends with a bare "LIST" id, 40 bytes in all; the size field is added below because it depends
  // on this length.
  const std::vector<uint8_t> head =
      WaveImage().Chunk("fmt ", WaveImage::PcmFormat(1, 8000)).Raw("LIST").Bytes(0xFFFFFFFF);
  std::vector<uint8_t> image = head;
  // The LIST body starts at 40 + 4 = 44, so the size is 0xFFFFFFFF - 43 = 0xFFFFFFD4, and 44 +
  // 0xFFFFFFD4 = 2^32 exactly. The size is even, so no pad byte shifts the end.
  const uint32_t listSize = 0xFFFFFFFFu - static_cast<uint32_t>(head.size()) - 3;  // ends at 2^32
  image.resize(head.size() + 4);
  memcpy(&image[head.size()], &listSize, 4);
  const std::vector<uint8_t> tail = WaveImage().Chunk("data", {1, 2}).Bytes();
  const std::string path = qxtest::TempPath("big.wav");
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  LARGE_INTEGER at;
  // A position of 2^32 does not fit 32 bits: cut to them it would be 0, the start of the file
  // again.
  at.QuadPart = 1ll << 32;
  const DWORD tailSize = static_cast<DWORD>(tail.size() - 12);  // the chunk without a RIFF header
  const bool written =
      WriteFile(f, image.data(), static_cast<DWORD>(image.size()), &put, nullptr) &&
      SetFilePointerEx(f, at, nullptr, FILE_BEGIN) &&
      WriteFile(f, tail.data() + 12, tailSize, &put, nullptr);
  // Closed before the assertion, so a failed write does not keep the handle, and because the file
  // was opened without sharing and could not be opened again while held.
  CloseHandle(f);
  ASSERT_TRUE(written);
  ASSERT_EQ(wav_OpenWaveForFile(path.c_str(), &wave_, 0), 1);
  EXPECT_NE(wave_.format, nullptr);
  // The "data" chunk at 4 GiB is left out, yet the format found before it still makes the open
  // succeed.
  EXPECT_EQ(wave_.dataSize, 0u);
  EXPECT_EQ(wave_.dataOffset, 0);
  EXPECT_EQ(fl_GetFilePointer(wave_.file), 0u);
}

// ACM reads a format as 18 bytes plus cbSize: the copy always holds that much,
// zero past the body.
TEST_F(WaveFileTest, FormatCopyHoldsTheWholeDeclaredFormat) {
  struct Case {
    size_t bodySize;
    WORD cbSize;  // written at bytes 16-17 when the body reaches them
    size_t atLeast;
  };
  // The least size is 18 + cbSize: 18 + 32 = 50 for a body that declares 32 extra bytes but brings
  // none, and 18 + 2 = 20 for one that brings both. Bodies too short to hold cbSize still need the
  // plain 18.
  for (const Case& c : {Case{14, 0, 18}, Case{16, 0, 18}, Case{18, 32, 50}, Case{20, 2, 20},
                        Case{17, 0, 18}}) {
    SCOPED_TRACE(c.bodySize);
    // Built with at least 18 bytes so that the two cbSize bytes fit, then cut to the length under
    // test.
    std::vector<uint8_t> body = WaveImage::PcmFormat(1, 8000, c.bodySize < 18 ? 18 : c.bodySize);
    memcpy(&body[16], &c.cbSize, 2);
    // Only the low byte of cbSize is in the file. The copy keeps that 0x40 and has zero for the
    // high byte, so it declares 64 extra bytes and must hold 18 + 64 = 82.
    if (c.bodySize == 17) body[16] = 0x40;  // half a cbSize: 64 extra bytes declared
    body.resize(c.bodySize);
    ASSERT_EQ(Open(WaveImage().Chunk("fmt ", body).Bytes(), 1), 1);
    // Asks the C heap for the real size of the block, so the format has to be an allocation of its
    // own.
    const size_t held = _msize(wave_.format);
    const size_t whole = sizeof(WAVEFORMATEX) + wave_.format->cbSize;
    EXPECT_GE(held, c.atLeast);
    EXPECT_GE(held, whole);
    EXPECT_EQ(memcmp(wave_.format, body.data(), c.bodySize), 0);
    // For the 14-byte body these are bytes 14 to 17; for the 18-byte body with cbSize 32 they are
    // bytes 18 to 49.
    for (size_t i = c.bodySize; i < whole; ++i) EXPECT_EQ(reinterpret_cast<BYTE*>(wave_.format)[i], 0);
  }
}

// The module stays loaded for the whole test because the pointers handed out lead into its
// resource memory and end with it.
class WaveResourceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Loaded from the program's own folder, so the current directory does not matter.
    module_ = LoadLibraryA((qxtest::ProgramFolder() + "wave_resources.dll").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  HMODULE module_ = nullptr;
};

TEST_F(WaveResourceTest, FindsTheChunksOfAWaveResourceInPlace) {
  const WAVEFORMATEX* format = nullptr;
  DWORD samples = 0, size = 0;
  const void* data = nullptr;
  ASSERT_EQ(wav_GetWaveForResource(module_, "TONE", &format, &samples, &data, &size), 1);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format->nSamplesPerSec, 8000u);
  // From the resource itself; the 8 data bytes are 4 samples of 2 bytes.
  EXPECT_EQ(samples, 4u);
  ASSERT_EQ(size, 8u);
  const BYTE expected[8] = {1, 0, 2, 0, 3, 0, 4, 0};
  EXPECT_EQ(memcmp(data, expected, 8), 0);
  // The same image through the parser, one output asked for.
  const void* image = LockResource(LoadResource(module_, FindResourceA(module_, "TONE", "WAVE")));
  const WAVEFORMATEX* again = nullptr;
  // Outputs passed as null are skipped, each on its own.
  EXPECT_EQ(wav_ParseWaveResource(image, &again, nullptr, nullptr, nullptr), 1);
  // The same address from both calls shows that the format is not copied: it points into the
  // locked resource.
  EXPECT_EQ(again, format);
  EXPECT_EQ(wav_GetWaveForResource(module_, "MISSING", &format, &samples, &data, &size), 0);
  // With no outputs at all the call only tells whether the resource is there and parses.
  EXPECT_EQ(wav_GetWaveForResource(module_, "TONE", nullptr, nullptr, nullptr, nullptr), 1);
}

// The resource is 24 bytes: 12 of RIFF header, 8 of "data" header and 4 of samples. The samples
// start at 20, so the size is cut to 24 - 20 = 4. There is no room for a format chunk, and the
// call still succeeds when none is asked for.
TEST_F(WaveResourceTest, DataSizeIsCutToWhatTheResourceHolds) {
  const void* data = nullptr;
  DWORD size = 0;
  ASSERT_EQ(wav_GetWaveForResource(module_, MAKEINTRESOURCEA(7), nullptr, nullptr, &data, &size), 1);
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(7), "WAVE");
  const BYTE* image = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  ASSERT_EQ(SizeofResource(module_, found), 24u);
  EXPECT_EQ(data, image + 20);
  EXPECT_EQ(size, 4u);
}

}  // namespace
