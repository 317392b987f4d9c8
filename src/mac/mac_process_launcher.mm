#include "mac/mac_process_launcher.h"

#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

namespace {

// Holds the launched NSTask. Releasing it neither waits for the child nor stops it.
class TaskProcess final : public ChildProcess {
  public:
    explicit TaskProcess(NSTask* task) : task_(task) {}

    int waitUntilExit() override {
        @autoreleasepool {
            [task_ waitUntilExit];
            return task_.terminationStatus;
        }
    }

  private:
    NSTask* task_;
};

}  // namespace

std::unique_ptr<ChildProcess> MacProcessLauncher::launch(const std::string& executable,
                                                         const std::vector<std::string>& arguments,
                                                         bool outputToNullDevice) {
    @autoreleasepool {
        // An array of strings converts to an NSArray of NSStrings.
        NSArray<NSString*>* taskArguments =
            toObjc(PropertyValue(PropertyArray(arguments.begin(), arguments.end())));

        NSTask* task = [[NSTask alloc] init];
        task.executableURL = [NSURL fileURLWithPath:toNSString(executable)];
        task.arguments = taskArguments;
        if (outputToNullDevice) {
            task.standardOutput = [NSFileHandle fileHandleWithNullDevice];
            task.standardError = [NSFileHandle fileHandleWithNullDevice];
        }
        NSError* error = nil;
        if (![task launchAndReturnError:&error])
            return nullptr;
        return std::make_unique<TaskProcess>(task);
    }
}

}  // namespace tuckly::mac
