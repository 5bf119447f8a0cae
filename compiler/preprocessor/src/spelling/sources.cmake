list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/identifier_spelling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_comparison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_kind_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_spelling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_text.cpp)
