/* A host as an MSVC-ABI toolchain builds it: C, no C runtime, linked against
 * the installed qx_utility.lib (MSVC format) and a kernel32 import library.
 * Every export is called through the import library's thunks; each call is
 * checked for its result and for leaving the stack pointer where it was
 * (cdecl: the caller pops the arguments; a structure result of more than 8
 * bytes comes back through a hidden first pointer that the caller pops too).
 *
 * A new check is one function and one row of kChecks. */
#include "qx_utility.h"

/* The compiler references this symbol once floating point is used; the C
 * runtime that would define it is not linked. */
int _fltused = 0;

static int failures;

static void Write(const char* text) {
  DWORD length = 0, written = 0;
  while (text[length] != 0) ++length;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, NULL);
}

static void Expect(int ok, const char* what) {
  if (!ok) {
    ++failures;
    Write("  FAILED: ");
    Write(what);
    Write("\r\n");
  }
}

/* Runs `call` between two reads of ESP and fails when they differ. */
#define CHECKED(call)                                                  \
  do {                                                                 \
    unsigned long before_, after_;                                     \
    __asm__ volatile("movl %%esp, %0" : "=r"(before_) : : "memory");   \
    call;                                                              \
    __asm__ volatile("movl %%esp, %0" : "=r"(after_) : : "memory");    \
    Expect(before_ == after_, "stack pointer kept across " #call);     \
  } while (0)

/* Small integer and pointer-to-record calls. */
static void CheckFrame(void) {
  BITMAPINFOHEADER h = {0};
  int stride = 0, was = 0, mmx = -1;
  WORD colours = 0;
  h.biSize = 40;
  h.biWidth = 10;
  h.biHeight = 1;
  h.biPlanes = 1;
  h.biBitCount = 24;
  CHECKED(stride = BytesPerLine(&h));
  Expect(stride == 32, "BytesPerLine of 10 pixels of 24 bits is 32");
  h.biBitCount = 8;
  CHECKED(colours = NumOfPalletColors(&h));
  Expect(colours == 256, "NumOfPalletColors of an 8-bit header is 256");
  CHECKED(mmx = IsMMX());
  Expect(mmx == 0 || mmx == 1, "IsMMX is 0 or 1");
  CHECKED(was = SetUsageMMX(0));
  Expect(was == 1, "SetUsageMMX(0) answers the previous state, allowed");
  CHECKED(was = SetUsageMMX(1));
  Expect(was == 0, "SetUsageMMX(1) answers the previous state, refused");
  CHECKED(RegError("qx_utility consumer: RegError through the import library"));
}

/* A path in the temporary folder; 0 when there is none. */
static int TempPath(char* path, DWORD size, const char* name) {
  DWORD n = GetTempPathA(size - 32, path), i = 0;
  if (n == 0 || n >= size - 32) return 0;
  for (; name[i] != 0 && i < 31; ++i) path[n + i] = name[i];
  path[n + i] = 0;
  return 1;
}

/* A 64-bit argument and a 64-bit result in EDX:EAX. */
static void CheckFilePositions(void) {
  char path[300];
  HANDLE file;
  int moved = 0, exists = 0;
  unsigned long long position = 0;
  Expect(TempPath(path, sizeof path, "qx_consumer_msvc.bin"), "a temporary folder");
  file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, NULL);
  Expect(file != INVALID_HANDLE_VALUE, "the temporary file opens");
  if (file == INVALID_HANDLE_VALUE) return;
  CHECKED(moved = fl_SetFilePointer(file, 5000000123LL));
  Expect(moved == 1, "fl_SetFilePointer past 4 GB succeeds");
  CHECKED(position = fl_GetFilePointer(file));
  Expect(position == 5000000123ULL, "fl_GetFilePointer gives all 64 bits back");
  CloseHandle(file);
  CHECKED(exists = fl_IsExist(path));
  Expect(exists == 1, "fl_IsExist finds the file");
  DeleteFileA(path);
  CHECKED(exists = fl_IsExist(path));
  Expect(exists == 0, "fl_IsExist after the delete");
}

/* An output through an int pointer, and a BOOL result. */
static void CheckProfile(void) {
  char path[300];
  int value = 7, read = 0;
  BOOL written = FALSE;
  if (!TempPath(path, sizeof path, "qx_consumer_msvc.ini")) {
    Expect(0, "a temporary folder");
    return;
  }
  CHECKED(written = WritePrivateProfileNumber("volume", "music", -15, path));
  Expect(written != FALSE, "WritePrivateProfileNumber writes the file");
  CHECKED(read = GetPrivateProfileNumber("volume", "music", &value, path));
  Expect(read == 1 && value == -15, "GetPrivateProfileNumber reads -15 back");
  DeleteFileA(path);
}

/* A float result on the x87 stack, through a host-owned record. */
static void CheckSpline(void) {
  SplineCurve curve = {0};
  int made = 0;
  float y = 0;
  CHECKED(made = InitSpline(&curve, 2));
  Expect(made == 1, "InitSpline of two segments");
  if (made != 1) return;
  curve.knotX[0] = 0, curve.knotX[1] = 1, curve.knotX[2] = 2;
  curve.knotY[0] = 0, curve.knotY[1] = 1, curve.knotY[2] = 0;
  CHECKED(BuildSpline(&curve));
  CHECKED(y = CalcSpline(&curve, 0.5f));
  Expect(y == 0.6875f, "CalcSpline(0.5) of the knots 0, 1, 0 is 0.6875");
  CHECKED(y = CalcSpline(&curve, 1.0f));
  Expect(y == 1.0f, "CalcSpline at a knot is the knot's value");
  CHECKED(DeleteSpline(&curve));
  Expect(curve.knotX == NULL, "DeleteSpline clears the record");
}

