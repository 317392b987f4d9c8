// The desktop file: every field of DesktopConfig reachable, and strict errors for the rest.

#include "sim/desktop_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sim/process/scratch_folder.h"
#include "sim/script/json_fields.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;

// Checks how a JSON description of a simulated desktop becomes a DesktopConfig. The tests hand
// parsed JSON to desktopFromJson and compare the result field by field, or catch the InputError it
// throws and look for a fragment of its message. Reading from disk goes through loadDesktopFile,
// which reports a bad file by returning a variant that holds a one-line message in place of the
// config. The tests share no state: the long document below serves the first of them, and the
// later ones build small documents of their own.
constexpr const char* kFullDesktop = R"({
  "screens": [{"frame": [0, 0, 1512, 982], "scale": 2, "menuBarHeight": 37},
              {"frame": [1512, -200, 1920, 1080], "scale": 1}],
  "bundlePath": "/Users/ann/Downloads/Tuckly.app",
  "bundleID": null,
  "tucklyPid": 777,
  "home": "/Users/o'brien smith",
  "apps": [
    {"pid": 401, "bundleID": "com.driftbox.client", "name": "Driftbox",
     "executable": "/Applications/Driftbox.app/Contents/MacOS/Driftbox", "policy": "regular",
     "items": [{"width": 24, "picture": "edge"}, {}], "latencyMs": 3, "hung": true},
    {"pid": 406, "bundleID": null, "name": "syncbeacon", "executable": null}
  ],
  "systemItems": ["wifi", "battery"],
  "controlCenter": {"WiFi": 18, "Sound": "hidden", "Display": 8.5},
  "permissions": {"accessibility": false, "screenRecording": true},
  "restriction": "missingClass",
  "faults": {"activationDelaySeconds": 0.25, "trashFails": true, "copyFails": true,
             "recycleFails": true, "loginItemFails": true, "pressFails": true,
             "toggleWithoutButton": true, "configurationFails": true, "activationRefused": true},
  "defaults": {"itemModes": {"com.driftbox.client": "always"}, "autoHideSeconds": 5,
               "when": {"$date": "2024-05-06T07:08:09Z"}, "blob": {"$data": "AAEC"}},
  "clockWidth": 96,
  "toggleScreen": 1
})";

