list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/engine_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/standard_macros.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_value_kind.cpp)
