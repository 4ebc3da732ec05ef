qx_core_sources(clip_rects.cpp copy_rows.cpp)
qx_win32_sources(fast_blt.cpp)
