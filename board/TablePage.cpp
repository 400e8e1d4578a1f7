/*
 * Builds the score page as one string. RenderTablePage starts from the fixed PAGE_START, adds the
 * heading and a table row for each ScoreRow, then closes the document. EscapeHtml prepares the
 * names and UtcDate the times.
 */
#include "board/TablePage.h"

#include <ctime>

namespace board {

namespace {

// 90060 gives "1970-01-02 01:01 UTC". A time whose year does not fit falls back to the bare number
// of seconds.
std::string UtcDate(int64_t secondsSince1970) {
    const std::time_t when = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    char text[32] = {};
    if (gmtime_r(&when, &parts) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts) == 0) {
        return std::to_string(secondsSince1970);
    }
    return text;
}

// Leaves the body and html elements open; the end of RenderTablePage closes them, so the two must
// change together.
constexpr const char* PAGE_START = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tarvex scores</title>
<style>
body { font-family: "Liberation Mono", "Courier New", monospace; background: #111; color: #eee; margin: 2em auto; max-width: 60em; padding: 0 1em; }
h1 { color: #e33; }
a { color: #f66; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 0.3em 0.8em; border-bottom: 1px solid #333; }
td.number { text-align: right; }
code { color: #aaa; }
nav a { margin-right: 1em; }
</style>
</head>
<body>
<h1>Tarvex scores</h1>
<p>Every score here was earned in a round that this board replayed frame by frame with its own copy of the
game: a client sends its replay, never a number, and the board keeps the score its replay reaches. A name
belongs to the key of the first player who used it, so nobody else can post under it.</p>
)html";

}  // namespace

// Goes through the text once, so the & of a replacement is not escaped again. Both kinds of quotes
// are covered, which lets the result stand in a quoted attribute too.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string RenderTablePage(const TablePageView& view) {
    std::string page = PAGE_START;
    page += "<nav><a href=\"/?table=ranked\">Ranked rounds</a><a href=\"/?table=all\">All rounds</a></nav>\n";
    // The count comes from the caller, not from rows.size(), so the heading can name more players
    // than the page lists.
    page += "<h2>" + std::string(view.table == TableKind::Ranked ? "Ranked rounds" : "All rounds") + " (" +
            std::to_string(view.entries) + (view.entries == 1 ? " player" : " players") + ")</h2>\n";
    page +=
        "<table>\n<thead><tr><th>Rank</th><th>Name</th><th>Score</th><th>Date</th><th>Replay</th></tr></"
        "thead>\n"
        "<tbody>\n";
    for (const ScoreRow& row : view.rows) {
        const std::string file = std::to_string(row.replayId) + ".tvxreplay";
        // The name is the row's only free text; the other cells are numbers or made from numbers.
        // A new text field needs EscapeHtml as well.
        page += "<tr><td class=\"number\">" + std::to_string(row.rank) + "</td><td>" + EscapeHtml(row.name) +
                "</td><td class=\"number\">" + std::to_string(row.score) + "</td><td>" +
                UtcDate(row.receivedAt) + "</td><td><a href=\"/replays/" + file + "\">" + file +
                "</a></td></tr>\n";
    }
    // One cell spans the five columns of the heading; a new column changes this colspan.
    if (view.rows.empty()) {
        page += "<tr><td colspan=\"5\">No rounds yet.</td></tr>\n";
    }
    page +=
        "</tbody>\n</table>\n"
        "<p>To watch a round, download its replay and run <code>tarvex --replay FILE</code>, for example "
        "<code>tarvex --replay 1.tvxreplay</code>.</p>\n</body>\n</html>\n";
    return page;
}

}  // namespace board
