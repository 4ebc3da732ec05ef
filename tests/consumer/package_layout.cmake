# cmake -DCPACK=<cpack> -DBUILD=<build folder> -DWORK=<folder> -DVERSION=<x.y.z>
#       -P package_layout.cmake
# Makes the release archive as tools/package.sh does and checks that it holds
# exactly the install layout.
cmake_minimum_required(VERSION 3.20)
set(top qx_utility-${VERSION}-win32)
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

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} -G ZIP -B ${WORK} --config ${BUILD}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${WORK}/${top}.zip
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no archive ${top}.zip")
endif()

string(REPLACE "\n" ";" entries "${listing}")
set(files)
foreach(entry ${entries})
  if(entry MATCHES "^${top}/(.*[^/])$")
    list(APPEND files ${CMAKE_MATCH_1})
  elseif(NOT entry MATCHES "^${top}/")
    message(FATAL_ERROR "outside the archive's folder: ${entry}")
  endif()
endforeach()
foreach(file ${expected})
  if(NOT file IN_LIST files)
    message(FATAL_ERROR "missing from the archive: ${file}")
  endif()
endforeach()
foreach(file ${files})
  if(NOT file IN_LIST expected)
    message(FATAL_ERROR "not part of the layout: ${file}")
  endif()
endforeach()
