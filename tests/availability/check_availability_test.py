#!/usr/bin/env python3
"""Runs scripts/check-availability.py against the fixtures beside this file and small variants
of them: an unguarded call of an API newer than the floor must be rejected, a guarded one
accepted. Needs nothing but python3:  python3 tests/availability/check_availability_test.py"""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parent.parent / "scripts" / "check-availability.py"

CALL = ("[SCScreenshotManager captureImageWithFilter:filter configuration:configuration "
        "completionHandler:^(CGImageRef, NSError*) {}];")


def source(body):
    return ("#import <ScreenCaptureKit/ScreenCaptureKit.h>\n"
            "void capture(SCContentFilter* filter, SCStreamConfiguration* configuration) {\n"
            f"{body}\n}}\n")


def run_check(path, floor):
    return subprocess.run([sys.executable, str(CHECK), "--floor", floor, str(path)],
                          capture_output=True, text=True, timeout=60)


class CheckAvailabilityTest(unittest.TestCase):
    def test_fixtures(self):
        cases = [
            ("unguarded_screenshot.mm", "13.0", 1),
            ("unguarded_screenshot.mm", "14.0", 0),
            ("guarded_screenshot.mm", "13.0", 0),
        ]
        for fixture, floor, status in cases:
            with self.subTest(fixture=fixture, floor=floor):
                result = run_check(HERE / fixture, floor)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)

    def test_rejection_names_the_line_and_the_api(self):
        result = run_check(HERE / "unguarded_screenshot.mm", "13.0")
        self.assertIn("unguarded_screenshot.mm:8: SCScreenshotManager needs macOS 14.0",
                      result.stdout)

    def test_variants(self):
        cases = {
            "call in the else branch of the guard": (
                "if (@available(macOS 14.0, *)) {} else { " + CALL + " }", 1),
            "guard older than the API": ("if (@available(macOS 13.0, *)) { " + CALL + " }", 1),
            "call after the guarded block": ("if (@available(macOS 14.0, *)) {}\n" + CALL, 1),
            "guard newer than the API": ("if (@available(macOS 15.0, *)) { " + CALL + " }", 0),
            "guard with a whole version": ("if (@available(macos 14, *)) { " + CALL + " }", 0),
            "named only in a comment and a string": (
                '// SCScreenshotManager\nconst char* name = "SCScreenshotManager";', 0),
        }
        with tempfile.TemporaryDirectory() as folder:
            for name, (body, status) in cases.items():
                with self.subTest(name):
                    path = pathlib.Path(folder) / "variant.mm"
                    path.write_text(source(body))
                    result = run_check(path, "13.0")
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)

    def test_unreadable_file_is_an_error_not_a_pass(self):
        result = run_check(HERE / "no_such_file.mm", "13.0")
        self.assertEqual(result.returncode, 2)
        self.assertIn("no_such_file.mm", result.stderr)


if __name__ == "__main__":
    unittest.main()
