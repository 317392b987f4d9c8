// Readings of system values both backends share: raw enumeration values this build may not
// know, and the icon a running app is drawn with.

#include <gtest/gtest.h>

#include "platform/login_items.h"
#include "platform/workspace.h"

namespace tuckly {
namespace {

TEST(SystemValuesTest, UnknownRawValuesReadAsTheSafeState) {
    EXPECT_EQ(activationPolicyFromRaw(0), ActivationPolicy::regular);
    EXPECT_EQ(activationPolicyFromRaw(1), ActivationPolicy::accessory);
    EXPECT_EQ(activationPolicyFromRaw(2), ActivationPolicy::prohibited);
    EXPECT_EQ(activationPolicyFromRaw(7), ActivationPolicy::prohibited);
    EXPECT_EQ(activationPolicyFromRaw(-1), ActivationPolicy::prohibited);

    EXPECT_EQ(loginItemStatusFromRaw(0), LoginItemStatus::notRegistered);
    EXPECT_EQ(loginItemStatusFromRaw(1), LoginItemStatus::enabled);
    EXPECT_EQ(loginItemStatusFromRaw(2), LoginItemStatus::requiresApproval);
    EXPECT_EQ(loginItemStatusFromRaw(3), LoginItemStatus::notFound);
    EXPECT_EQ(loginItemStatusFromRaw(9), LoginItemStatus::notFound) << "never read as enabled";
}

TEST(SystemValuesTest, AnAppsIconIsNamedByItsBundleIdentifierElseItsExecutable) {
    struct Case {
        std::optional<std::string> bundleIdentifier, bundlePath, executablePath;
        std::optional<std::string> identity;  // none: no icon of its own
    };
    const Case cases[] = {
        {"com.maker.alpha", "/Applications/Alpha.app", "/Applications/Alpha.app/Contents/MacOS/A",
         "com.maker.alpha"},
        {std::nullopt, std::nullopt, "/usr/libexec/helper", "/usr/libexec/helper"},
        {std::nullopt, "/Applications/Bare.app", std::nullopt, ""},
        {"com.maker.ghost", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        RunningApplication app;
        app.bundleIdentifier = c.bundleIdentifier;
        app.bundlePath = c.bundlePath;
        app.executablePath = c.executablePath;
        const std::optional<Image> icon = applicationIconFor(app);
        ASSERT_EQ(icon.has_value(), c.identity.has_value()) << c.identity.value_or("(none)");
        if (icon) {
            EXPECT_EQ(icon->kind, Image::Kind::applicationIcon);
            EXPECT_EQ(icon->name, *c.identity);
        }
    }
}

}  // namespace
}  // namespace tuckly
