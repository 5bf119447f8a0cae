list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/comments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fallthrough_comments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identifiers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lexer_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/other_characters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/punctuators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raw_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raw_text_accumulator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string_literals.cpp)
