// A scripted stand-in for the MCI command entry (qx::winmm.mciSendCommandA).
//
// While a ScriptedMci lives, every command the library sends is recorded as an
// MciCall: the device ID, the command, the flags and copies of the parameter
// block's fields, read as that command and those flags lay the block out. The
// answers come from the test's script: error codes by command or by call
// number, the device IDs that opens hand out, the dwReturn of status and
// capability queries, the text of info queries and the rectangle of where
// queries; an MCI_SET without a block is refused as MCI's drivers refuse it.
// A test may also take over the answer with a handler, or forward
// every call to the real MCI and record what it answered.
//
// Tests compare whole sequences with a table of expected calls:
//
//   mcitest::ScriptedMci mci;
//   ... calls into the library ...
//   EXPECT_TRUE(mcitest::SameCalls(mci.calls, {
//       mcitest::Call(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_WAIT)
//           .DeviceTypeId(MCI_DEVTYPE_CD_AUDIO),
//       mcitest::Call(1, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT)
//           .TimeFormat(MCI_FORMAT_TMSF),
//   }));
//
// An expected call names the device, the command and the exact flags; of the
// fields it names only those it lists are compared (a field it lists that the
// recorded call lacks is a mismatch).
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <digitalv.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/override.h"
#include "platform/winmm.h"

namespace mcitest {

// The text form of a field value, shared by recording and expectations.
inline std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
  return text;
}
inline std::string Quoted(const char* s) {
  return s == nullptr ? std::string("(null)") : "\"" + std::string(s) + "\"";
}
inline std::string RectText(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "{%ld,%ld,%ld,%ld}", static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
  return text;
}

inline const char* CommandName(UINT command) {
  switch (command) {
    case MCI_OPEN: return "MCI_OPEN";
    case MCI_CLOSE: return "MCI_CLOSE";
    case MCI_PLAY: return "MCI_PLAY";
    case MCI_SEEK: return "MCI_SEEK";
    case MCI_STOP: return "MCI_STOP";
    case MCI_PAUSE: return "MCI_PAUSE";
    case MCI_RESUME: return "MCI_RESUME";
    case MCI_INFO: return "MCI_INFO";
    case MCI_GETDEVCAPS: return "MCI_GETDEVCAPS";
    case MCI_SET: return "MCI_SET";
    case MCI_STEP: return "MCI_STEP";
    case MCI_RECORD: return "MCI_RECORD";
    case MCI_SYSINFO: return "MCI_SYSINFO";
    case MCI_STATUS: return "MCI_STATUS";
    case MCI_CUE: return "MCI_CUE";
    case MCI_REALIZE: return "MCI_REALIZE";
    case MCI_WINDOW: return "MCI_WINDOW";
    case MCI_PUT: return "MCI_PUT";
    case MCI_WHERE: return "MCI_WHERE";
    case MCI_UPDATE: return "MCI_UPDATE";
    case MCI_LOAD: return "MCI_LOAD";
    case MCI_SAVE: return "MCI_SAVE";
    default: return "MCI_?";
  }
}

// One recorded command. The typed members hold the fields the command's block
// carried (0 or empty where it carried none); `fields` holds the same in text
// form, keyed by the Windows field names, for comparisons and messages.
struct MciCall {
  MCIDEVICEID device = 0;
  UINT command = 0;
  DWORD flags = 0;
  bool hasParams = false;  // a parameter block was passed

  DWORD_PTR dwCallback = 0;
  DWORD dwFrom = 0, dwTo = 0;          // MCI_PLAY, MCI_RECORD (dwTo also MCI_SEEK, MCI_CUE)
  DWORD dwTimeFormat = 0, dwAudio = 0;  // MCI_SET
  DWORD dwPort = 0, dwTempo = 0;        // MCI_SET on the sequencer
  DWORD dwItem = 0, dwTrack = 0;        // MCI_STATUS, MCI_GETDEVCAPS, MCI_INFO (digital video)
  DWORD_PTR deviceTypeId = 0;           // MCI_OPEN with MCI_OPEN_TYPE_ID
  std::string lpstrDeviceType, lpstrElementName, lpstrAlias;  // MCI_OPEN
  DWORD dwStyle = 0;                    // MCI_OPEN with MCI_DGV_OPEN_WS
  HWND hWndParent = nullptr;            // MCI_OPEN with MCI_DGV_OPEN_PARENT
  HWND hWnd = nullptr;                  // MCI_WINDOW with MCI_DGV_WINDOW_HWND
  UINT nCmdShow = 0;                    // MCI_WINDOW with MCI_DGV_WINDOW_STATE
  std::string lpstrText;                // MCI_WINDOW with MCI_DGV_WINDOW_TEXT
  RECT rc{};                            // MCI_PUT, MCI_UPDATE with MCI_DGV_RECT
  HDC hDC = nullptr;                    // MCI_UPDATE with MCI_DGV_UPDATE_HDC
  DWORD dwFrames = 0;                   // MCI_STEP with MCI_DGV_STEP_FRAMES
  bool hasReturnBuffer = false;         // MCI_INFO, MCI_SYSINFO: lpstrReturn not null
  DWORD dwRetSize = 0;                  // MCI_INFO, MCI_SYSINFO
  std::string lpfilename;               // MCI_LOAD, MCI_SAVE

