list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/float_suffix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_suffix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_classification.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_literals.cpp)
