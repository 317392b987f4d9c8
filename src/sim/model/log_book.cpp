#include "sim/model/log_book.h"

namespace tuckly::sim {

void LogBook::add(TimePoint time, std::string process, std::string message) {
    std::lock_guard lock(mutex_);
    lines_.push_back(LogLine{time, std::move(process), std::move(message)});
}

std::vector<LogLine> LogBook::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogBook::messagesFrom(const std::string& process) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    for (const auto& line : lines_) {
        if (line.process == process)
            messages.push_back(line.message);
    }
    return messages;
}

}  // namespace tuckly::sim
