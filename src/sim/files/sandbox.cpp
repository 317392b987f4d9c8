#include "sim/files/sandbox.h"

#include <system_error>
#include <vector>

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& path, const fs::path& root) {
    const std::string p = path.string();
    const std::string r = root.string();
    return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 &&
                      (r.back() == '/' || p[r.size()] == '/'));
}

}  // namespace

std::optional<std::string> normalizedAbsolutePath(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;  // above "/"
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (const auto& part : parts)
        normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

Sandbox::Sandbox(fs::path root) {
    std::error_code error;
    fs::create_directories(root, error);
    root_ = fs::canonical(root);  // throws when the root cannot be made: nothing to run on
}

std::variant<fs::path, std::string> Sandbox::resolve(const std::string& path) const {
    if (path.empty() || path.front() != '/')
        return "“" + path + "” is not an absolute path";
    auto normal = normalizedAbsolutePath(path);
    if (!normal)
        return "“" + path + "” leads outside the disk";
    const fs::path real = *normal == "/" ? root_ : root_ / normal->substr(1);

    // Links are resolved as the system would follow them; the result must stay on the disk.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(real, error);
    if (error)
        return "“" + path + "” cannot be resolved: " + error.message();
    if (!isInside(resolved, root_))
        return "“" + path + "” leads outside the disk through a link";
    return real;
}

std::optional<fs::path> Sandbox::realPath(const std::string& path) const {
    auto resolved = resolve(path);
    if (auto* real = std::get_if<fs::path>(&resolved))
        return *real;
    return std::nullopt;
}

bool Sandbox::createFolder(const std::string& path) const {
    auto real = realPath(path);
    if (!real)
        return false;
    std::error_code error;
    fs::create_directories(*real, error);
    return !error && fs::is_directory(*real, error);
}

}  // namespace tuckly::sim
