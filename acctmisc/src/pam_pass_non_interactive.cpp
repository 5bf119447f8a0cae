// Non-interactive password change through PAM.
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <security/pam_appl.h>

#include "acct-tools/log.h"
#include "acctmisc/acctmisc.h"
#include "translate.h"

namespace {

// The caller's password while a change is under way; cleared afterwards.
const char* non_interactive_password = nullptr;

void wipe_and_free(char* text)
{
    if (!text)
        return;
    explicit_bzero(text, std::strlen(text));
    std::free(text);
}

void discard_answers(pam_response* answers, int count)
{
    for (int i = 0; i < count; ++i)
        wipe_and_free(answers[i].resp);
    std::free(answers);
}

// Flushed at once, so a failed write is seen here and not lost later.
bool relay(const char* text, FILE* stream)
{
    return text && std::fprintf(stream, "%s\n", text) >= 0 && std::fflush(stream) == 0;
}

// Answers one message; false on failure.
bool answer(const pam_message& message, pam_response& response)
{
    response.resp_retcode = 0;
    switch (message.msg_style) {
    case PAM_PROMPT_ECHO_OFF:
        response.resp = strdup(non_interactive_password);
        return response.resp != nullptr;
    case PAM_PROMPT_ECHO_ON:
        std::fprintf(log_get_logfd(), _("%s: PAM modules requesting echoing are not supported.\n"), log_get_progname());
        return false;
    case PAM_ERROR_MSG:
        return relay(message.msg, log_get_logfd());
    case PAM_TEXT_INFO:
        return relay(message.msg, stdout);
    default:
        std::fprintf(log_get_logfd(), _("%s: conversation type %d not supported.\n"), log_get_progname(),
                     message.msg_style);
        return false;
    }
}

int ni_conv(int num_msg, const pam_message** msg, pam_response** resp, void* /*appdata_ptr*/)
{
    assert(non_interactive_password != nullptr);
    if (num_msg <= 0)
        return PAM_CONV_ERR;
    auto* answers = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(num_msg), sizeof(pam_response)));
    if (!answers)
        return PAM_CONV_ERR;
    for (int i = 0; i < num_msg; ++i) {
        if (!answer(*msg[i], answers[i])) {
            discard_answers(answers, num_msg);
            *resp = nullptr;
            return PAM_CONV_ERR;
        }
    }
    *resp = answers;
    return PAM_SUCCESS;
}

const pam_conv non_interactive_pam_conv = {ni_conv, nullptr};

}  // namespace

int do_pam_passwd_non_interactive(const char* pam_service, const char* username, const char* password)
{
    pam_handle_t* pamh = nullptr;
    int ret = pam_start(pam_service, username, &non_interactive_pam_conv, &pamh);
    if (ret != PAM_SUCCESS) {
        std::fprintf(log_get_logfd(), _("%s: (user %s) pam_start failure %d\n"), log_get_progname(), username, ret);
        return 1;
    }

    non_interactive_password = password;
    ret = pam_chauthtok(pamh, 0);
    if (ret != PAM_SUCCESS) {
        std::fprintf(log_get_logfd(), _("%s: (user %s) pam_chauthtok() failed, error:\n%s\n"), log_get_progname(),
                     username, pam_strerror(pamh, ret));
    }
    non_interactive_password = nullptr;

    pam_end(pamh, PAM_SUCCESS);
    return ret == PAM_SUCCESS ? 0 : 1;
}
