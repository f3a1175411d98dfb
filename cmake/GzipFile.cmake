# picpopup_gzip_file(<target> <source> <output>): builds <output> as `gzip -9n` of <source>, as
# part of `all`. -n leaves the name and time out of the header, so the result depends on the
# content alone (Debian wants manual pages and changelogs compressed that way).
find_program(PICPOPUP_GZIP gzip REQUIRED)

function(picpopup_gzip_file target source output)
  get_filename_component(plain ${output} NAME_WLE)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${dir}/${plain}
    COMMAND ${PICPOPUP_GZIP} -9nf ${dir}/${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${plain}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
