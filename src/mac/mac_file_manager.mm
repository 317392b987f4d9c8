#include "mac/mac_file_manager.h"

#import <Foundation/Foundation.h>
#include <sys/stat.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

bool MacFileManager::fileExists(const std::string& path) {
    @autoreleasepool {
        return [[NSFileManager defaultManager] fileExistsAtPath:toNSString(path)] == YES;
    }
}

std::string MacFileManager::homeDirectory() {
    @autoreleasepool {
        return toStdString(NSHomeDirectory());
    }
}

std::optional<PlatformError> MacFileManager::trashItem(const std::string& path) {
    @autoreleasepool {
        NSError* error = nil;
        if ([[NSFileManager defaultManager] trashItemAtURL:[NSURL fileURLWithPath:toNSString(path)]
                                          resultingItemURL:nil
                                                     error:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

std::optional<PlatformError> MacFileManager::copyItem(const std::string& from,
                                                      const std::string& to) {
    @autoreleasepool {
        NSError* error = nil;
        if ([[NSFileManager defaultManager] copyItemAtURL:[NSURL fileURLWithPath:toNSString(from)]
                                                    toURL:[NSURL fileURLWithPath:toNSString(to)]
                                                    error:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

std::optional<PlatformError> MacFileManager::moveItem(const std::string& from,
                                                      const std::string& to) {
    @autoreleasepool {
        NSError* error = nil;
        if ([[NSFileManager defaultManager] moveItemAtURL:[NSURL fileURLWithPath:toNSString(from)]
                                                    toURL:[NSURL fileURLWithPath:toNSString(to)]
                                                    error:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

std::optional<PlatformError> MacFileManager::removeItem(const std::string& path) {
    @autoreleasepool {
        NSError* error = nil;
        if ([[NSFileManager defaultManager] removeItemAtURL:[NSURL fileURLWithPath:toNSString(path)]
                                                      error:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

std::optional<FileIdentity> MacFileManager::fileIdentity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace tuckly::mac
