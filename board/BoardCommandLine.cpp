/*
 * Turns the program's arguments into BoardSettings, or prints what is wrong and gives none. The
 * parser walks the arguments once, from left to right, and stops at the first bad one; the small
 * readers check a value completely before they write it to the settings. What must be present is
 * checked after the walk, so the options may come in any order.
 */
#include "board/BoardCommandLine.h"

#include <charconv>

namespace board {

namespace {

bool ReadListen(const std::string& text, BoardSettings& settings) {
    // Split at the last colon, because an IPv6 host has colons of its own: "::1:9000" gives host
    // "::1" and port 9000. An empty host is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    int port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // The end check refuses "8080x", and an empty port fails to parse. Port 0 is refused here
    // although BoardApi::Bind takes it to mean a free port.
    if (error != std::errc() || end != last || port < 1 || port > 65535) {
        return false;
    }
    settings.host = text.substr(0, colon);
    settings.port = port;
    return true;
}

// The lease: 1 s to a day.
bool ReadLease(const std::string& text, BoardSettings& settings) {
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // 86400 is 24 times 3600. A number too large for 64 bits sets the error and is refused like a
    // malformed one.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 86400) {
        return false;
    }
    settings.leaseSeconds = seconds;
    return true;
}

}  // namespace

void PrintBoardUsage(std::ostream& out) {
    // The default address and lease are typed into the text, so they have to be kept in step with
    // BoardSettings.
    out << "Usage: tarvex-board --data DIR [--database URL] [--listen HOST:PORT] [--game DIR]\n"
           "                    [--verifier] [--lease SECONDS] [--trusted-proxy ADDRESS[/BITS]]...\n"
           "\n"
           "Serves Tarvex's world table: players' games send their replays, the board replays\n"
           "each with the game's own `tarvex --verify` and keeps the score the replay reaches.\n"
           "\n"
           "  --data DIR          keep the database (board.sqlite) and work files in DIR;\n"
           "                      made on first start\n"
           "  --database URL      keep the database in PostgreSQL instead (a libpq URI\n"
           "                      or connection string); DIR keeps the work files\n"
           "  --listen HOST:PORT  where to serve (default 127.0.0.1:8080)\n"
           "  --game DIR          the folder of the `tarvex` program that verifies\n"
           "                      (default: the installed game)\n"
           "  --verifier          only verify the waiting replays; serve nothing\n"
           "  --lease SECONDS     how long a process holds a job it verifies before\n"
           "                      another may take it (default 300)\n"
           "  --trusted-proxy ADDRESS[/BITS]\n"
           "                      a reverse proxy whose X-Forwarded-For names the client\n"
           "                      (an address or a network; may be given more than once)\n"
           "  --help              show this text and exit\n";
}

std::optional<BoardSettings> ParseBoardCommandLine(const std::vector<std::string>& arguments,
                                                   const std::string& defaultGameDirectory, std::ostream& out,
                                                   std::ostream& err, bool& helped) {
    helped = false;
    BoardSettings settings;
    // Set before the walk, so that --game can replace it.
    settings.gameDirectory = defaultGameDirectory;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Acts as soon as it is reached: a bad argument before it is still reported, and what
        // follows it is not read. The caller needs `helped` to tell this from an error, as both
        // give none.
        if (option == "--help") {
            PrintBoardUsage(out);
            helped = true;
            return std::nullopt;
        }
        if (option == "--verifier") {
            settings.verifierOnly = true;
            continue;
        }
        // Each option named here needs its own branch below. The last branch takes whatever is
        // left for --listen, so an option added only here would have its value read as HOST:PORT.
        const bool takesValue = option == "--data" || option == "--listen" || option == "--game" ||
                                option == "--database" || option == "--lease" || option == "--trusted-proxy";
        if (!takesValue) {
            err << "tarvex-board: unknown argument '" << option << "'\n";
            PrintBoardUsage(err);
            return std::nullopt;
        }
        // An empty string counts as missing, so `--database ""` is an error and not a way to
        // choose SQLite.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            err << "tarvex-board: " << option << " needs a value\n";
            PrintBoardUsage(err);
            return std::nullopt;
        }
        // Steps over the value, so the loop does not read it as an option. When an option is
        // repeated the last value wins, except for --trusted-proxy, where each one is added.
        const std::string& value = arguments[++i];
        if (option == "--data") {
            settings.dataDirectory = value;
        } else if (option == "--game") {
            settings.gameDirectory = value;
        } else if (option == "--database") {
            settings.database = value;
        } else if (option == "--lease") {
            if (!ReadLease(value, settings)) {
                err << "tarvex-board: --lease takes whole seconds from 1 to 86400, not '" << value << "'\n";
                return std::nullopt;
            }
        } else if (option == "--trusted-proxy") {
            if (!settings.trustedProxies.Add(value)) {
                err << "tarvex-board: --trusted-proxy takes an address or ADDRESS/BITS, not '" << value
                    << "'\n";
                return std::nullopt;
            }
        } else if (!ReadListen(value, settings)) {
            err << "tarvex-board: --listen takes HOST:PORT with a port from 1 to 65535, not '" << value
                << "'\n";
            return std::nullopt;
        }
    }
    // Needed with --database too, since the directory still holds the work files.
    if (settings.dataDirectory.empty()) {
        err << "tarvex-board: --data DIR is needed\n";
        PrintBoardUsage(err);
        return std::nullopt;
    }
    return settings;
}

}  // namespace board
