# Installation: the tool, the library, the headers as <strmatch/match.h> and
# <strmatch/match.hpp>, a CMake package with a version file, a pkg-config
# file and the man pages, in three components that the Debian packages
# follow: tool (the commands strmatch and strmatch-filter and their pages),
# runtime (the shared library) and dev (everything a program that uses the library is built with).
include(CMakePackageConfigHelpers)

# Directories made by the install get the usual modes whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

option(STRMATCH_DEBIAN "Lay out the documentation files as the Debian packages need them" OFF)

set(STRMATCH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/strmatch)

install(TARGETS strmatch_lib EXPORT strmatchTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(STRMATCH_BUILD_TOOL)
  install(TARGETS ${STRMATCH_TOOL} ${STRMATCH_FILTER_TOOL} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  install(FILES ${PROJECT_BINARY_DIR}/man/strmatch.1.gz ${PROJECT_BINARY_DIR}/man/strmatch-filter.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
endif()
# The public headers are the folder include/strmatch, whole.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/strmatch
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

install(EXPORT strmatchTargets NAMESPACE strmatch:: DESTINATION ${STRMATCH_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/strmatchConfig.cmake.in
  ${PROJECT_BINARY_DIR}/strmatchConfig.cmake INSTALL_DESTINATION ${STRMATCH_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/strmatchConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/strmatchConfig.cmake ${PROJECT_BINARY_DIR}/strmatchConfigVersion.cmake
  DESTINATION ${STRMATCH_CMAKE_DIR} COMPONENT dev)

# The .pc file finds the prefix from its own place, so that it stays right
# whatever prefix `cmake --install --prefix` or a package puts it under.
file(RELATIVE_PATH STRMATCH_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/strmatch.pc.in ${PROJECT_BINARY_DIR}/strmatch.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/strmatch.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

install(FILES ${PROJECT_BINARY_DIR}/man/strmatch.3.gz ${STRMATCH_MAN3_ALIAS_LINKS}
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)

# Packages, Debian and others, follow the components. Without a shared
# library there is no runtime package: the development package holds the
# static library.
set(STRMATCH_MAJOR ${PROJECT_VERSION_MAJOR})
if(BUILD_SHARED_LIBS)
  set(STRMATCH_COMPONENTS tool runtime dev)
else()
  set(STRMATCH_COMPONENTS tool dev)
endif()
set(STRMATCH_PACKAGE_tool strmatch)
set(STRMATCH_PACKAGE_runtime libstrmatch${STRMATCH_MAJOR})
set(STRMATCH_PACKAGE_dev libstrmatch-dev)

if(NOT STRMATCH_DEBIAN)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT dev)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
