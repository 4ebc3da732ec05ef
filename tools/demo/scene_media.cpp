// Media devices: the MIDI port menu, then a short play through the MIDI
// sequencer and through CD audio where the machine has them. A machine
// without one is told so and the demo goes on; nothing here waits long.
#include <stdio.h>
#include <string.h>

#include <string>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

constexpr UINT kFirstPortCommand = 1000;

// A type-0 MIDI file: a rising C major arpeggio of quarter notes.
std::string WriteMidiFile() {
  // GetTempPathA ends the directory with a backslash, so the file name is appended directly.
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + "qx_demo_arpeggio.mid";
  const unsigned char notes[] = {60, 64, 67, 72};
  std::string events;
  // Each note is eight bytes: delta 0, note on (0x90), key, velocity 0x60, then delta 0x60, note
  // off (0x80), key, velocity 0x40. The explicit length 2 keeps the leading zero byte, at which a
  // plain C string would end.
  for (unsigned char n : notes) {
    events += std::string("\x00\x90", 2) + static_cast<char>(n) + '\x60';
    events += std::string("\x60\x80", 2) + static_cast<char>(n) + '\x40';
  }
  // A track must close with the end-of-track event, FF 2F 00, here at delta 0.
  events += std::string("\x00\xff\x2f\x00", 4);
  // Fourteen bytes: the tag, a length of 6, format 0, one track and 0x60 = 96 ticks per quarter
  // note, which makes the 96-tick delta above one quarter.
  std::string file("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14);
  file += "MTrk";
  // MIDI chunk lengths are big-endian. Four notes of 8 bytes and the 4-byte end event make 36,
  // written as 00 00 00 24.
  const size_t n = events.size();
  file += static_cast<char>(n >> 24);
  file += static_cast<char>(n >> 16);
  file += static_cast<char>(n >> 8);
  file += static_cast<char>(n);
  file += events;
  FILE* f = fopen(path.c_str(), "wb");
  // An empty path tells PlayMidi that there is no file to open or delete.
  if (f == nullptr) return std::string();
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  return path;
}

// Waits while isPlaying says so, at most `ms` milliseconds.
template <class Fn>
void WhilePlaying(Fn isPlaying, int ms) {
  // Asks before each sleep, so a device that is not playing costs no wait; any answer other than 1
  // ends the loop.
  for (int waited = 0; waited < ms && isPlaying(0) == 1; waited += 50) Sleep(50);
}

// Prints the menu; returns the number of MIDI output devices on it.
int ShowPortMenu(DemoHost& host) {
  auto createMenu = host.Proc<decltype(&mid_CreateMIDIMenu)>("mid_CreateMIDIMenu");
  HMENU menu = createMenu(kFirstPortCommand);
  if (menu == nullptr) {
    printf("  MIDI port menu: could not be built\n");
    return 0;
  }
  const int count = GetMenuItemCount(menu);
  printf("  MIDI port menu (%d items):\n", count);
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    // A separator has no caption to read, so it is printed as a rule.
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
      printf("    --------\n");
      continue;
    }
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    printf("    %u  %s\n", GetMenuItemID(menu, i), text);
  }
  // The menu is never attached to a window, so nothing else would destroy it.
  DestroyMenu(menu);
  // Two entries are taken as not being devices: 5 items mean 3 outputs, and 2 or fewer mean none.
  return count > 2 ? count - 2 : 0;
}

// The outputs count comes from ShowPortMenu. Once open succeeds, both remaining branches must
// reach close().
void PlayMidi(DemoHost& host, int outputs) {
  auto open = host.Proc<decltype(&mid_OpenDevice)>("mid_OpenDevice");
  auto close = host.Proc<decltype(&mid_CloseDevice)>("mid_CloseDevice");
  auto setPort = host.Proc<decltype(&mid_SetPort)>("mid_SetPort");
  auto play = host.Proc<decltype(&mid_Play)>("mid_Play");
  auto isPlaying = host.Proc<decltype(&mid_IsPlaying)>("mid_IsPlaying");
  const std::string path = WriteMidiFile();
  if (path.empty() || !open(path.c_str())) {
    printf("  MIDI: no sequencer device could open a MIDI file; skipped\n");
  } else if (outputs == 0) {
    printf(
        "  MIDI: the sequencer opened the file, but there is no MIDI output to play "
        "through; skipped\n");
    close();
  } else {
    setPort(MCI_SEQ_MAPPER);
    if (play(nullptr)) {
      printf("  MIDI: playing an arpeggio through the MIDI mapper\n");
      // Four quarter notes at MIDI's default 120 beats a minute last 2 seconds, within the limit
      // of 3.
      WhilePlaying(isPlaying, 3000);
    } else {
      printf("  MIDI: the sequencer refused to play\n");
    }
    close();
  }
  // Deleted only after close(), since Windows can refuse to delete a file that is still open.
  if (!path.empty()) DeleteFileA(path.c_str());
}

// After a successful open, every path runs down to the single close() at the end. The minutes and
// seconds hold first the disc's length, then the play position.
void PlayCd(DemoHost& host) {
  auto open = host.Proc<decltype(&cd_OpenDevice)>("cd_OpenDevice");
  auto close = host.Proc<decltype(&cd_CloseDevice)>("cd_CloseDevice");
  auto present = host.Proc<decltype(&cd_IsMediaPresent)>("cd_IsMediaPresent");
  auto tracks = host.Proc<decltype(&cd_GetNumberOfTracks)>("cd_GetNumberOfTracks");
  auto length = host.Proc<decltype(&cd_GetLength)>("cd_GetLength");
  auto play = host.Proc<decltype(&cd_Play)>("cd_Play");
  auto isPlaying = host.Proc<decltype(&cd_IsPlaying)>("cd_IsPlaying");
  auto position = host.Proc<decltype(&cd_GetPosition)>("cd_GetPosition");
  auto stop = host.Proc<decltype(&cd_Stop)>("cd_Stop");
  if (!open(0)) {
    printf("  CD audio: this machine has no CD audio device; skipped\n");
    return;
  }
  BYTE minutes = 0, seconds = 0, track = 0;
  if (present() != 1) {
    printf("  CD audio: no disc in the drive; skipped\n");
  } else if (length(9999, &minutes, &seconds) == 1) {
    printf("  CD audio: %d tracks, %u:%02u in all\n", tracks(), minutes, seconds);
    if (play(nullptr, 1, 0, 0)) {
      WhilePlaying(isPlaying, 2000);
      // The position is read before stop(), while it still tells how far the play got.
      if (position(&track, &minutes, &seconds) == 1)
        printf("  CD audio: played track %u up to %u:%02u\n", track, minutes, seconds);
      stop();
    } else {
      printf("  CD audio: the drive refused to play track 1\n");
    }
  } else {
    printf("  CD audio: the disc's length could not be read; skipped\n");
  }
  close();
}

}  // namespace

// The menu comes first because its device count decides whether PlayMidi plays. Results are only
// printed; this scene adds no sheet.
void SceneMedia(DemoHost& host) {
  const int outputs = ShowPortMenu(host);
  PlayMidi(host, outputs);
  PlayCd(host);
}

}  // namespace demo
