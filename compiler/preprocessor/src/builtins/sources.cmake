list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/builtin_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_time_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expand_builtin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quote_string_chars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_time.cpp)
