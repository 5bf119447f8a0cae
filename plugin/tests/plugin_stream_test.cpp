// The plug-in driven as a browser drives it, without a display: instances,
// the document stream, the start request and the reply stream.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "browser_host.h"
#include "vo_companion/plugin_instance.h"
#include "xvo/stream_buffer.h"

namespace {

const char* const kDocument = "# a Vo document\n"
                              "version=1\n"
                              "action=http://apps.example/start\n"
                              "ui=XUI\n";

class PluginStreams : public testing::Test {
protected:
    void SetUp() override
    {
        browser_ledger().reset();
        stream_.url = "http://pages.example/doc.xvo";
    }

    void TearDown() override
    {
        if (instance_.pdata)
            plugin_.destroy(&instance_, nullptr);
        EXPECT_TRUE(browser_ledger().live.empty()) << browser_ledger().live.size() << " allocations leaked";
        EXPECT_EQ(browser_ledger().bad_frees, 0);
    }

    NPError create(std::vector<std::string> names = {}, std::vector<std::string> values = {})
    {
        names_ = std::move(names);
        values_ = std::move(values);
        std::vector<char*> argn;
        std::vector<char*> argv;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            argn.push_back(names_[i].data());
            argv.push_back(values_[i].data());
        }
        char type[] = "application/x-vo";
        return plugin_.create(type, &instance_, NP_EMBED, static_cast<int16_t>(argn.size()), argn.data(), argv.data(),
                              nullptr);
    }

    PluginInstance& record() { return *static_cast<PluginInstance*>(instance_.pdata); }

    // Sends `chunks` as one stream and ends it with `reason`.
    NPError stream(const std::vector<std::string>& chunks, NPReason reason = NPRES_DONE)
    {
        NPStream s = stream_;
        uint16_t type = NP_NORMAL;
        EXPECT_EQ(plugin_.new_stream(&instance_, nullptr, &s, false, &type), NPERR_NO_ERROR);
        int32_t offset = 0;
        for (std::string chunk : chunks) {
            const int32_t length = static_cast<int32_t>(chunk.size());
            EXPECT_EQ(plugin_.write(&instance_, &s, offset, length, chunk.data()), length);
            offset += length;
        }
        return plugin_.destroy_stream(&instance_, &s, reason);
    }

    std::string reply(const std::vector<std::string>& chunks)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(stream(chunks), NPERR_NO_ERROR);
        return testing::internal::GetCapturedStderr();
    }

    const PluginEntryPoints& plugin_ = load_plugin();
    NPP_t instance_{};
    NPStream stream_{};
    std::vector<std::string> names_;
    std::vector<std::string> values_;
};

TEST_F(PluginStreams, AnswersTheBrowsersQuestions)
{
    EXPECT_STREQ(plugin_.get_mime_description(), "application/x-vo:xvo:Brisset Service");
    const char* text = "untouched";
    EXPECT_EQ(plugin_.get_value(nullptr, NPPVpluginNameString, &text), NPERR_NO_ERROR);
    EXPECT_STREQ(text, "VO Plug-in");
    EXPECT_EQ(plugin_.get_value(nullptr, NPPVpluginDescriptionString, &text), NPERR_NO_ERROR);
    EXPECT_STREQ(text, "Brisset Plug-in 1.0.4");
    text = "untouched";
    EXPECT_EQ(plugin_.get_value(nullptr, static_cast<NPPVariable>(3), &text), NPERR_GENERIC_ERROR);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(plugin_.get_java_class(), nullptr);
    EXPECT_EQ(plugin_.write_ready(nullptr, nullptr), 0x0FFFFFFF);

    NPPrint print{};
    print.mode = NP_FULL;
    print.print.fullPrint.pluginPrinted = true;
    plugin_.print(&instance_, &print);
    EXPECT_FALSE(print.print.fullPrint.pluginPrinted);
}

