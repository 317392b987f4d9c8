#include "sim/script/script_session.h"

#include <deque>
#include <istream>
#include <mutex>
#include <ostream>

#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/runloop/real_run_loop.h"
#include "sim/script/strict_json.h"

namespace tuckly::sim {

using nlohmann::json;

namespace {

// The process name of the session's own lines in the system log.
constexpr const char* kScriptProcessName = "tuckly-sim";

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string knownNames(const std::vector<CommandEntry>& commands) {
    std::string names;
    for (const auto& command : commands)
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

}  // namespace

// The commands submitted in real time and not yet carried out. It outlives the session in the
// tasks that carry them out, which then find it closed and do nothing.
struct ScriptSession::Inbox {
    struct Entry {
        std::string line;
        AnswerSink answer;
        std::function<void()> task;  // main-thread work in place of a command
    };
    std::mutex mutex;
    std::deque<Entry> entries;
    bool closed = false;

    // Answers every entry left with an error; later submissions are answered so at once.
    void close() {
        std::deque<Entry> left;
        {
            std::lock_guard lock(mutex);
            closed = true;
            left.swap(entries);
        }
        for (auto& entry : left) {
            if (entry.answer)
                entry.answer(endedAnswer());
        }
    }

    static OrderedJson endedAnswer() {
        return OrderedJson{{"ok", false}, {"error", "the session has ended"}};
    }
};

std::string toJsonLine(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

ScriptSession::LineSource linesFrom(std::istream& in) {
    return [&in]() -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line))
            return std::nullopt;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    };
}

ScriptSession::AnswerSink jsonLinesTo(std::ostream& out) {
    return [&out](const OrderedJson& answer) { out << toJsonLine(answer) << '\n' << std::flush; };
}

ScriptSession::ScriptSession(MockRunLoop& loop, Machine& machine, LineSource input,
                             AnswerSink output, const std::vector<CommandEntry>& commands)
    : mockLoop_(&loop),
      machine_(machine),
      input_(std::move(input)),
      output_(std::move(output)),
      commands_(commands) {
    mockLoop_->setIdleHandler([this] { return onIdle(); });
}

ScriptSession::ScriptSession(RealRunLoop& loop, Machine& machine,
                             const std::vector<CommandEntry>& commands)
    : realLoop_(&loop), machine_(machine), commands_(commands), inbox_(std::make_shared<Inbox>()) {
    realLoop_->setIdleHandler([this] { onRealTimeIdle(); });
}

ScriptSession::~ScriptSession() {
    if (mockLoop_)
        mockLoop_->setIdleHandler(nullptr);
    if (realLoop_) {
        realLoop_->setIdleHandler(nullptr);
        inbox_->close();
    }
}

RunLoop& ScriptSession::runLoop() {
    if (mockLoop_)
        return *mockLoop_;
    return *realLoop_;
}

MockRunLoop& ScriptSession::loop() {
    if (!mockLoop_)
        throw CommandFailure("the simulator runs in real time here: time moves by itself");
    return *mockLoop_;
}

void ScriptSession::run() {
    if (mockLoop_) {
        // Returns once the idle handler has nothing left to read or to end.
        mockLoop_->runUntil(LoopMode::defaultMode, [] { return false; });
        return;
    }
    realLoop_->runUntil(LoopMode::defaultMode, [this] { return inputEnded_ && !current_; });
    inbox_->close();
    // The loop returns as soon as the app has ended, before it went idle again: one last look
    // sees the machine as the app left it.
    if (idleObserver_)
        idleObserver_();
}

void ScriptSession::submit(std::string line, AnswerSink answer) {
    if (!realLoop_)
        throw std::logic_error("submit needs a session in real time");
    {
        std::lock_guard lock(inbox_->mutex);
        if (!inbox_->closed) {
            inbox_->entries.push_back({std::move(line), std::move(answer), nullptr});
            answer = nullptr;
        }
    }
    if (answer) {
        answer(Inbox::endedAnswer());
        return;
    }
    postRunSubmitted();
}

void ScriptSession::submitTask(std::function<void()> task) {
    if (!realLoop_)
        throw std::logic_error("submitTask needs a session in real time");
    {
        std::lock_guard lock(inbox_->mutex);
        if (inbox_->closed)
            return;
        inbox_->entries.push_back({"", nullptr, std::move(task)});
    }
    postRunSubmitted();
}

void ScriptSession::postRunSubmitted() {
    realLoop_->postMain(realLoop_->now(), MainWork::event,
                        [this, inbox = std::weak_ptr<Inbox>(inbox_)] {
                            if (inbox.lock())
                                runSubmitted();
                        });
}

