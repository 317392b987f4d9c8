// install and controlCenter: where Tuckly's next launch runs from, and the Control Center's
// menu-bar choices, as a person changes them in the Finder and in System Settings.

#include <filesystem>
#include <limits>

#include "menubar/item_model.h"
#include "sim/machine.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

namespace {

constexpr const char* kBundleSuffix = "/Tuckly.app";

}  // namespace

void runInstall(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string path = args.string("path");
    if (path.empty() || path.front() != '/' || path.find("/../") != std::string::npos ||
        path.find("/./") != std::string::npos || path.size() <= std::string(kBundleSuffix).size() ||
        path.compare(path.size() - std::string(kBundleSuffix).size(), std::string::npos,
                     kBundleSuffix) != 0)
        args.fail("path",
                  "expected an absolute path ending in \"/Tuckly.app\", found \"" + path + "\"");
    Machine& machine = session.machine();
    if (!machine.realPath(path))
        args.fail("path", "\"" + path + "\" lies outside the simulated disk");
    // Takes effect at the next launch: the running process keeps its bundle path.
    machine.desktop().installBundleIfMissing(path);
    // Something in the way (a file where a folder goes, a folder that cannot be written) leaves
    // no bundle: the next launch would run from nothing.
    const auto bundle = machine.realPath(path);
    std::error_code error;
    if (!bundle || !std::filesystem::exists(*bundle, error))
        throw CommandFailure("cannot create " + path + ": " +
                             (error ? error.message() : std::string("no bundle was made there")));
    machine.setBundlePath(path);
    call.reply()["bundlePath"] = path;
}

void runControlCenter(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string key = args.string("item");
    const SystemItem* item = nullptr;
    for (const SystemItem& row : systemItemCatalogue()) {
        if (row.key == key)
            item = &row;
    }
    if (!item)
        args.fail("item", "not a system item of the catalogue: \"" + key + "\"");
    std::optional<PropertyValue> value;
    if (!args.isNull("value"))
        value = PropertyValue(static_cast<std::int64_t>(
            args.integer("value", 0, std::numeric_limits<std::int32_t>::max())));
    session.machine().setControlCenterValue(item->ccKey, value);
    call.reply()["ccKey"] = item->ccKey;
}

}  // namespace tuckly::sim
