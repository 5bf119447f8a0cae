#include <wpactrl/wpactrl.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Parsed {
    genalloc results = GENALLOC_ZERO;
    stralloc storage = STRALLOC_ZERO;
    int status = 0;

    explicit Parsed(std::string_view reply) : status(wpactrl_scan_parse(reply.data(), reply.size(), &results, &storage))
    {
    }
    ~Parsed()
    {
        genalloc_free(wpactrl_scanres, &results);
        stralloc_free(&storage);
    }
    size_t count() const { return genalloc_len(wpactrl_scanres, &results); }
    const wpactrl_scanres& at(size_t i) const { return genalloc_s(wpactrl_scanres, &results)[i]; }
    std::string flags(size_t i) const { return std::string(storage.s + at(i).flags_pos, at(i).flags_len); }
    std::string ssid(size_t i) const { return std::string(storage.s + at(i).ssid_pos, at(i).ssid_len); }
};

const char header[] = "bssid / frequency / signal level / flags / ssid\n";

TEST(ScanParse, ReadsEveryFieldOfEachLine)
{
    Parsed parsed(std::string(header) + "0a:1B:2c:3D:4e:ff\t2412\t-40\t[WPA2-PSK-CCMP][ESS]\tHome net\n"
                                        "00:00:00:00:00:01\t5180\t-91\t\t\\x00\\x00\n");
    ASSERT_EQ(parsed.status, 1);
    ASSERT_EQ(parsed.count(), 2u);
    const unsigned char bssid[6] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0xff};
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(parsed.at(0).bssid), 6),
              std::string_view(reinterpret_cast<const char*>(bssid), 6));
    EXPECT_EQ(parsed.at(0).frequency, 2412u);
    EXPECT_EQ(parsed.at(0).level, -40);
    EXPECT_EQ(parsed.flags(0), std::string("WPA2-PSK-CCMP\0ESS", 17));
    EXPECT_EQ(parsed.ssid(0), "Home net");
    EXPECT_EQ(parsed.at(1).frequency, 5180u);
    EXPECT_EQ(parsed.at(1).level, -91);
    EXPECT_EQ(parsed.flags(1), "");
    EXPECT_EQ(parsed.ssid(1), "\\x00\\x00");
}

TEST(ScanParse, NameKeepsItsTabsAndMayBeEmpty)
{
    Parsed parsed(std::string(header) + "00:11:22:33:44:55\t2437\t-60\t[ESS]\ta\tb\n" +
                  "00:11:22:33:44:56\t2437\t-60\t[ESS]\t\n");
    ASSERT_EQ(parsed.status, 1);
    ASSERT_EQ(parsed.count(), 2u);
    EXPECT_EQ(parsed.ssid(0), "a\tb");
    EXPECT_EQ(parsed.ssid(1), "");
}

TEST(ScanParse, HeaderAloneGivesNoNetworks)
{
    Parsed parsed(header);
    EXPECT_EQ(parsed.status, 1);
    EXPECT_EQ(parsed.count(), 0u);
}

TEST(ScanParse, MalformedRepliesFailWithEproto)
{
    const char* cases[] = {
        "",
        "no header line",
        "bssid\n00:11:22:33:44:55\t2412\t-40\t[ESS]\tunterminated",
        "bssid\n00:11:22:33:44\t2412\t-40\t[ESS]\tx\n",
        "bssid\n00:11:22:33:44:5g\t2412\t-40\t[ESS]\tx\n",
        "bssid\n00-11-22-33-44-55\t2412\t-40\t[ESS]\tx\n",
        "bssid\n00:11:22:33:44:55\t24x2\t-40\t[ESS]\tx\n",
        "bssid\n00:11:22:33:44:55\t-1\t-40\t[ESS]\tx\n",
        "bssid\n00:11:22:33:44:55\t2412\tloud\t[ESS]\tx\n",
        "bssid\n00:11:22:33:44:55\t2412\t-40\tESS\tx\n",
        "bssid\n00:11:22:33:44:55\t2412\t-40\t[ESS\tx\n",
        "bssid\n00:11:22:33:44:55\t2412\n",
    };
    for (const char* reply : cases) {
        Parsed parsed(reply);
        EXPECT_EQ(parsed.status, 0) << reply;
        EXPECT_EQ(errno, EPROTO) << reply;
    }
}

}  // namespace
