#pragma once
// Keeps a BackgroundTask's command running while any copy of it lives (TaskRun::hold), so that a
// message box shown for a command's result counts as part of the command until it is closed.
#include <memory>

namespace orvane {

class TaskHold {
public:
    TaskHold() = default; // holds nothing
    // This copy stops keeping the command running. Release on the GUI thread or inside the work.
    void release() { ticket_.reset(); }
    bool holds() const { return ticket_ != nullptr; }

private:
    friend class TaskRun;
    explicit TaskHold(std::shared_ptr<const void> ticket) : ticket_(std::move(ticket)) {}
    std::shared_ptr<const void> ticket_;
};

} // namespace orvane
