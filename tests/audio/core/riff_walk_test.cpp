// The in-memory chunk walk: first chunk of a kind wins, pad bytes, refusals,
// and hostile sizes that must never lead a read outside the image.
#include <gtest/gtest.h>

#include "audio/riff_walk.h"
#include "tests/support/wave_image.h"

namespace {

using qxtest::WaveImage;

// The initial result of -1 is neither of the values the tests expect, 0 or 1, so it cannot pass
// for an answer from the walk.
struct Found {
  const void* format = nullptr;
  uint32_t samples = 0;
  const void* data = nullptr;
  uint32_t size = 0;
  int result = -1;
};

// The pointers in the returned Found point into image, so they can be read only while that vector
// lives. By default only the size in the RIFF header bounds the walk.
Found Walk(const std::vector<uint8_t>& image, size_t available = SIZE_MAX) {
  Found f;
  f.result = qx::WalkWaveImage(image.data(), available, {&f.format, &f.samples, &f.data, &f.size});
  return f;
}

// Turns a pointer into the image into a byte offset; p must not be null.
size_t At(const std::vector<uint8_t>& image, const void* p) {
  return static_cast<size_t>(static_cast<const uint8_t*>(p) - image.data());
}

TEST(RiffWalk, FindsFirstFormatFactAndDataSteppingOverOddChunks) {
  const std::vector<uint8_t> image = WaveImage()
                                         .Chunk("fmt ", WaveImage::PcmFormat(1, 8000))
                                         .Chunk("LIST", {'a', 'b', 'c'})  // odd: pad byte follows
                                         .Chunk("fact", WaveImage::Le32s({1234}))
                                         .Chunk("data", {1, 2, 3, 4, 5, 6})
                                         .Chunk("fmt ", WaveImage::PcmFormat(2, 44100))
                                         .Chunk("fact", WaveImage::Le32s({99}))
                                         .Chunk("data", {9, 9})
                                         .Bytes();
  const Found f = Walk(image);
  EXPECT_EQ(f.result, 1);
  // The RIFF header takes 12 bytes and the chunk header 8, so the first body starts at 20.
  EXPECT_EQ(At(image, f.format), 20u);
  EXPECT_EQ(f.samples, 1234u);
  // In order: the format body (16), the LIST header (8), its 3 bytes plus pad (4), the fact header
  // (8), its value (4) and the data header (8), which makes 68. Without the pad byte the walk
  // would be one byte off from LIST onwards.
  EXPECT_EQ(At(image, f.data), 20u + 16 + 8 + 4 + 8 + 4 + 8);
  EXPECT_EQ(f.size, 6u);
}

TEST(RiffWalk, AnEmptyDataChunkIsReplacedByALaterOne) {
  const std::vector<uint8_t> image =
      WaveImage().Chunk("data", {}).Chunk("data", {7, 7, 7, 7}).Bytes();
  const Found f = Walk(image);
  EXPECT_EQ(f.size, 4u);
  // The empty chunk is only a header at 12, the second header sits at 20, and its body starts at
  // 28.
  EXPECT_EQ(At(image, f.data), 28u);
}

TEST(RiffWalk, RefusesOtherFormsAndShortFormatsWhenAFormatIsAsked) {
  std::vector<uint8_t> avi = WaveImage().Chunk("data", {1, 2}).Bytes();
  // Bytes 8 to 11 hold the form type and bytes 0 to 3 the container id; each is spoiled in turn.
  memcpy(&avi[8], "AVI ", 4);
  EXPECT_EQ(Walk(avi).result, 0);
  std::vector<uint8_t> rifx = WaveImage().Bytes();
  memcpy(&rifx[0], "RIFX", 4);
  EXPECT_EQ(Walk(rifx).result, 0);

  // The order matters: fact stands before the 12-byte format and data after it, which shows where
  // the walk stops.
  const std::vector<uint8_t> shortFormat = WaveImage()
                                               .Chunk("fact", WaveImage::Le32s({5}))
                                               .Chunk("fmt ", std::vector<uint8_t>(12, 1))
                                               .Chunk("data", {1, 2})
                                               .Bytes();
  const Found f = Walk(shortFormat);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.samples, 5u);        // found before the refusal: kept
  EXPECT_EQ(f.data, nullptr);      // after it: never reached
  // Without a format output the short chunk is stepped over.
  const void* data = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(qx::WalkWaveImage(shortFormat.data(), SIZE_MAX, {nullptr, nullptr, &data, &size}), 1);
  EXPECT_EQ(size, 2u);
}

