# Homebrew cask for Tuckly's DMG. On each version tag the release workflow
# (.github/workflows/release.yml) writes the release's version, the DMG's SHA-256 and the
# repository it is published from into a copy of this file and attaches it to the release;
# that copy is the one a tap serves. macos: the oldest system the app runs on
# (CMAKE_OSX_DEPLOYMENT_TARGET, 14.0: Sonoma).
cask "tuckly" do
  version "0.1.0"
  sha256 :no_check

  url "https://github.com/quillmoor/tuckly/releases/download/v#{version}/Tuckly-#{version}.dmg"
  name "Tuckly"
  desc "Hides rarely used menu bar items behind one button"
  homepage "https://github.com/quillmoor/tuckly"

  depends_on macos: ">= :sonoma"

  app "Tuckly.app"

  uninstall quit: "com.quillmoor.tuckly"

  zap trash: "~/Library/Preferences/com.quillmoor.tuckly.plist"
end
