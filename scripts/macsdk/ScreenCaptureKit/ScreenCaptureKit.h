// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <ScreenCaptureKit/SCShareableContent.h>
#include <ScreenCaptureKit/SCStream.h>
#include <ScreenCaptureKit/SCScreenshotManager.h>
