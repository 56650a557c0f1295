# cpack -G DEB: one Debian package per install component, named as Debian
# names them: strmatch (the tool), libstrmatch1 (the shared library, named
# after its soname) and libstrmatch-dev. Configured with STRMATCH_DEBIAN and
# the prefix /usr (the "deb" preset does both), the library goes to the
# multiarch directory and each package carries its copyright file and
# changelog where Debian looks for them.

set(STRMATCH_MAINTAINER "strmatch developers <maintainers@users.noreply.invalid>")

if(STRMATCH_DEBIAN)
  # The release's date comes from the newest entry of CHANGELOG.md, which
  # must be this version's, so that the two cannot drift apart.
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md strmatch_releases REGEX "^## [0-9]")
  list(GET strmatch_releases 0 strmatch_newest)
  if(NOT strmatch_newest MATCHES "^## ${PROJECT_VERSION} \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    message(FATAL_ERROR "CHANGELOG.md: the newest entry is '${strmatch_newest}', "
      "not '## ${PROJECT_VERSION} (YYYY-MM-DD)'")
  endif()
  set(strmatch_day "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3}")
  execute_process(COMMAND date -u -d "${strmatch_day}" "+%a, %d %b %Y 00:00:00 +0000"
    OUTPUT_VARIABLE strmatch_debian_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
    "strmatch (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}. The changes are listed in the project's\n"
    "    CHANGELOG.md, shipped in libstrmatch-dev.\n\n"
    " -- ${STRMATCH_MAINTAINER}  ${strmatch_debian_date}\n")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
    COMMAND gzip -9nkf changelog
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(strmatch_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)

  foreach(component ${STRMATCH_COMPONENTS})
    set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${STRMATCH_PACKAGE_${component}})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc} RENAME copyright COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc} COMPONENT ${component})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${STRMATCH_PACKAGE_dev} COMPONENT dev)
endif()

set(CPACK_PACKAGE_NAME strmatch)
set(CPACK_PACKAGE_VENDOR "the strmatch authors")
set(CPACK_PACKAGE_CONTACT "${STRMATCH_MAINTAINER}")
# Each package's synopsis is the first line of its own description. CPack
# puts the summary before it, unless the summary is CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${STRMATCH_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE strmatch)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_triggers.cmake)

# The first line of each description is its synopsis; CPack indents the
# rest, where a lone "." stands for an empty line.
set(strmatch_about
  "strmatch decides whether a string matches a pattern in which '*' matches\n"
  "any run of bytes and '?' exactly one byte, case-sensitively or with the\n"
  "ASCII letters folded. It never recurses or allocates, uses constant space\n"
  "and runs in linear time on the inputs that make backtracking matchers\n"
  "hang.")
string(CONCAT strmatch_about ${strmatch_about})

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${STRMATCH_PACKAGE_tool})
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "whole-string wildcard matching, command-line tool\n${strmatch_about}\n.\nThis package holds the command strmatch, which prints both results for a\nsubject and a pattern given as its arguments, and strmatch-filter, which\nprints the paths of its input that match patterns or that ignore files\n(git's rules) keep.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${STRMATCH_PACKAGE_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "whole-string wildcard matching, shared library\n${strmatch_about}\n.\nThis package holds the shared library.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${STRMATCH_PACKAGE_dev})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "whole-string wildcard matching, development files\n${strmatch_about}\n.\nThis package holds the C and C++ headers, the CMake and pkg-config files\nand strmatch(3).")
if(BUILD_SHARED_LIBS)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${STRMATCH_PACKAGE_runtime} (= ${PROJECT_VERSION})")
endif()

include(CPack)
