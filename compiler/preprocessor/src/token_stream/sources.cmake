list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/pool_buffers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_runs.cpp)
