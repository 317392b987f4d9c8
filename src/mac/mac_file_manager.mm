#include "mac/mac_file_manager.h"

#import <Foundation/Foundation.h>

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

}  // namespace tuckly::mac
