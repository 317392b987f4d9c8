#include "sim/desktop_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "settings/shortcut.h"
#include "sim/defaults/plist_codec.h"
#include "sim/delay_limits.h"
#include "sim/files/sandbox.h"
#include "sim/machine.h"
#include "sim/screens/item_pictures.h"
#include "sim/script/fault_switches.h"
#include "sim/script/json_fields.h"
#include "sim/script/property_json.h"
#include "sim/script/strict_json.h"

namespace tuckly::sim {

using nlohmann::json;

namespace {

constexpr std::int64_t kLargestPid = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLargestRequestCount = std::numeric_limits<int>::max();
// A desktop file is a small hand-written text; anything larger is a mistake.
constexpr std::uintmax_t kLargestFileBytes = 16 * 1024 * 1024;

double positive(const JsonFields& fields, std::string_view key, double value) {
    if (value <= 0)
        fields.fail(key, "expected a number above 0");
    return value;
}

std::string absolutePath(const JsonFields& fields, std::string_view key) {
    const std::string path = fields.string(key);
    auto normal = normalizedAbsolutePath(path);
    if (!normal || *normal == "/")
        fields.fail(key, "expected an absolute path below \"/\", found \"" + path + "\"");
    return *normal;
}

ScreenConfig readScreen(const json& value, const std::string& where) {
    JsonFields fields(value, where);
    fields.allowOnly({"frame", "scale", "menuBarHeight"});
    ScreenConfig screen;
    const json& frame = fields.array("frame");
    if (frame.size() != 4)
        fields.fail("frame", "expected [x, y, width, height]");
    double numbers[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!frame[i].is_number())
            throw InputError(elementPath(fields.pathOf("frame"), i) +
                             ": expected a number, found " + describeType(frame[i]));
        numbers[i] = frame[i].get<double>();
        if (!std::isfinite(numbers[i]))
            throw InputError(elementPath(fields.pathOf("frame"), i) + ": expected a finite number");
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        fields.fail("frame", "width and height must be above 0");
    screen.frame = ScreenRect{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (auto scale = fields.optionalNumber("scale"))
        screen.scale = positive(fields, "scale", *scale);
    if (auto height = fields.optionalNumber("menuBarHeight")) {
        screen.menuBarHeight = positive(fields, "menuBarHeight", *height);
        if (screen.menuBarHeight > screen.frame.height)
            fields.fail("menuBarHeight", "taller than the screen");
    }
    return screen;
}

HotKeyCombo readTakenShortcut(const json& value, const std::string& where) {
    JsonFields fields(value, where);
    fields.allowOnly({"key", "modifiers"});
    const std::string name = fields.string("key");
    const auto keyCode = keyCodeNamed(name);
    if (!keyCode)
        fields.fail("key", "unknown key \"" + name + "\"");
    const auto flags = modifierFlagsFromNames(
        fields.optionalStringArray("modifiers").value_or(std::vector<std::string>{}));
    if (const auto* unknown = std::get_if<std::string>(&flags))
        fields.fail("modifiers", *unknown);
    return {*keyCode, carbonModifiers(std::get<std::uint64_t>(flags))};
}

StatusItemConfig readItem(const json& value, const std::string& where) {
    JsonFields fields(value, where);
    fields.allowOnly({"width", "picture"});
    StatusItemConfig item;
    if (auto width = fields.optionalNumber("width"))
        item.width = positive(fields, "width", *width);
    item.picture = fields.optionalString("picture");
    if (item.picture && !isKnownItemPicture(*item.picture))
        fields.fail("picture", "expected one of " + std::string(kItemPictureNames) +
                                   ", or \"text:\" and a label; found \"" + *item.picture + "\"");
    return item;
}

// The value a string at key names, from a table of names; an error listing them otherwise.
template <class Value>
Value namedValue(const JsonFields& fields, std::string_view key,
                 std::initializer_list<std::pair<const char*, Value>> names) {
    const std::string name = fields.string(key);
    std::string known;
    for (const auto& [candidate, value] : names) {
        if (name == candidate)
            return value;
        known += (known.empty() ? "" : ", ") + std::string(candidate);
    }
    fields.fail(key, "expected one of " + known + "; found \"" + name + "\"");
}

AppConfig readApp(const json& value, const std::string& where) {
    JsonFields fields(value, where);
    fields.allowOnly({"pid", "bundleID", "name", "executable", "policy", "items", "latencyMs",
                      "hung", "stallsAfterRequests", "shiftPoints"});
    AppConfig app;
    app.pid = static_cast<pid_t>(fields.integer("pid", 1, kLargestPid));
    app.bundleID = fields.stringOrNull("bundleID");
    if (app.bundleID && app.bundleID->empty())
        fields.fail("bundleID", "expected a bundle identifier or null, found \"\"");
    app.name = fields.string("name");
    if (fields.has("executable") && !fields.isNull("executable"))
        app.executable = absolutePath(fields, "executable");
    if (fields.has("policy"))
        app.policy = namedValue<ActivationPolicy>(fields, "policy",
                                                  {{"regular", ActivationPolicy::regular},
                                                   {"accessory", ActivationPolicy::accessory},
                                                   {"prohibited", ActivationPolicy::prohibited}});
    if (fields.has("items"))
        app.items = itemsFromJson(fields.array("items"), fields.pathOf("items"));
    if (auto latency =
            optionalNumberWithin(fields, "latencyMs", 0, kLongestLatencyMs, "milliseconds"))
        app.latencyMs = *latency;
    if (auto hung = fields.optionalBoolean("hung"))
        app.hung = *hung;
    if (fields.has("stallsAfterRequests") && !fields.isNull("stallsAfterRequests"))
        app.stallsAfterRequests =
            static_cast<int>(fields.integer("stallsAfterRequests", 0, kLargestRequestCount));
    if (auto shift = fields.optionalNumber("shiftPoints")) {
        if (*shift < 0)
            fields.fail("shiftPoints", "expected a number of points, 0 or more");
        app.shiftPoints = *shift;
    }
    return app;
}

// The shorthand for the restricted mode: the framework's availability, or one of its failures.
void applyRestrictionShorthand(const JsonFields& fields, FaultConfig& faults) {
    const std::string name = fields.string("restriction");
    if (auto availability = availabilityFromName(name))
        faults.restriction = *availability;
    else if (name == "refuse")
        faults.activationRefused = true;
    else if (name == "configFails")
        faults.configurationFails = true;
    else
        fields.fail("restriction",
                    "expected one of available, missing, missingClass, "
                    "missingSelector, refuse, configFails; found \"" +
                        name + "\"");
}

PermissionsConfig readPermissions(const JsonFields& fields) {
    fields.allowOnly({"accessibility", "screenRecording"});
    PermissionsConfig permissions;
    if (auto accessibility = fields.optionalBoolean("accessibility"))
        permissions.accessibility = *accessibility;
    if (auto screenRecording = fields.optionalBoolean("screenRecording"))
        permissions.screenRecording = *screenRecording;
    return permissions;
}

}  // namespace

std::string languageName(const JsonFields& fields, const std::string& key) {
    std::string name = fields.string(key);
    if (!isLanguageName(name))
        fields.fail(key,
                    "expected a language such as \"de\" or \"zh-Hans\", found \"" + name + "\"");
    return name;
}

AppConfig appFromJson(const json& value, const std::string& where) {
    return readApp(value, where);
}

std::vector<StatusItemConfig> itemsFromJson(const json& value, const std::string& where) {
    if (!value.is_array())
        throw InputError(where + ": expected a list of items");
    std::vector<StatusItemConfig> items;
    for (std::size_t i = 0; i < value.size(); ++i)
        items.push_back(readItem(value[i], elementPath(where, i)));
    return items;
}

DesktopConfig desktopFromJson(const json& document) {
    JsonFields fields(document, "");
    fields.allowOnly({"screens", "bundlePath", "bundleID", "tucklyPid", "home", "apps",
                      "systemItems", "controlCenter", "permissions", "restriction", "faults",
                      "defaults", "clockWidth", "clockHit", "toggleScreen", "language",
                      "takenShortcuts"});
    DesktopConfig config;

    if (fields.has("screens")) {
        const json& screens = fields.array("screens");
        for (std::size_t i = 0; i < screens.size(); ++i)
            config.screens.push_back(readScreen(screens[i], elementPath("screens", i)));
    }
    if (fields.has("bundlePath"))
        config.bundlePath = absolutePath(fields, "bundlePath");
    if (fields.has("bundleID")) {
        config.bundleID = fields.stringOrNull("bundleID");
        if (config.bundleID && config.bundleID->empty())
            fields.fail("bundleID", "expected a bundle identifier or null, found \"\"");
    }
    if (auto pid = fields.optionalInteger("tucklyPid", 1, kLargestPid))
        config.tucklyPid = static_cast<pid_t>(*pid);
    if (fields.has("home"))
        config.home = absolutePath(fields, "home");

    if (fields.has("apps")) {
        const json& apps = fields.array("apps");
        std::map<pid_t, std::size_t> pids;
        for (std::size_t i = 0; i < apps.size(); ++i) {
            AppConfig app = readApp(apps[i], elementPath("apps", i));
            if (auto [previous, fresh] = pids.emplace(app.pid, i); !fresh)
                throw InputError(elementPath("apps", i) + ".pid: " + std::to_string(app.pid) +
                                 " is already the pid of apps[" + std::to_string(previous->second) +
                                 "]");
            config.apps.push_back(std::move(app));
        }
    }
    if (auto keys = fields.optionalStringArray("systemItems"))
        config.systemItems = std::move(*keys);
    if (fields.has("controlCenter"))
        config.controlCenter = dictionaryFromJson(fields.value("controlCenter"), "controlCenter");
    if (fields.has("permissions"))
        config.permissions = readPermissions(fields.object("permissions"));
    if (fields.has("language"))
        config.language = languageName(fields, "language");

    if (fields.has("restriction"))
        applyRestrictionShorthand(fields, config.faults);
    if (fields.has("faults")) {
        const JsonFields faults = fields.object("faults");
        faults.allowOnly(faultNames());
        config.faults = withFaults(config.faults, faults);
    }

    if (fields.has("defaults"))
        // Written to the preferences file as they are: nothing it would change is taken.
        config.defaults =
            dictionaryFromJson(fields.value("defaults"), "defaults", xmlRepresentationProblem);
    if (auto width = fields.optionalNumber("clockWidth"))
        config.clockWidth = positive(fields, "clockWidth", *width);
    if (fields.has("clockHit"))
        config.clockHit = namedValue<ClockHit>(fields, "clockHit",
                                               {{"clock", ClockHit::clock},
                                                {"container", ClockHit::container},
                                                {"innerPart", ClockHit::innerPart}});
    if (fields.has("toggleScreen")) {
        const std::size_t screens = std::max<std::size_t>(config.screens.size(), 1);
        config.toggleScreen = static_cast<int>(
            fields.integer("toggleScreen", 0, static_cast<std::int64_t>(screens) - 1));
    }
    if (fields.has("takenShortcuts")) {
        const json& taken = fields.array("takenShortcuts");
        for (std::size_t i = 0; i < taken.size(); ++i)
            config.takenHotKeys.insert(
                readTakenShortcut(taken[i], elementPath("takenShortcuts", i)));
    }
    return config;
}

std::variant<DesktopConfig, std::string> loadDesktopFile(const std::filesystem::path& file) {
    const std::string name = "desktop file " + file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return name + ": not a readable file";
    if (std::filesystem::file_size(file, error) > kLargestFileBytes)
        return name + ": larger than 16 MiB";
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return name + ": cannot be opened";
    std::ostringstream text;
    text << stream.rdbuf();

    json document;
    try {
        document = parseStrictJson(text.str());
    } catch (const InputError& parseError) {
        // Syntax, numbers beyond a double (1e400), a NUL, a key given twice.
        return name + ": not valid JSON (" + parseError.what() + ")";
    }
    try {
        return desktopFromJson(document);
    } catch (const InputError& invalid) {
        return name + ": " + invalid.what();
    }
}

}  // namespace tuckly::sim
