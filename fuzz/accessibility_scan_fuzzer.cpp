// The Accessibility readers on any tree: every process of the built-in desktop answers from a
// table of elements built from the fuzzer's bytes, whose attributes may hold the wrong type, an
// error, a null element, lists with holes and cycles, and frames with NaN, infinities and
// negative sizes. The scan, the press of each item it found and the clock test at a point
// run over it, as the app runs them on its scan queue. What must hold besides not crashing:
// every element is given the messaging timeout before anything is asked of it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "menubar/item_activation.h"
#include "menubar/menu_bar_scanner.h"
#include "row/menu_bar_frames.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"

namespace {

using tuckly::AXAttributeValue;
using tuckly::AXCopyResult;
using tuckly::AXElementRef;
using tuckly::AXElementResult;
using tuckly::AXError;
using tuckly::fuzz::awkwardDouble;

void check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// One element object handed to the app. As on macOS, each answer is a new object for the same
// element, with a messaging timeout of its own.
class FuzzedElement final : public tuckly::AXUIElement {
  public:
    explicit FuzzedElement(std::size_t node) : node_(node) {}
    std::size_t node() const { return node_; }
    mutable bool timeoutSet = false;

  private:
    std::size_t node_;
};

// A reference to an element of the table (or none) in an answer.
struct Reference {
    bool present = false;
    std::size_t node = 0;
};

struct Attribute {
    AXError error = tuckly::kAXErrorNoValue;
    bool hasValue = false;
    // One of: an element, a list, a string, an AXValue, a number (AXAttributeValue's order).
    int kind = 0;
    Reference element;
    std::vector<Reference> list;
    std::string text;
    tuckly::AXValue value;
    double number = 0;
};

class FuzzedAccessibility final : public tuckly::Accessibility {
  public:
    explicit FuzzedAccessibility(FuzzedDataProvider& data) : data_(data) {
        nodes_.resize(data.ConsumeIntegralInRange<std::size_t>(1, 24));
        for (auto& node : nodes_) {
            for (const char* name : kAttributes) {
                if (data.ConsumeIntegralInRange(0, 3) != 0)
                    node[name] = attribute(name);
            }
        }
    }

    bool isProcessTrusted() override { return true; }
    bool isProcessTrustedWithPrompt() override { return true; }

    AXElementRef createApplication(pid_t pid) override {
        auto [entry, fresh] = applications_.try_emplace(pid, 0);
        if (fresh)
            entry->second = data_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1);
        return std::make_shared<FuzzedElement>(entry->second);
    }
    AXError setMessagingTimeout(const AXElementRef& element, float seconds) override {
        check(element != nullptr);
        static_cast<const FuzzedElement&>(*element).timeoutSet = seconds > 0;
        return tuckly::kAXErrorSuccess;
    }
    AXCopyResult copyAttributeValue(const AXElementRef& element, const std::string& name) override {
        const FuzzedElement& asked = askable(element);
        const auto& node = nodes_[asked.node()];
        const auto found = node.find(name);
        if (found == node.end())
            return {tuckly::kAXErrorAttributeUnsupported, std::nullopt};
        const Attribute& attribute = found->second;
        if (!attribute.hasValue)
            return {attribute.error, std::nullopt};
        return {attribute.error, answer(attribute)};
    }
    AXError performAction(const AXElementRef& element, const std::string&) override {
        askable(element);
        return data_.ConsumeBool() ? tuckly::kAXErrorSuccess : tuckly::kAXErrorCannotComplete;
    }
    AXElementResult copyElementAtPosition(const AXElementRef& application, float, float) override {
        askable(application);
        if (data_.ConsumeBool())
            return {tuckly::kAXErrorNoValue, nullptr};
        return {tuckly::kAXErrorSuccess, element(reference())};
    }

  private:
    static constexpr const char* kAttributes[] = {"AXExtrasMenuBar", "AXChildren", "AXRole",
                                                  "AXIdentifier",    "AXPosition", "AXSize"};

    const FuzzedElement& askable(const AXElementRef& element) {
        check(element != nullptr);
        const auto& asked = static_cast<const FuzzedElement&>(*element);
        check(asked.timeoutSet);
        return asked;
    }

    Reference reference() {
        Reference to;
        to.present = data_.ConsumeIntegralInRange(0, 7) != 0;
        to.node = data_.ConsumeIntegralInRange<std::size_t>(0, nodes_.size() - 1);
        return to;
    }

    std::shared_ptr<const FuzzedElement> element(const Reference& to) const {
        return to.present ? std::make_shared<const FuzzedElement>(to.node) : nullptr;
    }

