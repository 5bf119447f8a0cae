list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/bad_utf8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bidi_classify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bidi_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bidi_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_locations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/normalization_warning.cpp)
