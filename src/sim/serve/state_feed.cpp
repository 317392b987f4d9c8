#include "sim/serve/state_feed.h"

#include <algorithm>

#include "sim/script/script_session.h"

namespace tuckly::sim {

namespace {

bool isTrue(const OrderedJson& state, const char* key) {
    const auto found = state.find(key);
    return found != state.end() && found->is_boolean() && found->get<bool>();
}

// The app hides and the system has not answered yet: the restriction is not in force and the
// bar still shows every item. The system answers within its activation delay. An item back
// for a moment after a pick, or the clock's lift, drops the restriction on purpose: settled.
bool hidingOnItsWay(const OrderedJson& state) {
    const auto restriction = state.find("restriction");
    const auto revealed = state.find("temporarilyShown");
    if (!isTrue(state, "isHidden") || isTrue(state, "liftedForClock") ||
        (revealed != state.end() && !revealed->is_null()) || restriction == state.end() ||
        !restriction->is_object())
        return false;
    return restriction->value("available", false) && !restriction->value("active", true);
}

}  // namespace

StateFeed::StateFeed(std::chrono::milliseconds longestHold) : longestHold_(longestHold) {}

bool StateFeed::publish(OrderedJson state) {
    const bool onItsWay = hidingOnItsWay(state);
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
        const bool hold = stateChanged && onItsWay;
        if (hold) {
            // The first moment it was on its way counts, not the last: a change that stays
            // on its way goes out after longestHold however often the loop settles meanwhile.
            const auto until =
                held_ ? held_->until : std::chrono::steady_clock::now() + longestHold_;
            held_ = Held{comparable, full, until};
        } else {
            // Settled, or back where the pages already are: what was on its way never shows.
            held_.reset();
        }
        const bool logChanged = lines != logLines_;
        if (logChanged || (stateChanged && !hold))
            ++version_;
        if (stateChanged && !hold) {
            ++stateVersion_;
            comparable_ = comparable;
            state_ = full;
        }
        logLines_ = std::move(lines);
        if (!logChanged && !stateChanged)
            return false;
    }
    // Waiting streams wake for a new version, and for a held state to set their alarm by it.
    changed_.notify_all();
    return true;
}

void StateFeed::releaseHeld() {
    if (!held_)
        return;
    ++version_;
    ++stateVersion_;
    comparable_ = std::move(held_->comparable);
    state_ = std::move(held_->state);
    held_.reset();
}

std::optional<StateFeed::Update> StateFeed::next(Cursor& cursor,
                                                 std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (held_ && (closed_ || std::chrono::steady_clock::now() >= held_->until))
            releaseHeld();
        if (closed_ || version_ != cursor.version)
            break;
        const auto wakeUp = held_ ? std::min(deadline, held_->until) : deadline;
        if (changed_.wait_until(lock, wakeUp) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            if (held_ && std::chrono::steady_clock::now() >= held_->until)
                releaseHeld();
            break;
        }
    }
    // A closed feed still hands out what the stream has not seen: the last state published
    // before the close (the app ended, every item back) reaches every open page.
    if (version_ == cursor.version)
        return closed_ ? std::nullopt : std::optional<Update>(Update{});
    Update update;
    if (cursor.stateVersion != stateVersion_)
        update.state = state_;
    update.revision = stateVersion_;
    if (cursor.openStreams != openStreams_)
        update.openStreams = openStreams_;
    // A log that shrank belongs to a fresh machine: the stream starts its timeline again.
    if (cursor.logLines > logLines_.size())
        cursor.logLines = 0;
    update.newLogLines.assign(logLines_.begin() + static_cast<std::ptrdiff_t>(cursor.logLines),
                              logLines_.end());
    cursor.version = version_;
    cursor.stateVersion = stateVersion_;
    cursor.logLines = logLines_.size();
    cursor.openStreams = openStreams_;
    return update;
}

void StateFeed::streamOpened() {
    {
        std::lock_guard lock(mutex_);
        ++openStreams_;
        ++version_;
    }
    changed_.notify_all();
}

void StateFeed::streamEnded() {
    {
        std::lock_guard lock(mutex_);
        if (openStreams_ == 0)
            return;
        --openStreams_;
        ++version_;
    }
    changed_.notify_all();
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
