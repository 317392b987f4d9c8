// The port contracts against the simulated macOS: one Tuckly process on a fresh simulated Mac in
// mock time, over a sandbox folder of its own.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "contract_backend.h"
#include "sim/defaults/sim_user_defaults.h"
#include "sim/machine.h"
#include "sim/ports/sim_preferences.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/sim_test_desktop.h"

namespace tuckly::contract {
namespace {

// Owns a whole simulated machine for one test and forwards each port to the launched app's
// platform, so the contracts exercise the same port objects that the app is given.
class SimContractBackend final : public ContractBackend {
  public:
    SimContractBackend()
        : machine_(loop_, sim::testing::testDesktop(), folder_.path() / "disk"),
          app_(machine_.launchApp()),
          platform_(app_.platform()) {
        // The folder lies under the simulated home and is named by its simulated path, the form
        // the FileManager port expects; real() turns such a path into one on the host's disk.
        const std::string scratch = machine_.desktop().home() + "/contract";
        machine_.desktop().sandbox().createFolder(scratch);
        scratch_ = scratch;
    }
    // Ends the app while the machine, its run loop and its folder still exist, since members are
    // destroyed only after this body.
    ~SimContractBackend() override { machine_.endApp(); }

    UserDefaults& userDefaults() override { return platform_.userDefaults; }
    std::unique_ptr<UserDefaults> relaunchedUserDefaults() override {
        // A second object over the same Tuckly domain plays the new process: it gets the stored
        // values, but nothing hands it the defaults registered through the first object.
        return std::make_unique<sim::SimUserDefaults>(machine_.desktop().tucklyDefaults());
    }

    Dispatch& dispatch() override { return platform_.dispatch; }
    FileManager& fileManager() override { return platform_.fileManager; }
    Bundle& bundle() override { return platform_.bundle; }
    Localization& localization() override { return platform_.localization; }
    NotificationCenter& notificationCenter() override { return platform_.notificationCenter; }
    ProcessLauncher& processLauncher() override { return platform_.processLauncher; }
    Preferences& preferences() override { return platform_.preferences; }
    TextMetrics& textMetrics() override { return platform_.textMetrics; }
    Images& images() override { return platform_.images; }

    bool runMainUntil(const std::function<bool()>& done, Duration limit) override {
        const TimePoint deadline = loop_.now() + limit;
        // Runs the work that is ready now before any time passes, so immediate posts finish
        // without moving the clock, even with a limit of zero.
        loop_.runUntilIdle();
        while (!done() && loop_.now() < deadline) {
            // Time moves only here, a millisecond per step, so a wait of 0.3 s takes about 300
            // steps and a five-second limit at most about 5000.
            loop_.advance(seconds(0.001));
        }
        // Asked again because the last step may have both reached the deadline and met the
        // condition.
        return done();
    }

    std::string scratchFolder() override { return scratch_; }
    void writeFile(const std::string& path, const std::string& contents) override {
        std::ofstream(real(path), std::ios::binary) << contents;
    }
    // None means that the file could not be opened; an existing empty file gives an empty string.
    std::optional<std::string> readFile(const std::string& path) override {
        std::ifstream in(real(path), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void makeFolder(const std::string& path) override {
        machine_.desktop().sandbox().createFolder(path);
    }

    std::string preferencesDomain() override { return sim::kControlCenterDomain; }
    // Writes to the Control Center domain, the one preferencesDomain() names, so the two must
    // change together.
    void seedPreference(const std::string& key, std::optional<PropertyValue> value) override {
        machine_.setControlCenterValue(key, std::move(value));
    }

  private:
    std::filesystem::path real(const std::string& path) {
        // A path the machine cannot map falls back to a name beside the simulated disk, inside
        // this backend's own folder, so file access never lands on the host path it was given.
        return machine_.realPath(path).value_or(folder_.path() / "outside-the-sandbox");
    }

    // The order of these members matters: the machine is built from the loop and the folder, and
    // the two references come from the machine. Destruction runs in reverse, so the machine goes
    // before what it uses.
    sim::ScratchFolder folder_;
    sim::MockRunLoop loop_;
    sim::Machine machine_;
    sim::AppProcess& app_;
    Platform& platform_;
    std::string scratch_;
};

}  // namespace

std::unique_ptr<ContractBackend> makeContractBackend() {
    return std::make_unique<SimContractBackend>();
}

}  // namespace tuckly::contract
