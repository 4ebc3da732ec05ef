# Cross toolchain for the 32-bit Windows DLL; everything links statically.
# The test programs take the posix thread-model compiler, whose runtime gives
# GoogleTest std::mutex. The library's objects and the DLL take the win32
# thread-model compiler (QX_LIBRARY_CXX_COMPILER), whose static runtime calls
# only what Windows 98 SE and NT 4.0 export.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(QX_LIBRARY_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
