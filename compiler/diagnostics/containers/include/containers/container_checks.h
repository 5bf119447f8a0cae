// Failed consistency checks of the containers. The diagnostics install
// their internal-error routine as the handler; until then the default prints
// "internal compiler error: in FUNCTION, at FILE:LINE" and aborts.
#pragma once

using container_check_handler_fn = void (*)(const char* file, int line, const char* function);
extern container_check_handler_fn container_check_handler;

[[noreturn]] void container_check_failed(const char* file, int line, const char* function);
