# The AArch64 target code (option hook, extension modifiers, -mcpu= rewriting,
# native processor detection), linked into tov_driver.
set(target_tables_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/aarch64_tables.cpp)
set(target_data
  ${CMAKE_CURRENT_LIST_DIR}/data/aarch64_architectures.def
  ${CMAKE_CURRENT_LIST_DIR}/data/aarch64_extensions.def
  ${CMAKE_CURRENT_LIST_DIR}/data/aarch64_cores.def)
add_custom_command(
  OUTPUT ${target_tables_cpp}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/tools/gen_target_tables.py ${target_data} ${target_tables_cpp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tools/gen_target_tables.py ${target_data}
  COMMENT "Generating the AArch64 extension, architecture and processor tables"
  VERBATIM)

set(TOV_TARGET_SOURCES
  ${target_tables_cpp}
  ${CMAKE_CURRENT_LIST_DIR}/src/aarch64_extensions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/aarch64_option_hook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/cpuinfo_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/host_cpu_detect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/mcpu_rewrite.cpp)
include_directories(${CMAKE_CURRENT_LIST_DIR}/include)
