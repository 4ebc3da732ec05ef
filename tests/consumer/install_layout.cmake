# cmake -DSTAGE=<install tree> -P install_layout.cmake
# The install tree (what cmake --install and the release archive hold) is
# exactly the layout hosts expect: nothing missing, nothing else.
cmake_minimum_required(VERSION 3.20)
set(expected
    bin/qx_utility.dll
    include/qx_utility.h
    lib/qx_utility.lib
    lib/libqx_utility.dll.a
    lib/cmake/qx_utility/qx_utilityConfig.cmake
    lib/cmake/qx_utility/qx_utilityConfigVersion.cmake
    lib/cmake/qx_utility/qx_utilityTargets.cmake
    lib/cmake/qx_utility/qx_utilityTargets-release.cmake
    share/doc/qx_utility/README.md
    share/doc/qx_utility/ARCHITECTURE.md)

file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
foreach(file ${expected})
  if(NOT file IN_LIST files)
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(file ${files})
  if(NOT file IN_LIST expected)
    message(FATAL_ERROR "not part of the layout: ${file}")
  endif()
endforeach()
