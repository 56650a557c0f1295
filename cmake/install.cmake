# Installation: the tool, the library, the headers as <strmatch/match.h> and
# <strmatch/match.hpp>, a CMake package with a version file, a pkg-config
# file and the man pages.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(STRMATCH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/strmatch)

install(TARGETS strmatch_lib EXPORT strmatchTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS strmatch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/match.h ${PROJECT_SOURCE_DIR}/src/match.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/strmatch)

install(EXPORT strmatchTargets NAMESPACE strmatch:: DESTINATION ${STRMATCH_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/strmatchConfig.cmake.in
  ${PROJECT_BINARY_DIR}/strmatchConfig.cmake INSTALL_DESTINATION ${STRMATCH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/strmatchConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/strmatchConfig.cmake ${PROJECT_BINARY_DIR}/strmatchConfigVersion.cmake
  DESTINATION ${STRMATCH_CMAKE_DIR})

# The .pc file finds the prefix from its own place, so that it stays right
# whatever prefix `cmake --install --prefix` or a package puts it under.
file(RELATIVE_PATH STRMATCH_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/strmatch.pc.in ${PROJECT_BINARY_DIR}/strmatch.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/strmatch.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/docs/man/strmatch.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/strmatch.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

# cpack -G DEB: a Debian package that installs all of the above under /usr.
set(CPACK_PACKAGE_NAME strmatch)
set(CPACK_PACKAGE_VENDOR "strmatch developers")
set(CPACK_PACKAGE_CONTACT "strmatch developers <maintainers@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: a C/C++ library and a command-line tool")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
include(CPack)
