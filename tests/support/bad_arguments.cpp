/*
 * RunBadArguments serves both sides of a run, and the command line tells it whether this process
 * is the parent or a child. The parent fills the folder, then for each pass starts children that
 * run the same test and reads their output through a pipe. A child prints a begin and an end line
 * around each case, and the parent judges the cases from those lines. Failures are caught in the
 * child and raised again in the parent, which starts a new child after a case that never ended.
 */
#include "tests/support/bad_arguments.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "tests/support/bmp_fixture.h"

namespace qxtest {
namespace {

const char kChildFlag[] = "--qx-bad-arguments=";

// In a child: "--qx-bad-arguments=PASS:FIRST:FOLDER" ends the command line.
bool ChildArguments(int* pass, int* first, CaseFolder* files) {
  const char* flag = strstr(GetCommandLineA(), kChildFlag);
  if (flag == nullptr) return false;
  int used = 0;
  // %n stores the number of characters read and is not counted in the result, so used stays 0
  // unless the second colon matched. For 0:3:C:\tmp it is 4, and the rest is the folder, whose own
  // colon is not parsed.
  if (sscanf(flag + strlen(kChildFlag), "%d:%d:%n", pass, first, &used) != 2 || used == 0)
    return false;
  files->folder = flag + strlen(kChildFlag) + used;
  while (!files->folder.empty() && files->folder.back() == '"') files->folder.pop_back();
  return true;
}

// Runs the cases from `first`, each reported as "qx-case N begin", then its
// failures, then "qx-case N end ok|fail".
void RunChild(const std::vector<BadCase>& cases, const BadPass& pass, int first,
              const CaseFolder& files) {
  if (pass.setUp != nullptr) pass.setUp();
  for (size_t i = static_cast<size_t>(first); i < cases.size(); ++i) {
    printf("qx-case %u begin\n", static_cast<unsigned>(i));
    // Output to a pipe is buffered; without this flush a crash would lose the begin line, and the
    // parent could not tell which case was running.
    fflush(stdout);
    testing::TestPartResultArray results;
    {
      // Failures on this thread go to results and not to the child's own test result, so a failed
      // case does not by itself give a non-zero exit code. The inner scope restores the normal
      // reporter before results is read.
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      cases[i].run(files);
    }
    bool failed = false;
    for (int k = 0; k < results.size(); ++k) {
      const testing::TestPartResult& r = results.GetTestPartResult(k);
      if (!r.failed()) continue;
      failed = true;
      printf("%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
    }
    printf("qx-case %u end %s\n", static_cast<unsigned>(i), failed ? "fail" : "ok");
    fflush(stdout);
  }
}

// What one child left behind. If the pipe or the process cannot be made, the defaults are
// returned, which the caller reports as no case run.
struct ChildRun {
  int lastBegun = -1;   // the case the child was in, or -1
  bool inCase = false;  // begun and not ended
  bool timedOut = false;
  DWORD exitCode = 0;
  std::string output;  // everything since the last begin
};

// Starts a child at case `first` and follows it until it exits, or until a
// case runs longer than the time-out (the child is then ended). Ended cases
// are judged as they come.
ChildRun RunChildProcess(int pass, const char* label, int first, const CaseFolder& files,
                         const std::vector<BadCase>& cases) {
  ChildRun run;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  // The flag must stay last, because the child takes everything after its second colon as the
  // folder, spaces included.
  std::string line = std::string("\"") + exe + "\" --gtest_filter=" + test->test_suite_name() +
                     "." + test->name() + " --gtest_brief=1 " + kChildFlag +
                     std::to_string(pass) + ":" + std::to_string(first) + ":" + files.folder;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION child{};
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back('\0');
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &child);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    ADD_FAILURE() << "the child did not start: " << GetLastError();
    return run;
  }
  const DWORD kTimeoutMs = 15000;  // per case, and for the start
  DWORD lastProgress = GetTickCount();
  std::string pending;
  auto consume = [&](const std::string& text) {
    unsigned index = 0;
    char what[8] = {};
    // sscanf returns 1 once the number is read, even for an end line, so the word begin is looked
    // for separately.
    if (sscanf(text.c_str(), "qx-case %u begin", &index) == 1 &&
        text.find(" begin") != std::string::npos) {
      run.lastBegun = static_cast<int>(index);
      run.inCase = true;
      run.output.clear();
    } else if (sscanf(text.c_str(), "qx-case %u end %7s", &index, what) == 2) {
      run.inCase = false;
      if (strcmp(what, "ok") != 0) ADD_FAILURE() << cases[index].name << label << ":\n" << run.output;
    } else {
      run.output += text + "\n";
    }
    lastProgress = GetTickCount();
  };
  // Reads what the child has written so far and takes its whole lines.
  auto drain = [&]() {
    DWORD available = 0, got = 0;
    char buffer[4096];
    // Peeking first keeps ReadFile from blocking on an empty pipe, which would hold up the
    // time-out check below.
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      pending.append(buffer, got);
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        std::string text = pending.substr(0, end);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        pending.erase(0, end + 1);
        consume(text);
      }
    }
  };
  for (;;) {
    drain();
    if (WaitForSingleObject(child.hProcess, 5) == WAIT_OBJECT_0) {
      // The child may have written between the last drain and its exit. A final line without a
      // newline is still in pending and is added as it stands.
      drain();
      run.output += pending;
      break;
    }
    // Each complete line resets lastProgress, so this measures the time since the last one.
    if (GetTickCount() - lastProgress > kTimeoutMs) {
      run.timedOut = true;
      TerminateProcess(child.hProcess, 99);
      WaitForSingleObject(child.hProcess, INFINITE);
      break;
    }
  }
  GetExitCodeProcess(child.hProcess, &run.exitCode);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  CloseHandle(readEnd);
  return run;
}

}  // namespace

