// hideout-account TRACE.jsonl: prints the short account of a run's trace.
#include <cstdio>
#include <fstream>
#include <string>

#include "flow/MatchAccount.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hideout-account TRACE.jsonl\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "hideout-account: cannot read %s\n", argv[1]);
        return 1;
    }
    hideout::MatchAccount account;
    // Parsing runs with exceptions off, so a malformed or empty line becomes a discarded value
    // that is still handed to Line. When Line returns nothing, nothing is printed and reading goes
    // on.
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (const auto text = account.Line(event)) std::printf("%s\n", text->c_str());
    }
    return 0;
}
