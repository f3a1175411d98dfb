# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): removes the
# sections that only record the compiler (.comment, .note), from executables and from every
# member of a static library, as Debian's own packaging tools do. CPack's own stripping has
# already taken the symbols out of the executables; a static library keeps its symbols.
find_program(picpopup_strip NAMES strip REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")  # ELF
    set(args --remove-section=.comment --remove-section=.note)
  elseif(file MATCHES "\\.a$")
    set(args --strip-debug --remove-section=.comment --remove-section=.note
             --enable-deterministic-archives)
  else()
    continue()
  endif()
  execute_process(COMMAND ${picpopup_strip} ${args} "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip failed on ${file}")
  endif()
endforeach()
