# What a host programmer takes: the DLL, the public header, an MSVC-format and
# a mingw import library, a CMake package (qx::utility) and the notes.
#   bin/qx_utility.dll
#   include/qx_utility.h
#   lib/qx_utility.lib          MSVC format, made from frame/qx_utility.def
#   lib/libqx_utility.dll.a     mingw's import library
#   lib/cmake/qx_utility/       find_package(qx_utility)
#   lib/pkgconfig/qx_utility.pc pkg-config
#   share/doc/qx_utility/       README.md, ARCHITECTURE.md, CHANGELOG.md, LICENSE,
#                               html/ (the API reference), examples/
include(CMakePackageConfigHelpers)

# The MSVC-format import library: llvm-dlltool reads the export table itself.
find_program(QX_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(QX_DEF_FILE ${CMAKE_SOURCE_DIR}/frame/qx_utility.def)
set(QX_MSVC_IMPLIB ${CMAKE_BINARY_DIR}/qx_utility.lib)
add_custom_command(OUTPUT ${QX_MSVC_IMPLIB}
                   COMMAND ${QX_DLLTOOL} -m i386 -d ${QX_DEF_FILE} -l ${QX_MSVC_IMPLIB}
                   DEPENDS ${QX_DEF_FILE}
                   COMMENT "MSVC-format import library qx_utility.lib")
add_custom_target(qx_utility_msvc_lib ALL DEPENDS ${QX_MSVC_IMPLIB})

set_target_properties(qx_utility PROPERTIES EXPORT_NAME utility)
target_include_directories(qx_utility INTERFACE $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
                                                $<INSTALL_INTERFACE:include>)

install(TARGETS qx_utility EXPORT qx_utility_targets
        RUNTIME DESTINATION bin
        ARCHIVE DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/include/qx_utility.h DESTINATION include)
install(FILES ${QX_MSVC_IMPLIB} DESTINATION lib)
install(EXPORT qx_utility_targets NAMESPACE qx:: FILE qx_utilityTargets.cmake
        DESTINATION lib/cmake/qx_utility)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/qx_utilityConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/qx_utilityConfig.cmake
                              INSTALL_DESTINATION lib/cmake/qx_utility)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/qx_utilityConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/qx_utilityConfig.cmake
              ${CMAKE_BINARY_DIR}/qx_utilityConfigVersion.cmake
        DESTINATION lib/cmake/qx_utility)
configure_file(${CMAKE_SOURCE_DIR}/cmake/qx_utility.pc.in ${CMAKE_BINARY_DIR}/qx_utility.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/qx_utility.pc DESTINATION lib/pkgconfig)

# The documents, their links made to point into the install tree (the header,
# the notes, the examples beside them); links to sources it lacks become text.
include(${CMAKE_SOURCE_DIR}/cmake/api_docs.cmake)
set(QX_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(QX_DOC_LINKS "include/=../../../include/|docs/ARCHITECTURE.md=ARCHITECTURE.md|examples/=examples/|LICENSE=LICENSE|CHANGELOG.md=CHANGELOG.md")
set(QX_DOCS)
foreach(doc README.md docs/ARCHITECTURE.md CHANGELOG.md)
  get_filename_component(doc_name ${doc} NAME)
  add_custom_command(OUTPUT ${QX_DOC_DIR}/${doc_name}
                     COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${doc} -DOUT=${QX_DOC_DIR}/${doc_name}
                             -DLINKS=${QX_DOC_LINKS} -P ${CMAKE_SOURCE_DIR}/cmake/doc_links.cmake
                     DEPENDS ${CMAKE_SOURCE_DIR}/${doc} ${CMAKE_SOURCE_DIR}/cmake/doc_links.cmake VERBATIM)
  list(APPEND QX_DOCS ${QX_DOC_DIR}/${doc_name})
endforeach()
file(GLOB QX_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
install(FILES ${QX_DOCS} ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/qx_utility)
install(FILES ${QX_EXAMPLES} DESTINATION share/doc/qx_utility/examples)
install(DIRECTORY ${QX_API_DOCS_DIR}/html DESTINATION share/doc/qx_utility)

# The install tree the tests build their consumer hosts against, refreshed
# whenever an installed file changes, so a file missing from the install
# fails the consumer builds.
set(QX_STAGE ${CMAKE_BINARY_DIR}/stage)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/stage.stamp
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${QX_STAGE}
                   COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${QX_STAGE}
                   COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/stage.stamp
                   DEPENDS qx_utility ${QX_MSVC_IMPLIB} ${CMAKE_SOURCE_DIR}/include/qx_utility.h
                           ${QX_DOCS} ${CMAKE_SOURCE_DIR}/LICENSE ${QX_EXAMPLES}
                           ${CMAKE_BINARY_DIR}/qx_utility.pc ${QX_API_DOCS_DIR}/html/index.html
                   COMMENT "Install tree for the consumer tests")
add_custom_target(qx_stage ALL DEPENDS ${CMAKE_BINARY_DIR}/stage.stamp)

# The release archive: cpack -G ZIP in the build folder (tools/package.sh).
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME qx_utility)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME qx_utility-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
