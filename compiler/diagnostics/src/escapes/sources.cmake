# Escapes, universal character names, Unicode character names and the
# preprocessor's reporting routines. The name tree and the table of
# identifier characters are generated from the Unicode character database.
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

set(identifier_char_table_source ${CMAKE_CURRENT_BINARY_DIR}/identifier_char_table.cpp)
set(identifier_char_inputs
    ${TOV_UNICODE_DATA_DIR}/UnicodeData.txt
    ${TOV_UNICODE_DATA_DIR}/DerivedCoreProperties.txt
    ${TOV_UNICODE_DATA_DIR}/DerivedNormalizationProps.txt)
add_custom_command(
  OUTPUT ${identifier_char_table_source}
  COMMAND Python3::Interpreter ${escapes_dir}/generate_identifier_chars.py
          ${escapes_dir}/identifier_standards.txt ${TOV_UNICODE_DATA_DIR} ${identifier_char_table_source}
  DEPENDS ${escapes_dir}/generate_identifier_chars.py ${escapes_dir}/identifier_standards.txt
          ${identifier_char_inputs}
  COMMENT "Generating the table of identifier characters"
  VERBATIM)

list(APPEND diagnostics_layer_sources
  ${unicode_name_tree_source}
  ${identifier_char_table_source}
  ${escapes_dir}/character_constants.cpp
  ${escapes_dir}/cpp_diagnostics.cpp
  ${escapes_dir}/escape_sequences.cpp
  ${escapes_dir}/identifier_characters.cpp
  ${escapes_dir}/string_interpretation.cpp
  ${escapes_dir}/unicode_names.cpp
  ${escapes_dir}/universal_characters.cpp)
