/* Shows both built-ins that SOURCE_DATE_EPOCH can fix. */
const char *d = __DATE__, *t = __TIME__;
