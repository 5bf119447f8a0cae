# The edit session: fix-its applied to copies of source lines, edited texts
# and unified diffs.
list(APPEND diagnostics_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/edit_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_session_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edited_file_diff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edited_source_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edited_source_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_lines.cpp)
