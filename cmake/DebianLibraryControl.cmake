# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): the shared
# library package's control files and Depends line, as Debian's own tools (dh_makeshlibs,
# dh_shlibdeps) make them.
#   symbols   dpkg-gensymbols, from the staged shared object and the list of its symbols in the
#             repository (demangled C++ patterns). Any difference between the two, a symbol gone
#             or a new one, stops the build, so the list and the library stay one.
#   shlibs    the SONAME and the package that provides it.
#   triggers  ldconfig runs once after the packages that install libraries are unpacked. (CPack's
#             own shared object scan would add maintainer scripts that call ldconfig instead, which
#             Debian no longer wants; so that scan is off for this package, and its Depends line
#             comes from dpkg-shlibdeps here.)
find_program(picpopup_gensymbols NAMES dpkg-gensymbols REQUIRED)
find_program(picpopup_shlibdeps NAMES dpkg-shlibdeps REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libpicpopup.so.*.*.*")
list(LENGTH staged count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "DebianLibraryControl: expected one staged libpicpopup.so.X.Y.Z, found: '${staged}'")
endif()
get_filename_component(out_dir "${CPACK_PICPOPUP_SYMBOLS_FILE}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND ${picpopup_gensymbols} -p${CPACK_PICPOPUP_LIB_PACKAGE} -v${CPACK_PACKAGE_VERSION}
          -I${CPACK_PICPOPUP_SYMBOLS_TEMPLATE} -e${staged} -O${CPACK_PICPOPUP_SYMBOLS_FILE} -c4
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DebianLibraryControl: the library's symbols differ from "
                      "${CPACK_PICPOPUP_SYMBOLS_TEMPLATE} (scripts/abi_check.sh --update writes it "
                      "again after a deliberate change):\n${report}")
endif()

execute_process(COMMAND readelf -dW ${staged} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "\\(SONAME\\)[^[]*\\[([^]]+)\\.so\\.([0-9]+)\\]")
  message(FATAL_ERROR "DebianLibraryControl: no SONAME in ${staged}")
endif()
file(WRITE "${CPACK_PICPOPUP_SHLIBS_FILE}"
     "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CPACK_PICPOPUP_LIB_PACKAGE} (>= ${CPACK_PACKAGE_VERSION})\n")
file(WRITE "${CPACK_PICPOPUP_TRIGGERS_FILE}" "activate-noawait ldconfig\n")

# dpkg-shlibdeps wants to run in a source package: an empty debian/control stands for one.
set(shlibdeps_dir "${out_dir}/shlibdeps")
file(MAKE_DIRECTORY "${shlibdeps_dir}/debian")
file(TOUCH "${shlibdeps_dir}/debian/control")
execute_process(COMMAND ${picpopup_shlibdeps} -O -e${staged}
  WORKING_DIRECTORY "${shlibdeps_dir}"
  RESULT_VARIABLE status OUTPUT_VARIABLE substvars ERROR_VARIABLE report)
if(NOT status EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "DebianLibraryControl: dpkg-shlibdeps failed on ${staged}:\n${report}")
endif()
# Read by CPack's DEB generator, which runs after this script in the same scope.
set(CPACK_DEBIAN_${CPACK_PICPOPUP_LIB_COMPONENT}_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
