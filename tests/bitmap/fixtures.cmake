# BMP files of the bitmap tests, written at build time by ImageMagick
# (make_fixtures.sh) into <build>/tests/bitmap_fixtures/, for the core tests
# of both builds, the Windows tests and the host tests.
find_program(QX_CONVERT convert REQUIRED)
set(QX_BITMAP_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/bitmap_fixtures)
add_custom_command(OUTPUT ${QX_BITMAP_FIXTURES}/fixtures.stamp
                   COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/bitmap/make_fixtures.sh ${QX_BITMAP_FIXTURES}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bitmap/make_fixtures.sh VERBATIM)
add_custom_target(bitmap_fixtures DEPENDS ${QX_BITMAP_FIXTURES}/fixtures.stamp)
foreach(program bitmap_core_tests bitmap_win32_tests host_tests)
  if(TARGET ${program})
    add_dependencies(${program} bitmap_fixtures)
  endif()
endforeach()
