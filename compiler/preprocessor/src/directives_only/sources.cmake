list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/comments_and_literals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/directive_only_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quote_meaning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raw_text.cpp)
