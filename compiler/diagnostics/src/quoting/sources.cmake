# Source quoting: the excerpt of source lines under a diagnostic.
list(APPEND diagnostics_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_colorizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_fixits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_labels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_policy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/excerpt_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quote_source.cpp)
