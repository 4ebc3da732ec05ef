qx_core_sources(mmx_switch.cpp cpu_dispatch.cpp process_attach.cpp fpu_scope.cpp)
qx_win32_sources(dll_main.cpp debug_output.cpp file_profile.cpp os_vector_state.cpp)
# The module reference a library thread holds while it runs.
qx_win32_sources(module_hold.cpp)
