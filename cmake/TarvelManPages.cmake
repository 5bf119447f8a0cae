# tarvel_man_page(<page> [ALSO <name>...] [HELP <target> [<help option>...]])
#   Installs the manual page <page> (roff with the `man` macros, the section
#   being its extension) into <mandir>/man<section>, with a page for each
#   ALSO name that sources it. The test man_page_<name> renders the page
#   without a warning; with HELP it also checks that the page's OPTIONS list
#   the options the built program of <target> prints for <help option>
#   (default --help).
function(tarvel_man_page page)
  cmake_parse_arguments(M "" "" "ALSO;HELP" ${ARGN})
  get_filename_component(name "${page}" NAME_WLE)
  get_filename_component(extension "${page}" LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 section)
  set(destination "${CMAKE_INSTALL_MANDIR}/man${section}")
  install(FILES "${page}" DESTINATION "${destination}")
  foreach(alias IN LISTS M_ALSO)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${alias}.${section}")
    file(WRITE "${stub}" ".so man${section}/${name}.${section}\n")
    install(FILES "${stub}" DESTINATION "${destination}")
  endforeach()

  set(help_command)
  if(M_HELP)
    list(POP_FRONT M_HELP target)
    if(NOT M_HELP)
      set(M_HELP --help)
    endif()
    set(help_command --help-command "$<TARGET_FILE:${target}>" ${M_HELP})
  endif()
  tarvel_add_script_test(NAME man_page_${name}
    COMMAND "${CMAKE_SOURCE_DIR}/tests/lib/check-man-page"
            "${CMAKE_CURRENT_SOURCE_DIR}/${page}" ${help_command})
endfunction()
