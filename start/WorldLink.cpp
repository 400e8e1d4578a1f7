/*
 * Passes the menu's and the recorder's events on to a WorldClient, which exists only while a board
 * address is set. Without one, events are dropped and questions get an empty string.
 */
#include "start/WorldLink.h"

WorldLink::WorldLink(std::string saveFolder, std::string boardForThisRun)
    : saveFolder(std::move(saveFolder)), boardForThisRun(std::move(boardForThisRun)) {
    // The parameter of the same name has been moved from, so the member is read through this.
    if (!this->boardForThisRun.empty()) {
        client = std::make_unique<online::WorldClient>(this->boardForThisRun, this->saveFolder);
    }
}

void WorldLink::UseBoard(const std::string& url) {
    // Keeping the client for an unchanged address also keeps its token and last round.
    if (!boardForThisRun.empty() || (client && client->BoardUrl() == online::BoardConnection(url).Url())) {
        return;
    }
    client.reset();
    if (!url.empty()) {
        client = std::make_unique<online::WorldClient>(url, saveFolder);
    }
}

void WorldLink::MenuShown() {
    if (client) {
        client->PrepareToken();
    }
}

void WorldLink::NewGameChosen() {
    if (client) {
        client->AskForToken();
    }
}

std::string WorldLink::StandingLine() const {
    const auto standing = client ? client->LastRound() : std::nullopt;
    return standing ? online::WorldLine(*standing) : std::string();
}

std::string WorldLink::TakeRoundToken() { return client ? client->TakeToken() : std::string(); }

void WorldLink::ReplayKept(const std::string& path) {
    if (client) {
        client->SendRound(path);
    }
}