void ScriptSession::runSubmitted() {
    std::optional<Inbox::Entry> entry;
    {
        std::lock_guard lock(inbox_->mutex);
        if (inbox_->entries.empty())
            return;
        entry.emplace(std::move(inbox_->entries.front()));
        inbox_->entries.pop_front();
    }
    if (entry->task) {
        if (!inputEnded_)
            entry->task();
        return;
    }
    if (inputEnded_) {
        entry->answer(Inbox::endedAnswer());
        return;
    }
    execute(entry->line, std::move(entry->answer));
}

void ScriptSession::endInput() {
    if (!realLoop_)
        throw std::logic_error("endInput needs a session in real time");
    realLoop_->postMain(realLoop_->now(), MainWork::event,
                        [this, inbox = std::weak_ptr<Inbox>(inbox_)] {
                            if (!inbox.lock() || inputEnded_)
                                return;
                            inputEnded_ = true;
                            endOfInput();
                        });
}

bool ScriptSession::answerWaitingCommands() {
    if (current_ && !current_->answered_) {
        if (auto hook = std::exchange(current_->firstWait_, nullptr); hook && hook())
            return true;
    }
    for (CommandCall* call = current_; call; call = call->outer_) {
        if (!call->answered_)
            answer(*call, /*waiting=*/true);
    }
    return false;
}

bool ScriptSession::onIdle() {
    if (answerWaitingCommands())
        return true;
    if (inputEnded_)
        return endOfInput();
    std::optional<std::string> line = input_();
    if (!line) {
        inputEnded_ = true;
        return endOfInput();
    }
    execute(*line, output_);
    return true;
}

void ScriptSession::onRealTimeIdle() {
    if (answerWaitingCommands())
        return;
    if (idleObserver_)
        idleObserver_();
}

bool ScriptSession::endOfInput() {
    AppProcess* app = machine_.app();
    if (!app || app->isTerminated())
        return false;
    app->platform().application.terminate();
    return true;
}

const CommandEntry* ScriptSession::find(std::string_view name) const {
    for (const auto& command : commands_) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

void ScriptSession::execute(const std::string& line, AnswerSink sink) {
    if (isBlank(line))
        return;
    json command;
    std::optional<std::string> error;
    try {
        command = parseStrictJson(line);
    } catch (const InputError& parseError) {
        // Not only syntax: a number beyond a double (1e400), a NUL, a key given twice.
        error = std::string("invalid JSON: ") + parseError.what();
    }
    if (error) {
        sink(OrderedJson{{"ok", false}, {"error", *error}});
        return;
    }

    std::optional<JsonFields> fields;
    const CommandEntry* entry = nullptr;
    try {
        fields.emplace(command, "");
        if (!fields->has("cmd"))
            throw InputError("a command needs \"cmd\" (known: " + knownNames(commands_) + ")");
        const std::string name = fields->string("cmd");
        entry = find(name);
        if (!entry)
            throw InputError("unknown command \"" + name + "\" (known: " + knownNames(commands_) +
                             ")");
        std::vector<std::string_view> keys = entry->keys;
        keys.push_back("cmd");
        fields->allowOnly(keys);
    } catch (const std::exception& invalid) {
        sink(OrderedJson{{"ok", false}, {"error", invalid.what()}});
        return;
    }

    CommandCall call(*fields);
    call.sink_ = std::move(sink);
    call.outer_ = std::exchange(current_, &call);
    try {
        entry->run(*this, call);
    } catch (const std::exception& failure) {
        call.error_ = failure.what();
    }
    current_ = call.outer_;

    if (!call.answered_) {
        answer(call, /*waiting=*/false);
    } else if (call.error_) {
        // Answered while it waited; what went wrong afterwards goes to the log.
        machine_.desktop().log().add(runLoop().now(), kScriptProcessName,
                                     std::string(entry->name) + ": " + *call.error_);
    }
}

void ScriptSession::answer(CommandCall& call, bool waiting) {
    call.answered_ = true;
    if (call.error_) {
        call.sink_(OrderedJson{{"ok", false}, {"error", *call.error_}});
        return;
    }
    OrderedJson answer{{"ok", true}};
    for (const auto& [key, value] : call.reply_.items())
        answer[key] = value;
    if (waiting) {
        if (machine_.openAlert())
            answer["blocked"] = "alert";
        else if (machine_.openMenu())
            answer["blocked"] = "menu";
    }
    call.sink_(answer);
}

}  // namespace tuckly::sim
