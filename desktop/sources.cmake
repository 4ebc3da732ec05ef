# Desktop utilities: display modes, windows, drives, font faces, IME text and
# code pages. The mode order and captions, the face table, the IME record's
# editing and the plain string copy are core; the rest asks the window
# manager, GDI, the kernel and the input method manager.
qx_core_sources(mode_order.cpp face_table.cpp ime_text.cpp code_copy.cpp)
qx_win32_sources(display_modes.cpp window_utils.cpp drives.cpp font_faces.cpp
                 ime_composition.cpp code_page.cpp)
