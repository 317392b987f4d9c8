#include "uninstall/cleanup_command.h"

namespace tuckly {

namespace {

bool isIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool isUsableBundleIdentifier(const std::string& identifier) {
    bool partIsEmpty = true;
    for (char c : identifier) {
        if (c == '.') {
            if (partIsEmpty)
                return false;
            partIsEmpty = true;
        } else if (isIdentifierCharacter(c)) {
            partIsEmpty = false;
        } else {
            return false;
        }
    }
    return !partIsEmpty;
}

std::string shellQuoted(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string cleanupCommand(const std::string& bundleIdentifier, const std::string& homeFolder,
                           pid_t appPid) {
    const std::string library = homeFolder + "/Library/";
    // A fixed pause could end while the app still runs and writes its settings back.
    const std::string waitForExit = "i=0; while [ $i -lt 100 ] && /bin/ps -p " +
                                    std::to_string(appPid) +
                                    " >/dev/null 2>&1; do sleep 0.1; i=$((i+1)); done; ";
    return waitForExit + "/usr/bin/defaults delete " + shellQuoted(bundleIdentifier) +
           " 2>/dev/null; /bin/rm -rf " +
           shellQuoted(library + "Saved Application State/" + bundleIdentifier + ".savedState") +
           " " + shellQuoted(library + "Caches/" + bundleIdentifier) + " " +
           shellQuoted(library + "HTTPStorages/" + bundleIdentifier);
}

}  // namespace tuckly
