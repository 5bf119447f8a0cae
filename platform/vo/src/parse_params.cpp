#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "vo/vo_params.h"

namespace {

bool parse_bool(const char* text, VoBool* out)
{
    if (!strcasecmp(text, "true") || !strcasecmp(text, "yes") || !std::strcmp(text, "1")) {
        *out = VoTrue;
        return true;
    }
    if (!strcasecmp(text, "false") || !strcasecmp(text, "no") || !std::strcmp(text, "0")) {
        *out = VoFalse;
        return true;
    }
    return false;
}

bool parse_int(const char* text, long min, long max, long* out)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < min || value > max)
        return false;
    *out = value;
    return true;
}

bool replace_text(char** field, const char* text)
{
    char* copy = strdup(text);
    if (!copy)
        return false;
    std::free(*field);
    *field = copy;
    return true;
}

// "UI,Print" into the list of required services.
bool parse_services(const char* text, VoService services[3])
{
    std::string list = text;
    int count = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string name = list.substr(start, comma - start);
        start = comma + 1;
        if (count == 2)
            return false;
        if (!strcasecmp(name.c_str(), "UI"))
            services[count++] = UI;
        else if (!strcasecmp(name.c_str(), "Print"))
            services[count++] = Print;
        else
            return false;
    }
    services[count] = LASTService;
    return true;
}

bool parse_one(const char* name, const char* value, VoParams* params)
{
    long number = 0;
    if (!strcasecmp(name, "version")) {
        if (!parse_int(value, 0, 32767, &number))
            return false;
        params->version = static_cast<short>(number);
        return true;
    }
    if (!strcasecmp(name, "revision")) {
        if (!parse_int(value, 0, 32767, &number))
            return false;
        params->revision = static_cast<short>(number);
        return true;
    }
    if (!strcasecmp(name, "action"))
        return replace_text(&params->action, value);
    if (!strcasecmp(name, "app-group"))
        return replace_text(&params->app_group, value);
    if (!strcasecmp(name, "embedded"))
        return parse_bool(value, &params->embedded);
    if (!strcasecmp(name, "auto-start"))
        return parse_bool(value, &params->auto_start);
    if (!strcasecmp(name, "width") || !strcasecmp(name, "height")) {
        if (!parse_int(value, 0, 32767, &number))
            return false;
        (!strcasecmp(name, "width") ? params->width : params->height) = static_cast<int>(number);
        return true;
    }
    if (!strcasecmp(name, "required-services"))
        return parse_services(value, params->required_services);
    if (!strcasecmp(name, "ui")) {
        if (strcasecmp(value, "XUI"))
            return false;
        params->ui[0] = XUI;
        return true;
    }
    if (!strcasecmp(name, "print")) {
        if (strcasecmp(value, "XPrint"))
            return false;
        params->print[0] = XPrint;
        return true;
    }
    if (!strcasecmp(name, "x-ui-lbx"))
        return parse_bool(value, &params->x_ui_lbx);
    if (!strcasecmp(name, "x-print-lbx"))
        return parse_bool(value, &params->x_print_lbx);
    return true;  // not a Vo parameter
}

}  // namespace

void VoInitializeParams(VoParams* params)
{
    std::memset(params, 0, sizeof *params);
    params->embedded = VoUndef;
    params->auto_start = VoUndef;
    params->x_ui_input_method = VoUndef;
    params->x_ui_lbx = VoUndef;
    params->x_print_lbx = VoUndef;
    params->required_services[0] = LASTService;
    params->ui[0] = LASTUIProtocol;
    params->print[0] = LASTPrintProtocol;
}

int VoParseParams(char** names, char** values, int count, VoParams* params, int flags)
{
    if (flags != 0 || count < 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (!names[i] || !values[i] || !parse_one(names[i], values[i], params))
            return -1;
    }
    return 0;
}

void VoFreeParams(VoParams* params)
{
    std::free(params->action);
    std::free(params->app_group);
    std::free(params->x_ui_input_method_url);
    params->action = params->app_group = params->x_ui_input_method_url = nullptr;
}
