#include "sim/defaults/defaults_domain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "sim/defaults/plist_codec.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// File times come from a clock that moves in ticks of a few milliseconds: a file changed less
// than this before it was read may change again with the same times, so it is read again.
constexpr std::chrono::milliseconds kTimeResolution{50};

constexpr std::chrono::minutes kStaleTemporaryAge{1};

// What tells one state of the file from another without reading it.
struct FileStamp {
    int error = 0;  // of stat(): ENOENT for an absent file
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970
    std::int64_t changed = 0;

    static FileStamp of(const struct stat& status) {
        const auto nanoseconds = [](const timespec& time) {
            return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
        };
        return {0,
                status.st_dev,
                status.st_ino,
                status.st_size,
                status.st_mode,
                nanoseconds(status.st_mtim),
                nanoseconds(status.st_ctim)};
    }
    static FileStamp of(const fs::path& file) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0)
            return FileStamp{errno == ENOTDIR ? ENOENT : errno};
        return of(status);
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::string whatItIs(mode_t mode) {
    return S_ISDIR(mode) ? "it is a folder" : "it is not a regular file";
}

// The temporary file a save writes before renaming it over `file`: ".NAME.XXXXXX" beside it.
std::string temporaryPattern(const fs::path& file) {
    // A named string, not a temporary: GCC 12 at -O3 wrongly warns (-Wrestrict) about
    // prepending to a temporary string.
    const std::string name = file.filename().string();
    return (file.parent_path() / ("." + name + ".XXXXXX")).string();
}

bool isTemporaryOf(const fs::path& candidate, const fs::path& file) {
    const std::string name = candidate.filename().string();
    // Appended, not joined with +: GCC 12 warns falsely (-Wrestrict) on "." + string at -O2.
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += '.';
    return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

// A save in progress elsewhere renames its file within moments; one left this long was left by
// a process that died while saving.
void removeStaleTemporaries(const fs::path& file) {
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleTemporaryAge;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        std::error_code entryError;
        if (isTemporaryOf(entry.path(), file) && entry.is_regular_file(entryError) &&
            entry.last_write_time(entryError) < staleBefore && !entryError)
            fs::remove(entry.path(), entryError);
    }
}

// A rename is durable once the folder that holds the name is on the disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all bytes to a new file beside `file` and renames it over `file`. Messages name the
// file as the simulated Mac shows it (`shown`), never the real disk's path.
std::optional<std::string> writeAtomically(const fs::path& file, const std::string& shown,
                                           const std::string& bytes) {
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return whatItIs(status.st_mode);
        if ((status.st_mode & S_IWUSR) == 0)
            return "it is locked (read-only)";
    }
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        return "cannot create its folder: " + error.message();

    std::string pattern = temporaryPattern(file);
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
            return "cannot write a new " + shown + ": " + reason;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        return "cannot write a new " + shown + ": " + reason;
    }
    if (::rename(pattern.c_str(), file.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(pattern.c_str());
        return "cannot replace " + shown + ": " + reason;
    }
    syncFolder(file.parent_path());
    return std::nullopt;
}

}  // namespace

struct DefaultsDomain::Snapshot {
    enum class Kind { absent, parsed, unparsable, unusable };
    Kind kind = Kind::absent;
    FileStamp stamp;
    // The stamp is old enough that a later change gets another one.
    bool trusted = false;
    PropertyListDocument document;  // parsed
    std::string problem;            // unparsable, unusable
    bool reported = false;          // unusable: logged to the process using the domain now
    // Unusable because a link stands in the file's place: a save may replace the link itself.
    bool linkInPlace = false;

    // Opens and reads the file once, so that the stamp and the bytes are of the same file.
    static Snapshot look(const fs::path& file) {
        Snapshot snapshot;
        const auto started = std::chrono::system_clock::now();
        // Not through a link: one may lead off the simulated disk, whose file would then be
        // served as the settings and copied onto the disk at the next save. A link reads as
        // an unusable file, and the next save replaces the link, never what it points to.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) {
                snapshot.stamp = FileStamp{ENOENT};
                snapshot.trusted = true;
                return snapshot;
            }
            if (error == ELOOP) {
                snapshot.stamp = FileStamp{ELOOP};
                snapshot.linkInPlace = true;
                return unusable(std::move(snapshot), "it is a link, which is not followed");
            }
            snapshot.stamp = FileStamp{error};
            return unusable(std::move(snapshot),
                            "it cannot be opened: " + std::string(std::strerror(error)));
        }
        struct stat status {};
        std::string bytes;
        std::optional<std::string> problem;
        if (::fstat(fd, &status) != 0) {
            problem = "it cannot be read: " + std::string(std::strerror(errno));
        } else if (!S_ISREG(status.st_mode)) {
            problem = whatItIs(status.st_mode);
        } else {
            bytes.reserve(static_cast<std::size_t>(status.st_size));
            char buffer[64 * 1024];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    problem = "it cannot be read: " + std::string(std::strerror(errno));
                if (n <= 0)
                    break;
                bytes.append(buffer, static_cast<std::size_t>(n));
            }
        }
        ::close(fd);
        snapshot.stamp = FileStamp::of(status);
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(snapshot.stamp.modified)));
        snapshot.trusted = modified + kTimeResolution < started;
        if (problem)
            return unusable(std::move(snapshot), std::move(*problem));

        auto read = PropertyListDocument::read(bytes);
        if (auto* document = std::get_if<PropertyListDocument>(&read)) {
            snapshot.kind = Kind::parsed;
            snapshot.document = std::move(*document);
        } else {
            snapshot.kind = Kind::unparsable;
            snapshot.problem = std::get<std::string>(read);
        }
        return snapshot;
    }

    static Snapshot unusable(Snapshot snapshot, std::string problem) {
        snapshot.kind = Kind::unusable;
        snapshot.problem = std::move(problem);
        return snapshot;
    }
};

