# The API reference in HTML, made by Doxygen from the public header's
# contract comments (one page per family). Its warnings go to a file that the
# test run checks (tests/release/). The install tree target (qx_stage)
# makes it.
find_program(QX_DOXYGEN doxygen REQUIRED)
set(QX_API_DOCS_DIR ${CMAKE_BINARY_DIR}/api_docs)
set(QX_API_DOCS_WARNINGS ${QX_API_DOCS_DIR}/warnings.txt)
configure_file(${CMAKE_SOURCE_DIR}/docs/api/Doxyfile.in ${QX_API_DOCS_DIR}/Doxyfile @ONLY)
add_custom_command(OUTPUT ${QX_API_DOCS_DIR}/html/index.html
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${QX_API_DOCS_DIR}/html
                   COMMAND ${QX_DOXYGEN} ${QX_API_DOCS_DIR}/Doxyfile
                   DEPENDS ${CMAKE_SOURCE_DIR}/include/qx_utility.h
                           ${CMAKE_SOURCE_DIR}/docs/api/mainpage.md
                           ${CMAKE_SOURCE_DIR}/docs/api/Doxyfile.in
                   WORKING_DIRECTORY ${QX_API_DOCS_DIR}
                   COMMENT "API reference (Doxygen)")
