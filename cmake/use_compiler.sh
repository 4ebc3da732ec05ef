#!/bin/sh
# use_compiler.sh COMPILER PROJECT_COMPILER ARGS...
# A compiler and linker launcher: runs COMPILER with the arguments CMake gave
# the project's compiler. The library's objects and its DLL are built with the
# win32 thread-model compiler, the test programs with the project's.
compiler=$1
shift 2
exec "$compiler" "$@"
