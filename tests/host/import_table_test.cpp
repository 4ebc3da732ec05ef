// The import floor: every function the built DLL imports, read from its own
// import directory, against frame/qx_utility.imports. Wine exports every
// function whatever Windows version it reports, so only this check sees an
// import that Windows 98 SE or NT 4.0 lacks: their loaders refuse the DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/host_dll.h"

namespace {

const char kContractFile[] = "frame/qx_utility.imports";

// Versions of each family from the oldest; the floor is the last allowed one.
const std::vector<std::string> kNtVersions = {"3.1", "3.5", "3.51", "4.0", "2000", "XP", "2003",
                                              "Vista", "7", "8", "8.1", "10"};
const std::vector<std::string> k9xVersions = {"95", "98", "98SE", "ME", "-", "stub"};
const char kNtFloor[] = "4.0";
const char k9xFloor[] = "98SE";
const std::set<std::string> kDlls = {"kernel32", "user32",   "gdi32", "winmm",
                                     "msacm32",  "avifil32", "imm32", "msvcrt"};

int Rank(const std::vector<std::string>& versions, const std::string& version) {
  auto it = std::find(versions.begin(), versions.end(), version);
  return it == versions.end() ? -1 : static_cast<int>(it - versions.begin());
}

// "kernel32!GetFileSize": how a function is named in every message.
std::string Key(const std::string& dll, const std::string& function) {
  return dll + "!" + function;
}

struct Line {
  int number;
  std::string nt, w9x, notes;
};

// Every line of the contract by "dll!function"; malformed lines fail here.
std::map<std::string, Line> ContractLines() {
  static const char kText[] =
#include "qx_import_contract.inc"
      ;
  std::map<std::string, Line> lines;
  std::istringstream in(kText);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string dll, function;
    Line line{number, "", "", ""};
    fields >> dll >> function >> line.nt >> line.w9x;
    std::getline(fields, line.notes);
    const std::string where = std::string(kContractFile) + ":" + std::to_string(number) + ": ";
    EXPECT_TRUE(kDlls.count(dll)) << where << "unknown DLL \"" << dll << "\"";
    EXPECT_NE(Rank(kNtVersions, line.nt), -1) << where << "unknown NT version \"" << line.nt << "\"";
    EXPECT_NE(Rank(k9xVersions, line.w9x), -1)
        << where << "unknown 95-family version \"" << line.w9x << "\"";
    EXPECT_NE(line.notes.find_first_not_of(" \t"), std::string::npos)
        << where << Key(dll, function) << " says nowhere where its versions were read";
    EXPECT_TRUE(lines.emplace(Key(dll, function), line).second)
        << where << Key(dll, function) << " is listed twice";
  }
  return lines;
}

// Why a line lies above the floor, or "" when it does not.
std::string AboveFloor(const Line& line) {
  std::string why;
  if (Rank(kNtVersions, line.nt) > Rank(kNtVersions, kNtFloor))
    why = "Windows NT exports it only from " + line.nt + ", above NT " + kNtFloor;
  std::string why9x;
  if (line.w9x == "-") {
    why9x = "the 95 family does not export it";
  } else if (line.w9x == "stub") {
    if (line.notes.find("runtime:") == std::string::npos)
      why9x =
          "the 95 family exports it only as a function that always fails, and no \"runtime:\" "
          "note says the C runtime goes on without its result";
  } else if (Rank(k9xVersions, line.w9x) > Rank(k9xVersions, k9xFloor)) {
    why9x = "the 95 family exports it only from " + line.w9x + ", above " + k9xFloor;
  }
  if (!why.empty() && !why9x.empty()) why += "; ";
  return why + why9x;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every import of the loaded DLL as "dll!function" (the DLL's name in lower
// case without ".dll"); an import by ordinal is named "#N".
std::vector<std::string> Imports(HMODULE dll) {
  const BYTE* base = reinterpret_cast<const BYTE*>(dll);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> imports;
  if (dir.VirtualAddress == 0) return imports;
  for (const auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       d->Name != 0; ++d) {
    std::string name = Lower(reinterpret_cast<const char*>(base + d->Name));
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
      name.resize(name.size() - 4);
    // The loader overwrites FirstThunk with addresses; the names stay behind
    // OriginalFirstThunk.
    const DWORD names = d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk;
    for (const auto* t = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + names);
         t->u1.AddressOfData != 0; ++t) {
      if (IMAGE_SNAP_BY_ORDINAL32(t->u1.Ordinal)) {
        imports.push_back(Key(name, "#" + std::to_string(IMAGE_ORDINAL32(t->u1.Ordinal))));
      } else {
        const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + t->u1.AddressOfData);
        imports.push_back(Key(name, reinterpret_cast<const char*>(byName->Name)));
      }
    }
  }
  return imports;
}

TEST(ImportTable, ContractLinesLieWithinTheFloor) {
  const std::map<std::string, Line> lines = ContractLines();
  EXPECT_GT(lines.size(), 100u);  // the file was read
  for (const auto& [key, line] : lines) {
    const std::string why = AboveFloor(line);
    if (!why.empty())
      ADD_FAILURE() << kContractFile << ":" << line.number << ": " << key
                    << " is above the floor (NT " << kNtFloor << ", 95 family " << k9xFloor
                    << "): " << why << ". Resolve it with GetProcAddress instead.";
  }
}

TEST(ImportTable, EveryImportIsListedAndEveryLineImported) {
  const std::map<std::string, Line> lines = ContractLines();
  const std::vector<std::string> imports = Imports(qxhost::Dll());
  EXPECT_GT(imports.size(), 100u);  // the directory was read
  std::set<std::string> imported;
  for (const std::string& key : imports) {
    imported.insert(key);
    if (key.find('#') != std::string::npos)
      ADD_FAILURE() << key << " is imported by ordinal: ordinals differ between Windows versions";
    else if (lines.count(key) == 0)
      ADD_FAILURE() << key << " is imported but not listed in " << kContractFile
        << ": add its line (the oldest NT and 95-family versions that export it, and where that "
           "was read), or resolve it with GetProcAddress if either family lacks it";
  }
  for (const auto& [key, line] : lines)
    if (imported.count(key) == 0)
      ADD_FAILURE() << kContractFile << ":" << line.number << ": " << key
                    << " is listed but not imported: delete its line";
}

}  // namespace