  // What the call answered.
  MCIERROR result = 0;
  DWORD_PTR dwReturn = 0;   // written by MCI_STATUS and MCI_GETDEVCAPS
  MCIDEVICEID openedId = 0;  // written by MCI_OPEN

  std::map<std::string, std::string> fields;

  bool Has(DWORD flag) const { return (flags & flag) == flag; }

  std::string Text() const {
    std::string s = "device " + std::to_string(device) + " " + CommandName(command) + " (" +
                    Hex(command) + ") flags " + Hex(flags);
    if (!hasParams) s += " no block";
    for (const auto& f : fields) s += " " + f.first + "=" + f.second;
    return s;
  }
};

// One row of an expected sequence; build it with Call(...) and the setters.
class Expected {
 public:
  Expected(MCIDEVICEID device, UINT command, DWORD flags)
      : device_(device), command_(command), flags_(flags) {}

  Expected& Field(const std::string& name, const std::string& text) {
    fields_[name] = text;
    return *this;
  }
  Expected& Field(const std::string& name, uint64_t value) { return Field(name, Hex(value)); }

  Expected& Callback(DWORD_PTR v) { return Field("dwCallback", v); }
  Expected& Callback(HWND w) { return Field("dwCallback", reinterpret_cast<uintptr_t>(w)); }
  // Plain numbers (a literal 0 included) are values, not windows.
  Expected& Callback(int v) { return Callback(static_cast<DWORD_PTR>(static_cast<unsigned>(v))); }
  Expected& Callback(unsigned v) { return Callback(static_cast<DWORD_PTR>(v)); }
  Expected& From(DWORD v) { return Field("dwFrom", v); }
  Expected& To(DWORD v) { return Field("dwTo", v); }
  Expected& TimeFormat(DWORD v) { return Field("dwTimeFormat", v); }
  Expected& Audio(DWORD v) { return Field("dwAudio", v); }
  Expected& Port(DWORD v) { return Field("dwPort", v); }
  Expected& Tempo(DWORD v) { return Field("dwTempo", v); }
  Expected& Item(DWORD v) { return Field("dwItem", v); }
  Expected& Track(DWORD v) { return Field("dwTrack", v); }
  Expected& DeviceTypeId(DWORD_PTR v) { return Field("lpstrDeviceType", v); }
  Expected& DeviceType(const char* name) { return Field("lpstrDeviceType", Quoted(name)); }
  Expected& Element(const char* name) { return Field("lpstrElementName", Quoted(name)); }
  Expected& Alias(const char* name) { return Field("lpstrAlias", Quoted(name)); }
  Expected& Style(DWORD v) { return Field("dwStyle", v); }
  Expected& Parent(HWND w) { return Field("hWndParent", reinterpret_cast<uintptr_t>(w)); }
  Expected& Window(HWND w) { return Field("hWnd", reinterpret_cast<uintptr_t>(w)); }
  Expected& CmdShow(UINT v) { return Field("nCmdShow", v); }
  Expected& Text(const char* s) { return Field("lpstrText", Quoted(s)); }
  Expected& Rect(const RECT& r) { return Field("rc", RectText(r)); }
  Expected& Dc(HDC dc) { return Field("hDC", reinterpret_cast<uintptr_t>(dc)); }
  Expected& Frames(DWORD v) { return Field("dwFrames", v); }
  Expected& ReturnBuffer(bool given) { return Field("lpstrReturn", given ? "(buffer)" : "(null)"); }
  Expected& RetSize(DWORD v) { return Field("dwRetSize", v); }
  Expected& FileName(const char* s) { return Field("lpfilename", Quoted(s)); }
  // The call passed no parameter block at all.
  Expected& NoParams() {
    noParams_ = true;
    return *this;
  }

