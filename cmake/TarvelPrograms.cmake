# tarvel_program_file_name(<target> <name>)
#   Puts the program of <target> at build/bin/<name> when <name> is also the
#   name of a target CMake or Ninja keeps for itself ("test", "install"): the
#   program is linked under "<name>-program" beside its sources' build
#   directory and copied to bin/<name> after each build.
function(tarvel_program_file_name target name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}-program
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/bin"
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${target}>" "${CMAKE_BINARY_DIR}/bin/${name}"
    VERBATIM)
endfunction()
