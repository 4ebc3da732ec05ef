qx_core_sources(clip_rects.cpp copy_rows.cpp)
qx_win32_sources(fast_blt.cpp)
qx_core_sources(palette.cpp blend_rows_mmx.cpp alpha_blend.cpp fill_alpha.cpp add_color_value.cpp
                mask_alpha.cpp mask_alpha_mmx.cpp mask_time_alpha.cpp mask_time_alpha_mmx.cpp)
