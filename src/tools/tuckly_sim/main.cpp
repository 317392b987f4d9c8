// tuckly-sim: Tuckly on a simulated Mac.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "script_mode.h"
#include "serve_mode.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: tuckly-sim serve [--port N] [--desktop FILE] [--root DIR]\n"
           "       tuckly-sim script [--desktop FILE] [--root DIR] [--demo]\n"
           "\n"
           "  serve    Tuckly on a simulated Mac in real time, in a web page on 127.0.0.1\n"
           "           (see docs/simulator-page.md); Ctrl-C stops it\n"
           "  script   JSON Lines on stdin, one JSON answer per line on stdout, mock time\n"
           "           (see docs/script-protocol.md)\n"
           "  --port N        serve: the port on 127.0.0.1 (default 8765; 0: any free one)\n"
           "  --desktop FILE  the simulated Mac (JSON); the built-in desktop without it\n"
           "  --root DIR      the folder standing for the disk; a temporary one without it,\n"
           "                  removed at exit\n"
           "  --demo          run the built-in demo script instead of reading stdin\n";
}

}  // namespace

int main(int argc, char** argv) {
    // A client that goes away must not kill the program before it has cleaned up.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        printUsage(std::cout);
        return 0;
    }
    if (args.front() == "serve")
        return tuckly::tool::runServeMode({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (args.front() == "script")
        return tuckly::tool::runScriptMode({args.begin() + 1, args.end()}, std::cin, std::cout,
                                           std::cerr);
    std::cerr << "tuckly-sim: unknown mode \"" << args.front() << "\"\n";
    printUsage(std::cerr);
    return 2;
}
