#pragma once
// Submitting a new project for review ("?u=addshop"): a receive project from its sample SMS, or a
// send project from its content and target numbers. The checks before sending and the answer rule
// are the platform's; texts are GBK.
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>

namespace orvane {

enum class SubmissionType { None, Receive, Send };

struct SubmissionForm {
    SubmissionType type = SubmissionType::Receive;
    std::string typeText; // "收验证码" or "发验证码", as the type box shows it
    std::string name;
    std::string site;
    // Receive
    std::string sms;
    std::string featureText;
    std::string before;
    std::string after;
    // Send
    std::string content;
    std::string mobile;
    std::string unicom;
    std::string telecom;
};

// Why the form is not sent, in the order the checks run; the boxes have no icon.
FormCheck submissionRefusal(const SubmissionForm& form);

// The body's pairs in order; the receive form's feature text percent-encoded over UTF-8 with
// letters, digits, "-" and "." kept.
Params submissionParams(std::string_view account, const SubmissionForm& form);

// Both the success text and why it failed are shown, without an icon.
Outcome submissionOutcome(SubmissionType type, std::string_view answer);
Outcome submitProject(const PlatformClient& client, const SubmissionForm& form);

} // namespace orvane
