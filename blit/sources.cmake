qx_core_sources(clip_rects.cpp copy_rows.cpp)
qx_win32_sources(fast_blt.cpp)
qx_core_sources(mask_key.cpp color_key.cpp bilinear_blt.cpp revise_hsb.cpp)
