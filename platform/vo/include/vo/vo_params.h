// Stand-in for the Vo protocol library: reads a Vo document's parameters and
// builds the request that starts the remote application.
//
// A document is a text of "name=value" lines; blank lines and lines starting
// with '#' are skipped. Parameter names are case-insensitive; names the
// library does not know (such as an embed element's "src" or "type") are
// ignored. The request is the "action" URL with the return parameters
// appended as a query.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    VoUndef = -1,
    VoFalse = 0,
    VoTrue = 1
} VoBool;
typedef enum {
    UI = 1,
    Print = 2,
    LASTService = 3
} VoService;
typedef enum {
    XUI = 1,
    LASTUIProtocol = 2
} VoUIProtocol;
typedef enum {
    XPrint = 1,
    LASTPrintProtocol = 2
} VoPrintProtocol;
typedef enum {
    MitMagicCookie1 = 1,
    LASTXAuthentication = 2
} VoXAuthentication;

typedef struct {
    short version;
    short revision;
    char* action;
    VoBool embedded;
    VoBool auto_start;
    int width;
    int height;
    char* app_group;
    VoService required_services[3];
    VoUIProtocol ui[2];
    VoPrintProtocol print[2];
    VoBool x_ui_input_method;
    char* x_ui_input_method_url;
    VoBool x_ui_lbx;
    VoBool x_print_lbx;
    VoXAuthentication x_auth[2];
    char* x_auth_data[2];
    VoXAuthentication x_ui_auth[2];
    char* x_ui_auth_data[2];
    VoXAuthentication x_print_auth[2];
    char* x_print_auth_data[2];
    VoXAuthentication x_ui_lbx_auth[2];
    char* x_ui_lbx_auth_data[2];
    VoXAuthentication x_print_lbx_auth[2];
    char* x_print_lbx_auth_data[2];
} VoParams;

typedef struct {
    VoBool embedded;
    int width;
    int height;
    char* action;
    char* ui;
    char* print;
    VoBool x_ui_lbx;
    char* x_ui_lbx_auth;
    VoBool x_print_lbx;
    char* x_print_lbx_auth;
} VoReturnParams;

// Splits `text` into `count` name/value pairs in two arrays allocated with
// NPN_MemAlloc, each text too. 0 on success; -1 for a null text or a line
// that is not "name=value".
int VoReadParams(const char* text, char*** names, char*** values, int* count);

// Sets every field to "not given".
void VoInitializeParams(VoParams* params);

// Adds the pairs to `params`; a known name with a value it cannot take is a
// failure (-1). `flags` is reserved and must be 0.
int VoParseParams(char** names, char** values, int count, VoParams* params, int flags);

// The start request, allocated with NPN_MemAlloc, or null without an action.
char* VoBuildRequest(VoReturnParams* params);

void VoFreeParams(VoParams* params);
void VoFreeReturnParams(VoReturnParams* params);

#ifdef __cplusplus
}
#endif
