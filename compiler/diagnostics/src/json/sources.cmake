# The JSON values, the JSON diagnostic output and the SARIF log.
list(APPEND diagnostics_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/client_data_provider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_uri.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kind_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sarif_columns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sarif_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sarif_locations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sarif_results.cpp)
