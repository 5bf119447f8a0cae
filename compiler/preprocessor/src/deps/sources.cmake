list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/deps_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vpath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/make_quoting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deps_emit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deps_storage.cpp)
