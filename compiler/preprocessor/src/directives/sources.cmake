list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/close_directive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/define_undef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/directive_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/directive_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/directive_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header_operand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hook_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/include_directives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_directives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_directive.cpp)
