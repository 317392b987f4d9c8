// The desktop file: any bytes as the file `tuckly-sim --desktop` reads. A file that is refused
// must be refused with a message; one that is accepted must make a Mac that boots, lays out
// its menu bars and starts Tuckly, and its `defaults` must read back from the preferences file
// exactly as the file gave them.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <variant>

#include "fuzz_support.h"
#include "sim/defaults/defaults_domain.h"
#include "sim/defaults/plist_codec.h"
#include "sim/desktop_file.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = tuckly::fuzz::emptyScratchFolder();
    const std::filesystem::path file = folder / "desktop.json";
    {
        std::ofstream stream(file, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto loaded = tuckly::sim::loadDesktopFile(file);
    auto* config = std::get_if<tuckly::sim::DesktopConfig>(&loaded);
    if (!config) {
        if (std::get<std::string>(loaded).empty())
            __builtin_trap();
        return 0;
    }
    const tuckly::PropertyDictionary defaults = config->defaults;
    tuckly::sim::MockRunLoop loop;
    tuckly::sim::Machine machine(loop, std::move(*config), folder / "disk");
    if (tuckly::sim::toXmlPropertyList(machine.desktop().tucklyDefaults().read()) !=
        tuckly::sim::toXmlPropertyList(defaults))
        __builtin_trap();
    (void)machine.menuBarItems();
    machine.launchApp();
    loop.runUntilIdle();
    (void)machine.menuBarItems();
    machine.endApp();
    return 0;
}
