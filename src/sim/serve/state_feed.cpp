#include "sim/serve/state_feed.h"

#include "sim/script/script_session.h"

namespace tuckly::sim {

bool StateFeed::publish(OrderedJson state) {
    OrderedJson log = OrderedJson::array();
    if (auto found = state.find("log"); found != state.end()) {
        log = std::move(*found);
        state.erase(found);
    }
    const std::string full = toJsonLine(state);
    state.erase("time");
    const std::string comparable = toJsonLine(state);

    std::vector<std::string> lines;
    lines.reserve(log.size());
    for (const auto& line : log)
        lines.push_back(toJsonLine(line));

    {
        std::lock_guard lock(mutex_);
        const bool stateChanged = comparable != comparable_ || stateVersion_ == 0;
        if (!stateChanged && lines == logLines_)
            return false;
        ++version_;
        if (stateChanged) {
            ++stateVersion_;
            comparable_ = comparable;
            state_ = full;
        }
        logLines_ = std::move(lines);
    }
    changed_.notify_all();
    return true;
}

std::optional<StateFeed::Update> StateFeed::next(Cursor& cursor,
                                                 std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return closed_ || version_ != cursor.version; });
    // A closed feed still hands out what the stream has not seen: the last state published
    // before the close (the app ended, every item back) reaches every open page.
    if (version_ == cursor.version)
        return closed_ ? std::nullopt : std::optional<Update>(Update{});
    Update update;
    if (cursor.stateVersion != stateVersion_)
        update.state = state_;
    update.revision = stateVersion_;
    // A log that shrank belongs to a fresh machine: the stream starts its timeline again.
    if (cursor.logLines > logLines_.size())
        cursor.logLines = 0;
    update.newLogLines.assign(logLines_.begin() + static_cast<std::ptrdiff_t>(cursor.logLines),
                              logLines_.end());
    cursor.version = version_;
    cursor.stateVersion = stateVersion_;
    cursor.logLines = logLines_.size();
    return update;
}

void StateFeed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::uint64_t StateFeed::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

}  // namespace tuckly::sim
