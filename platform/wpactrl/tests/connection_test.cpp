#include <wpactrl/fake_supplicant.h>
#include <wpactrl/wpactrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

class Connection : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wpactrl-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/wlan0";
        daemon = std::make_unique<FakeSupplicant>(path);
        tain_now_g();
    }
    void TearDown() override
    {
        wpactrl_end(&control);
        daemon.reset();
        rmdir(dir.c_str());
    }
    bool open() { return wpactrl_start(&control, path.c_str(), 2000, &STAMP) != 0; }
    // Waits until the event channel is readable, then reads it.
    int update()
    {
        pollfd readable{control.fds[1], POLLIN, 0};
        if (poll(&readable, 1, 2000) != 1)
            return -100;
        return wpactrl_update(&control);
    }

    std::string dir;
    std::string path;
    std::unique_ptr<FakeSupplicant> daemon;
    wpactrl control = WPACTRL_ZERO;
};

TEST_F(Connection, StartAttachesTheEventChannel)
{
    ASSERT_TRUE(open());
    EXPECT_GE(control.fds[0], 0);
    EXPECT_GE(control.fds[1], 0);
    EXPECT_TRUE(daemon->attached());
    EXPECT_EQ(daemon->commands(), std::vector<std::string>{"ATTACH"});
}

TEST_F(Connection, StartFailsWithoutDaemonAndEndIsHarmless)
{
    std::string missing = dir + "/wlan9";
    errno = 0;
    EXPECT_EQ(wpactrl_start(&control, missing.c_str(), 2000, &STAMP), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(control.fds[0], -1);
    EXPECT_EQ(control.fds[1], -1);
    wpactrl_end(&control);
    wpactrl_end(&control);
}

TEST_F(Connection, StartTimesOutWhenTheDaemonDoesNotAnswer)
{
    daemon->setReply("ATTACH", "");
    EXPECT_EQ(wpactrl_start(&control, path.c_str(), 100, &STAMP), 0);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(control.fds[1], -1);
}

TEST_F(Connection, CommandClassifiesTheAnswer)
{
    ASSERT_TRUE(open());
    const std::pair<const char*, int> cases[] = {
        {"OK\n", WPACTRL_OK},
        {"FAIL\n", WPACTRL_FAIL},
        {"FAIL-BUSY\n", WPACTRL_FAILBUSY},
        {"UNKNOWN COMMAND\n", WPACTRL_UNKNOWN},
        {"PONG\n", WPACTRL_UNEXPECTED},
    };
    for (auto [reply, result] : cases) {
        daemon->setReply("SCAN", reply);
        tain_now_g();
        EXPECT_EQ(wpactrl_command(&control, "SCAN", &STAMP), result) << reply;
    }
}

TEST_F(Connection, QueryKeepsTheWholeReplyAndRefusesAnOversizedOne)
{
    ASSERT_TRUE(open());
    std::string results = "bssid / frequency / signal level / flags / ssid\n";
    daemon->setReply("SCAN_RESULTS", results);
    stralloc reply = STRALLOC_ZERO;
    ASSERT_EQ(wpactrl_querysa(&control, "SCAN_RESULTS", &reply, &STAMP), 1);
    EXPECT_EQ(std::string(reply.s, reply.len), results);

    daemon->setReply("SCAN_RESULTS", std::string(WPACTRL_REPLY_MAX + 1, 'x'));
    reply.len = 0;
    errno = 0;
    EXPECT_EQ(wpactrl_querysa(&control, "SCAN_RESULTS", &reply, &STAMP), 0);
    EXPECT_EQ(errno, EMSGSIZE);
    stralloc_free(&reply);
}

TEST_F(Connection, UpdateKeepsOnlyFilteredEventsInOrder)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(wpactrl_filter_add(&control, "CTRL-EVENT-CONNECTED"));
    ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-SCAN-STARTED "));
    ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-CONNECTED - Connection to 00:11:22:33:44:55 completed"));
    ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-CONNECTED again\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(update(), 2);
    ASSERT_NE(wpactrl_msg(&control), nullptr);
    EXPECT_STREQ(wpactrl_msg(&control), "<3>CTRL-EVENT-CONNECTED - Connection to 00:11:22:33:44:55 completed");
    wpactrl_ackmsg(&control);
    EXPECT_STREQ(wpactrl_msg(&control), "<3>CTRL-EVENT-CONNECTED again");
    wpactrl_ackmsg(&control);
    EXPECT_EQ(wpactrl_msg(&control), nullptr);
    wpactrl_ackmsg(&control);

    EXPECT_EQ(wpactrl_filter_remove(&control, "CTRL-EVENT-CONNECTED"), 1);
    EXPECT_EQ(wpactrl_filter_remove(&control, "CTRL-EVENT-CONNECTED"), 0);
    ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-CONNECTED dropped"));
    EXPECT_EQ(update(), 0);
}

