qx_core_sources(riff_walk.cpp fade_math.cpp)
qx_win32_sources(wave_resource.cpp wave_file.cpp acm_decode.cpp acm_drivers.cpp
                 mixer_device.cpp fade_thread.cpp)