// The clockHit and language keys are absent from the document because they have tests of their own
// below. A new field needs both a key in the document and an expectation here, as nothing ties the
// two together.
TEST(DesktopFileTest, EveryFieldOfTheConfigurationIsReachable) {
    const DesktopConfig config = desktopFromJson(json::parse(kFullDesktop));

    // The size is asserted, not just expected, because indexing a shorter vector below would be
    // undefined behaviour.
    ASSERT_EQ(config.screens.size(), 2u);
    EXPECT_EQ(config.screens[0].frame, (ScreenRect{0, 0, 1512, 982}));
    EXPECT_EQ(config.screens[0].scale, 2);
    EXPECT_EQ(config.screens[0].menuBarHeight, 37);
    EXPECT_EQ(config.screens[1].frame, (ScreenRect{1512, -200, 1920, 1080}));
    EXPECT_EQ(config.screens[1].scale, 1);
    // The second screen gives no menuBarHeight. Comparing with a fresh ScreenConfig instead of a
    // number keeps the test valid when that default changes.
    EXPECT_EQ(config.screens[1].menuBarHeight, ScreenConfig{}.menuBarHeight);
    EXPECT_EQ(config.bundlePath, "/Users/ann/Downloads/Tuckly.app");
    // An explicit null means "no bundle identifier", which differs from leaving the key out: a
    // missing key takes the default of DesktopConfig, as the next test checks.
    EXPECT_EQ(config.bundleID, std::nullopt);
    EXPECT_EQ(config.tucklyPid, 777);
    EXPECT_EQ(config.home, "/Users/o'brien smith");

    ASSERT_EQ(config.apps.size(), 2u);
    const AppConfig& driftbox = config.apps[0];
    EXPECT_EQ(driftbox.pid, 401);
    EXPECT_EQ(driftbox.bundleID, "com.driftbox.client");
    EXPECT_EQ(driftbox.name, "Driftbox");
    EXPECT_EQ(driftbox.executable, "/Applications/Driftbox.app/Contents/MacOS/Driftbox");
    EXPECT_EQ(driftbox.policy, ActivationPolicy::regular);
    ASSERT_EQ(driftbox.items.size(), 2u);
    EXPECT_EQ(driftbox.items[0].width, 24);
    EXPECT_EQ(driftbox.items[0].picture, "edge");
    // The second item is written as an empty object, so it still counts as an item and takes its
    // width from StatusItemConfig.
    EXPECT_EQ(driftbox.items[1].width, StatusItemConfig{}.width);
    EXPECT_EQ(driftbox.items[1].picture, std::nullopt);
    EXPECT_EQ(driftbox.latencyMs, 3);
    EXPECT_TRUE(driftbox.hung);
    const AppConfig& beacon = config.apps[1];
    EXPECT_EQ(beacon.bundleID, std::nullopt);
    EXPECT_EQ(beacon.executable, std::nullopt);
    EXPECT_EQ(beacon.policy, AppConfig{}.policy);
    EXPECT_TRUE(beacon.items.empty());

    EXPECT_EQ(config.systemItems, (std::vector<std::string>{"wifi", "battery"}));
    // Control Center values keep their JSON kind: a whole number, a string and a fraction each
    // become the matching PropertyValue.
    EXPECT_EQ(config.controlCenter.at("WiFi"), PropertyValue(18));
    EXPECT_EQ(config.controlCenter.at("Sound"), PropertyValue("hidden"));
    EXPECT_EQ(config.controlCenter.at("Display"), PropertyValue(8.5));
    EXPECT_FALSE(config.permissions.accessibility);
    EXPECT_TRUE(config.permissions.screenRecording);

    const FaultConfig& faults = config.faults;
    // The restriction key stands at the top level of the document but is stored among the faults.
    // It sits beside a faults object here, so this also shows that neither one wipes out what the
    // other set.
    EXPECT_EQ(faults.restriction, RestrictionAvailability::missingClass);
    EXPECT_EQ(faults.activationDelaySeconds, 0.25);
    // The flags are joined into one condition, so a failure here does not say which of them was
    // lost.
    EXPECT_TRUE(faults.configurationFails && faults.activationRefused && faults.trashFails &&
                faults.copyFails && faults.recycleFails && faults.loginItemFails &&
                faults.pressFails && faults.toggleWithoutButton);

    // The dots in the application's identifier do not split it into a path; it stays one key of
    // the nested dictionary.
    EXPECT_EQ(config.defaults.at("itemModes"),
              PropertyValue(PropertyDictionary{{"com.driftbox.client", PropertyValue("always")}}));
    EXPECT_EQ(config.defaults.at("autoHideSeconds"), PropertyValue(5));
    // A PropertyDate counts seconds from the start of 2001 in UTC. From there to 6 May 2024 is
    // 8526 days, or 736646400 seconds, and 07:08:09 adds 25689, which gives 736672089.
    EXPECT_EQ(config.defaults.at("when"), PropertyValue(PropertyDate{736672089}));
    // The text under $data is Base64: its four characters carry the three bytes 0, 1 and 2.
    EXPECT_EQ(config.defaults.at("blob"), PropertyValue(PropertyData{{0, 1, 2}}));
    EXPECT_EQ(config.clockWidth, 96);
    // Screens are numbered from 0, so 1 is the second screen and is valid only because the
    // document lists two.
    EXPECT_EQ(config.toggleScreen, 1);
}