TEST_F(PluginStreams, NewInstanceCopiesTheEmbedAttributes)
{
    EXPECT_EQ(plugin_.create(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    ASSERT_EQ(create({"src", "width"}, {"doc.xvo", "300"}), NPERR_NO_ERROR);
    EXPECT_EQ(record().argc, 2);
    EXPECT_STREQ(record().argn[1], "width");
    EXPECT_STREQ(record().argv[1], "300");
    EXPECT_NE(record().argn[1], names_[1].data()) << "a copy, not the browser's text";
    EXPECT_EQ(record().state, LOADING);
    EXPECT_EQ(record().dont_reparent, VoUndef);
    EXPECT_EQ(record().query, nullptr);
    EXPECT_EQ(record().instance, &instance_);
}

TEST_F(PluginStreams, NoAttributesGiveNullArrays)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    EXPECT_EQ(record().argc, 0);
    EXPECT_EQ(record().argn, nullptr);
    EXPECT_EQ(record().argv, nullptr);
}

TEST_F(PluginStreams, OutOfMemoryWhileCopyingLeavesNothingBehind)
{
    for (long grant = 0; grant < 6; ++grant) {
        browser_ledger().reset();
        browser_ledger().fail_after = grant;
        EXPECT_EQ(create({"a", "b"}, {"1", "2"}), NPERR_OUT_OF_MEMORY_ERROR) << grant;
        EXPECT_TRUE(browser_ledger().live.empty()) << "leak after " << grant << " allocations";
        EXPECT_EQ(instance_.pdata, nullptr);
    }
    browser_ledger().reset();
}

TEST_F(PluginStreams, DocumentInChunksStartsTheApplication)
{
    ASSERT_EQ(create({"type", "width", "height"}, {"application/x-vo", "200", "100"}), NPERR_NO_ERROR);
    const std::string document = kDocument;
    testing::internal::CaptureStderr();
    EXPECT_EQ(stream({document.substr(0, 10), document.substr(10, 25), document.substr(35)}), NPERR_NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(browser_ledger().requested_urls.size(), 1u);
    const char* request = "http://apps.example/start?embedded=true&width=200&height=100&ui=%3A7";
    EXPECT_EQ(browser_ledger().requested_urls[0], request);
    EXPECT_STREQ(record().query, request);
    EXPECT_EQ(record().state, STARTING);
    EXPECT_EQ(record().parse_reply, 1);
    EXPECT_EQ(record().argc, 0) << "attribute copies freed with the document";

    EXPECT_EQ(reply({"0\nremote: started\n"}), "remote: started\n");
    EXPECT_EQ(record().status, 0);
    EXPECT_EQ(record().state, STARTING);
    EXPECT_EQ(record().parse_reply, 2);
}

TEST_F(PluginStreams, EmbedAttributesComeAfterTheDocument)
{
    ASSERT_EQ(create({"auto-start", "action"}, {"false", "http://other.example/go"}), NPERR_NO_ERROR);
    EXPECT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    EXPECT_EQ(record().state, WAITING) << "no automatic start";
    EXPECT_TRUE(browser_ledger().requested_urls.empty());
    EXPECT_STREQ(record().query, "http://other.example/go?embedded=true&ui=%3A7");
}

TEST_F(PluginStreams, SecondDocumentWhileWaitingReplacesTheRequest)
{
    ASSERT_EQ(create({"auto-start"}, {"false"}), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    ASSERT_EQ(record().state, WAITING);
    EXPECT_EQ(stream({"action=http://second.example/go\nauto-start=false\n"}), NPERR_NO_ERROR);
    EXPECT_STREQ(record().query, "http://second.example/go?embedded=true");
    // The ledger check at the end finds the first request freed.
}

TEST_F(PluginStreams, FailedReplyBringsTheStartButtonBack)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    EXPECT_EQ(reply({"3\nno such service\n"}), "VO Plug-in: Application failed to start properly\nno such service\n");
    EXPECT_EQ(record().status, 3);
    EXPECT_EQ(record().state, WAITING);
}

TEST_F(PluginStreams, ReplyWithoutStatusLineIsWrittenWhole)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    EXPECT_EQ(reply({"no status here", "\n1\nsecond chunk\n"}), "no status here\n1\nsecond chunk\n");
    EXPECT_EQ(record().status, 0);
    EXPECT_EQ(record().state, STARTING);
}

TEST_F(PluginStreams, StatusThatDoesNotFitIsAFailure)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    EXPECT_EQ(reply({"65536\n"}), "VO Plug-in: Application failed to start properly\n");
    EXPECT_NE(record().status, 0);
    EXPECT_EQ(record().state, WAITING);
}

TEST_F(PluginStreams, ControlCharactersInTheReplyAreMadeHarmless)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    EXPECT_EQ(reply({"0\nok\x1b]0;owned\x07\r\tdone\x7f\n"}), "ok^[]0;owned^G^M\tdone^?\n");
}

