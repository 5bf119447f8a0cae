/* Start object of the aarch64 toolchain: the handle that identifies this
   module to the C library's exit-time callbacks. */
void* __dso_handle __attribute__((visibility("hidden"))) =
#ifdef CRT_SHARED
    &__dso_handle;
#else
    0;
#endif
