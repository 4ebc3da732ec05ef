# Warnings are errors on both builds. -Wextra's missing-field-initializers stays
# on: a platform table (platform/*.cpp) that leaves an entry out fails the build.
function(qx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# Library code raises no exceptions and needs no RTTI; MMX intrinsics are allowed
# everywhere, the choice of loop is made at run time. On Windows it is built by
# the library's own compiler (the win32 thread model, cmake/mingw-i686.cmake).
function(qx_library_flags target)
  target_compile_options(${target} PRIVATE -mmmx $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  if(QX_WIN32)
    target_compile_options(${target} PRIVATE -march=pentium-mmx -mtune=generic)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QX_LIBRARY_LAUNCHER}")
  endif()
endfunction()
