list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/dependency_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enter_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/find_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/include_guards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/include_requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_maps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_failure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pch_candidates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_chains.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seen_file_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/start_directory.cpp)
