# Installs the library for other programs. The component `lib` holds the shared object
# (libpicpopup.so.1.0.0 and its SONAME link libpicpopup.so.1); `dev` holds what a build needs: the
# link libpicpopup.so (or the static archive libpicpopup.a), the public headers, the CMake package
# (find_package(PicPopup)) and a pkg-config file (pkg-config picpopup). The demo installs itself
# in the component `runtime`.
include(CMakePackageConfigHelpers)

set(PICPOPUP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PicPopup)

install(TARGETS picpopup
  EXPORT PicPopupTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/picpopup
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT dev
  FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
install(EXPORT PicPopupTargets
  NAMESPACE PicPopup::
  DESTINATION ${PICPOPUP_CMAKE_DIR}
  COMPONENT dev)

if(PICPOPUP_LIBRARY_TYPE STREQUAL "SHARED")
  set(PICPOPUP_LIBRARY_TYPE_TEXT "shared library libpicpopup.so.1")
  set(PICPOPUP_STATIC_XCB FALSE)
else()
  set(PICPOPUP_LIBRARY_TYPE_TEXT "static archive libpicpopup.a")
  set(PICPOPUP_STATIC_XCB ${PICPOPUP_HAVE_XCB})
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PicPopupConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PicPopupConfig.cmake
  INSTALL_DESTINATION ${PICPOPUP_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PicPopupConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PicPopupConfig.cmake ${PROJECT_BINARY_DIR}/PicPopupConfigVersion.cmake
  DESTINATION ${PICPOPUP_CMAKE_DIR}
  COMPONENT dev)

# pkg-config. The public headers need Qt Widgets (with Gui and Core) in every kind. The shared
# object carries its own link to libxcb, so its users need libxcb only to link statically
# (--static), and then only the library: Libs.private, as a Requires.private module would make
# every --cflags query fail where xcb.pc (libxcb1-dev) is not installed. The static archive's
# users link libxcb themselves.
set(PICPOPUP_PC_REQUIRES "Qt6Widgets >= 6.4")
set(PICPOPUP_PC_LIBS_PRIVATE "")
if(PICPOPUP_HAVE_XCB)
  if(PICPOPUP_LIBRARY_TYPE STREQUAL "SHARED")
    set(PICPOPUP_PC_LIBS_PRIVATE "Libs.private: -lxcb\n")
  else()
    string(APPEND PICPOPUP_PC_REQUIRES ", xcb")
  endif()
endif()
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(PICPOPUP_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
else()
  set(PICPOPUP_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
  set(PICPOPUP_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
else()
  set(PICPOPUP_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# Qt built with reduce_relocations wants its users compiled as -fPIC (not just PIE: a PIE program
# taking &QWidget::someSignal gets its own copy of the meta-object and crashes in the first
# signal). Qt's CMake targets add it, Qt's pkg-config files do not, so ours does.
set(PICPOPUP_PC_CFLAGS "")
if(QT_FEATURE_reduce_relocations AND UNIX)
  set(PICPOPUP_PC_CFLAGS " -fPIC")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/picpopup.pc.in ${PROJECT_BINARY_DIR}/picpopup.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/picpopup.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)