    std::string text() {
        static const std::vector<std::string> known{"AXGroup",
                                                    "AXMenuBarItem",
                                                    "com.apple.menuextra.clock",
                                                    "com.apple.menuextra.wifi",
                                                    "com.apple.menuextra.battery",
                                                    "com.apple.menuextra.bluetooth"};
        if (data_.ConsumeBool())
            return known[data_.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
        return data_.ConsumeRandomLengthString(32);
    }

    // Mostly the type the attribute holds on macOS, sometimes any other.
    Attribute attribute(const std::string& name) {
        Attribute made;
        made.error =
            data_.ConsumeIntegralInRange(0, 5) != 0
                ? tuckly::kAXErrorSuccess
                : data_.PickValueInArray({tuckly::kAXErrorFailure, tuckly::kAXErrorCannotComplete,
                                          tuckly::kAXErrorNoValue});
        made.hasValue = data_.ConsumeIntegralInRange(0, 7) != 0;
        int usual = 2;
        if (name == "AXExtrasMenuBar")
            usual = 0;
        else if (name == "AXChildren")
            usual = 1;
        else if (name == "AXPosition" || name == "AXSize")
            usual = 3;
        made.kind =
            data_.ConsumeIntegralInRange(0, 5) != 0 ? usual : data_.ConsumeIntegralInRange(0, 4);
        switch (made.kind) {
            case 0:
                made.element = reference();
                break;
            case 1:
                made.list.resize(data_.ConsumeIntegralInRange<std::size_t>(0, 8));
                for (auto& entry : made.list)
                    entry = reference();
                break;
            case 2:
                made.text = text();
                break;
            case 3: {
                const bool size = name == "AXSize";
                made.value.type =
                    data_.ConsumeIntegralInRange(0, 7) != 0
                        ? (size ? tuckly::AXValueType::cgSize : tuckly::AXValueType::cgPoint)
                        : (size ? tuckly::AXValueType::cgPoint : tuckly::AXValueType::cgSize);
                made.value.first = awkwardDouble(data_);
                made.value.second = awkwardDouble(data_);
                break;
            }
            default:
                made.number = awkwardDouble(data_);
        }
        return made;
    }

    AXAttributeValue answer(const Attribute& attribute) const {
        switch (attribute.kind) {
            case 0:
                return AXElementRef(element(attribute.element));
            case 1: {
                std::vector<AXElementRef> list;
                for (const Reference& entry : attribute.list)
                    list.push_back(element(entry));
                return list;
            }
            case 2:
                return attribute.text;
            case 3:
                return attribute.value;
            default:
                return attribute.number;
        }
    }

    FuzzedDataProvider& data_;
    std::vector<std::map<std::string, Attribute>> nodes_;
    std::map<pid_t, std::size_t> applications_;
};

// The app's platform with the Accessibility port replaced.
tuckly::Platform withAccessibility(tuckly::Platform& p, tuckly::Accessibility& accessibility) {
    return {p.dispatch,
            p.application,
            p.alerts,
            p.statusBar,
            p.workspace,
            p.bundle,
            p.fileManager,
            p.userDefaults,
            p.notificationCenter,
            p.loginItems,
            p.log,
            p.localization,
            p.screenCaptureAccess,
            p.objcRuntime,
            p.images,
            p.processLauncher,
            p.eventMonitors,
            accessibility,
            p.preferences,
            p.processInfo,
            p.windows,
            p.screens,
            p.windowList,
            p.screenCapture,
            p.panelHost,
            p.textMetrics,
            p.hotKeys,
            p.shared};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // One simulated Mac for the whole run: the readers only ask the workspace and the
    // preferences besides the Accessibility port, and change nothing.
    static tuckly::sim::MockRunLoop loop;
    static tuckly::sim::Machine machine(loop, tuckly::sim::DesktopConfig::builtIn(),
                                        tuckly::fuzz::emptyScratchFolder());
    static tuckly::Platform& app = machine.launchApp().platform();

    FuzzedDataProvider data(bytes, size);
    FuzzedAccessibility accessibility(data);
    tuckly::Platform platform = withAccessibility(app, accessibility);

    const std::vector<tuckly::BarApp> scan = tuckly::scanMenuBar(platform);
    for (const tuckly::BarApp& entry : scan) {
        (void)tuckly::sortedMenuBarFrames(entry);
        (void)tuckly::pressItem(platform, entry, data.ConsumeIntegralInRange(-1, 4));
    }
    (void)tuckly::isClock(platform, {awkwardDouble(data), awkwardDouble(data)});
    return 0;
}