// Opening the domain removes the temporary files of saves that never ended (their process was
// killed while saving); they would pile up beside the file and show in its folder.
DefaultsDomain::DefaultsDomain(fs::path file, std::string shownPath,
                               std::function<void(const std::string&)> log)
    : file_(std::move(file)), shownPath_(std::move(shownPath)), log_(std::move(log)) {
    removeStaleTemporaries(file_);
}

DefaultsDomain::~DefaultsDomain() = default;

PropertyDictionary DefaultsDomain::read() const {
    std::lock_guard lock(mutex_);
    const Snapshot& snapshot = settled();
    return snapshot.kind == Snapshot::Kind::parsed ? snapshot.document.dictionary()
                                                   : PropertyDictionary();
}

std::optional<PropertyValue> DefaultsDomain::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Snapshot& snapshot = settled();
    if (snapshot.kind != Snapshot::Kind::parsed)
        return std::nullopt;
    const PropertyDictionary& dictionary = snapshot.document.dictionary();
    auto found = dictionary.find(key);
    if (found == dictionary.end())
        return std::nullopt;
    return found->second;
}

std::optional<PropertyDictionary> DefaultsDomain::peek() const {
    std::lock_guard lock(mutex_);
    const Snapshot& snapshot = current();
    switch (snapshot.kind) {
        case Snapshot::Kind::absent:
            return PropertyDictionary();
        case Snapshot::Kind::parsed:
            return snapshot.document.dictionary();
        default:
            return std::nullopt;
    }
}

bool DefaultsDomain::set(const std::string& key, const PropertyValue& value) {
    std::lock_guard lock(mutex_);
    const Snapshot& snapshot = settled();
    if (snapshot.kind == Snapshot::Kind::unusable && !snapshot.linkInPlace) {
        log_("Preferences for " + shownPath_ + " could not be saved: " + snapshot.problem);
        return false;
    }
    PropertyListDocument document =
        snapshot.kind == Snapshot::Kind::parsed ? snapshot.document : PropertyListDocument();
    document.set(key, value);
    return store(std::move(document));
}

bool DefaultsDomain::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    const Snapshot& snapshot = settled();
    if (snapshot.kind != Snapshot::Kind::parsed || !snapshot.document.dictionary().contains(key))
        return true;  // nothing to change: the file stays as it is (or absent)
    PropertyListDocument document = snapshot.document;
    document.remove(key);
    return store(std::move(document));
}

bool DefaultsDomain::replace(const PropertyDictionary& dictionary) {
    std::lock_guard lock(mutex_);
    return store(PropertyListDocument(dictionary));
}

void DefaultsDomain::processStarted() {
    std::lock_guard lock(mutex_);
    if (snapshot_)
        snapshot_->reported = false;
}

const DefaultsDomain::Snapshot& DefaultsDomain::current() const {
    const FileStamp now = FileStamp::of(file_);
    if (snapshot_ && snapshot_->trusted && snapshot_->stamp == now)
        return *snapshot_;
    auto fresh = std::make_unique<Snapshot>(Snapshot::look(file_));
    if (snapshot_ && snapshot_->kind == fresh->kind && snapshot_->problem == fresh->problem)
        fresh->reported = snapshot_->reported;
    snapshot_ = std::move(fresh);
    return *snapshot_;
}

const DefaultsDomain::Snapshot& DefaultsDomain::settled() const {
    const Snapshot& snapshot = current();
    if (snapshot.kind == Snapshot::Kind::unparsable) {
        if (auto failure = setAside(snapshot.problem)) {
            // Left where it is: reported once to this process, like anything else unusable.
            snapshot_->kind = Snapshot::Kind::unusable;
            snapshot_->problem = *failure;
            snapshot_->reported = true;
            return *snapshot_;
        }
        snapshot_.reset();
        return current();
    }
    if (snapshot.kind == Snapshot::Kind::unusable && !snapshot.reported) {
        log_("Preferences file " + shownPath_ + " cannot be used (" + snapshot.problem +
             "); it is left as it is and the preferences read as empty");
        snapshot_->reported = true;
    }
    return *snapshot_;
}

bool DefaultsDomain::store(PropertyListDocument document) const {
    if (auto failure = writeAtomically(file_, shownPath_, document.bytes())) {
        log_("Preferences for " + shownPath_ + " could not be saved: " + *failure);
        return false;
    }
    // What was just written is known: no need to read it back, even while its times are new.
    auto written = std::make_unique<Snapshot>();
    written->kind = Snapshot::Kind::parsed;
    written->stamp = FileStamp::of(file_);
    written->trusted = written->stamp.error == 0;
    written->document = std::move(document);
    snapshot_ = std::move(written);
    return true;
}

std::optional<std::string> DefaultsDomain::setAside(const std::string& problem) const {
    std::error_code error;
    for (int n = 1;; ++n) {
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, error))
            continue;
        fs::rename(file_, aside, error);
        if (error) {
            const std::string failure = "it is unreadable (" + problem +
                                        ") and could not be moved aside: " + error.message();
            log_("Preferences file " + shownPath_ + " " + failure + "; reading it as empty");
            return failure;
        }
        log_("Preferences file " + shownPath_ + " is unreadable (" + problem +
             "); moved it aside to " + aside.filename().string() + " and reading it as empty");
        return std::nullopt;
    }
}

}  // namespace tuckly::sim
