#include "sim/model/activity_counters.h"

#include <mutex>

namespace tuckly::sim {

std::uint64_t ActivityCounts::wakeUps() const {
    return (*this)[Activity::timerFired] + (*this)[Activity::mainQueueTask] +
           (*this)[Activity::monitorCallback];
}

ActivityCounts& ActivityCounts::operator+=(const ActivityCounts& other) {
    for (std::size_t i = 0; i < kActivityKinds; ++i)
        values[i] += other.values[i];
    return *this;
}

ActivityCounts operator-(ActivityCounts later, const ActivityCounts& earlier) {
    for (std::size_t i = 0; i < kActivityKinds; ++i)
        later.values[i] -= earlier.values[i];
    return later;
}

ActivityCounts ProcessActivity::counts() const {
    ActivityCounts copy;
    for (std::size_t i = 0; i < kActivityKinds; ++i)
        copy.values[i] = counts_[i].load(std::memory_order_relaxed);
    return copy;
}

ProcessActivity& ActivityCounters::of(pid_t pid, std::string_view name, bool isTuckly) {
    {
        std::shared_lock lock(mutex_);
        if (auto found = byPid_.find(pid); found != byPid_.end())
            return *found->second;
    }
    std::unique_lock lock(mutex_);
    auto& record = byPid_[pid];
    if (!record)
        record = std::make_unique<ProcessActivity>(pid, std::string(name), isTuckly);
    return *record;
}

std::vector<ActivityCounters::Record> ActivityCounters::records() const {
    std::shared_lock lock(mutex_);
    std::vector<Record> list;
    list.reserve(byPid_.size());
    for (const auto& [pid, process] : byPid_)
        list.push_back({pid, process->name, process->isTuckly, process->counts()});
    return list;
}

ActivityCounters::Totals ActivityCounters::totals() const {
    Totals totals;
    for (const Record& record : records())
        (record.isTuckly ? totals.tuckly : totals.otherApps) += record.counts;
    return totals;
}

}  // namespace tuckly::sim
