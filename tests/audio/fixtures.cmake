# Fixtures of the audio tests, made at build time beside the test programs:
# sox's sound files and decodes (make_fixtures.sh) and a module with "WAVE"
# resources built with windres.
set(QX_AUDIO_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/audio_fixtures)
add_custom_command(OUTPUT ${QX_AUDIO_FIXTURES}/fixtures.stamp
                   COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/audio/make_fixtures.sh ${QX_AUDIO_FIXTURES}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/make_fixtures.sh VERBATIM)
add_custom_target(audio_fixtures DEPENDS ${QX_AUDIO_FIXTURES}/fixtures.stamp)

set(QX_WAVE_RC_OBJECT ${CMAKE_CURRENT_BINARY_DIR}/wave_resources_rc.o)
add_custom_command(OUTPUT ${QX_WAVE_RC_OBJECT}
                   COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${CMAKE_CURRENT_SOURCE_DIR}/audio/wave_resources.rc
                           -o ${QX_WAVE_RC_OBJECT}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/wave_resources.rc VERBATIM)
add_library(wave_resources SHARED audio/wave_resources.c ${QX_WAVE_RC_OBJECT})
set_target_properties(wave_resources PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_options(wave_resources PRIVATE -static-libgcc)
add_dependencies(audio_win32_tests audio_fixtures wave_resources)
