list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/token_value_kind.cpp)
