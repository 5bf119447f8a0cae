list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffer_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_map_file.cpp)
