#include "sim/defaults/defaults_domain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "sim/defaults/plist_codec.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Writes all bytes to a new file beside `file` and renames it over `file`.
std::optional<std::string> writeAtomically(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        return "cannot create " + file.parent_path().string() + ": " + error.message();

    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX"));
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return "cannot create a temporary file: " + std::string(std::strerror(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(pattern.c_str());
            return "cannot write " + pattern + ": " + reason;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        return "cannot write " + pattern + ": " + reason;
    }
    if (::rename(pattern.c_str(), file.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        return "cannot replace " + file.string() + ": " + reason;
    }
    return std::nullopt;
}

}  // namespace

DefaultsDomain::DefaultsDomain(fs::path file, std::string shownPath,
                               std::function<void(const std::string&)> log)
    : file_(std::move(file)), shownPath_(std::move(shownPath)), log_(std::move(log)) {}

PropertyDictionary DefaultsDomain::read() const {
    std::lock_guard lock(mutex_);
    return load();
}

std::optional<PropertyValue> DefaultsDomain::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    PropertyDictionary dictionary = load();
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return std::nullopt;
    return std::move(found->second);
}

bool DefaultsDomain::set(const std::string& key, const PropertyValue& value) {
    std::lock_guard lock(mutex_);
    PropertyDictionary dictionary = load();
    dictionary.insert_or_assign(key, value);
    return store(dictionary);
}

bool DefaultsDomain::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    PropertyDictionary dictionary = load();
    if (dictionary.erase(key) == 0)
        return true;  // nothing to change: the file stays as it is (or absent)
    return store(dictionary);
}

bool DefaultsDomain::replace(const PropertyDictionary& dictionary) {
    std::lock_guard lock(mutex_);
    return store(dictionary);
}

PropertyDictionary DefaultsDomain::load() const {
    std::error_code error;
    if (!fs::exists(file_, error))
        return {};
    auto bytes = readBytes(file_);
    if (bytes) {
        if (auto dictionary = parsePropertyList(*bytes))
            return std::move(*dictionary);
    }
    setAside();
    return {};
}

bool DefaultsDomain::store(const PropertyDictionary& dictionary) const {
    if (auto failure = writeAtomically(file_, toXmlPropertyList(dictionary))) {
        log_("Preferences for " + shownPath_ + " could not be saved: " + *failure);
        return false;
    }
    return true;
}

void DefaultsDomain::setAside() const {
    std::error_code error;
    for (int n = 1;; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, error))
            continue;
        fs::rename(file_, aside, error);
        if (error) {
            log_("Preferences file " + shownPath_ +
                 " is unreadable and could not be moved aside (" + error.message() +
                 "); reading it as empty");
        } else {
            log_("Preferences file " + shownPath_ + " is unreadable; moved it aside to " +
                 aside.filename().string() + " and reading it as empty");
        }
        return;
    }
}

}  // namespace tuckly::sim
