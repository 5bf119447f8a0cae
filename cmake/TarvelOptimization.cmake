# tarvel_speed_critical_library(<targets...>)
#   For static libraries on a program's hot path. Calls inside them may be
#   inlined (they are linked statically and nothing replaces their
#   functions). Optimized builds with GCC also compile them at -O3 and keep
#   link-time optimization data beside their code (fat objects): a program
#   marked with tarvel_whole_program_optimized() is optimized across them at
#   its link, every other program links their plain code.
#
# tarvel_whole_program_optimized(<target>)
#   Optimizes the program of <target> across its own sources and the
#   speed-critical libraries it links.
#
# Builds with sanitizers or libFuzzer, other compilers and other build types
# get neither -O3 nor link-time optimization.

set(TARVEL_WHOLE_PROGRAM_OPTIMIZATION OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$"
   AND NOT TARVEL_SANITIZE AND NOT TARVEL_LIBFUZZER
   AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
  set(TARVEL_WHOLE_PROGRAM_OPTIMIZATION ON)
endif()

function(tarvel_speed_critical_library)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-fno-semantic-interposition>)
    if(TARVEL_WHOLE_PROGRAM_OPTIMIZATION)
      target_compile_options(${target} PRIVATE -O3 -flto=auto -ffat-lto-objects)
      # A consumer's link would otherwise optimize the library again.
      target_link_options(${target} INTERFACE
        $<$<NOT:$<BOOL:$<TARGET_PROPERTY:TARVEL_WHOLE_PROGRAM>>>:-fno-lto>)
    endif()
  endforeach()
endfunction()

function(tarvel_whole_program_optimized target)
  if(NOT TARVEL_WHOLE_PROGRAM_OPTIMIZATION)
    return()
  endif()
  set_target_properties(${target} PROPERTIES TARVEL_WHOLE_PROGRAM ON)
  target_compile_options(${target} PRIVATE -O3 -flto=auto)
  target_link_options(${target} PRIVATE -O3 -flto=auto)
endfunction()