TEST_F(PluginStreams, SecondSetOfControlsAndBrokenUtf8AreShownAsBytes)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    ASSERT_EQ(stream({kDocument}), NPERR_NO_ERROR);
    struct Case {
        const char* sent;
        const char* shown;
    };
    const Case cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n"},
        {"\xc2\x9b"
         "31m\n",
         "\\xc2\\x9b"
         "31m\n"},                                       // CSI of the second set
        {"\xc2\x85\xc2\xa0\n", "\\xc2\\x85\xc2\xa0\n"},  // NEL; a no-break space stays
        {"\x9b"
         "2J\n",
         "\\x9b"
         "2J\n"},                                                   // a lone continuation byte
        {"\xc0\xaf\xed\xa0\x80\n", "\\xc0\\xaf\\xed\\xa0\\x80\n"},  // overlong, surrogate
        {"cut \xe2\x82", "cut \\xe2\\x82"},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases)
        plugin_.write(&instance_, &stream_, 0, static_cast<int32_t>(std::strlen(c.sent)), const_cast<char*>(c.sent));
    std::string expected;
    for (const Case& c : cases)
        expected += c.shown;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST_F(PluginStreams, DocumentErrorsAreReportedAndKeepLoading)
{
    struct Case {
        std::vector<std::string> attributes;
        std::vector<std::string> values;
        std::string document;
        std::string message;
    };
    const Case cases[] = {
        {{}, {}, "this is not a parameter file\n", "VO Plug-in: invalid file http://pages.example/doc.xvo\n"},
        {{}, {}, "action=http://a.example/\nembedded=perhaps\n", "VO Plug-in: invalid VO params\n"},
        {{"width"}, {"wide"}, kDocument, "VO Plug-in: invalid HTML params\n"},
        {{}, {}, "version=1\n", "VO Plug-in: failed to process params\n"},
    };
    for (const Case& c : cases) {
        browser_ledger().reset();
        ASSERT_EQ(create(c.attributes, c.values), NPERR_NO_ERROR);
        testing::internal::CaptureStderr();
        EXPECT_EQ(stream({c.document}), NPERR_GENERIC_ERROR);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(record().state, LOADING);
        EXPECT_EQ(record().argc, 0);
        EXPECT_TRUE(browser_ledger().requested_urls.empty());
        plugin_.destroy(&instance_, nullptr);
        EXPECT_TRUE(browser_ledger().live.empty()) << c.message;
    }
}

TEST_F(PluginStreams, EmptyDocumentStreamIsAnInvalidFile)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    testing::internal::CaptureStderr();
    EXPECT_EQ(stream({}), NPERR_GENERIC_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VO Plug-in: invalid file http://pages.example/doc.xvo\n");
}

TEST_F(PluginStreams, NetworkErrorPrintsNothingAndFreesTheAttributes)
{
    ASSERT_EQ(create({"a"}, {"1"}), NPERR_NO_ERROR);
    testing::internal::CaptureStderr();
    EXPECT_EQ(stream({"action=http://a.example/\n"}, NPRES_NETWORK_ERR), NPERR_GENERIC_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(record().argc, 0);
    EXPECT_EQ(record().state, LOADING);
}

TEST_F(PluginStreams, OversizedChunkIsRefusedBeforeAnythingIsRead)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    NPStream s = stream_;
    uint16_t type = NP_NORMAL;
    ASSERT_EQ(plugin_.new_stream(&instance_, nullptr, &s, false, &type), NPERR_NO_ERROR);
    char small[16] = "action=x\n";
    EXPECT_EQ(plugin_.write(&instance_, &s, 0, 9, small), 9);
    // Claims far more bytes than the buffer holds: must fail without reading.
    EXPECT_EQ(plugin_.write(&instance_, &s, 9, 0x0FFFFFFF, small), -1);
    EXPECT_EQ(plugin_.write(&instance_, &s, 9, -5, small), -1);
    auto* buffer = static_cast<VoStreamBuf*>(s.pdata);
    EXPECT_EQ(buffer->size, 10u);
    EXPECT_STREQ(buffer->buf, "action=x\n");
    testing::internal::CaptureStderr();
    plugin_.destroy_stream(&instance_, &s, NPRES_NETWORK_ERR);
    testing::internal::GetCapturedStderr();
}

TEST_F(PluginStreams, EntryPointsRefuseAMissingInstance)
{
    NPStream s{};
    EXPECT_EQ(plugin_.destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.new_stream(nullptr, nullptr, &s, false, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.destroy_stream(nullptr, &s, NPRES_DONE), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.write(nullptr, &s, 0, 7, nullptr), 7);
    NPP_t empty{};
    EXPECT_EQ(plugin_.destroy(&empty, nullptr), NPERR_NO_ERROR);
}

}  // namespace