TEST_F(Connection, UpdateOnAClosedConnectionFails)
{
    EXPECT_EQ(wpactrl_update(&control), -1);
    EXPECT_EQ(errno, EBADF);
}

int results_seen = 0;
int callback_result = 1;

int count_results(wpactrl*, char const* event, size_t length, void* aux, tain*)
{
    EXPECT_EQ(std::string(event, length), "<3>CTRL-EVENT-SCAN-RESULTS ");
    ++*static_cast<int*>(aux);
    return callback_result;
}

TEST_F(Connection, ExchangeCallsBackOnItsEventOnly)
{
    ASSERT_TRUE(open());
    static const wpactrl_xchgitem item{"CTRL-EVENT-SCAN-RESULTS", &count_results};
    for (int result : {1, 0}) {
        callback_result = result;
        results_seen = 0;
        wpactrl_xchg exchange;
        tain span, deadline;
        tain_from_millisecs(&span, 15000);
        tain_add(&deadline, &STAMP, &span);
        wpactrl_xchg_init(&exchange, &item, 1, &deadline, &results_seen);
        ASSERT_EQ(wpactrl_xchg_start(&control, &exchange), 1);
        EXPECT_EQ(wpactrl_xchg_timeout(&control, &exchange, &STAMP), 0);
        EXPECT_EQ(wpactrl_xchg_event(&control, &exchange, &STAMP), 0);
        ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-SCAN-RESULTS "));
        ASSERT_EQ(update(), 1);
        EXPECT_EQ(wpactrl_xchg_event(&control, &exchange, &STAMP), result ? 1 : -2);
        EXPECT_EQ(results_seen, 1);
        EXPECT_EQ(wpactrl_msg(&control), nullptr);
        // Once finished, the exchange no longer keeps its events.
        ASSERT_TRUE(daemon->sendEvent("<3>CTRL-EVENT-SCAN-RESULTS "));
        EXPECT_EQ(update(), 0);
    }
}

TEST_F(Connection, ExchangeTimesOutAtItsDeadline)
{
    ASSERT_TRUE(open());
    static const wpactrl_xchgitem item{"CTRL-EVENT-SCAN-RESULTS", &count_results};
    wpactrl_xchg exchange;
    wpactrl_xchg_init(&exchange, &item, 1, &STAMP, nullptr);
    ASSERT_EQ(wpactrl_xchg_start(&control, &exchange), 1);
    tain later;
    tain_addsec(&later, &STAMP, 1);
    EXPECT_NE(wpactrl_xchg_timeout(&control, &exchange, &later), 0);
    EXPECT_EQ(wpactrl_xchg_event(&control, &exchange, &later), -1);
}

TEST_F(Connection, AssociateConfiguresAndSelectsTheNetwork)
{
    ASSERT_TRUE(open());
    daemon->setReply("ADD_NETWORK", "3\n");
    EXPECT_EQ(wpactrl_associate(&control, "\"Home\"", "\"secret\"", &STAMP), 4u);
    EXPECT_EQ(wpactrl_associate(&control, "\"Cafe\"", nullptr, &STAMP), 4u);
    std::vector<std::string> expected{
        "ATTACH",           "ADD_NETWORK", "SET_NETWORK 3 ssid \"Home\"", "SET_NETWORK 3 psk \"secret\"",
        "SELECT_NETWORK 3", "ADD_NETWORK", "SET_NETWORK 3 ssid \"Cafe\"", "SET_NETWORK 3 key_mgmt NONE",
        "SELECT_NETWORK 3"};
    EXPECT_EQ(daemon->commands(), expected);
}

TEST_F(Connection, AssociateFailsWhenAnyRequestIsRefused)
{
    ASSERT_TRUE(open());
    const std::pair<const char*, const char*> refusals[] = {
        {"ADD_NETWORK", "FAIL\n"},
        {"SET_NETWORK 0 psk", "FAIL\n"},
        {"SELECT_NETWORK", "FAIL\n"},
    };
    for (auto [command, reply] : refusals) {
        daemon->setReply(command, reply);
        EXPECT_EQ(wpactrl_associate(&control, "\"Home\"", "\"short\"", &STAMP), 0u) << command;
        daemon->setReply(command, command == std::string("ADD_NETWORK") ? "0\n" : "OK\n");
    }
}

}  // namespace
