list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/identifier_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/named_operators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/special_builtins.cpp)
