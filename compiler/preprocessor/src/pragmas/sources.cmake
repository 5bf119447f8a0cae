list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/destringize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_pragmas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pragma_directive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pragma_operator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pragma_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/push_pop_macro.cpp)