  // Empty when the call matches; otherwise what differs.
  std::string Mismatch(const MciCall& c) const {
    std::string why;
    if (c.device != device_) why += " device " + std::to_string(c.device);
    if (c.command != command_) why += std::string(" command ") + CommandName(c.command);
    if (c.flags != flags_) why += " flags " + Hex(c.flags);
    if (noParams_ && c.hasParams) why += " has a block";
    for (const auto& f : fields_) {
      auto it = c.fields.find(f.first);
      if (it == c.fields.end())
        why += " no " + f.first;
      else if (it->second != f.second)
        why += " " + f.first + "=" + it->second;
    }
    return why;
  }

  std::string Text() const {
    std::string s = "device " + std::to_string(device_) + " " + CommandName(command_) + " (" +
                    Hex(command_) + ") flags " + Hex(flags_);
    if (noParams_) s += " no block";
    for (const auto& f : fields_) s += " " + f.first + "=" + f.second;
    return s;
  }

 private:
  MCIDEVICEID device_;
  UINT command_;
  DWORD flags_;
  bool noParams_ = false;
  std::map<std::string, std::string> fields_;
};

inline Expected Call(MCIDEVICEID device, UINT command, DWORD flags) {
  return Expected(device, command, flags);
}

// The recorded calls match the expected table row by row, and there are as
// many of them; the message lists both sequences and marks each mismatch.
inline ::testing::AssertionResult SameCalls(const std::vector<MciCall>& got,
                                            const std::vector<Expected>& want) {
  bool same = got.size() == want.size();
  std::string report;
  const size_t n = got.size() > want.size() ? got.size() : want.size();
  for (size_t i = 0; i < n; ++i) {
    report += "\n  #" + std::to_string(i) + " want ";
    report += i < want.size() ? want[i].Text() : std::string("(nothing)");
    report += "\n      got  ";
    report += i < got.size() ? got[i].Text() : std::string("(nothing)");
    if (i < got.size() && i < want.size()) {
      const std::string why = want[i].Mismatch(got[i]);
      if (!why.empty()) {
        same = false;
        report += "\n      differs:" + why;
      }
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.size() << " calls, " << want.size()
                                       << " expected:" << report;
}

class ScriptedMci {
 public:
  // --- the script ---------------------------------------------------------
  // Every call of a command answers this code (0 when absent).
  std::map<UINT, MCIERROR> commandErrors;
  // The call with this number (0 for the first recorded) answers this code;
  // it takes precedence over commandErrors.
  std::map<size_t, MCIERROR> callErrors;
  // Device IDs handed out by successful opens, in order; when used up, each
  // further open hands out `openId`.
  std::deque<MCIDEVICEID> openIds;
  MCIDEVICEID openId = 1;
  // When set, a command other than MCI_OPEN to a device ID that no successful
  // open handed out (or that was closed since) answers MCIERR_INVALID_DEVICE_ID,
  // as MCI does.
  bool checkDevices = false;
  // dwReturn of MCI_STATUS by dwItem, and by (dwItem, dwTrack) when the call
  // carries MCI_TRACK (tried first); 0 for an item not scripted.
  std::map<DWORD, DWORD_PTR> statusReturns;
  std::map<std::pair<DWORD, DWORD>, DWORD_PTR> trackReturns;
  // dwReturn of MCI_GETDEVCAPS by dwItem.
  std::map<DWORD, DWORD_PTR> capsReturns;
  // Text copied by MCI_INFO and MCI_SYSINFO into a given buffer (with its
  // terminator, MCIERR_PARAM_OVERFLOW when it does not fit).
  std::string infoText;
  // Rectangle written by MCI_WHERE.
  RECT whereRect{};
  // When set, decides every answer after recording: it may write the block
  // (params) and returns the code. The scripted outputs are not written.
  std::function<MCIERROR(const MciCall&, DWORD_PTR params)> handler;
  // When set, every call goes on to the MCI entry that was installed before
  // this double, and its answer is recorded and returned; the script is unused.
  bool forward = false;

  // --- the record ---------------------------------------------------------
  std::vector<MciCall> calls;

  ScriptedMci() : real_(qx::winmm.mciSendCommandA), guard_(qx::winmm.mciSendCommandA, &Send) {
    previous_ = current_;
    current_ = this;
  }
  ~ScriptedMci() { current_ = previous_; }
  ScriptedMci(const ScriptedMci&) = delete;
  ScriptedMci& operator=(const ScriptedMci&) = delete;

  // Sets dwReturn of the mode query (dwItem MCI_STATUS_MODE).
  void SetMode(DWORD mode) { statusReturns[MCI_STATUS_MODE] = mode; }
  // Makes a device ID valid for checkDevices without an open.
  void MarkOpen(MCIDEVICEID id) { open_.insert(id); }

  // The recorded calls of one command.
  std::vector<MciCall> Of(UINT command) const {
    std::vector<MciCall> out;
    for (const MciCall& c : calls)
      if (c.command == command) out.push_back(c);
    return out;
  }
  void Clear() { calls.clear(); }

  // Reads the block of one call as its command and flags lay it out.
  static MciCall Decode(MCIDEVICEID device, UINT command, DWORD flags, DWORD_PTR params) {
    MciCall c;
    c.device = device;
    c.command = command;
    c.flags = flags;
    c.hasParams = params != 0;
    if (!c.hasParams) return c;
    auto set = [&c](const char* name, const std::string& text) { c.fields[name] = text; };
    auto setHex = [&set](const char* name, uint64_t v) { set(name, Hex(v)); };
    auto text = [](LPCSTR s) { return s == nullptr ? std::string() : std::string(s); };
    c.dwCallback = reinterpret_cast<const MCI_GENERIC_PARMS*>(params)->dwCallback;
    setHex("dwCallback", c.dwCallback);
    switch (command) {
      case MCI_OPEN: {
        const auto* p = reinterpret_cast<const MCI_DGV_OPEN_PARMSA*>(params);
        if (flags & MCI_OPEN_TYPE) {
          if (flags & MCI_OPEN_TYPE_ID) {
            c.deviceTypeId = reinterpret_cast<DWORD_PTR>(p->lpstrDeviceType);
            setHex("lpstrDeviceType", c.deviceTypeId);
          } else {
            c.lpstrDeviceType = text(p->lpstrDeviceType);
            set("lpstrDeviceType", Quoted(p->lpstrDeviceType));
          }
        }
        if ((flags & MCI_OPEN_ELEMENT) && !(flags & MCI_OPEN_ELEMENT_ID)) {
          c.lpstrElementName = text(p->lpstrElementName);
          set("lpstrElementName", Quoted(p->lpstrElementName));
        } else if (flags & MCI_OPEN_ELEMENT_ID) {
          setHex("lpstrElementName", reinterpret_cast<DWORD_PTR>(p->lpstrElementName));
        }
        if (flags & MCI_OPEN_ALIAS) {
          c.lpstrAlias = text(p->lpstrAlias);
          set("lpstrAlias", Quoted(p->lpstrAlias));
        }
        if (flags & MCI_DGV_OPEN_WS) {
          c.dwStyle = p->dwStyle;
          setHex("dwStyle", c.dwStyle);
        }
        if (flags & MCI_DGV_OPEN_PARENT) {
          c.hWndParent = p->hWndParent;
          setHex("hWndParent", reinterpret_cast<uintptr_t>(p->hWndParent));
        }
        break;
      }
      case MCI_PLAY:
      case MCI_RECORD: {
        const auto* p = reinterpret_cast<const MCI_PLAY_PARMS*>(params);
        c.dwFrom = p->dwFrom;
        c.dwTo = p->dwTo;
        if (flags & MCI_FROM) setHex("dwFrom", c.dwFrom);
        if (flags & MCI_TO) setHex("dwTo", c.dwTo);
        break;
      }
      case MCI_SEEK:
      case MCI_CUE: {
        c.dwTo = reinterpret_cast<const MCI_SEEK_PARMS*>(params)->dwTo;
        if (flags & MCI_TO) setHex("dwTo", c.dwTo);
        break;
      }
      case MCI_SET: {
        const auto* p = reinterpret_cast<const MCI_SET_PARMS*>(params);
        if (flags & MCI_SET_TIME_FORMAT) {
          c.dwTimeFormat = p->dwTimeFormat;
          setHex("dwTimeFormat", c.dwTimeFormat);
        }
        if (flags & MCI_SET_AUDIO) {
          c.dwAudio = p->dwAudio;
          setHex("dwAudio", c.dwAudio);
        }
        // The sequencer's block; other devices give these flag bits other
        // meanings, and a test of those reads `fields` no further.
        const auto* q = reinterpret_cast<const MCI_SEQ_SET_PARMS*>(params);
        if (flags & MCI_SEQ_SET_PORT) {
          c.dwPort = q->dwPort;
          setHex("dwPort", c.dwPort);
        }
        if (flags & MCI_SEQ_SET_TEMPO) {
          c.dwTempo = q->dwTempo;
          setHex("dwTempo", c.dwTempo);
        }
        break;
      }
      case MCI_STATUS: {
        const auto* p = reinterpret_cast<const MCI_STATUS_PARMS*>(params);
        if (flags & MCI_STATUS_ITEM) {
          c.dwItem = p->dwItem;
          setHex("dwItem", c.dwItem);
        }
        if (flags & MCI_TRACK) {
          c.dwTrack = p->dwTrack;
          setHex("dwTrack", c.dwTrack);
        }
        break;
      }
      case MCI_GETDEVCAPS: {
        const auto* p = reinterpret_cast<const MCI_GETDEVCAPS_PARMS*>(params);
        if (flags & MCI_GETDEVCAPS_ITEM) {
          c.dwItem = p->dwItem;
          setHex("dwItem", c.dwItem);
        }
        break;
      }
      case MCI_INFO:
      case MCI_SYSINFO: {
        const auto* p = reinterpret_cast<const MCI_INFO_PARMSA*>(params);
        c.hasReturnBuffer = p->lpstrReturn != nullptr;
        c.dwRetSize = p->dwRetSize;
        set("lpstrReturn", c.hasReturnBuffer ? "(buffer)" : "(null)");
        setHex("dwRetSize", c.dwRetSize);
        if (command == MCI_INFO && (flags & MCI_DGV_INFO_ITEM)) {
          c.dwItem = reinterpret_cast<const MCI_DGV_INFO_PARMSA*>(params)->dwItem;
          setHex("dwItem", c.dwItem);
        }
        break;
      }
      case MCI_WINDOW: {
        const auto* p = reinterpret_cast<const MCI_DGV_WINDOW_PARMSA*>(params);
        if (flags & MCI_DGV_WINDOW_HWND) {
          c.hWnd = p->hWnd;
          setHex("hWnd", reinterpret_cast<uintptr_t>(p->hWnd));
        }
        if (flags & MCI_DGV_WINDOW_STATE) {
          c.nCmdShow = p->nCmdShow;
          setHex("nCmdShow", c.nCmdShow);
        }
        if (flags & MCI_DGV_WINDOW_TEXT) {
          c.lpstrText = text(p->lpstrText);
          set("lpstrText", Quoted(p->lpstrText));
        }
        break;
      }
      case MCI_PUT: {
        const auto* p = reinterpret_cast<const MCI_DGV_RECT_PARMS*>(params);
        if (flags & MCI_DGV_RECT) {
          c.rc = p->rc;
          set("rc", RectText(c.rc));
        }
        break;
      }
      case MCI_UPDATE: {
        const auto* p = reinterpret_cast<const MCI_DGV_UPDATE_PARMS*>(params);
        if (flags & MCI_DGV_RECT) {
          c.rc = p->rc;
          set("rc", RectText(c.rc));
        }
        if (flags & MCI_DGV_UPDATE_HDC) {
          c.hDC = p->hDC;
          setHex("hDC", reinterpret_cast<uintptr_t>(p->hDC));
        }
        break;
      }
      case MCI_STEP: {
        const auto* p = reinterpret_cast<const MCI_DGV_STEP_PARMS*>(params);
        if (flags & MCI_DGV_STEP_FRAMES) {
          c.dwFrames = p->dwFrames;
          setHex("dwFrames", c.dwFrames);
        }
        break;
      }
      case MCI_LOAD:
      case MCI_SAVE: {
        const auto* p = reinterpret_cast<const MCI_LOAD_PARMSA*>(params);
        if (flags & MCI_LOAD_FILE) {
          c.lpfilename = text(p->lpfilename);
          set("lpfilename", Quoted(p->lpfilename));
        }
        break;
      }
      default:  // MCI_CLOSE, MCI_STOP, MCI_PAUSE, MCI_RESUME, MCI_REALIZE, MCI_WHERE...
        break;
    }
    return c;
  }

 private:
  static MCIERROR WINAPI Send(MCIDEVICEID device, UINT command, DWORD_PTR flags,
                              DWORD_PTR params) {
    ScriptedMci& m = *current_;
    MciCall c = Decode(device, command, static_cast<DWORD>(flags), params);
    const size_t index = m.calls.size();
    if (m.forward) {
      current_ = m.previous_;  // an outer double answers as itself
      c.result = m.real_(device, command, flags, params);
      current_ = &m;
    } else if (m.handler) {
      c.result = m.handler(c, params);
    } else {
      c.result = m.Answer(c, index, params);
    }
    if (c.result == 0 && params != 0) {
      if (command == MCI_OPEN) {
        c.openedId = reinterpret_cast<const MCI_OPEN_PARMSA*>(params)->wDeviceID;
        m.open_.insert(c.openedId);
      } else if (command == MCI_STATUS) {
        c.dwReturn = reinterpret_cast<const MCI_STATUS_PARMS*>(params)->dwReturn;
      } else if (command == MCI_GETDEVCAPS) {
        c.dwReturn = reinterpret_cast<const MCI_GETDEVCAPS_PARMS*>(params)->dwReturn;
      }
    }
    if (c.result == 0 && command == MCI_CLOSE) m.open_.erase(device);
    m.calls.push_back(c);
    return c.result;
  }

  MCIERROR Answer(const MciCall& c, size_t index, DWORD_PTR params) {
    auto byCall = callErrors.find(index);
    if (byCall != callErrors.end() && byCall->second != 0) return byCall->second;
    if (byCall == callErrors.end()) {
      auto byCommand = commandErrors.find(c.command);
      if (byCommand != commandErrors.end() && byCommand->second != 0) return byCommand->second;
    }
    if (checkDevices && c.command != MCI_OPEN && open_.count(c.device) == 0)
      return MCIERR_INVALID_DEVICE_ID;
    // Every driver reads an MCI_SET's block, whatever its flags.
    if (c.command == MCI_SET && params == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    if (params == 0) return 0;
    switch (c.command) {
      case MCI_OPEN: {
        MCIDEVICEID id = openId;
        if (!openIds.empty()) {
          id = openIds.front();
          openIds.pop_front();
        }
        reinterpret_cast<MCI_OPEN_PARMSA*>(params)->wDeviceID = id;
        break;
      }
      case MCI_STATUS: {
        DWORD_PTR value = 0;
        auto byTrack = trackReturns.find({c.dwItem, c.dwTrack});
        if ((c.flags & MCI_TRACK) && byTrack != trackReturns.end()) {
          value = byTrack->second;
        } else {
          auto byItem = statusReturns.find(c.dwItem);
          if (byItem != statusReturns.end()) value = byItem->second;
        }
        reinterpret_cast<MCI_STATUS_PARMS*>(params)->dwReturn = value;
        break;
      }
      case MCI_GETDEVCAPS: {
        auto byItem = capsReturns.find(c.dwItem);
        reinterpret_cast<MCI_GETDEVCAPS_PARMS*>(params)->dwReturn =
            byItem == capsReturns.end() ? 0 : byItem->second;
        break;
      }
      case MCI_INFO:
      case MCI_SYSINFO: {
        auto* p = reinterpret_cast<MCI_INFO_PARMSA*>(params);
        if (p->lpstrReturn == nullptr) break;
        if (infoText.size() + 1 > p->dwRetSize) return MCIERR_PARAM_OVERFLOW;
        std::memcpy(p->lpstrReturn, infoText.c_str(), infoText.size() + 1);
        break;
      }
      case MCI_WHERE:
        reinterpret_cast<MCI_DGV_RECT_PARMS*>(params)->rc = whereRect;
        break;
      default:
        break;
    }
    return 0;
  }

  static inline ScriptedMci* current_ = nullptr;
  ScriptedMci* previous_ = nullptr;
  decltype(qx::winmm.mciSendCommandA) real_;
  qx::ScopedOverride<decltype(qx::winmm.mciSendCommandA)> guard_;
  std::set<MCIDEVICEID> open_;
};

}  // namespace mcitest
