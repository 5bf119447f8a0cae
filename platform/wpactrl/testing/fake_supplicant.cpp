#include <wpactrl/fake_supplicant.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

FakeSupplicant::FakeSupplicant(std::string path) : path_(std::move(path))
{
    replies_["ADD_NETWORK"] = "0\n";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path)
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "control socket path");
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    unlink(path_.c_str());
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        fail("socket");
    int big = 1 << 20;
    if (setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &big, sizeof big) < 0)
        fail("setsockopt");
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
        fail("bind");
    if (pipe2(stop_pipe_, O_CLOEXEC) < 0)
        fail("pipe2");
    thread_ = std::thread([this] { serve(); });
}

FakeSupplicant::~FakeSupplicant()
{
    if (write(stop_pipe_[1], "x", 1) != 1)
        std::terminate();
    thread_.join();
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
    close(fd_);
    unlink(path_.c_str());
}

void FakeSupplicant::setReply(const std::string& command, const std::string& reply)
{
    std::lock_guard lock(mutex_);
    replies_[command] = reply;
}

bool FakeSupplicant::sendEvent(const std::string& line)
{
    std::lock_guard lock(mutex_);
    if (event_peer_.empty())
        return false;
    return sendto(fd_, line.data(), line.size(), 0, reinterpret_cast<sockaddr*>(event_peer_.data()),
                  socklen_t(event_peer_.size())) == ssize_t(line.size());
}

std::vector<std::string> FakeSupplicant::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

bool FakeSupplicant::attached() const
{
    std::lock_guard lock(mutex_);
    return !event_peer_.empty();
}

std::string FakeSupplicant::replyTo(const std::string& command) const
{
    const std::string* best = nullptr;
    size_t best_length = 0;
    for (const auto& [prefix, reply] : replies_) {
        if (command.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() >= best_length)) {
            best = &reply;
            best_length = prefix.size();
        }
    }
    return best ? *best : std::string("OK\n");
}

void FakeSupplicant::serve()
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        pollfd watched[2] = {{fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents)
            return;
        sockaddr_un peer{};
        socklen_t peer_length = sizeof peer;
        ssize_t got = recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &peer_length);
        if (got < 0)
            continue;
        std::string command(buffer.data(), size_t(got));
        std::string reply;
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(command);
            if (command == "ATTACH") {
                auto* raw = reinterpret_cast<char*>(&peer);
                event_peer_.assign(raw, raw + peer_length);
            }
            reply = command == "ATTACH" && !replies_.count("ATTACH") ? std::string("OK\n") : replyTo(command);
        }
        if (reply.empty())
            continue;
        if (sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer), peer_length) < 0)
            continue;
    }
}
