# The spec interpreter and the running of the passes, linked into tov_driver.
set(TOV_SPEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/brace_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/brace_groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/child_arguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/compare_debug_dumps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/compile_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/crash_reproducer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/dump_spec_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/execute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/exported_variables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/file_name_directives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/jobserver_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/link_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/numeric_spec_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/self_specs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/spec_function_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/spec_function_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/temp_file_lists.cpp)
# The driver's own directory scope: its library and tests see the headers.
include_directories(${CMAKE_CURRENT_LIST_DIR}/include)
