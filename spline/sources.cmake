qx_core_sources(spline.cpp)
