# STAND-IN, to be deleted (with its include() in cmake/Packaging.cmake) once the library's own
# install rules, export set, package files and public include folder are in the tree: until
# then, these rules put the static libraries and the current headers into the `dev` component,
# so that libpicpopup-dev can be built and checked.
include(GNUInstallDirs)
install(TARGETS popup_menu forms
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/popup_menu/ ${PROJECT_SOURCE_DIR}/forms
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/picpopup COMPONENT dev
  FILES_MATCHING PATTERN "*.h")
