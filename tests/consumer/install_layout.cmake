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
    lib/pkgconfig/qx_utility.pc
    share/doc/qx_utility/README.md
    share/doc/qx_utility/ARCHITECTURE.md
    share/doc/qx_utility/CHANGELOG.md
    share/doc/qx_utility/LICENSE
    share/doc/qx_utility/examples/sprite_wipe.c
    share/doc/qx_utility/examples/wave_fade.c
    share/doc/qx_utility/examples/avi_frames.c
    share/doc/qx_utility/html/index.html)
# The API reference's pages, pictures and scripts (Doxygen names them).
set(html_dir share/doc/qx_utility/html/)

file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
foreach(file ${expected})
  if(NOT file IN_LIST files)
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(file ${files})
  string(FIND "${file}" "${html_dir}" in_html)
  if(NOT file IN_LIST expected AND NOT in_html EQUAL 0)
    message(FATAL_ERROR "not part of the layout: ${file}")
  endif()
endforeach()
