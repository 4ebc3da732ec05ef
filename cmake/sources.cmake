# Helpers for the per-folder sources.cmake files.
macro(qx_core_sources)
  foreach(f ${ARGN})
    list(APPEND QX_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${f})
  endforeach()
endmacro()
macro(qx_win32_sources)
  foreach(f ${ARGN})
    list(APPEND QX_WIN32_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${f})
  endforeach()
endmacro()
# A source built for an instruction set beyond the library's baseline; its
# loops are reached only through the table chosen at run time, so the DLL
# still loads and runs without them. Hosts of the 32-bit DLL may call with a
# 4-byte aligned stack: such a file realigns it where it keeps vectors there,
# and only there, so an entry that hands a call on is a plain jump.
macro(qx_simd_source file)
  set(_qx_simd_flags ${ARGN})
  if(QX_WIN32)
    list(APPEND _qx_simd_flags -mincoming-stack-boundary=2 -mpreferred-stack-boundary=2)
  endif()
  list(APPEND QX_CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${file} PROPERTIES COMPILE_OPTIONS
                              "${_qx_simd_flags}")
endmacro()
