list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/integer_ops.cpp)
