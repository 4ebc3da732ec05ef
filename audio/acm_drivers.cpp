// Local ACM drivers: codec files loaded from the host's folder and added as
// function drivers visible to this process only, one by one or as the list of
// every "*.acm" file of a folder.
#include <mbctype.h>
#include <stdlib.h>
#include <string.h>

#include "audio/acm_drivers.h"
#include "platform/acm.h"
#include "platform/kernel.h"
#include "qx_utility.h"

namespace {

AcmDriverEntry* table = nullptr;
int count = 0;

bool IsFile(const WIN32_FIND_DATAA& found) {
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The folder part of a path with its trailing backslash (one backslash when
// the path names no folder), and a file name joined to it. Both parts are
// shorter than MAX_PATH, so a join always fits.
constexpr size_t kJoinedPath = 2 * MAX_PATH;

size_t Append(char* out, size_t at, const char* text) {
  const size_t length = strlen(text);
  memcpy(out + at, text, length + 1);
  return at + length;
}

// The length of a path's drive and folder, as _splitpath splits them (an "x:"
// drive, then everything up to the last '\' or '/', double-byte characters
// stepped over whole), without its fixed-size buffers: a folder too long for
// those made _splitpath give none, and the scan searched the root instead.
size_t DriveAndFolderLength(const char* path) {
  const size_t drive = path[0] != '\0' && path[1] == ':' ? 2 : 0;
  size_t end = drive;
  for (size_t i = drive; path[i] != '\0'; ++i) {
    if (_ismbblead(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0')
      ++i;
    else if (path[i] == '\\' || path[i] == '/')
      end = i + 1;
  }
  return end;
}

}  // namespace

extern "C" void QX_API acm_RemoveDriver(AcmDriverEntry* entry) {
  if (entry == nullptr) return;
  if (entry->driverId != nullptr) {
    qx::acm.acmDriverRemove(entry->driverId, 0);
    entry->driverId = nullptr;
  }
  if (entry->module != nullptr) {
    qx::kernel.FreeLibrary(entry->module);
    entry->module = nullptr;
  }
}

extern "C" int QX_API acm_AddDriver(const char* fileName, const char* entryName,
                                    AcmDriverEntry* entry) {
  if (entry == nullptr) return 0;
  // A name the file system cannot hold is refused before anything loads.
  if (fileName != nullptr && strlen(fileName) < MAX_PATH &&
      (entry->module = qx::kernel.LoadLibraryA(fileName)) != nullptr) {
    FARPROC proc = qx::kernel.GetProcAddress(entry->module, entryName);
    if (proc != nullptr &&
        qx::acm.acmDriverAddA(&entry->driverId, entry->module, reinterpret_cast<LPARAM>(proc), 0,
                              ACM_DRIVERADDF_FUNCTION) == 0)
      return 1;
    entry->driverId = nullptr;  // ACM leaves no id behind a refusal
  }
  acm_RemoveDriver(entry);
  return 0;
}

// An empty table left by a scan that found only folders is freed too.
extern "C" void QX_API acm_FreeDrivers(void) {
  for (int i = 0; i < count; ++i) acm_RemoveDriver(&table[i]);
  free(table);
  table = nullptr;
  count = 0;
}

extern "C" int QX_API acm_ScanDrivers(const char* path, const char* entryName) {
  acm_FreeDrivers();
  if (path == nullptr || strlen(path) >= MAX_PATH) return 0;
  char folder[kJoinedPath];
  size_t folderLength = DriveAndFolderLength(path);
  memcpy(folder, path, folderLength);
  if (folderLength != 0) --folderLength;  // the folder's trailing backslash
  Append(folder, folderLength, "\\");
  char pattern[kJoinedPath];
  if (Append(pattern, Append(pattern, 0, folder), "*.acm") >= MAX_PATH) return 0;

  WIN32_FIND_DATAA found;
  HANDLE search = qx::kernel.FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int files = 0;
  do {
    if (IsFile(found)) ++files;
  } while (qx::kernel.FindNextFileA(search, &found));
  qx::kernel.FindClose(search);

  // calloc(0) still gives a table to free, so the count stays the only test.
  table = static_cast<AcmDriverEntry*>(calloc(files != 0 ? files : 1, sizeof(AcmDriverEntry)));
  if (table == nullptr) {
    count = 0;
    return 0;
  }
  count = files;
  search = qx::kernel.FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  // The search ends once every counted entry is used: files that appeared
  // since the count find no entry.
  int used = 0;
  if (count != 0) {
    do {
      if (!IsFile(found)) continue;
      char file[kJoinedPath];
      Append(file, Append(file, 0, folder), found.cFileName);
      acm_AddDriver(file, entryName, &table[used++]);
      if (used == count) break;
    } while (qx::kernel.FindNextFileA(search, &found));
  }
  qx::kernel.FindClose(search);
  return 1;
}

namespace qx {

const AcmDriverEntry* AcmDriverList(int* entries) {
  *entries = count;
  return table;
}

}  // namespace qx
