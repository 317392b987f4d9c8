#pragma once

// The script session: commands as JSON lines, exactly one JSON answer for each, carried out on
// the simulated Mac's main thread. Two drivers share the handlers and the blocking rule:
//
// - script mode (`tuckly-sim script`, docs/script-protocol.md): lines from a source, under mock
//   time. The session is the idle handler of the MockRunLoop, reading and carrying out one line
//   whenever nothing is due, as AppKit's events are delivered.
// - real time (`tuckly-sim serve`): each command is submitted from any thread and carried out
//   as main-queue work of the RealRunLoop, in whichever loop runs then; time moves by itself.
//
// Either way a command that enters one of the app's nested loops (the process's run loop after
// `launch`, an alert's runModal, the status menu's tracking) does not return before that loop
// ends, and later commands are carried out inside it. Such a command is answered at the first
// moment it waits for input, so that a client waiting for each answer never deadlocks; it is
// never answered twice.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/script/json_fields.h"

namespace tuckly::sim {

class Machine;
class MockRunLoop;
class RealRunLoop;
class RunLoop;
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
    CommandCall* outer_ = nullptr;  // the command this one runs inside, if any
    std::function<void(const OrderedJson&)> sink_;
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
    // Receives an answer, once.
    using AnswerSink = std::function<void(const OrderedJson& answer)>;

    // Script mode. commands: the table of commands (scriptCommands() unless a test or tool
    // narrows it); every answer goes to `output`, in order.
    ScriptSession(MockRunLoop& loop, Machine& machine, LineSource input, AnswerSink output,
                  const std::vector<CommandEntry>& commands);
    // Real time: commands come through submit().
    ScriptSession(RealRunLoop& loop, Machine& machine, const std::vector<CommandEntry>& commands);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Main thread. Carries out every line until the input ends (script mode) or endInput() is
    // called (real time); the app, if running, is then terminated through its normal path and
    // ended. A command submitted afterwards is answered with an error.
    void run();

    // Real time, any thread: carries out the line on the main thread; `answer` receives its
    // answer exactly once, on the main thread, or on the calling thread when the session has
    // ended (then an error).
    void submit(std::string line, AnswerSink answer);
    // Real time, any thread: runs `task` on the main thread in turn with the commands submitted
    // (inside whichever loop runs then). Once the session has ended the task is dropped unrun,
    // so that whatever it holds (a promise someone waits on) is released.
    void submitTask(std::function<void()> task);
    // Real time, any thread: no more commands; run() returns once the app has ended.
    void endInput();
    // Real time: called on the main thread each time the loop has nothing due, after the
    // commands waiting there have been answered, and once more when run() ends, after the
    // app has: the moment to look at what changed.
    void setIdleObserver(std::function<void()> observer) { idleObserver_ = std::move(observer); }

    Machine& machine() { return machine_; }
    RunLoop& runLoop();
    bool isRealTime() const { return realLoop_ != nullptr; }
    // The mock clock. Throws CommandFailure in real time, where time moves by itself: the
    // commands that need it are refused there.
    MockRunLoop& loop();
    bool inputEnded() const { return inputEnded_; }

  private:
    struct Inbox;

    bool onIdle();
    void onRealTimeIdle();
    void postRunSubmitted();
    void runSubmitted();
    // Answers every command waiting in the loops now, innermost first, after giving the
    // innermost its first-wait hook; true when that hook acted instead.
    bool answerWaitingCommands();
    void execute(const std::string& line, AnswerSink sink);
    void answer(CommandCall& call, bool waiting);
    // The input has ended: terminates the app once (its loops then unwind); false when there
    // is nothing left to end.
    bool endOfInput();
    const CommandEntry* find(std::string_view name) const;

    MockRunLoop* mockLoop_ = nullptr;
    RealRunLoop* realLoop_ = nullptr;
    Machine& machine_;
    LineSource input_;
    AnswerSink output_;
    const std::vector<CommandEntry>& commands_;
    std::shared_ptr<Inbox> inbox_;  // real time: the commands submitted and not yet run
    std::function<void()> idleObserver_;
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
