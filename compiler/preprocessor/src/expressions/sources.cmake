list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/evaluate_condition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integer_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reduction.cpp)
