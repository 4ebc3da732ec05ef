qx_core_sources(ellipse_fill.cpp)
