/* End object of the aarch64 toolchain: the terminator of the unwind tables
   the start and user objects contribute. */
static const unsigned int eh_frame_end[1] __attribute__((section(".eh_frame"), aligned(4), used)) = {0};
