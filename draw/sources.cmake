# Glyphs, text and ellipse fills. The glyph blit and the text layout ask GDI
# for glyphs and metrics; painting, character sizes and ellipses are core.
qx_core_sources(glyph_paint.cpp text_chars.cpp text_layout.cpp ellipse_fill.cpp)
qx_win32_sources(outline_blt.cpp outline_text.cpp)
