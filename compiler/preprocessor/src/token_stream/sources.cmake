list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/lex_token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/look_ahead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pool_buffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_runs.cpp)
