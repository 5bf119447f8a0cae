// The non-interactive password change against the real PAM library, with
// the PAM configuration redirected to the test's own service files.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "acct-tools/log.h"
#include "acctmisc/acctmisc.h"
#include "sanitizer/leaks_not_checked.h"

namespace {

std::vector<std::string> wiped_texts;

}  // namespace

// Sees every wipe the library asks for; still wipes.
extern "C" void explicit_bzero(void* buffer, size_t length)
{
    wiped_texts.emplace_back(static_cast<const char*>(buffer), length);
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(buffer);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = 0;
}

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PamChange : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("PAM_WRAPPER"))
            GTEST_SKIP() << "needs the PAM wrapper preloaded (run through ctest)";
        char pattern[] = "/tmp/pam-change.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        record_ = dir_ + "/record";
        setenv("SCRIPTED_PAM_RECORD", record_.c_str(), 1);
        log_ = std::tmpfile();
        log_set_logfd(log_);
        log_set_progname("chpasswd");
        wiped_texts.clear();
    }
    void TearDown() override
    {
        if (log_)
            std::fclose(log_);
        log_set_logfd(stderr);
        if (!dir_.empty())
            std::system(("rm -rf " + dir_).c_str());
    }

    std::string log_text()
    {
        std::fflush(log_);
        std::rewind(log_);
        std::string text;
        char chunk[512];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, log_)) > 0)
            text.append(chunk, got);
        return text;
    }

    int change(const char* plan, const char* service = "acctmisc-test")
    {
        setenv("SCRIPTED_PAM_PLAN", plan, 1);
        return do_pam_passwd_non_interactive(service, "alice", "s3cret pass");
    }

    std::string dir_;
    std::string record_;
    FILE* log_ = nullptr;
};

TEST_F(PamChange, NewAndRetypeGetTheSamePassword)
{
    EXPECT_EQ(change("1:New password: |1:Retype new password: "), 0);
    EXPECT_EQ(slurp(record_), "conv 0 answers\nanswer 0 s3cret pass\nconv 0 answers\nanswer 0 s3cret pass\n");
    EXPECT_EQ(log_text(), "");
}

TEST_F(PamChange, InformationGoesToStandardOutputAndThePromptIsAnswered)
{
    testing::internal::CaptureStdout();
    const int status = change("4:Changing password for alice.,1:Password: ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Changing password for alice.\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(slurp(record_), "conv 0 answers\nanswer 0 (none)\nanswer 0 s3cret pass\n");
}

TEST_F(PamChange, ErrorMessagesGoToTheLogStream)
{
    EXPECT_EQ(change("3:Weak password but accepted.,1:Password: "), 0);
    EXPECT_EQ(log_text(), "Weak password but accepted.\n");
}

TEST_F(PamChange, EchoingPromptFailsAndWipesTheHiddenAnswer)
{
    EXPECT_EQ(change("1:Password: ,2:Login: "), 1);
    EXPECT_EQ(slurp(record_), "conv 19 null\n");
    const std::string log = log_text();
    EXPECT_NE(log.find("chpasswd: PAM modules requesting echoing are not supported.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("chpasswd: (user alice) pam_chauthtok() failed, error:\n"), std::string::npos) << log;
    ASSERT_EQ(wiped_texts.size(), 1u);
    EXPECT_EQ(wiped_texts[0], "s3cret pass");
}

TEST_F(PamChange, RelayedMessageThatCannotBeWrittenFailsTheConversation)
{
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    log_set_logfd(full);
    EXPECT_EQ(change("3:Weak password.,1:Password: "), 1) << "error message to the log stream";
    log_set_logfd(log_);
    std::fclose(full);
    EXPECT_EQ(slurp(record_), "conv 19 null\n");

    std::fflush(stdout);
    const int saved_stdout = dup(STDOUT_FILENO);
    const int full_fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(full_fd, 0);
    ASSERT_EQ(dup2(full_fd, STDOUT_FILENO), STDOUT_FILENO);
    const int status = change("4:Changing password.,1:Password: ");
    std::clearerr(stdout);
    dup2(saved_stdout, STDOUT_FILENO);
    close(saved_stdout);
    close(full_fd);
    EXPECT_EQ(status, 1) << "information message to standard output";
}

TEST_F(PamChange, UnknownConversationStyleFails)
{
    EXPECT_EQ(change("7:Tell me a secret"), 1);
    EXPECT_NE(log_text().find("chpasswd: conversation type 7 not supported.\n"), std::string::npos);
}

TEST_F(PamChange, FailingStartReportsAndReturnsOne)
{
    // When it cannot read the service's configuration, the PAM library
    // leaks what it had read and hands back no handle to end.
    const LeaksNotChecked library_leak;
    EXPECT_EQ(change("1:Password: ", "acctmisc-no-such-service"), 1);
    const std::string log = log_text();
    EXPECT_EQ(log.rfind("chpasswd: (user alice) pam_start failure ", 0), 0u) << log;
    EXPECT_EQ(slurp(record_), "") << "the module must not have run";
}

}  // namespace
