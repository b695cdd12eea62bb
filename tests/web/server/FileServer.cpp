// A folder served on 127.0.0.1 for the browser tests, on cpp-httplib like the servers of the
// C++ tests: prints its address ("http://127.0.0.1:PORT/") and serves until its input closes.
//   file-server [--cors] FOLDER
// --cors lets every page read the answers (Access-Control-Allow-Origin: *); without it a page of
// another origin is refused them by the browser.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/LocalServer.h"

int main(int argc, char** argv) {
    bool cors = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cors")
            cors = true;
        else if (folder.empty() && !arg.empty() && arg[0] != '-')
            folder = arg;
        else {
            std::fprintf(stderr, "file-server: unknown argument %s\nusage: file-server [--cors] FOLDER\n", arg.c_str());
            return 2;
        }
    }
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "file-server: no folder to serve\nusage: file-server [--cors] FOLDER\n");
        return 2;
    }
    hideout::test::LocalServer server;
    httplib::Headers headers = {{"Cache-Control", "no-store"}};
    if (cors) headers.emplace("Access-Control-Allow-Origin", "*");
    server.http().set_default_headers(headers);
    // The mount keeps requests inside the folder.
    if (!server.http().set_mount_point("/", folder)) {
        std::fprintf(stderr, "file-server: cannot serve %s\n", folder.c_str());
        return 1;
    }
    server.Start();
    if (server.port() <= 0) {
        std::fprintf(stderr, "file-server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::cout << server.Url("/") << std::endl;
    // Ends with the test that started it, however that ends.
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
