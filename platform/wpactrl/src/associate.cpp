// Adding and selecting a network.
#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <string>

namespace {

// The id the daemon gave the new network, or -1.
long add_network(wpactrl* a, tain const* stamp)
{
    stralloc reply = STRALLOC_ZERO;
    long id = -1;
    if (wpactrl_querysa(a, "ADD_NETWORK", &reply, stamp)) {
        std::string text(reply.s, reply.len);
        size_t digits = text.find_first_not_of("0123456789");
        if (digits > 0 && digits != std::string::npos && text.substr(digits) == "\n" && digits < 10)
            id = std::stol(text.substr(0, digits));
    }
    stralloc_free(&reply);
    return id;
}

bool set_network(wpactrl* a, long id, char const* key, char const* value, tain const* stamp)
{
    std::string command = "SET_NETWORK " + std::to_string(id) + ' ' + key + ' ' + value;
    return wpactrl_command(a, command.c_str(), stamp) == WPACTRL_OK;
}

}  // namespace

extern "C" {

unsigned int wpactrl_associate(wpactrl* a, char const* ssid, char const* psk, tain const* stamp)
{
    long id = add_network(a, stamp);
    if (id < 0)
        return 0;
    bool configured = set_network(a, id, "ssid", ssid, stamp) &&
                      (psk ? set_network(a, id, "psk", psk, stamp) : set_network(a, id, "key_mgmt", "NONE", stamp));
    std::string select = "SELECT_NETWORK " + std::to_string(id);
    if (!configured || wpactrl_command(a, select.c_str(), stamp) != WPACTRL_OK)
        return 0;
    return unsigned(id) + 1;
}

}  // extern "C"
