# AVI playback: MCI video in a window and the AVIFile frame thread
qx_win32_sources(avi_window.cpp avi_thread.cpp)
