// A type-0 standard MIDI file of one short note in the temporary folder,
// removed when the fixture goes.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

namespace miditest {

class MidiFile {
 public:
  explicit MidiFile(const char* name = "qx_media_test.mid") {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    path_ = std::string(dir) + name;
    static const unsigned char bytes[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 ticks
        'M', 'T', 'r', 'k', 0, 0, 0, 12,                     // 12 bytes of events
        0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40,     // note on, a beat later off
        0x00, 0xFF, 0x2F, 0x00};                             // end of track
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(bytes, 1, sizeof bytes, f);
      std::fclose(f);
    }
  }
  ~MidiFile() { DeleteFileA(path_.c_str()); }
  MidiFile(const MidiFile&) = delete;
  MidiFile& operator=(const MidiFile&) = delete;
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace miditest
