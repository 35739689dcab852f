// The playtest tool: the game on a virtual clock, driven by commands. See the harness for what it promises.
#include "playtest/Harness.h"

#include "game/boot/GameStart.h"

#include <iostream>

int main(int argc, char** argv) {
    playtest::Options options;
    std::string command, error;
    // Bad options, a tour without a folder and an unknown command all exit with 2, apart from the
    // 1 a failed tour returns.
    if (!playtest::ParseOptions(argc, argv, options, command, error)) {
        std::cerr << "playtest: " << error << "\n"
                  << "usage: playtest [--data DIR] [--seed N] [--now 2027-03-01T10:00:00Z] [--size 540x960] "
                     "[--content DIR] script | bot --levels A-B --plays N [--jobs N] | monkey --steps N [--jobs N] "
                     "[--new-player] | kills --rounds N [--jobs N] [--server URL|auto] | tour DIR "
                     "| bench\n";
        return 2;
    }
    // Done before any command, so that processes forked later, as the tour's are, start with the
    // types already registered.
    RegisterGameTypes();
    // The options carry the way to start the game, so each harness made from them or from a copy
    // boots the same game. It must be set before a command is run.
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    if (command == "bot") return playtest::RunBot(options, std::cout);
    if (command == "bench") return playtest::RunBench(options, std::cout);
    if (command == "monkey") return playtest::RunMonkey(options, std::cout);
    if (command == "kills") return playtest::RunKills(options, std::cout);
    if (command == "tour") {
        if (options.tourFolder.empty()) {
            std::cerr << "playtest: tour needs a folder\n";
            return 2;
        }
        return playtest::RunTour(options, options.tourFolder, std::cout);
    }
    if (command != "script") {
        std::cerr << "playtest: unknown command " << command << "\n";
        return 2;
    }
    // Script is the one command left here: it reads its lines from standard input, and its result
    // is the exit code.
    playtest::Harness harness(options);
    return harness.RunScript(std::cin, std::cout);
}