TEST(RiffWalk, NullOutputsAreSkippedAndGivenOnesCleared) {
  const std::vector<uint8_t> image =
      WaveImage().Chunk("fmt ", WaveImage::PcmFormat(1, 8000)).Chunk("data", {1, 2}).Bytes();
  // Starts non-null, so a walk that left the output untouched would fail the offset check.
  const void* format = &image;
  EXPECT_EQ(qx::WalkWaveImage(image.data(), SIZE_MAX, {&format, nullptr, nullptr, nullptr}), 1);
  EXPECT_EQ(At(image, format), 20u);
  // There is no fact chunk here, so the 0 expected below can only come from clearing the output.
  uint32_t samples = 77;
  EXPECT_EQ(qx::WalkWaveImage(image.data(), SIZE_MAX, {nullptr, &samples, nullptr, nullptr}), 1);
  EXPECT_EQ(samples, 0u);
}

TEST(RiffWalk, FormatWithoutDataGivesNullDataAndSizeZero) {
  // The temporary image is gone after this statement, so the pointers are only compared with null.
  const Found f = Walk(WaveImage().Chunk("fmt ", WaveImage::PcmFormat(1, 8000)).Bytes());
  EXPECT_EQ(f.result, 1);
  EXPECT_NE(f.format, nullptr);
  EXPECT_EQ(f.data, nullptr);
  EXPECT_EQ(f.size, 0u);
}

// Each image is copied into a buffer of exactly its size, so ASan reports any
// read past it; sizes that claim more are cut to what the walk covers.
TEST(RiffWalk, HostileSizesStayInsideTheImage) {
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    size_t available;  // SIZE_MAX: only the RIFF size bounds the walk
    int result;
    bool format;
    uint32_t size;
  };
  const std::vector<uint8_t> fmt = WaveImage::PcmFormat(1, 8000);
  const std::vector<uint8_t> plain = WaveImage().Chunk("fmt ", fmt).Chunk("data", {1, 2, 3, 4}).Bytes();
  // A cut data chunk reports the bytes present (4 of 0x7FFFFFF0), while a cut format or fact is
  // passed over and the result stays 1. A LIST size of 0xFFFFFFFF plus its pad byte would wrap to
  // 0 in 32 bits and lead on to the data chunk; the expected size of 0 shows that the walk ends
  // instead. plain is 48 bytes long, so plain.size() - 2 is 46, the exact length of the image with
  // 2 data bytes.
  const std::vector<Case> cases = {
      {"data size past the RIFF end", WaveImage().Chunk("data", {1, 2, 3, 4}, 0x7FFFFFF0).Bytes(),
       SIZE_MAX, 1, false, 4},
      {"RIFF size past the buffer", plain, plain.size(), 1, true, 4},
      {"RIFF size 0xFFFFFFFF", WaveImage().Chunk("fmt ", fmt).Chunk("data", {1, 2}).Bytes(0xFFFFFFFF),
       plain.size() - 2, 1, true, 2},
      {"RIFF end inside a chunk header", WaveImage().Chunk("fmt ", fmt).Raw("data").Bytes(), SIZE_MAX,
       1, true, 0},
      {"format body past the RIFF end", WaveImage().Chunk("fmt ", {1, 0, 1, 0}, 16).Bytes(), SIZE_MAX,
       1, false, 0},
      {"fact value past the end", WaveImage().Chunk("fact", {1, 2}, 4).Bytes(), SIZE_MAX, 1, false, 0},
      {"chunk size wraps 32 bits", WaveImage().Chunk("LIST", {}, 0xFFFFFFFF).Chunk("data", {1}).Bytes(),
       SIZE_MAX, 1, false, 0},
      {"RIFF size 0: no chunk inside", WaveImage().Chunk("data", {1, 2}).Bytes(0), SIZE_MAX, 1, false, 0},
      {"fewer than 12 bytes", WaveImage().Bytes(), 10, 0, false, 0},
      {"shorter than the RIFF header", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0}, 8, 0,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t n = c.available == SIZE_MAX ? c.image.size() : c.available;
    // For the 10-byte case the copy ends inside the form type, so reading that field in full would
    // already run past the buffer.
    std::vector<uint8_t> exact(c.image.begin(), c.image.begin() + static_cast<long>(n));
    // SIZE_MAX is passed on rather than n, so in those cases the RIFF size alone has to stop the
    // walk.
    const Found f = Walk(exact, c.available == SIZE_MAX ? SIZE_MAX : n);
    EXPECT_EQ(f.result, c.result);
    EXPECT_EQ(f.format != nullptr, c.format);
    EXPECT_EQ(f.size, c.size);
    if (f.data != nullptr) {
      // The whole reported range must lie in the copy, not just its start, since a caller would
      // read size bytes from data.
      EXPECT_LE(At(exact, f.data) + f.size, exact.size());
    }
  }
}

}  // namespace
