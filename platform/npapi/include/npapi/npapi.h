// The browser plug-in interface as the remote-activation plug-in uses it:
// the types and values passed between browser and plug-in, the entry points
// a plug-in provides and the browser calls it makes. The browser provides
// the NPN_ calls; a plug-in object leaves them undefined and they bind to
// the browser's when the object is loaded.
#pragma once

#include <X11/Xlib.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char NPBool;
typedef int16_t NPError;
typedef int16_t NPReason;
typedef char* NPMIMEType;

enum {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
};

// How a stream ended.
enum {
    NPRES_DONE = 0,
    NPRES_NETWORK_ERR = 1,
    NPRES_USER_BREAK = 2
};

// Display modes of an instance.
enum {
    NP_EMBED = 1,
    NP_FULL = 2
};

// How the browser asks for a stream's data.
enum {
    NP_NORMAL = 1,
    NP_SEEK = 2,
    NP_ASFILE = 3,
    NP_ASFILEONLY = 4
};

typedef enum {
    NPPVpluginNameString = 1,
    NPPVpluginDescriptionString = 2
} NPPVariable;

// One embedded document: the plug-in keeps its record in pdata.
typedef struct _NPP {
    void* pdata;
    void* ndata;
} NPP_t;
typedef NPP_t* NPP;

typedef struct _NPStream {
    void* pdata;  // the plug-in's
    void* ndata;  // the browser's
    const char* url;
    uint32_t end;
    uint32_t lastmodified;
    void* notifyData;
} NPStream;

typedef struct _NPSavedData {
    int32_t len;
    void* buf;
} NPSavedData;

// The X details of the window the browser gives an instance.
typedef struct {
    int32_t type;
    Display* display;
    Visual* visual;
    Colormap colormap;
    unsigned int depth;
} NPSetWindowCallbackStruct;

typedef struct _NPWindow {
    void* window;  // an X window id
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    void* ws_info;  // NPSetWindowCallbackStruct
} NPWindow;

typedef struct _NPFullPrint {
    NPBool pluginPrinted;
    NPBool printOne;
    void* platformPrint;
} NPFullPrint;

typedef struct _NPEmbedPrint {
    NPWindow window;
    void* platformPrint;
} NPEmbedPrint;

typedef struct _NPPrint {
    uint16_t mode;  // NP_EMBED or NP_FULL
    union {
        NPFullPrint fullPrint;
        NPEmbedPrint embedPrint;
    } print;
} NPPrint;

// Provided by the plug-in.
const char* NPP_GetMIMEDescription(void);
NPError NPP_GetValue(void* future, NPPVariable variable, void* value);
void* NPP_GetJavaClass(void);
NPError NPP_New(NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char* argn[], char* argv[],
                NPSavedData* saved);
NPError NPP_Destroy(NPP instance, NPSavedData** save);
NPError NPP_SetWindow(NPP instance, NPWindow* window);
NPError NPP_NewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* stype);
int32_t NPP_WriteReady(NPP instance, NPStream* stream);
int32_t NPP_Write(NPP instance, NPStream* stream, int32_t offset, int32_t len, void* buffer);
NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason);
void NPP_StreamAsFile(NPP instance, NPStream* stream, const char* fname);
void NPP_Print(NPP instance, NPPrint* platformPrint);

// Provided by the browser.
void* NPN_MemAlloc(uint32_t size);
void NPN_MemFree(void* ptr);
NPError NPN_GetURL(NPP instance, const char* url, const char* target);

#ifdef __cplusplus
}
#endif