TEST(DesktopFileTest, KeysLeftOutTakeTheDefaultsOfAnEmptyDesktop) {
    const DesktopConfig config = desktopFromJson(json::object());
    // The reference is a default-constructed DesktopConfig, not DesktopConfig::builtIn(), so an
    // empty document yields no screens, apps or system items.
    const DesktopConfig defaults;
    EXPECT_TRUE(config.screens.empty());
    EXPECT_TRUE(config.apps.empty());
    EXPECT_TRUE(config.systemItems.empty());
    EXPECT_EQ(config.bundlePath, defaults.bundlePath);
    EXPECT_EQ(config.bundleID, defaults.bundleID);
    EXPECT_EQ(config.faults.restriction, RestrictionAvailability::available);
    EXPECT_EQ(config.toggleScreen, std::nullopt);
}

// One key covers two kinds of trouble. The first four names choose an availability and leave both
// flags false, while "refuse" and "configFails" keep the availability at available and set one
// flag each.
TEST(DesktopFileTest, RestrictionShorthandNamesAvailabilityOrAFailure) {
    struct Case {
        const char* name;
        RestrictionAvailability availability;
        bool refused;
        bool configurationFails;
    };
    const Case cases[] = {
        {"available", RestrictionAvailability::available, false, false},
        {"missing", RestrictionAvailability::missingLibrary, false, false},
        {"missingClass", RestrictionAvailability::missingClass, false, false},
        {"missingSelector", RestrictionAvailability::missingSelector, false, false},
        {"refuse", RestrictionAvailability::available, true, false},
        {"configFails", RestrictionAvailability::available, false, true},
    };
    for (const Case& c : cases) {
        // The doubled braces matter: the JSON library reads a list of pairs whose first elements
        // are strings as an object, so this builds an object with the single key "restriction".
        const FaultConfig faults = desktopFromJson(json{{"restriction", c.name}}).faults;
        EXPECT_EQ(faults.restriction, c.availability) << c.name;
        EXPECT_EQ(faults.activationRefused, c.refused) << c.name;
        EXPECT_EQ(faults.configurationFails, c.configurationFails) << c.name;
    }
}

TEST(DesktopFileTest, ClockHitNamesWhatTheAgentAnswersOverTheClock) {
    const std::pair<const char*, ClockHit> cases[] = {
        {"clock", ClockHit::clock},
        {"container", ClockHit::container},
        {"innerPart", ClockHit::innerPart},
    };
    for (const auto& [name, hit] : cases)
        EXPECT_EQ(desktopFromJson(json{{"clockHit", name}}).clockHit, hit) << name;
    EXPECT_EQ(desktopFromJson(json::object()).clockHit, ClockHit::clock) << "left out";
}

TEST(DesktopFileTest, LanguageTakesTheNamesMacOSGivesLanguages) {
    // The names cover a language of two or three letters alone, with a script, with a region, and
    // with both, as in sr-Latn-RS.
    for (const char* name : {"de", "ja", "zh-Hans", "pt-BR", "yue", "sr-Latn-RS"})
        EXPECT_EQ(desktopFromJson(json{{"language", name}}).language, name);
    EXPECT_EQ(desktopFromJson(json::object()).language, "en") << "left out";
}

