// Replays fuzz inputs through one target without libFuzzer, so the corpora
// also run on the shipped i686 build under Windows:
//   <target>_replay.exe FILE_OR_FOLDER...
// Every file is fed once; a fault ends the program with a message. Missing
// folders are skipped, but a run that finds no input at all fails.
#include <stdint.h>
#include <stdio.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/crash_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void Feed(const std::filesystem::path& file, long* count) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // An input in a block of exactly its size, as libFuzzer hands it over.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  fprintf(stderr, "%s\n", file.string().c_str());
  LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
  ++*count;
}

int main(int argc, char** argv) {
#ifdef _WIN32
  qxtest::ReportCrashes();
#endif
  long count = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& file : files) Feed(file, &count);
    } else if (std::filesystem::is_regular_file(path, error)) {
      Feed(path, &count);
    } else {
      printf("skipped %s (not there)\n", argv[i]);
    }
  }
  printf("%ld inputs replayed\n", count);
  return count > 0 ? 0 : 1;  // no input at all: the corpus paths are wrong
}
