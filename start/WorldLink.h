#pragma once
// The world table as the menu, the highscore screen and the recorder see
// it: off, and opening no socket, until the player sets a table's address
// ([online] board in options.ini, or --board for one run); then a
// WorldClient that talks to it on its own thread.
#include <memory>
#include <string>

#include "game/WorldTableLink.h"
#include "online/WorldClient.h"
#include "replay/RoundSharing.h"

class WorldLink : public WorldTableLink, public replay::RoundSharing {
public:
    // `boardForThisRun`, when set, is used whatever the options say.
    WorldLink(std::string saveFolder, std::string boardForThisRun);

    // WorldTableLink
    void UseBoard(const std::string& url) override;
    void MenuShown() override;
    void NewGameChosen() override;
    std::string StandingLine() const override;

    // RoundSharing
    std::string TakeRoundToken() override;
    void ReplayKept(const std::string& path) override;

private:
    std::string saveFolder;
    std::string boardForThisRun;
    std::unique_ptr<online::WorldClient> client;
};
