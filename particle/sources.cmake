qx_core_sources(particle_system.cpp powder_create.cpp particle_render.cpp)
qx_win32_sources(powder_blit.cpp)
