/*
 * Serves one process's Accessibility calls by passing each request through the same steps: check
 * the element's type, wait in awaitAnswer as the target app would, then answer from a snapshot.
 * The snapshot is taken only after the wait, so changes made meanwhile are seen. Trust checks,
 * creating an application element and setting a timeout involve no other app and return without
 * waiting.
 */
#include "sim/accessibility/sim_accessibility.h"

#include "sim/model/app_menus.h"

namespace tuckly::sim {

namespace {

// Null for an empty reference and for an element of another implementation; callers turn both into
// kAXErrorIllegalArgument.
const SimElement* asSimElement(const AXElementRef& element) {
    return dynamic_cast<const SimElement*>(element.get());
}

// Shares ownership, so the element stays alive through the wait even if the caller drops its own
// reference.
SimElementRef shared(const AXElementRef& element) {
    return std::dynamic_pointer_cast<const SimElement>(element);
}

bool isPressable(SimElement::Kind kind) {
    return kind == SimElement::Kind::statusItem || kind == SimElement::Kind::systemItem ||
           kind == SimElement::Kind::clock;
}

}  // namespace

bool SimAccessibility::isProcessTrusted() {
    if (requester_)
        requester_->count(Activity::trustCheck);
    return trusted();
}

// Every call that finds the permission missing requests the prompt, and still returns the value
// read before it.
bool SimAccessibility::isProcessTrustedWithPrompt() {
    if (requester_)
        requester_->count(Activity::trustCheck);
    const bool granted = trusted();
    if (!granted)
        desktop_.permissionPrompts().request(SimPermission::accessibility, kTucklyProcessName,
                                             desktop_.now());
    return granted;
}

// The pid is not checked here; if no app has it, the first request fails with
// kAXErrorCannotComplete.
AXElementRef SimAccessibility::createApplication(pid_t pid) {
    return std::make_shared<SimElement>(SimElement::Kind::application, pid);
}

AXError SimAccessibility::setMessagingTimeout(const AXElementRef& element, float seconds) {
    const SimElement* sim = asSimElement(element);
    // Written as a negated comparison so that NaN is refused along with negative numbers. Zero is
    // accepted and brings back the default timeout.
    if (!sim || !(seconds >= 0))
        return kAXErrorIllegalArgument;
    sim->timeoutSeconds.store(seconds);
    return kAXErrorSuccess;
}

// An empty result means that the app answered and the caller may go on. Without the permission it
// returns before reaching the app, so nothing is counted and no time passes.
std::optional<AXError> SimAccessibility::awaitAnswer(const SimElement& element) {
    if (!trusted())
        return kAXErrorAPIDisabled;
    const auto app = desktop_.apps().receiveRequest(element.pid);
    if (!app)
        return element.kind == SimElement::Kind::application ? kAXErrorCannotComplete
                                                             : kAXErrorInvalidUIElement;
    // Every request that reaches an app wakes its main thread, answered or not.
    desktop_.activity()
        .of(app->pid, app->name, app->isTuckly)
        .count(Activity::accessibilityRequest);
    const float set = element.timeoutSeconds.load();
    const Duration timeout = seconds(set > 0 ? set : kDefaultMessagingTimeoutSeconds);
    const Duration latency = seconds(app->latencyMs / 1000.0);
    // A latency equal to the timeout already fails: with a timeout of 1.5 s, latencyMs 1500 waits
    // 1.5 s and fails, while 1499 waits 1.499 s and goes on.
    if (app->stalled || latency >= timeout) {
        desktop_.runLoop().sleepFor(timeout);
        return kAXErrorCannotComplete;
    }
    desktop_.runLoop().sleepFor(latency);
    // Looked up again because the app may have quit during the sleep. Here even an application
    // element gets kAXErrorInvalidUIElement, unlike above.
    if (!desktop_.apps().isPidInUse(element.pid))
        return kAXErrorInvalidUIElement;
    return std::nullopt;
}

BarSnapshot SimAccessibility::snapshot() const {
    BarSnapshot bar;
    const auto bars = desktop_.menuBars();
    bar.agentPid = bars->agentPid;
    // An aliasing pointer: it refers to the items but owns the whole of bars, so nothing is
    // copied, and items and index come from the same state.
    bar.items = std::shared_ptr<const std::vector<BarItem>>(bars, &bars->items);
    bar.index = std::shared_ptr<const BarItemIndex>(bars, &bars->index);
    bar.clockHit = desktop_.clockHit();
    return bar;
}

AXCopyResult SimAccessibility::copyAttributeValue(const AXElementRef& element,
                                                  const std::string& attribute) {
    SimElementRef sim = shared(element);
    if (!sim)
        return {kAXErrorIllegalArgument, std::nullopt};
    if (auto failure = awaitAnswer(*sim))
        return {*failure, std::nullopt};
    // Reading an app's list of items is what makes an app with shifting items move them.
    if (sim->kind == SimElement::Kind::extrasMenuBar && attribute == "AXChildren")
        desktop_.noteStatusItemsRead(sim->pid);
    return attributeOf(snapshot(), sim, attribute);
}

AXError SimAccessibility::performAction(const AXElementRef& element, const std::string& action) {
    SimElementRef sim = shared(element);
    if (!sim)
        return kAXErrorIllegalArgument;
    if (auto failure = awaitAnswer(*sim))
        return *failure;
    // Tested after the wait, so an unsupported action still costs the app's latency and counts as
    // a request.
    if (!isPressable(sim->kind) || action != "AXPress")
        return kAXErrorActionUnsupported;
    // Kept in a local because item points into it until the menu is opened.
    const BarSnapshot bar = snapshot();
    const BarItem* item = barItemOf(bar, *sim);
    if (!item)
        return kAXErrorInvalidUIElement;
    // Comes before recordPress, so a failed press leaves neither a record nor an open menu.
    if (desktop_.faults().pressFails)
        return kAXErrorCannotComplete;
    desktop_.appMenus().recordPress({item->key, item->itemIndex, desktop_.now()});
    desktop_.appMenus().open({item->owner, item->key, item->itemIndex, appMenuFrame(item->frame)});
    desktop_.showChangeMadeInBackground();
    return kAXErrorSuccess;
}

AXElementResult SimAccessibility::copyElementAtPosition(const AXElementRef& application, float x,
                                                        float y) {
    SimElementRef sim = shared(application);
    if (!sim || sim->kind != SimElement::Kind::application)
        return {kAXErrorIllegalArgument, nullptr};
    if (auto failure = awaitAnswer(*sim))
        return {*failure, nullptr};
    return elementAt(snapshot(), sim, Point{x, y});
}

}  // namespace tuckly::sim
