/* Reads the file built-ins one level down, where __BASE_FILE__ still names the main file. */
int inc_level = __INCLUDE_LEVEL__;
const char *inc_file = __FILE__, *inc_name = __FILE_NAME__, *inc_base = __BASE_FILE__;
