# The blit frame, copies, blends, mask transitions, key masks, colour keys,
# scaling and HSB revision. Only FastBlt needs Windows (its GDI fall-back).
qx_core_sources(clip_rects.cpp copy_rows.cpp row_tables.cpp plain_rows.cpp
                palette.cpp blend_rows_mmx.cpp alpha_blend.cpp fill_alpha.cpp add_color_value.cpp
                mask_alpha.cpp mask_alpha_mmx.cpp mask_time_alpha.cpp mask_time_alpha_mmx.cpp
                mask_key.cpp color_key.cpp bilinear_blt.cpp revise_hsb.cpp)
# One table of row loops per instruction set (row_loops.h).
qx_simd_source(rows_sse2.cpp -msse2)
qx_simd_source(rows_avx2.cpp -mavx2)
qx_simd_source(revise_hsb_sse2.cpp -msse2 -mfpmath=sse)
qx_simd_source(revise_hsb_avx2.cpp -mavx2 -mfpmath=sse)
qx_win32_sources(fast_blt.cpp)
