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
constexpr char kMask[] = "*.acm";

bool IsFile(const WIN32_FIND_DATAA& found) {
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Writes the folder a path names to out and returns its length: the drive
// and folder as _splitpath splits them (an "x:" drive, then everything up to
// the last '\' or '/', double-byte characters stepped over whole), the
// folder's own separator given as a backslash. A path with no folder names the
// root ("\"), one with only a drive that drive's current folder ("x:").
// Unlike _splitpath this has no fixed-size buffers: a folder too long for
// those made it give none, and the scan searched the root instead.
size_t WriteFolder(const char* path, char* out) {
  const size_t drive = path[0] != '\0' && path[1] == ':' ? 2 : 0;
  size_t end = 0;  // just past the folder's last separator
  for (size_t i = drive; path[i] != '\0'; ++i) {
    if (_ismbblead(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0')
      ++i;
    else if (path[i] == '\\' || path[i] == '/')
      end = i + 1;
  }
  if (end == 0 && drive != 0) {
    memcpy(out, path, drive);
    return drive;
  }
  const size_t kept = end != 0 ? end - 1 : 0;
  memcpy(out, path, kept);
  out[kept] = '\\';
  return kept + 1;
}

// Puts a name after the folder of a path buffer and gives the whole path.
const char* InFolder(char* path, size_t folder, const char* name) {
  strcpy(path + folder, name);
  return path;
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
  // One buffer holds the folder, then the mask or a found file's name after
  // it. The path is shorter than MAX_PATH and so is a file name: both fit.
  char file[2 * MAX_PATH];
  const size_t folder = WriteFolder(path, file);
  if (folder + strlen(kMask) >= MAX_PATH) return 0;

  WIN32_FIND_DATAA found;
  HANDLE search = qx::kernel.FindFirstFileA(InFolder(file, folder, kMask), &found);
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
  search = qx::kernel.FindFirstFileA(InFolder(file, folder, kMask), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  // The search ends once every counted entry is used: files that appeared
  // since the count find no entry.
  int used = 0;
  if (count != 0) {
    do {
      if (!IsFile(found)) continue;
      acm_AddDriver(InFolder(file, folder, found.cFileName), entryName, &table[used++]);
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
