#pragma once

// The latest records of something that happens again and again (menus opened, alerts shown,
// presses delivered), each known by its number in the order it was added. Once more than
// `kept` are held the oldest are let go, as long as they are finished: a record that is still
// in use (an open menu whose tracking loop holds its number) stays, and so does everything
// after it. Records in use are the newest ones, so a long run holds about `kept` records.
// Not thread-safe: its owner locks.

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace tuckly::sim {

template <typename Record>
class RecentRecords {
  public:
    explicit RecentRecords(std::size_t kept) : kept_(kept) {}

    // Adds a record and returns its number; then lets the oldest finished ones go while more
    // than `kept` are held. isFinished(record) says whether nobody uses the record any more.
    template <typename Finished>
    std::size_t add(Record record, Finished isFinished) {
        records_.push_back(std::move(record));
        const std::size_t number = first_ + records_.size() - 1;
        while (records_.size() > kept_ && isFinished(records_.front())) {
            records_.pop_front();
            ++first_;
        }
        return number;
    }
    std::size_t add(Record record) {
        return add(std::move(record), [](const Record&) { return true; });
    }

    // The record with this number. Throws std::out_of_range for one never added or let go.
    Record& at(std::size_t number) { return records_.at(offsetOf(number)); }
    const Record& at(std::size_t number) const { return records_.at(offsetOf(number)); }

    // The number of the newest record that matches, if any.
    template <typename Predicate>
    std::optional<std::size_t> newestWhere(Predicate matches) const {
        for (std::size_t i = records_.size(); i-- > 0;) {
            if (matches(records_[i]))
                return first_ + i;
        }
        return std::nullopt;
    }

    // The records held, oldest first.
    const std::deque<Record>& records() const { return records_; }
    std::deque<Record>& records() { return records_; }

  private:
    std::size_t offsetOf(std::size_t number) const {
        if (number < first_)
            throw std::out_of_range("record " + std::to_string(number) + " was let go");
        return number - first_;
    }

    std::size_t kept_;
    std::deque<Record> records_;
    std::size_t first_ = 0;  // the number of records_.front()
};

}  // namespace tuckly::sim
