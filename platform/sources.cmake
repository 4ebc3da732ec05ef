qx_win32_sources(kernel.cpp user.cpp gdi.cpp winmm.cpp)
# media: AVI frame thread
qx_win32_sources(avifile.cpp)
