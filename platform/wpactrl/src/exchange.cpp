// Exchanges: waiting for a sequence of events before a deadline.
#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <cstring>

namespace {

bool begins_with_event(char const* line, char const* filter)
{
    char const* name = line;
    if (*name == '<') {
        char const* close = std::strchr(name, '>');
        if (close)
            name = close + 1;
    }
    return std::strncmp(name, filter, std::strlen(filter)) == 0;
}

bool waiting(wpactrl_xchg const* dt) { return dt->tab && dt->i < dt->n; }

void stop_waiting(wpactrl* a, wpactrl_xchg* dt)
{
    if (waiting(dt))
        wpactrl_filter_remove(a, dt->tab[dt->i].filter);
    dt->i = dt->n;
}

}  // namespace

extern "C" {

void wpactrl_xchg_init(wpactrl_xchg* dt, wpactrl_xchgitem const* tab, unsigned int n, tain const* deadline, void* aux)
{
    dt->tab = tab;
    dt->n = n;
    dt->i = n;
    dt->deadline = *deadline;
    dt->aux = aux;
}

int wpactrl_xchg_start(wpactrl* a, wpactrl_xchg* dt)
{
    if (!dt->tab || !dt->n) {
        errno = EINVAL;
        return 0;
    }
    if (a->fds[1] < 0) {
        errno = EBADF;
        return 0;
    }
    dt->i = 0;
    return wpactrl_filter_add(a, dt->tab[0].filter);
}

int wpactrl_xchg_timeout(wpactrl* a, wpactrl_xchg* dt, tain const* stamp)
{
    if (tain_less(stamp, &dt->deadline))
        return 0;
    stop_waiting(a, dt);
    return 1;
}

int wpactrl_xchg_event(wpactrl* a, wpactrl_xchg* dt, tain* stamp)
{
    if (!waiting(dt)) {
        errno = EINVAL;
        return -1;
    }
    while (char const* line = wpactrl_msg(a)) {
        wpactrl_xchgitem const& item = dt->tab[dt->i];
        if (!begins_with_event(line, item.filter)) {
            wpactrl_ackmsg(a);
            continue;
        }
        // The callback may read and acknowledge further lines; it sees its
        // event after the line has left the queue.
        stralloc event = STRALLOC_ZERO;
        if (!stralloc_cats(&event, line) || !stralloc_0(&event)) {
            stralloc_free(&event);
            return -1;
        }
        wpactrl_ackmsg(a);
        int accepted = item.cb(a, event.s, event.len - 1, dt->aux, stamp);
        stralloc_free(&event);
        if (!accepted) {
            stop_waiting(a, dt);
            return -2;
        }
        wpactrl_filter_remove(a, item.filter);
        if (++dt->i == dt->n)
            return 1;
        if (!wpactrl_filter_add(a, dt->tab[dt->i].filter))
            return -1;
    }
    return 0;
}

}  // extern "C"
