list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/line_cleaning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_notes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/next_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trigraphs.cpp)
