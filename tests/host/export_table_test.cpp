// The export table of the built DLL, read from its own export directory,
// against frame/qx_utility.def: every entry on its ordinal, reserved and
// empty ordinals without code, nothing else exported, and the cdecl convention
// the host calls with. The counts are fixed here, so that a row dropped
// from the file fails.
#include <gtest/gtest.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/host_dll.h"

namespace {

// One row of the export table in frame/qx_utility.def: an entry
// ("Name @N" or "Name=Internal @N") or a reserved ordinal (";   Name @N").
struct Row {
  int ordinal;
  std::string name;
  bool built;
};

// Reads "Name @N" from a line; false for anything else.
bool ParseRow(const std::string& line, Row* row) {
  std::istringstream in(line);
  std::string name, at, rest;
  if (!(in >> name >> at) || (in >> rest) || at.size() < 2 || at[0] != '@') return false;
  if (at.find_first_not_of("0123456789", 1) != std::string::npos) return false;
  row->name = name.substr(0, name.find('='));
  row->ordinal = std::stoi(at.substr(1));
  return true;
}

// The table as the file states it: its rows, the ordinals it leaves empty
// (";   (ordinal N stays empty)") and the highest ordinal of either.
struct DefTable {
  std::vector<Row> rows;
  std::set<int> empty;
  int last = 0;
};

// 153 ordinals from 1: 152 rows (entries and reserved ones) and one ordinal
// left empty.
constexpr int kOrdinals = 153;
constexpr int kEmptyOrdinal = 143;
constexpr size_t kRows = 152;

DefTable ReadDef() {
  static const char kDef[] =
#include "qx_export_table.inc"
      ;
  DefTable def;
  std::istringstream in(kDef);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t semicolon = line.find(';');
    Row row;
    int empty = 0;
    if (ParseRow(line.substr(0, semicolon), &row)) {
      row.built = true;
      def.rows.push_back(row);
    } else if (semicolon != std::string::npos && ParseRow(line.substr(semicolon + 1), &row)) {
      row.built = false;
      def.rows.push_back(row);
    } else if (semicolon != std::string::npos &&
               sscanf(line.c_str() + semicolon + 1, " (ordinal %d stays empty)", &empty) == 1) {
      def.empty.insert(empty);
      def.last = std::max(def.last, empty);
      continue;
    } else {
      continue;
    }
    def.last = std::max(def.last, row.ordinal);
  }
  return def;
}

// The table file itself: every ordinal from 1 to the last either once in a
// row or empty, every name once.
TEST(ExportTable, DefinitionFileListsEveryOrdinalOnce) {
  const DefTable def = ReadDef();
  EXPECT_EQ(def.last, kOrdinals);
  EXPECT_EQ(def.empty, std::set<int>{kEmptyOrdinal});
  ASSERT_EQ(def.rows.size(), kRows);
  std::map<int, int> perOrdinal;
  std::set<std::string> names;
  for (const Row& r : def.rows) {
    ++perOrdinal[r.ordinal];
    EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
  }
  for (int ordinal = 1; ordinal <= kOrdinals; ++ordinal)
    EXPECT_EQ(perOrdinal[ordinal], ordinal == kEmptyOrdinal ? 0 : 1) << "ordinal " << ordinal;
}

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
  const DefTable def = ReadDef();
  EXPECT_EQ(dir->Base, 1u);
  ASSERT_EQ(dir->NumberOfFunctions, static_cast<DWORD>(kOrdinals));
  const DWORD* functions = reinterpret_cast<const DWORD*>(base + dir->AddressOfFunctions);
  const DWORD* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
  const WORD* nameOrdinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);

  std::map<std::string, Row> table;
  for (const Row& r : def.rows) table[r.name] = r;
  ASSERT_EQ(table.size(), kRows);

  std::map<int, int> namesPerOrdinal;
  for (DWORD i = 0; i < dir->NumberOfNames; ++i) {
    const std::string name = reinterpret_cast<const char*>(base + names[i]);
    const int ordinal = static_cast<int>(nameOrdinals[i] + dir->Base);
    ++namesPerOrdinal[ordinal];
    auto it = table.find(name);
    ASSERT_NE(it, table.end()) << "unexpected export " << name;
    EXPECT_TRUE(it->second.built) << name << " is exported but reserved in the table";
    EXPECT_EQ(ordinal, it->second.ordinal) << name;
    // The loader finds the same code by name and by ordinal.
    EXPECT_EQ(GetProcAddress(dll, name.c_str()),
              GetProcAddress(dll, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal))))
        << name;
  }
  for (const auto& [name, row] : table) {
    if (row.built) {
      EXPECT_EQ(namesPerOrdinal[row.ordinal], 1) << name << " is not exported";
    } else {
      EXPECT_EQ(functions[row.ordinal - 1], 0u) << "reserved ordinal " << row.ordinal;
    }
  }
  EXPECT_EQ(functions[kEmptyOrdinal - 1], 0u) << "ordinal " << kEmptyOrdinal << " stays empty";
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
    EXPECT_EQ(functions[table["code_GenericToAnsi"].ordinal - 1],
              functions[table["code_AnsiToGeneric"].ordinal - 1]);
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