TEST(DesktopFileTest, MistakesAreErrorsThatSayWhere) {
    struct Case {
        const char* document;
        // A fragment that must occur somewhere in the message, so a row can pin just the part that
        // matters, such as the path of the offending value.
        const char* error;
    };
    // Each document holds one mistake, and array positions in the paths count from 0. Some rows
    // turn on a limit: 3000000000 is above 2147483647, the largest signed 32-bit number, and
    // toggleScreen 1 is refused because a document without screens allows only 0. A NUL is written
    // as a JSON escape, so the C string itself is not cut short.
    const Case cases[] = {
        {R"([])", "expected an object, found an array"},
        {R"({"screen": []})", "unknown key \"screen\""},
        {R"({"apps": [{"pid": 1, "name": "A", "items": [{"widht": 3}]}]})",
         "apps[0].items[0]: unknown key \"widht\""},
        {R"({"apps": [{"pid": "12", "name": "A"}]})", "apps[0].pid: expected a whole number"},
        {R"({"apps": [{"pid": 1.5, "name": "A"}]})", "apps[0].pid: expected a whole number"},
        {R"({"apps": [{"pid": 0, "name": "A"}]})", "apps[0].pid: expected a whole number from 1"},
        {R"({"apps": [{"name": "A"}]})", "apps[0].pid: missing"},
        {R"({"apps": [{"pid": 1}]})", "apps[0].name: missing"},
        {R"({"apps": [{"pid": 1, "name": "A"}, {"pid": 1, "name": "B"}]})",
         "apps[1].pid: 1 is already the pid of apps[0]"},
        {R"({"apps": [{"pid": 1, "name": "A", "policy": "background"}]})",
         "apps[0].policy: expected one of regular, accessory, prohibited"},
        {R"({"apps": [{"pid": 1, "name": "A", "bundleID": 7}]})",
         "apps[0].bundleID: expected a string or null"},
        {R"({"apps": [{"pid": 1, "name": "A", "executable": "Foo.app"}]})",
         "apps[0].executable: expected an absolute path"},
        {R"({"apps": [{"pid": 1, "name": "A", "latencyMs": -1}]})", "apps[0].latencyMs"},
        {R"({"apps": [{"pid": 1, "name": "A", "items": [{"width": 0}]}]})",
         "apps[0].items[0].width: expected a number above 0"},
        {R"({"screens": [{"frame": [0, 0, 100]}]})", "screens[0].frame: expected [x, y, width"},
        {R"({"screens": [{"frame": [0, 0, 100, "x"]}]})", "screens[0].frame[3]: expected a number"},
        {R"({"screens": [{"frame": [0, 0, 0, 100]}]})", "width and height must be above 0"},
        {R"({"screens": [{"frame": [0, 0, 10, 10], "scale": 0}]})", "screens[0].scale"},
        {R"({"bundlePath": "Tuckly.app"})", "bundlePath: expected an absolute path"},
        {R"({"bundlePath": "/../etc/Tuckly.app"})", "bundlePath: expected an absolute path"},
        {R"({"home": "/"})", "home: expected an absolute path below"},
        {R"({"bundleID": ""})", "bundleID: expected a bundle identifier or null"},
        {R"({"restriction": "sometimes"})", "restriction: expected one of available"},
        {R"({"faults": {"trashFail": true}})", "faults: unknown key \"trashFail\""},
        {R"({"faults": {"copyFails": 1}})", "faults.copyFails: expected true or false"},
        {R"({"permissions": {"camera": true}})", "permissions: unknown key \"camera\""},
        {R"({"toggleScreen": 1})", "toggleScreen: expected a whole number from 0 to 0"},
        {R"({"defaults": {"a": null}})", "defaults.a: null has no property-list form"},
        {R"({"defaults": {"a": [1, {"$date": "yesterday"}]}})", "defaults.a[1]: a date is written"},
        {R"({"defaults": {"a": {"$data": "abc"}}})", "defaults.a: data is written"},
        {R"({"defaults": {"a": {"$date": 1e12}}})", "defaults.a: a date outside the years 1 to"},
        {R"({"defaults": {"a": {"$date": "2024-05-06T07:08:09.5Z"}}})",
         "defaults.a: a date with a fraction of a second"},
        {R"({"defaults": {"a": ["x\u0000y"]}})", "defaults.a[0]: a NUL character"},
        {R"({"defaults": {"a\u0000b": 1}})", "defaults: a key with a NUL character"},
        {R"({"systemItems": ["wifi", 3]})", "systemItems[1]: expected a string"},
        {R"({"controlCenter": []})", "controlCenter: expected an object"},
        {R"({"clockWidth": -5})", "clockWidth: expected a number above 0"},
        {R"({"clockHit": "hands"})",
         "clockHit: expected one of clock, container, innerPart; found \"hands\""},
        {R"({"clockHit": 2})", "clockHit: expected a string"},
        {R"({"tucklyPid": 3000000000})", "tucklyPid: expected a whole number"},
        {R"({"language": "../de"})", "language: expected a language such as"},
        {R"({"language": "deutsch"})", "language: expected a language such as"},
        {R"({"language": "de-"})", "language: expected a language such as"},
        {R"({"language": 7})", "language: expected a string"},
    };
    for (const Case& c : cases) {
        try {
            // Only InputError is caught below. Another exception, such as a parse error from a
            // mistyped row, escapes and fails the test instead of passing as the expected refusal.
            desktopFromJson(json::parse(c.document));
            ADD_FAILURE() << "accepted: " << c.document;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                << c.document << " -> " << error.what();
        }
    }
}

