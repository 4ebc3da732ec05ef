// The export table of the built DLL, read from its own export directory: every
// name on its ordinal, ordinal 143 empty, nothing else exported, and the
// cdecl convention the host calls with.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include "tests/host/host_dll.h"

namespace {

struct Export {
  int ordinal;
  const char* name;
};

// The whole table of the library; families not built yet are simply absent.
const Export kExports[] = {
    {1, "IsNT"}, {2, "EnumDriveTypes"}, {3, "LoadBitmapImage"}, {4, "NumOfPalletColors"},
    {5, "BytesPerLine"}, {6, "LoadBitmapData"}, {7, "LoadDIBSection"}, {8, "BufferDIBSection"},
    {9, "DeleteBitmapData"}, {10, "CenteringWindow"}, {11, "CenteringWindowClient"},
    {12, "EnumDevModes"}, {13, "CreateDisplayModeMenu"}, {14, "CreateDisplayModeMenu2"},
    {15, "ChangeResolution"}, {16, "RestoreResolution"}, {17, "NumDisplayModes"},
    {18, "NumCurrentDisplay"}, {19, "SearchModeIndex"}, {20, "EnumFaces"}, {21, "CreateFaceMenu"},
    {22, "NumFaces"}, {23, "GetFaceName"}, {24, "SetFontParam"}, {25, "MaskAlphaBlt"},
    {26, "PeekWindowMessage"}, {27, "AlphaBlendBlt"}, {28, "MaskKeyBlt"}, {29, "AddColorValue"},
    {30, "MaskTimeAlphaBlt"}, {31, "MaskTimeKeyBlt"}, {32, "ColorKeyBlt"},
    {33, "AVIThreadPlayFile"}, {34, "AVIThreadStop"}, {35, "mci_AVIDeviceOpen"},
    {36, "mci_AVIDeviceClose"}, {37, "mci_AVIWinPosition"}, {38, "mci_AVIOpenFile"},
    {39, "mci_AVICloseFile"}, {40, "mci_AVIPlay"}, {41, "mci_AVIPlayArea"}, {42, "mci_AVIStop"},
    {43, "mci_AVIPause"}, {44, "mci_AVISeek"}, {45, "mci_AVIStep"}, {46, "mci_AVIWinShow"},
    {47, "mixer_OpenDevice"}, {48, "mixer_CloseDevice"}, {49, "mixer_GetMixCntlInfo"},
    {50, "mixer_MixCntlParam"}, {51, "wav_ParseWaveResource"}, {52, "wav_GetWaveForResource"},
    {53, "wav_OpenWaveForFile"}, {54, "RegError"}, {55, "wav_SetWaveFormat"},
    {56, "mixer_ValueFadeWait"}, {57, "mixer_ValueFadeEnd"}, {58, "mixer_ValueFadeBegin"},
    {59, "acm_BeginDecode"}, {60, "acm_Decode"}, {61, "acm_EndDecode"}, {62, "cd_OpenDevice"},
    {63, "cd_CloseDevice"}, {64, "cd_GetDiscID"}, {65, "cd_Play"}, {66, "cd_PlayEx"},
    {67, "cd_Stop"}, {68, "cd_Pause"}, {69, "cd_GetNumberOfTracks"}, {70, "cd_IsPlaying"},
    {71, "cd_IsPausing"}, {72, "cd_IsMediaPresent"}, {73, "cd_GetLength"}, {74, "cd_GetPosition"},
    {75, "cd_Tray"}, {76, "cd_GetDeviceID"}, {77, "ScanDriveForVolumeLabel"}, {78, "cd_RePlay"},
    {79, "ScanDriveForVolumeLabel2"}, {80, "imm_GetCompositionString"}, {81, "imm_AddChar"},
    {82, "imm_BackSpace"}, {83, "imm_InitCompositionString"}, {84, "LoadDIBSectionIndirect"},
    {85, "OutlineBlt"}, {86, "DrawOutlineText"}, {87, "LoadBitmapInfo"}, {88, "mci_AVIGetID"},
    {89, "ScanDriveForVolumeLabel3"}, {90, "mci_AVIsPlay"}, {91, "mid_OpenDevice"},
    {92, "mid_CloseDevice"}, {93, "mid_Stop"}, {94, "mid_SetPort"}, {95, "mid_IsPlaying"},
    {96, "mid_Play"}, {97, "mid_Pause"}, {98, "mid_GetDeviceID"}, {99, "mid_RePlay"},
    {100, "mid_GetPort"}, {101, "mid_CreateMIDIMenu"}, {102, "fl_IsExist"},
    {103, "code_AnsiToWide"}, {104, "code_WideToAnsi"}, {105, "code_GenericToAnsi"},
    {106, "code_GenericToWide"}, {107, "code_AnsiToGeneric"}, {108, "code_WideToGeneric"},
    {109, "MaskAlphaBlt2"}, {110, "MaskKeyBlt2"}, {111, "ColorKeyBlt2"}, {112, "mixer_IsValueFade"},
    {113, "FillAlpha"}, {114, "BilinearBlt"}, {115, "SaveBitmapData"},
    {116, "ReserveWindowPositions"}, {117, "RestoreWindowPositions"}, {118, "acm_AddDriver"},
    {119, "acm_RemoveDriver"}, {120, "acm_ScanDrivers"}, {121, "acm_FreeDrivers"},
    {122, "ReviseHSB"}, {123, "wav_CloseWaveForFile"}, {124, "fl_GetFilePointer"},
    {125, "fl_SetFilePointer"}, {126, "IsMMX"}, {127, "SetUsageMMX"}, {128, "AVIThreadIsPlay"},
    {129, "FastBlt"}, {130, "ColorEllipse"}, {131, "ImageEllipse"}, {132, "ptc_SetCondition"},
    {133, "ptc_CreatePowder"}, {134, "ptc_CreateBltPowder"}, {135, "ptc_ReAllocMatters"},
    {136, "ptc_DeleteParticleMatters"}, {137, "ptc_RenderColorParticle"},
    {138, "ptc_RenderImageParticle"}, {139, "ptc_BlockBlt"}, {140, "ptc_ImageEraseParticle"},
    {141, "ptc_ColorEraseParticle"}, {142, "ptc_AutoPos"}, {144, "ptc_UserPos"},
    {145, "ptc_Create"}, {146, "ptc_Move"}, {147, "DrawOutlineText2"}, {148, "InitSpline"},
    {149, "DeleteSpline"}, {150, "BuildSpline"}, {151, "CalcSpline"},
    {152, "GetPrivateProfileNumber"}, {153, "WritePrivateProfileNumber"},
};

const IMAGE_EXPORT_DIRECTORY* ExportDirectory(HMODULE dll) {
  const BYTE* base = reinterpret_cast<const BYTE*>(dll);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
}

TEST(ExportTable, NamesSitOnTheirOrdinalsAndNothingElseIsExported) {
  HMODULE dll = qxhost::Dll();
  const BYTE* base = reinterpret_cast<const BYTE*>(dll);
  const IMAGE_EXPORT_DIRECTORY* dir = ExportDirectory(dll);
  EXPECT_STREQ(reinterpret_cast<const char*>(base + dir->Name), "qx_utility.dll");
  EXPECT_EQ(dir->Base, 1u);
  EXPECT_EQ(dir->NumberOfFunctions, 153u);
  const DWORD* functions = reinterpret_cast<const DWORD*>(base + dir->AddressOfFunctions);
  const DWORD* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
  const WORD* nameOrdinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);

