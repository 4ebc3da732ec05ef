qx_core_sources(bmp_measure.cpp bmp_read.cpp bmp_file.cpp delete_bitmap_data.cpp)
qx_win32_sources(dib_section.cpp)
