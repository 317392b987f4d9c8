#include "sim/script/script_session.h"

#include <istream>
#include <ostream>

#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"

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
    : loop_(loop),
      machine_(machine),
      input_(std::move(input)),
      output_(std::move(output)),
      commands_(commands) {
    loop_.setIdleHandler([this] { return onIdle(); });
}

ScriptSession::~ScriptSession() {
    loop_.setIdleHandler(nullptr);
}

void ScriptSession::run() {
    // Returns once the idle handler has nothing left to read or to end.
    loop_.runUntil([] { return false; });
}

bool ScriptSession::onIdle() {
    if (current_ && !current_->answered_) {
        if (auto hook = std::exchange(current_->firstWait_, nullptr); hook && hook())
            return true;
        answer(*current_, /*waiting=*/true);
    }
    if (inputEnded_)
        return endOfInput();
    std::optional<std::string> line = input_();
    if (!line) {
        inputEnded_ = true;
        return endOfInput();
    }
    execute(*line);
    return true;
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

void ScriptSession::execute(const std::string& line) {
    if (isBlank(line))
        return;
    json command;
    std::optional<std::string> error;
    try {
        command = json::parse(line);
    } catch (const json::parse_error& parseError) {
        error = "invalid JSON: " + jsonErrorText(parseError);
    }
    if (error) {
        output_(OrderedJson{{"ok", false}, {"error", *error}});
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
        output_(OrderedJson{{"ok", false}, {"error", invalid.what()}});
        return;
    }

    CommandCall call(*fields);
    CommandCall* outer = std::exchange(current_, &call);
    try {
        entry->run(*this, call);
    } catch (const std::exception& failure) {
        call.error_ = failure.what();
    }
    current_ = outer;

    if (!call.answered_) {
        answer(call, /*waiting=*/false);
    } else if (call.error_) {
        // Answered while it waited; what went wrong afterwards goes to the log.
        machine_.desktop().log().add(loop_.now(), kScriptProcessName,
                                     std::string(entry->name) + ": " + *call.error_);
    }
}

void ScriptSession::answer(CommandCall& call, bool waiting) {
    call.answered_ = true;
    if (call.error_) {
        output_(OrderedJson{{"ok", false}, {"error", *call.error_}});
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
    output_(answer);
}

}  // namespace tuckly::sim
