qx_core_sources(mmx_switch.cpp cpu_dispatch.cpp process_attach.cpp)
qx_win32_sources(dll_main.cpp debug_output.cpp file_profile.cpp os_vector_state.cpp)
