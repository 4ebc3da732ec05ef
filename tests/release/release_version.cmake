# cmake -DVERSION=<project version> -DSTAGE=<install tree> -DCPACK_CONFIG=<CPackConfig.cmake>
#       -DCHANGELOG=<CHANGELOG.md> -DLICENSE=<LICENSE> -P release_version.cmake
# The version written once in project(VERSION) is the one of the DLL's version
# resource, the CMake package, the pkg-config file, the archive name and the
# change log's newest entry; the resource names the licence's copyright.
cmake_minimum_required(VERSION 3.20)
set(failures)
macro(expect what got)
  if(NOT "${got}" STREQUAL "${VERSION}")
    list(APPEND failures "${what}: '${got}', the project says '${VERSION}'")
  endif()
endmacro()

# CMake package.
include(${STAGE}/lib/cmake/qx_utility/qx_utilityConfigVersion.cmake)
expect("CMake package" "${PACKAGE_VERSION}")

# pkg-config.
file(STRINGS ${STAGE}/lib/pkgconfig/qx_utility.pc pc_version REGEX "^Version: ")
string(REPLACE "Version: " "" pc_version "${pc_version}")
expect("qx_utility.pc" "${pc_version}")

# Archive name.
include(${CPACK_CONFIG})
string(REGEX REPLACE "^qx_utility-(.*)-win32$" "\\1" archive_version "${CPACK_PACKAGE_FILE_NAME}")
expect("archive ${CPACK_PACKAGE_FILE_NAME}.zip" "${archive_version}")

# Change log: the first "## " heading is the newest entry.
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
list(GET headings 0 newest)
string(REGEX REPLACE "^## ([0-9.]+).*$" "\\1" log_version "${newest}")
expect("CHANGELOG.md's newest entry" "${log_version}")

# Version resource of the installed DLL: VS_FIXEDFILEINFO (after its
# signature 0xFEEF04BD: structure version, then file version MS, LS), and the
# UTF-16 strings FileVersion, ProductVersion and LegalCopyright.
file(READ ${STAGE}/bin/qx_utility.dll dll HEX)
string(FIND "${dll}" "bd04effe" at)
if(at LESS 0)
  list(APPEND failures "qx_utility.dll has no VS_FIXEDFILEINFO")
else()
  math(EXPR at "${at} + 16")
  string(SUBSTRING "${dll}" ${at} 16 words)
  # Each DWORD is little-endian: MS = minor | major << 16, LS = build | patch << 16.
  set(parts)
  foreach(offset 4 0 12 8)
    string(SUBSTRING "${words}" ${offset} 4 half)
    string(SUBSTRING "${half}" 2 2 high)
    string(SUBSTRING "${half}" 0 2 low)
    math(EXPR value "0x${high}${low}")
    list(APPEND parts ${value})
  endforeach()
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 patch)
  expect("the DLL's fixed file version" "${major}.${minor}.${patch}")
endif()
function(utf16 text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${out} ${hex} PARENT_SCOPE)
endfunction()
file(STRINGS ${LICENSE} copyright LIMIT_COUNT 1)
foreach(entry "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "LegalCopyright=${copyright}")
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} key)
  math(EXPR eq "${eq} + 1")
  string(SUBSTRING "${entry}" ${eq} -1 value)
  utf16("${key}" key_hex)
  utf16("${value}" value_hex)
  # The key's terminator, padding to a 4-byte boundary, the value and its terminator.
  if(NOT dll MATCHES "${key_hex}0000(0000)?${value_hex}0000")
    list(APPEND failures "the DLL's version resource has no ${key} \"${value}\"")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "versions disagree:\n  ${failures}")
endif()
message(STATUS "version ${VERSION} everywhere")