void RunBadArguments(const std::vector<BadCase>& cases,
                     const std::function<void(const CaseFolder&)>& prepare,
                     const std::vector<BadPass>& passes) {
  int pass = 0, first = 0;
  CaseFolder files;
  // A child reaches this through the same test and returns before prepare, so it works on the
  // files the parent wrote.
  if (ChildArguments(&pass, &first, &files)) {
    if (pass >= 0 && static_cast<size_t>(pass) < passes.size())
      RunChild(cases, passes[static_cast<size_t>(pass)], first, files);
    return;
  }
  const std::string marker = TempPath("bad_arguments");
  files.folder = marker.substr(0, marker.find_last_of("\\/"));
  if (prepare) prepare(files);
  for (size_t p = 0; p < passes.size(); ++p) {
    const char* label = passes[p].label;
    int next = 0;
    while (next < static_cast<int>(cases.size())) {
      const ChildRun run = RunChildProcess(static_cast<int>(p), label, next, files, cases);
      if (run.inCase) {
        ADD_FAILURE() << cases[static_cast<size_t>(run.lastBegun)].name << label
                      << (run.timedOut ? ": did not return" : ": crashed, exit code ")
                      << (run.timedOut ? "" : std::to_string(run.exitCode)) << "\n"
                      << run.output;
        // If case 3 of 10 crashed, cases 0 to 2 were already judged and the next child starts at
        // 4. Since next grows each time, the loop ends.
        next = run.lastBegun + 1;
        continue;
      }
      // A child that exits cleanly between cases has not run the rest.
      const int done = run.lastBegun >= 0 ? run.lastBegun + 1 : next;
      // With 10 cases, a last begun case of 9 leaves 0, while 6 gives done = 7 and leaves 3.
      const int notRun = static_cast<int>(cases.size()) - done;
      if (run.timedOut || run.exitCode != 0 || notRun != 0)
        ADD_FAILURE() << "the child" << label << " ended with " << run.exitCode
                      << (run.timedOut ? " (stopped)" : "") << " after "
                      << (run.lastBegun < 0 ? std::string("no case")
                                            : cases[static_cast<size_t>(run.lastBegun)].name)
                      << ", " << notRun << " cases not run\n"
                      << run.output;
      break;
    }
  }
}

}  // namespace qxtest