/* A DIB section made by the library; blits with many arguments, doubles
 * among them. */
static void CheckSurfaces(void) {
  DibSurface work = {0}, tile = {0};
  int made = 0, released = -1;
  BYTE* p;
  CHECKED(made = BufferDIBSection(NULL, 4, 2, 24, NULL, &work));
  Expect(made == 1, "BufferDIBSection of 4 x 2");
  CHECKED(made = BufferDIBSection(NULL, 2, 2, 24, NULL, &tile));
  Expect(made == 1, "BufferDIBSection of 2 x 2");
  if (work.pixels == NULL || tile.pixels == NULL) return;
  CHECKED(FillAlpha(&work, 0, 0, 4, 2, RGB(10, 20, 30), 256));
  p = work.pixels;
  Expect(p[0] == 30 && p[1] == 20 && p[2] == 10, "FillAlpha at full weight is the colour");
  CHECKED(FillAlpha(&tile, 0, 0, 2, 2, RGB(255, 0, 0), 256));
  CHECKED(FastBlt(&work, 3, 1, 2, 2, &tile, 0, 0));
  p = work.pixels + 9; /* bottom row (y = 1), x = 3: the tile's top-left pixel */
  Expect(p[0] == 0 && p[2] == 255, "FastBlt copies the clipped tile");
  Expect(work.pixels[12 + 3 * 3] == 30, "FastBlt leaves the row above alone");
  CHECKED(ReviseHSB(&work, 3, 1, 1, 1, 0.5, 0.0, 0.0, 0));
  Expect(p[0] == 255 && p[1] == 255 && p[2] == 0, "ReviseHSB turns red half round to cyan");
  CHECKED(released = DeleteBitmapData(&tile));
  Expect(released == 0 && tile.pixels == NULL, "DeleteBitmapData releases the tile");
  CHECKED(released = DeleteBitmapData(&work));
  Expect(released == 0 && work.pixels == NULL, "DeleteBitmapData releases the work surface");
}

/* Nineteen arguments with doubles among them; a record pointer back. */
static void CheckParticles(void) {
  ParticleMatters* set = NULL;
  int alive = -1;
  CHECKED(ptc_SetCondition(0.0, 0.0, 0.0, 0.0, 0));
  CHECKED(set = ptc_CreatePowder(0, 0, 16, 8, 4, 8, 0, 256, 1, 1, 0.0, 0, 1.0, 0, 100, 0, 0, 0, 0));
  Expect(set != NULL, "ptc_CreatePowder makes a set");
  if (set == NULL) return;
  Expect(set->count == 4 && set->particles != NULL, "the set holds four particles");
  CHECKED(alive = ptc_Move(10, set));
  Expect(alive == 0, "ptc_Move of a set that emitted nothing has none alive");
  CHECKED(ptc_DeleteParticleMatters(set));
}

/* A 12-byte record returned through the hidden pointer, and passed by value;
 * with no mixer open both answer nothing. */
static void CheckMixerRecords(void) {
  MIXERLINEA line;
  MixerControlRef ref;
  int done = -1;
  DWORD value = 0;
  ref.line = &line;
  ref.lineControls = (MIXERLINECONTROLSA*)&line;
  ref.control = (MIXERCONTROLA*)&line;
  CHECKED(mixer_CloseDevice());
  CHECKED(ref = mixer_GetMixCntlInfo(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                     QX_MIXER_DESTINATION_ITSELF,
                                     MIXERCONTROL_CONTROLTYPE_VOLUME));
  Expect(ref.line == NULL && ref.lineControls == NULL && ref.control == NULL,
         "mixer_GetMixCntlInfo without a mixer gives three nulls");
  ref.line = &line;
  CHECKED(done = mixer_MixCntlParam(ref, sizeof value, &value, 0));
  Expect(done == 0, "mixer_MixCntlParam without a mixer answers 0");
}

static const struct {
  const char* name;
  void (*run)(void);
} kChecks[] = {
    {"frame", CheckFrame},       {"file positions", CheckFilePositions},
    {"profile", CheckProfile},   {"spline", CheckSpline},
    {"surfaces", CheckSurfaces}, {"particles", CheckParticles},
    {"mixer records", CheckMixerRecords},
};

/* A crash (a callee that unbalanced the stack, say) ends the program at once
 * instead of waiting for a debugger; without a C runtime this is the whole
 * reporter. */
static LONG WINAPI Crashed(EXCEPTION_POINTERS* info) {
  (void)info;
  Write("crash\r\n");
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

void ConsumerMain(void) {
  unsigned i;
  SetUnhandledExceptionFilter(Crashed);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  for (i = 0; i < sizeof kChecks / sizeof kChecks[0]; ++i) {
    const int before = failures;
    kChecks[i].run();
    Write(failures == before ? "ok      " : "FAILED  ");
    Write(kChecks[i].name);
    Write("\r\n");
  }
  ExitProcess(failures == 0 ? 0 : 1);
}
