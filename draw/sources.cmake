qx_core_sources(glyph_paint.cpp text_chars.cpp)
qx_win32_sources(outline_blt.cpp outline_text.cpp)
