list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/assertions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conditional_groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_directives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_number.cpp)
