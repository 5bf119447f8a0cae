/* Client side of the wireless daemon's control interface: a command channel
 * and an event channel on two datagram sockets connected to the daemon's
 * control socket, a queue of filtered event lines, exchanges that wait for an
 * event before a deadline, and the parser of the SCAN_RESULTS reply.
 *
 * Every call that waits takes the caller's current time as `stamp`. */
#ifndef WPACTRL_WPACTRL_H
#define WPACTRL_WPACTRL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#include <skalibs/genalloc.h>
#include <skalibs/stralloc.h>
#include <skalibs/tai.h>

typedef struct wpactrl_s wpactrl;
struct wpactrl_s {
    int fds[2];       /* [0] commands and their replies, [1] unsolicited events */
    tain timeout;     /* how long a command waits for its reply */
    stralloc filters; /* event names worth keeping, each NUL-terminated */
    stralloc data;    /* kept event lines, each NUL-terminated */
    size_t datahead;  /* start of the oldest unread line in data */
};
#define WPACTRL_ZERO                                                                                                   \
    {                                                                                                                  \
        {-1, -1}, TAIN_ZERO, STRALLOC_ZERO, STRALLOC_ZERO, 0                                                           \
    }

/* Results of wpactrl_command. */
enum {
    WPACTRL_OK = 0,
    WPACTRL_ERROR = -1,      /* system error, in errno */
    WPACTRL_FAIL = -2,       /* the daemon answered "FAIL" */
    WPACTRL_UNKNOWN = -3,    /* the daemon answered "UNKNOWN COMMAND" */
    WPACTRL_FAILBUSY = -4,   /* the daemon answered "FAIL-BUSY" */
    WPACTRL_UNEXPECTED = -5, /* any other answer */
};

/* The longest reply accepted; longer ones fail with EMSGSIZE. */
#define WPACTRL_REPLY_MAX 65536

/* Opens both channels to the control socket at `path` and attaches the event
 * channel; `timeout` (milliseconds) bounds each wait for a reply. 1 on
 * success, 0 with errno on failure. */
int wpactrl_start(wpactrl* a, char const* path, unsigned int timeout, tain const* stamp);
/* Closes the connection and frees its buffers; harmless on a closed one. */
void wpactrl_end(wpactrl* a);

/* Sends `command` and classifies the daemon's one-line answer. */
int wpactrl_command(wpactrl* a, char const* command, tain const* stamp);
/* Sends `command` and appends the whole reply to `reply`. 1 on success, 0 with
 * errno on failure (EMSGSIZE for a reply longer than WPACTRL_REPLY_MAX). */
int wpactrl_querysa(wpactrl* a, char const* command, stralloc* reply, tain const* stamp);

/* Reads every pending event line without waiting and keeps those whose name
 * (after the "<N>" level prefix) begins with a filter. The number of lines
 * kept, or -1 with errno when reading fails. */
int wpactrl_update(wpactrl* a);
/* The oldest kept event line, level prefix included, or null. */
char const* wpactrl_msg(wpactrl const* a);
/* Drops the oldest kept event line. */
void wpactrl_ackmsg(wpactrl* a);
/* Adds (1) or removes one copy (1 when found, else 0) of an event filter. */
int wpactrl_filter_add(wpactrl* a, char const* event);
int wpactrl_filter_remove(wpactrl* a, char const* event);

/* An exchange waits for its items' events in order and hands each to the
 * item's callback, whose 0 result fails the exchange. */
typedef int wpactrl_xchg_func(wpactrl* a, char const* event, size_t length, void* aux, tain* stamp);
typedef struct wpactrl_xchgitem_s wpactrl_xchgitem;
struct wpactrl_xchgitem_s {
    char const* filter;
    wpactrl_xchg_func* cb;
};
typedef struct wpactrl_xchg_s wpactrl_xchg;
struct wpactrl_xchg_s {
    wpactrl_xchgitem const* tab;
    unsigned int n;
    unsigned int i;
    tain deadline;
    void* aux;
};

void wpactrl_xchg_init(wpactrl_xchg* dt, wpactrl_xchgitem const* tab, unsigned int n, tain const* deadline, void* aux);
/* Starts waiting for the first item: 1, or 0 with errno. */
int wpactrl_xchg_start(wpactrl* a, wpactrl_xchg* dt);
/* Non-zero when the deadline has passed; the exchange is then abandoned. */
int wpactrl_xchg_timeout(wpactrl* a, wpactrl_xchg* dt, tain const* stamp);
/* Works through the kept event lines: 0 still waiting, 1 every item done,
 * -2 a callback failed, -1 with errno for an exchange not started. */
int wpactrl_xchg_event(wpactrl* a, wpactrl_xchg* dt, tain* stamp);

/* Adds and selects a network with the given (already quoted) name and
 * passphrase, or no passphrase for an open network. The network's id plus
 * one when the daemon accepted every request, 0 otherwise. */
unsigned int wpactrl_associate(wpactrl* a, char const* ssid, char const* psk, tain const* stamp);

/* One network of a SCAN_RESULTS reply. The flags ("[WPA2-PSK-CCMP][ESS]")
 * are stored without brackets, separated by NUL characters. */
typedef struct wpactrl_scanres_s wpactrl_scanres;
struct wpactrl_scanres_s {
    unsigned char bssid[6];
    uint32_t frequency;
    int32_t level;
    size_t flags_pos;
    size_t flags_len;
    size_t ssid_pos;
    size_t ssid_len;
};

/* Parses a SCAN_RESULTS reply into `results` (wpactrl_scanres records) and
 * their texts into `storage`. 1 on success, 0 with errno (EPROTO for a
 * malformed reply, ENOMEM) on failure. */
int wpactrl_scan_parse(char const* s, size_t len, genalloc* results, stralloc* storage);

#ifdef __cplusplus
}
#endif

#endif
