// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <Foundation/Foundation.h>

#include <AppKit/NSRunningApplication.h>

NS_ASSUME_NONNULL_BEGIN

@class NSImage, UTType;

@interface NSWorkspaceOpenConfiguration : NSObject <NSCopying>
+ (instancetype)configuration;
@property BOOL createsNewApplicationInstance;
@end

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
// Key-value observing compliant; safe from any thread.
@property(readonly, copy) NSArray<NSRunningApplication*>* runningApplications;
- (BOOL)openURL:(NSURL*)url;
- (void)openApplicationAtURL:(NSURL*)applicationURL
               configuration:(NSWorkspaceOpenConfiguration*)configuration
           completionHandler:(void (^_Nullable)(NSRunningApplication* _Nullable app,
                                                NSError* _Nullable error))completionHandler;
- (void)recycleURLs:(NSArray<NSURL*>*)URLs
    completionHandler:(void (^_Nullable)(NSDictionary<NSURL*, NSURL*>* newURLs,
                                         NSError* _Nullable error))handler;
- (nullable NSURL*)URLForApplicationWithBundleIdentifier:(NSString*)bundleIdentifier;
- (NSImage*)iconForFile:(NSString*)fullPath;
- (NSImage*)iconForContentType:(UTType*)contentType API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
