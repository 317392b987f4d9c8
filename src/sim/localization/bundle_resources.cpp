#include "sim/localization/bundle_resources.h"

namespace tuckly::sim {

std::optional<std::filesystem::path> findBundleResources(const std::filesystem::path& executable) {
    return findProgramFolder(executable, "resources", TUCKLY_RESOURCES_ROOT, "en.lproj");
}

}  // namespace tuckly::sim
