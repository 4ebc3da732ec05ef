# cmake -DWARNINGS=<Doxygen's warnings file> -DHTML=<installed html folder> -P api_docs.cmake
# The API reference was made without a warning (an undocumented export,
# argument, result or record field is one) and has a page for every family.
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS ${WARNINGS})
  message(FATAL_ERROR "no Doxygen warnings file ${WARNINGS}: the reference was not made")
endif()
file(READ ${WARNINGS} warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "Doxygen warned about the header:\n${warnings}")
endif()
foreach(family frame bitmap blit draw particle spline audio media desktop)
  if(NOT EXISTS ${HTML}/group__${family}.html)
    message(FATAL_ERROR "the reference has no page for ${family}")
  endif()
endforeach()
