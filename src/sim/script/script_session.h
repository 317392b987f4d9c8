#pragma once

// The script mode of tuckly-sim: JSON Lines in, exactly one JSON line answered per input line
// (blank lines are skipped without an answer), under mock time. The protocol is documented in
// docs/script-protocol.md.
//
// The session is driven from the run loop, as AppKit's events are: it is the idle handler of
// the MockRunLoop, reading and carrying out one line whenever nothing is due. So a command
// that enters one of the app's nested loops (the process's run loop after `launch`, an alert's
// runModal, the status menu's tracking) does not return before that loop ends, and the next
// commands are read and carried out inside it. Such a command is answered at the first moment
// it waits for input, before the next line is read, so that a client waiting for each answer
// never deadlocks; it is never answered twice.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/script/json_fields.h"

namespace tuckly::sim {

class Machine;
class MockRunLoop;
class ScriptSession;

// A command the machine could not carry out ("an alert is open: answer it first").
class CommandFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One command being carried out, from its line to its answer.
class CommandCall {
  public:
    explicit CommandCall(const JsonFields& args) : args_(args) {}
    CommandCall(const CommandCall&) = delete;
    CommandCall& operator=(const CommandCall&) = delete;

    const JsonFields& args() const { return args_; }
    // The answer's fields beside "ok", in the order they are added.
    OrderedJson& reply() { return reply_; }

    // Runs at the first moment the command waits for input in a nested loop, before it is
    // answered there. When it returns true it has acted (chosen a menu entry, say): the loop
    // goes on, and the command is answered only if it waits again or returns.
    void onFirstWait(std::function<bool()> hook) { firstWait_ = std::move(hook); }
    // Makes the answer this error, for a hook that cannot throw through the app's loops.
    void setError(std::string message) { error_ = std::move(message); }

  private:
    friend class ScriptSession;

    const JsonFields& args_;
    OrderedJson reply_ = OrderedJson::object();
    std::optional<std::string> error_;
    std::function<bool()> firstWait_;
    bool answered_ = false;
};

using CommandHandler = void (*)(ScriptSession& session, CommandCall& call);

struct CommandEntry {
    std::string_view name;
    std::vector<std::string_view> keys;  // the command's own keys, besides "cmd"
    CommandHandler run;
};

class ScriptSession {
  public:
    // The next input line, none once the input has ended.
    using LineSource = std::function<std::optional<std::string>()>;
    // Receives each answer, once, in order.
    using AnswerSink = std::function<void(const OrderedJson& answer)>;

    // commands: the table of commands (scriptCommands() unless a test or tool narrows it).
    ScriptSession(MockRunLoop& loop, Machine& machine, LineSource input, AnswerSink output,
                  const std::vector<CommandEntry>& commands);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Carries out every line until the input ends; the app, if running, is then terminated
    // through its normal path and ended.
    void run();

    Machine& machine() { return machine_; }
    MockRunLoop& loop() { return loop_; }
    bool inputEnded() const { return inputEnded_; }

  private:
    bool onIdle();
    void execute(const std::string& line);
    void answer(CommandCall& call, bool waiting);
    // The input has ended: terminates the app once (its loops then unwind); false when there
    // is nothing left to end.
    bool endOfInput();
    const CommandEntry* find(std::string_view name) const;

    MockRunLoop& loop_;
    Machine& machine_;
    LineSource input_;
    AnswerSink output_;
    const std::vector<CommandEntry>& commands_;
    CommandCall* current_ = nullptr;  // the innermost command being carried out
    bool inputEnded_ = false;
};

// Input lines from a stream (a trailing carriage return is dropped), answers to a stream, one
// line each, flushed at once.
ScriptSession::LineSource linesFrom(std::istream& in);
ScriptSession::AnswerSink jsonLinesTo(std::ostream& out);

// One line of JSON, whatever the text holds (invalid UTF-8 is replaced).
std::string toJsonLine(const OrderedJson& value);

}  // namespace tuckly::sim
