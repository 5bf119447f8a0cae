# tarvel_man_page(<page> [ALSO <name>...] [HELP <target> [<help option>...]])
#   Installs the manual page <page> (roff with the `man` macros, the section
#   being its extension) into <mandir>/man<section>, with a page for each
#   ALSO name that sources it. HELP names the program whose help text the
#   page's OPTIONS follow.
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
endfunction()
