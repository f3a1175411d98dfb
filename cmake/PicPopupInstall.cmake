# Installs the library for other programs: the archives, the public headers, the CMake package
# (find_package(PicPopup)) and a pkg-config file (pkg-config picpopup), all in the component
# `dev`. The demo installs itself in the component `runtime`.
include(CMakePackageConfigHelpers)

set(PICPOPUP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PicPopup)

install(TARGETS picpopup_menu picpopup_forms
  EXPORT PicPopupTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/picpopup
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT dev
  FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
install(EXPORT PicPopupTargets
  NAMESPACE PicPopup::
  DESTINATION ${PICPOPUP_CMAKE_DIR}
  COMPONENT dev)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PicPopupConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PicPopupConfig.cmake
  INSTALL_DESTINATION ${PICPOPUP_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PicPopupConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PicPopupConfig.cmake ${PROJECT_BINARY_DIR}/PicPopupConfigVersion.cmake
  DESTINATION ${PICPOPUP_CMAKE_DIR}
  COMPONENT dev)

# pkg-config: the archives are static, so their dependencies go in Requires, not Requires.private.
set(PICPOPUP_PC_REQUIRES "Qt6Widgets >= 6.4")
if(PICPOPUP_HAVE_XCB)
  string(APPEND PICPOPUP_PC_REQUIRES ", xcb")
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
