# Debian packages with CPack (`cpack -G DEB` in the build tree, or scripts/package.sh):
#   picpopup-demo    the install component `runtime`: the demo, its desktop entry, icons,
#                    AppStream metadata and manual page (the demo links the library statically)
#   libpicpopup1     the install component `lib`: the shared object libpicpopup.so.1, with its
#                    symbols file
#   libpicpopup-dev  the install component `dev`: the link libpicpopup.so, the public headers,
#                    and the CMake and pkg-config files
# Install rules that name no component land in `runtime` (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME,
# set in the top CMakeLists.txt); the library's rules name COMPONENT dev.
# Each package gets its Depends line from dpkg-shlibdeps, a copyright file and a changelog.

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/GzipFile.cmake)

set(picpopup_debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(picpopup_runtime_package picpopup-demo)
set(picpopup_lib_package libpicpopup${PROJECT_VERSION_MAJOR})
set(picpopup_dev_package libpicpopup-dev)
if(NOT PICPOPUP_LIBRARY_TYPE STREQUAL "SHARED")
  message(STATUS "Debian packages: they hold the shared library; this tree builds the static one")
endif()

# The version is written in several files for their own readers; one of them left behind is a
# release with two versions, so configuring stops on it.
function(picpopup_expect_version file regex)
  file(READ ${file} text)
  if(NOT text MATCHES "${regex}" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${file} names version '${CMAKE_MATCH_1}', the project is ${PROJECT_VERSION}")
  endif()
endfunction()
picpopup_expect_version(${picpopup_debian_dir}/changelog "^picpopup \\(([^)]+)\\)")
picpopup_expect_version(${PROJECT_SOURCE_DIR}/resources/picpopup-demo.1 "\"PicPopup ([0-9.]+)\"")
picpopup_expect_version(${PROJECT_SOURCE_DIR}/resources/org.picpopup.demo.metainfo.xml
                        "<release version=\"([^\"]+)\"")

# Debian wants the changelog compressed, and both files in each package's own doc folder.
picpopup_gzip_file(picpopup_debian_changelog ${picpopup_debian_dir}/changelog
                   ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
foreach(component runtime lib dev)
  install(FILES ${picpopup_debian_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${picpopup_${component}_package}
    COMPONENT ${component})
endforeach()
install(FILES ${picpopup_debian_dir}/libpicpopup-dev.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ${picpopup_dev_package}
  COMPONENT dev)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picpopup)
set(CPACK_PACKAGE_VENDOR "The PicPopup developers")
set(CPACK_PACKAGE_CONTACT "The PicPopup developers <picpopup@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake
                            ${CMAKE_CURRENT_LIST_DIR}/DebianLibraryControl.cmake)
set(CPACK_COMPONENTS_ALL runtime lib dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE picpopup)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${picpopup_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"demonstration of a popup menu with icons for Qt programs
picpopup-demo opens one window that shows the PicPopup menu at work: a right
click opens a menu of entries with icons at the mouse pointer, and every event
of the menu appears as one line in the window's list.")

# The shared object's control files and Depends come from DebianLibraryControl.cmake: its symbols
# file from packaging/debian/libpicpopup1.symbols (the build stops when the library's symbols
# differ from that list; scripts/abi_check.sh --update writes the list again), its Depends from
# dpkg-shlibdeps. It calls Qt's private API, which Qt's own symbols file ties to the exact Qt
# release (qt6-base-abi (= 6.4.2)): the package pins the Qt it was built with.
set(CPACK_DEBIAN_LIB_PACKAGE_NAME ${picpopup_lib_package})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_DESCRIPTION
"popup menu with icons for Qt 6 Widgets programs
PicPopup is a popup menu whose rows carry an icon and a caption, with a
highlight in configurable colours, and events for clicks, pointer moves,
presses, releases and closing.
.
This package holds the shared library.")
set(PICPOPUP_SYMBOLS_TEMPLATE ${picpopup_debian_dir}/${picpopup_lib_package}.symbols)
set(CPACK_PICPOPUP_SYMBOLS_TEMPLATE ${PICPOPUP_SYMBOLS_TEMPLATE})
set(CPACK_PICPOPUP_LIB_PACKAGE ${picpopup_lib_package})
set(CPACK_PICPOPUP_LIB_COMPONENT LIB)
set(CPACK_PICPOPUP_SYMBOLS_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/lib/symbols)
set(CPACK_PICPOPUP_SHLIBS_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/lib/shlibs)
set(CPACK_PICPOPUP_TRIGGERS_FILE ${CMAKE_CURRENT_BINARY_DIR}/debian/lib/triggers)
set(CPACK_DEBIAN_LIB_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA
    ${CPACK_PICPOPUP_SYMBOLS_FILE} ${CPACK_PICPOPUP_SHLIBS_FILE} ${CPACK_PICPOPUP_TRIGGERS_FILE})
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The development package: headers and link for the shared object of the same version, and the Qt
# development files its headers and its CMake package need.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${picpopup_dev_package})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${picpopup_lib_package} (= ${PROJECT_VERSION}), qt6-base-dev (>= ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})")
set(CPACK_DEBIAN_DEV_DESCRIPTION
"popup menu with icons for Qt 6 Widgets programs (development files)
PicPopup is a popup menu whose rows carry an icon and a caption, with a
highlight in configurable colours, and events for clicks, pointer moves,
presses, releases and closing.
.
This package holds the headers, the link to the shared library, and the
CMake and pkg-config files.")

include(CPack)
