// A PAM password module for the tests: it sends the prompts named in
// SCRIPTED_PAM_PLAN and records the answers in the file SCRIPTED_PAM_RECORD.
//
// The plan is a list of conversations separated by '|', each a list of
// messages separated by ',', each "style:text" (style as a number). The
// change succeeds when every conversation succeeded and every hidden prompt
// got the same answer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <security/pam_modules.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

struct Conversation {
    std::vector<pam_message> messages;
    std::vector<std::string> texts;
};

Conversation parse_conversation(const std::string& spec)
{
    Conversation conversation;
    const std::vector<std::string> items = split(spec, ',');
    for (const std::string& item : items)
        conversation.texts.push_back(item.substr(item.find(':') + 1));
    for (std::size_t i = 0; i < items.size(); ++i)
        conversation.messages.push_back({std::atoi(items[i].c_str()), conversation.texts[i].c_str()});
    return conversation;
}

int converse(pam_handle_t* pamh, const Conversation& conversation, FILE* record, std::vector<std::string>& hidden)
{
    const void* item = nullptr;
    if (pam_get_item(pamh, PAM_CONV, &item) != PAM_SUCCESS || !item)
        return PAM_CONV_ERR;
    const auto* conv = static_cast<const pam_conv*>(item);
    std::vector<const pam_message*> pointers;
    for (const pam_message& message : conversation.messages)
        pointers.push_back(&message);
    pam_response* answers = nullptr;
    const int result = conv->conv(static_cast<int>(pointers.size()), pointers.data(), &answers, conv->appdata_ptr);
    std::fprintf(record, "conv %d %s\n", result, answers ? "answers" : "null");
    if (result != PAM_SUCCESS || !answers)
        return result == PAM_SUCCESS ? PAM_CONV_ERR : result;
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        std::fprintf(record, "answer %d %s\n", answers[i].resp_retcode, answers[i].resp ? answers[i].resp : "(none)");
        if (conversation.messages[i].msg_style == PAM_PROMPT_ECHO_OFF && answers[i].resp)
            hidden.push_back(answers[i].resp);
        std::free(answers[i].resp);
    }
    std::free(answers);
    return PAM_SUCCESS;
}

}  // namespace

extern "C" int pam_sm_chauthtok(pam_handle_t* pamh, int flags, int, const char**)
{
    if (flags & PAM_PRELIM_CHECK)
        return PAM_SUCCESS;
    const char* plan = std::getenv("SCRIPTED_PAM_PLAN");
    const char* record_path = std::getenv("SCRIPTED_PAM_RECORD");
    if (!plan || !record_path)
        return PAM_SYSTEM_ERR;
    FILE* record = std::fopen(record_path, "a");
    if (!record)
        return PAM_SYSTEM_ERR;
    std::vector<std::string> hidden;
    int result = PAM_SUCCESS;
    for (const std::string& spec : split(plan, '|')) {
        if (converse(pamh, parse_conversation(spec), record, hidden) != PAM_SUCCESS) {
            result = PAM_AUTHTOK_ERR;
            break;
        }
    }
    for (const std::string& answer : hidden) {
        if (answer != hidden.front())
            result = PAM_AUTHTOK_ERR;
    }
    std::fclose(record);
    return result;
}
