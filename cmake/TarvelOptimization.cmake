# tarvel_speed_critical_library(<targets...>)
#   For static libraries on a program's hot path. Calls inside them may be
#   inlined (they are linked statically and nothing replaces their
#   functions). Optimized builds compile them at -O3.
#
# tarvel_whole_program_optimized(<target>)
#   Compiles the program of <target> at -O3 as well.
#
# Builds with sanitizers or libFuzzer and other build types get no -O3.

set(TARVEL_WHOLE_PROGRAM_OPTIMIZATION OFF)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$"
   AND NOT TARVEL_SANITIZE AND NOT TARVEL_LIBFUZZER
   AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
  set(TARVEL_WHOLE_PROGRAM_OPTIMIZATION ON)
endif()

function(tarvel_speed_critical_library)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    if(TARVEL_WHOLE_PROGRAM_OPTIMIZATION)
      target_compile_options(${target} PRIVATE -O3)
    endif()
  endforeach()
endfunction()

function(tarvel_whole_program_optimized target)
  if(NOT TARVEL_WHOLE_PROGRAM_OPTIMIZATION)
    return()
  endif()
  target_compile_options(${target} PRIVATE -O3)
endfunction()
