qx_win32_sources(kernel.cpp user.cpp gdi.cpp winmm.cpp)
qx_win32_sources(imm.cpp)
