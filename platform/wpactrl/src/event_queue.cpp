// The event channel: reading pending lines, keeping the filtered ones, and
// handing them out oldest first.
#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <sys/socket.h>

namespace {

// The event name after the "<N>" level prefix.
std::string_view event_name(std::string_view line)
{
    if (line.empty() || line.front() != '<')
        return line;
    size_t close = line.find('>');
    return close == std::string_view::npos ? line : line.substr(close + 1);
}

bool passes_filters(stralloc const& filters, std::string_view line)
{
    std::string_view name = event_name(line);
    for (size_t at = 0; at < filters.len;) {
        std::string_view filter(filters.s + at);
        if (name.substr(0, filter.size()) == filter)
            return true;
        at += filter.size() + 1;
    }
    return false;
}

// Forgets the lines already handed out once nothing unread is left.
void compact(wpactrl* a)
{
    if (a->datahead < a->data.len)
        return;
    a->data.len = 0;
    a->datahead = 0;
}

}  // namespace

extern "C" {

int wpactrl_update(wpactrl* a)
{
    if (a->fds[1] < 0) {
        errno = EBADF;
        return -1;
    }
    std::vector<char> buffer(WPACTRL_REPLY_MAX);
    int kept = 0;
    for (;;) {
        ssize_t got = recv(a->fds[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return kept;
            if (errno == EINTR)
                continue;
            return -1;
        }
        std::string_view line(buffer.data(), size_t(got));
        // A line cannot hold the NUL that ends it in the queue.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        if (!passes_filters(a->filters, line))
            continue;
        if (!stralloc_catb(&a->data, line.data(), line.size()) || !stralloc_0(&a->data))
            return -1;
        ++kept;
    }
}

char const* wpactrl_msg(wpactrl const* a) { return a->datahead < a->data.len ? a->data.s + a->datahead : nullptr; }

void wpactrl_ackmsg(wpactrl* a)
{
    if (a->datahead >= a->data.len)
        return;
    a->datahead += std::strlen(a->data.s + a->datahead) + 1;
    compact(a);
}

int wpactrl_filter_add(wpactrl* a, char const* event)
{
    return stralloc_catb(&a->filters, event, std::strlen(event) + 1);
}

int wpactrl_filter_remove(wpactrl* a, char const* event)
{
    std::string_view wanted(event);
    for (size_t at = 0; at < a->filters.len;) {
        std::string_view filter(a->filters.s + at);
        size_t next = at + filter.size() + 1;
        if (filter == wanted) {
            std::memmove(a->filters.s + at, a->filters.s + next, a->filters.len - next);
            a->filters.len -= next - at;
            return 1;
        }
        at = next;
    }
    return 0;
}

}  // extern "C"
