list(APPEND preprocessor_layer_sources
  ${CMAKE_CURRENT_LIST_DIR}/macro_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_parameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_use.cpp
  ${CMAKE_CURRENT_LIST_DIR}/macro_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/header_unit_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enter_expansion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collect_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/direct_lex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vaopt_tracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replace_args.cpp)
