/*
 * Finds the page's folder by handing its name and marker file to findProgramFolder.
 */
#include "sim/serve/web_root.h"

namespace tuckly::sim {

std::optional<std::filesystem::path> findWebRoot(const std::filesystem::path& executable) {
    return findProgramFolder(executable, "web", TUCKLY_WEB_ROOT, "index.html");
}

}  // namespace tuckly::sim
