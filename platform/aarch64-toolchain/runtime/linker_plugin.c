/* The link-time-optimisation plug-in the driver hands to the linker; this
   toolchain does no link-time optimisation, and its linker drops the
   plug-in options. */
int linker_plugin_version(void) { return 0; }
