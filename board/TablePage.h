#pragma once
// The board's table as one HTML page made on the server: it needs no
// script, and every text from a player is escaped.
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardStore.h"

namespace board {

std::string EscapeHtml(std::string_view text);

struct TablePageView {
    TableKind table = TableKind::All;
    std::vector<ScoreRow> rows;
    int64_t entries = 0;
};

std::string RenderTablePage(const TablePageView& view);

}  // namespace board
