// A type-0 standard MIDI file of one short note in the run's temporary folder,
// removed when the fixture goes.
#pragma once
#include <windows.h>

#include <string>

#include "tests/support/bmp_fixture.h"

namespace qxtest {

class MidiFile {
 public:
  explicit MidiFile(const char* name = "qx_media_test.mid") : path_(qxtest::TempPath(name)) {
    qxtest::WriteFile(path_, {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 ticks
        'M', 'T', 'r', 'k', 0, 0, 0, 12,                     // 12 bytes of events
        0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40,     // note on, a beat later off
        0x00, 0xFF, 0x2F, 0x00});                            // end of track
  }
  ~MidiFile() { DeleteFileA(path_.c_str()); }
  MidiFile(const MidiFile&) = delete;
  MidiFile& operator=(const MidiFile&) = delete;
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace qxtest
