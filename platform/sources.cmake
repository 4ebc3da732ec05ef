qx_win32_sources(kernel.cpp user.cpp gdi.cpp winmm.cpp acm.cpp imm.cpp avifile.cpp)
