# tarvel_program_file_name(<target> <name>)
#   Puts the program of <target> at build/bin/<name> when <name> is also the
#   name of a target CMake or Ninja keeps for itself ("test", "install"): the
#   program is linked under "<name>-program" beside its sources' build
#   directory, copied to bin/<name> after each build and installed as
#   <bindir>/<name>.
function(tarvel_program_file_name target name)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name}-program
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/bin"
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${target}>" "${CMAKE_BINARY_DIR}/bin/${name}"
    VERBATIM)
  install(PROGRAMS "$<TARGET_FILE:${target}>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME ${name})
endfunction()

# tarvel_use_private_libraries(<targets...>)
#   Lets installed programs and libraries find the installer's private
#   shared libraries in TARVEL_PRIVATE_LIBDIR.
function(tarvel_use_private_libraries)
  file(RELATIVE_PATH to_private "/${CMAKE_INSTALL_BINDIR}" "/${TARVEL_PRIVATE_LIBDIR}")
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_private}")
    else()
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
  endforeach()
endfunction()

# tarvel_static_runtime(<target> [WHOLE_PROGRAM])
#   Links the C++ runtime into the program of <target>, and with
#   WHOLE_PROGRAM the C library too, so that a start loads no shared library
#   for them. Builds with sanitizers or libFuzzer keep the shared ones, which
#   their own runtimes need.
function(tarvel_static_runtime target)
  cmake_parse_arguments(S "WHOLE_PROGRAM" "" "" ${ARGN})
  if(TARVEL_LIBFUZZER OR TARVEL_SANITIZE
     OR "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
    return()
  endif()
  if(S_WHOLE_PROGRAM)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
