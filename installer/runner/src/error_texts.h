#pragma once

namespace runner {

struct FailureTexts {
    const char* summary;
    const char* details;
};

// What the error page says about a failure during each step.
const FailureTexts* failure_texts(int step);

}  // namespace runner