// The defaults dictionary counts as the first level, so 511 arrays make exactly 512 levels and
// pass, while 512 arrays make 513 and are refused.
TEST(DesktopFileTest, DefaultsNestedBeyondTheLimitAreAnError) {
    const auto nested = [](std::size_t arrays) {
        return json::parse(R"({"defaults": {"a": )" + std::string(arrays, '[') +
                           std::string(arrays, ']') + "}}");
    };
    EXPECT_NO_THROW(desktopFromJson(nested(511))) << "512 levels with the defaults themselves";
    // The first depth is one step past the limit; the second is far past it and shows that the
    // message does not grow with the input.
    for (std::size_t arrays : {std::size_t{512}, std::size_t{20000}}) {
        try {
            desktopFromJson(nested(arrays));
            ADD_FAILURE() << arrays << " levels accepted";
        } catch (const InputError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. The failure text is cut to 80 characters because the path is long.
            EXPECT_EQ(message.rfind("defaults.a[0][0]", 0), 0u) << message.substr(0, 80);
            EXPECT_NE(message.find(": nested deeper than 512 levels"), std::string::npos);
            // Each level adds the three characters "[0]". The 512th array therefore has a path of
            // 10 + 511 * 3 = 1543 characters, whereas the innermost of 20000 would need about
            // 60000.
            EXPECT_LT(message.size(), 2000u) << "the path of the level refused, no deeper";
        }
    }
}

TEST(DesktopFileTest, LoadingAFileNamesItInOneLine) {
    ScratchFolder folder;
    const auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned and the file loaded.
        std::ofstream(folder.path() / name) << text;
        return folder.path() / name;
    };
    const auto good = loadDesktopFile(write("good.json", R"({"tucklyPid": 42})"));
    ASSERT_TRUE(std::holds_alternative<DesktopConfig>(good));
    EXPECT_EQ(std::get<DesktopConfig>(good).tucklyPid, 42);

    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    // A missing file and a folder get the same answer. The broken document contains a line break,
    // which puts the one-line rule to the test, and 1e400 is well-formed but too large for a
    // double, so it is reported as invalid JSON too.
    const Case cases[] = {
        {folder.path() / "absent.json", "not a readable file"},
        {folder.path(), "not a readable file"},
        {write("broken.json", "{\"apps\": [\n"), "not valid JSON"},
        {write("huge.json", R"({"clockWidth": 1e400})"), "not valid JSON (number overflow"},
        {write("typo.json", R"({"bundlePth": "/Applications/Tuckly.app"})"),
         "unknown key \"bundlePth\""},
    };
    for (const Case& c : cases) {
        const auto loaded = loadDesktopFile(c.file);
        // Asserted first because std::get throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << c.file;
        const std::string& message = std::get<std::string>(loaded);
        EXPECT_EQ(message.rfind("desktop file " + c.file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace tuckly::sim
