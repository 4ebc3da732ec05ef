# Short AVI files for the media tests, made by ffmpeg at build time into
# <build>/tests/media_fixtures/. Each frame is black with one light band whose
# position names the frame: band n covers x = n * step .. n * step + step - 1.
find_program(QX_FFMPEG ffmpeg REQUIRED)
set(QX_MEDIA_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/media_fixtures)

# qx_media_fixture(name size rate seconds step codec-options...)
function(qx_media_fixture name size rate seconds step)
  set(band "between(X,N*${step},N*${step}+${step}-1)")
  set(out ${QX_MEDIA_FIXTURES}/${name}.avi)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_MEDIA_FIXTURES}
    COMMAND ${QX_FFMPEG} -v error -y -f lavfi -i
            "color=c=black:s=${size}:r=${rate}:d=${seconds},format=rgb24,geq=r='if(${band},255,0)':g='if(${band},255,0)':b='if(${band},255,40)'"
            ${ARGN} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_FILE}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QX_MEDIA_FIXTURE_FILES ${out})
endfunction()

# 6 frames at 10 per second, 8-pixel bands, every frame a key frame (Wine's
# device repaints a position by decoding that frame alone). The uncompressed one is stored
# bottom-up, as MCI sizes its window by the stored height. (Uncompressed files
# for AVIFile are written by the tests themselves: AVIFile reads the wrong
# frames of ffmpeg's uncompressed files.)
qx_media_fixture(cinepak 64x48 10 0.6 8 -c:v cinepak -g 1)
qx_media_fixture(msvideo1 64x48 10 0.6 8 -c:v msvideo1 -g 1)
qx_media_fixture(pal8 64x48 10 0.6 8 -c:v rawvideo -pix_fmt pal8 -flipped_raw_rgb 1)

get_property(files GLOBAL PROPERTY QX_MEDIA_FIXTURE_FILES)
add_custom_target(qx_media_fixtures DEPENDS ${files})
foreach(program media_win32_tests host_tests)
  if(TARGET ${program})
    add_dependencies(${program} qx_media_fixtures)
  endif()
endforeach()
