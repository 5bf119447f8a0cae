list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/logical_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_builtin_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_define.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_lexing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_read_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trad_replacement.cpp)
