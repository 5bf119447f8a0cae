# Escapes, universal character names, Unicode character names and the
# preprocessor's reporting routines. The name tree is generated from the
# Unicode character database.
set(escapes_dir ${CMAKE_CURRENT_LIST_DIR})
set(unicode_name_tree_source ${CMAKE_CURRENT_BINARY_DIR}/unicode_name_tree.cpp)
add_custom_command(
  OUTPUT ${unicode_name_tree_source}
  COMMAND Python3::Interpreter ${escapes_dir}/generate_unicode_names.py
          ${TOV_UNICODE_DATA_DIR}/UnicodeData.txt ${TOV_UNICODE_DATA_DIR}/NameAliases.txt
          ${unicode_name_tree_source}
  DEPENDS ${escapes_dir}/generate_unicode_names.py
          ${TOV_UNICODE_DATA_DIR}/UnicodeData.txt ${TOV_UNICODE_DATA_DIR}/NameAliases.txt
  COMMENT "Generating the Unicode name tree"
  VERBATIM)

list(APPEND diagnostics_layer_sources
  ${unicode_name_tree_source}
  ${escapes_dir}/cpp_diagnostics.cpp
  ${escapes_dir}/unicode_names.cpp)
