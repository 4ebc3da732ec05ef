// Hosts call with the stack aligned to 4 bytes only. The exports whose loops
// run vector code are called here with the stack pointer at each of the four
// word positions of a 16-byte line and must give the bytes of a call made
// the ordinary way. ctest runs this program once per table (QX_CPU).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "tests/host/host_dll.h"
#include "tests/support/surface_fixture.h"

namespace {

// Calls fn(args...) as cdecl with the stack pointer = offset (mod 16) at the
// call instruction.
void CallWithStackAt(void* fn, const uint32_t* args, int count, int offset) {
  uint32_t pad = static_cast<uint32_t>(-(offset + 4 * count)) & 15u;
  int n = count;
  asm volatile(
      "mov %%esp, %%edi\n\t"
      "and $-16, %%esp\n\t"
      "sub %%edx, %%esp\n\t"
      "1:\n\t"
      "test %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "dec %%ecx\n\t"
      "push (%%esi,%%ecx,4)\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "call *%%eax\n\t"
      "mov %%edi, %%esp"
      : "+a"(fn), "+c"(n), "+d"(pad), "+S"(args)
      :
      : "edi", "memory", "cc");
}

uint32_t Arg(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A double argument takes two stack words, its low half first.
uint32_t Low(double v) {
  uint64_t bits;
  memcpy(&bits, &v, 8);
  return static_cast<uint32_t>(bits);
}
uint32_t High(double v) {
  uint64_t bits;
  memcpy(&bits, &v, 8);
  return static_cast<uint32_t>(bits >> 32);
}

TEST(RowTables, ExportsRunWithAStackAlignedToFourBytes) {
  qxtest::TestSurface dst(97, 5, 24, 1), a(97, 5, 24, 2), b(97, 5, 24, 3), mask(97, 5, 24, 4);
  for (int i = 0; i < static_cast<int>(mask.Size()); i += 7) mask.Bytes()[i] = i % 3 ? 255 : 0;
  const struct {
    const char* name;
    std::vector<uint32_t> args;
  } calls[] = {
      {"FastBlt", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0}},
      {"AlphaBlendBlt", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, Arg(b.get()), 0, 0, 100}},
      {"FillAlpha", {Arg(dst.get()), 1, 0, 90, 5, 0x123456u, 77}},
      {"AddColorValue", {Arg(dst.get()), 0, 0, 3 * 97, 5, 9}},
      {"MaskAlphaBlt2", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, Arg(mask.get()), 0, 0, 200}},
      {"MaskAlphaBlt", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, Arg(mask.get()), 0, 0}},
      {"MaskTimeAlphaBlt",
       {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, Arg(b.get()), 0, 0, Arg(mask.get()), 0, 0,
        300}},
      {"MaskKeyBlt2", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, Arg(mask.get()), 0, 0, 100, 128}},
      {"ColorKeyBlt2", {Arg(dst.get()), 0, 0, 97, 5, Arg(a.get()), 0, 0, 128}},
      {"BilinearBlt", {Arg(dst.get()), 0, 0, 60, 4, Arg(a.get()), 0, 0, 97, 5}},
      {"ReviseHSB",
       {Arg(dst.get()), 0, 0, 97, 5, Low(0.3), High(0.3), Low(-0.2), High(-0.2), Low(0.0), High(0.0),
        0}},
  };
  auto setUsage = QX_PROC(SetUsageMMX);
  for (int mmx : {1, 0}) {
    for (const auto& call : calls) {
      void* fn = reinterpret_cast<void*>(GetProcAddress(qxhost::Dll(), call.name));
      ASSERT_NE(fn, nullptr) << call.name;
      const std::vector<uint8_t> before = dst.Snapshot();
      setUsage(mmx);
      CallWithStackAt(fn, call.args.data(), static_cast<int>(call.args.size()), 0);
      const std::vector<uint8_t> expected = dst.Snapshot();
      for (int offset : {4, 8, 12}) {
        dst.Restore(before);
        CallWithStackAt(fn, call.args.data(), static_cast<int>(call.args.size()), offset);
        EXPECT_EQ(dst.Snapshot(), expected) << call.name << ", mmx " << mmx << ", offset " << offset;
      }
      setUsage(1);
    }
  }
}

}  // namespace
