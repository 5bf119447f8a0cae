#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "npapi/npapi.h"
#include "vo/vo_params.h"

namespace {

// Percent-encodes everything but unreserved URL characters.
std::string encoded(const char* text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (std::isalnum(*p) || std::strchr("-._~", *p)) {
            out += static_cast<char>(*p);
        } else {
            out += '%';
            out += hex[*p >> 4];
            out += hex[*p & 15];
        }
    }
    return out;
}

void append(std::string& query, const char* name, const std::string& value)
{
    query += query.find('?') == std::string::npos ? '?' : '&';
    query += name;
    query += '=';
    query += value;
}

const char* bool_text(VoBool value) { return value == VoTrue ? "true" : "false"; }

}  // namespace

char* VoBuildRequest(VoReturnParams* params)
{
    if (!params->action || !*params->action)
        return nullptr;
    std::string request = params->action;
    if (params->embedded != VoUndef)
        append(request, "embedded", bool_text(params->embedded));
    if (params->width > 0)
        append(request, "width", std::to_string(params->width));
    if (params->height > 0)
        append(request, "height", std::to_string(params->height));
    if (params->ui)
        append(request, "ui", encoded(params->ui));
    if (params->print)
        append(request, "print", encoded(params->print));
    if (params->x_ui_lbx != VoUndef)
        append(request, "x-ui-lbx", bool_text(params->x_ui_lbx));
    if (params->x_print_lbx != VoUndef)
        append(request, "x-print-lbx", bool_text(params->x_print_lbx));

    auto* copy = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(request.size() + 1)));
    if (copy)
        std::memcpy(copy, request.c_str(), request.size() + 1);
    return copy;
}

void VoFreeReturnParams(VoReturnParams* params)
{
    std::free(params->action);
    std::free(params->ui);
    std::free(params->print);
    std::free(params->x_ui_lbx_auth);
    std::free(params->x_print_lbx_auth);
    params->action = params->ui = params->print = params->x_ui_lbx_auth = params->x_print_lbx_auth = nullptr;
}