  std::map<std::string, int> expected;
  for (const Export& e : kExports) expected[e.name] = e.ordinal;
  ASSERT_EQ(expected.size(), 152u);

  std::map<int, int> namesPerOrdinal;
  for (DWORD i = 0; i < dir->NumberOfNames; ++i) {
    const std::string name = reinterpret_cast<const char*>(base + names[i]);
    const int ordinal = static_cast<int>(nameOrdinals[i] + dir->Base);
    ++namesPerOrdinal[ordinal];
    auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << "unexpected export " << name;
    EXPECT_EQ(ordinal, it->second) << name;
    // The loader finds the same code by name and by ordinal.
    EXPECT_EQ(GetProcAddress(dll, name.c_str()),
              GetProcAddress(dll, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal))))
        << name;
  }
  EXPECT_EQ(functions[143 - 1], 0u) << "ordinal 143 stays empty";
  for (DWORD i = 0; i < dir->NumberOfFunctions; ++i) {
    const int ordinal = static_cast<int>(i + dir->Base);
    if (functions[i] != 0) {
      EXPECT_EQ(namesPerOrdinal[ordinal], 1) << "ordinal " << ordinal << " has no name";
    }
  }
  // One function under two names.
  FARPROC genericToAnsi = GetProcAddress(dll, "code_GenericToAnsi");
  FARPROC ansiToGeneric = GetProcAddress(dll, "code_AnsiToGeneric");
  EXPECT_EQ(genericToAnsi == nullptr, ansiToGeneric == nullptr);
  if (genericToAnsi != nullptr) {
    EXPECT_EQ(functions[105 - 1], functions[107 - 1]);
  }
}

// The caller pops the arguments (cdecl): the stack pointer is the same before
// and after a call through a plain function pointer.
TEST(ExportTable, ExportsLeaveTheStackToTheCaller) {
  auto bytesPerLine = qxhost::Proc<int(__cdecl*)(const BITMAPINFOHEADER*)>("BytesPerLine");
  auto setUsage = qxhost::Proc<int(__cdecl*)(int)>("SetUsageMMX");
  BITMAPINFOHEADER h{};
  h.biWidth = 10;
  h.biPlanes = 1;
  h.biBitCount = 24;
  int moved = -1, stride = 0;
  asm volatile(
      "mov %%esp, %%esi\n\t"
      "push %[header]\n\t"
      "call *%[fn]\n\t"
      "add $4, %%esp\n\t"
      "sub %%esp, %%esi"
      : "=&S"(moved), "=a"(stride)
      : [header] "r"(&h), [fn] "r"(bytesPerLine)
      : "ecx", "edx", "memory", "cc");
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(stride, 32);
  EXPECT_EQ(setUsage(1), 1);
}

}  // namespace
