// The settings as stored: a defaults domain built from the fuzzer's bytes (each of Tuckly's
// keys absent, of its own type with any content, or of any other type; foreign keys beside
// them), then Tuckly's launch over it, which reads every key where the app reads it (the
// registered defaults, the migration of the older hidden list, the mode table, the toggle's
// position, the first-run rule, hide on launch, the auto-hide timer), the Settings window's
// page, and mock time past the default auto-hide, so that a short stored delay fires too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/window_presenter.h"
#include "fuzz_support.h"
#include "settings/settings.h"
#include "settings/settings_view.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"

namespace {

using tuckly::PropertyArray;
using tuckly::PropertyDictionary;
using tuckly::PropertyValue;
namespace key = tuckly::settings_key;

// An app key as the table holds them, often one of the built-in desktop's.
std::string appKey(FuzzedDataProvider& data) {
    static const std::vector<std::string> known{"com.example.alpha", "com.example.beta",
                                                "process:helper", "system-item:wifi", ""};
    if (data.ConsumeBool())
        return known[data.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    return data.ConsumeRandomLengthString(32);
}

// A value of the type the app stores under the key, with any content.
PropertyValue ownTypeValue(FuzzedDataProvider& data, const std::string& name) {
    if (name == key::kItemModes) {
        PropertyDictionary table;
        for (int n = data.ConsumeIntegralInRange(0, 6); n > 0; --n) {
            const auto modes = tuckly::allItemModes();
            table.insert_or_assign(
                appKey(data),
                data.ConsumeBool()
                    ? PropertyValue(rawValue(
                          modes[data.ConsumeIntegralInRange<std::size_t>(0, modes.size() - 1)]))
                    : tuckly::fuzz::propertyValue(data, 1));
        }
        return PropertyValue(std::move(table));
    }
    if (name == key::kHiddenBundleIDs) {
        PropertyArray hidden(data.ConsumeIntegralInRange(0, 6));
        for (auto& entry : hidden)
            entry = PropertyValue(appKey(data));
        return PropertyValue(std::move(hidden));
    }
    if (name == key::kAutoHideSeconds || name == key::kTogglePosition)
        return PropertyValue(data.ConsumeIntegral<std::int64_t>());
    return PropertyValue(data.ConsumeBool());
}

PropertyDictionary storedDomain(FuzzedDataProvider& data) {
    static const std::vector<std::string> keys{
        key::kItemModes,      key::kHiddenBundleIDs,  key::kAutoHideSeconds, key::kHideOnLaunch,
        key::kDidShowWelcome, key::kToggleMovedRight, key::kTogglePosition,
    };
    PropertyDictionary stored;
    for (const std::string& name : keys) {
        switch (data.ConsumeIntegralInRange(0, 2)) {
            case 0:
                break;
            case 1:
                stored.insert_or_assign(name, ownTypeValue(data, name));
                break;
            default:
                stored.insert_or_assign(name, tuckly::fuzz::propertyValue(data, 2));
        }
    }
    for (int n = data.ConsumeIntegralInRange(0, 2); n > 0; --n)
        stored.insert_or_assign(data.ConsumeRandomLengthString(24),
                                tuckly::fuzz::propertyValue(data, 2));
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);

    tuckly::sim::DesktopConfig config = tuckly::sim::DesktopConfig::builtIn();
    config.defaults = storedDomain(data);
    tuckly::sim::MockRunLoop loop;
    tuckly::sim::Machine machine(loop, std::move(config), tuckly::fuzz::emptyScratchFolder());
    tuckly::Platform& platform = machine.launchApp().platform();
    {
        tuckly::AppDelegate delegate(platform);
        platform.application.setDelegate(&delegate);
        delegate.applicationDidFinishLaunching();
        loop.runUntilIdle();
        delegate.windows()->showSettings();
        (void)delegate.windows()->settingsView()->page();
        (void)tuckly::Settings::shared(platform)->modes();
        loop.advance(tuckly::seconds(11));
        // The quit path writes too; the delegate goes before its process, as with the app.
        platform.application.terminate();
    }
    machine.endApp();
    return 0;
}
