#include "replay/GameState.h"

#include <cstring>
#include <sstream>
#include <type_traits>

#include <zlib.h>

#include "game/GameLoop.h"
#include "scene/Records.h"

namespace replay {

namespace {

// Visits the state that frames change, in a fixed order. GameRef is Game
// or const Game, so one list serves saving, restoring and digesting.
template <typename GameRef, typename Visitor>
void VisitFrameState(GameRef& game, Visitor& visit) {
    auto& round = game.round;
    visit(round.Elapsed);
    visit(round.FrameTime);
    visit(round.MessageTimer);
    visit(round.MessageVisible);
    visit(round.MessageText);
    visit(round.Score);
    visit(round.WindowPassed[0]);
    visit(round.WindowPassed[1]);

    auto& player = game.player;
    visit(player.Position);
    visit(player.View);
    visit(player.Eye);

    auto& weapon = game.weapon;
    visit(weapon.PickupPos);
    visit(weapon.PickupAngles);
    visit(weapon.PickupTimer);
    visit(weapon.State);
    visit(weapon.Timer);
    visit(weapon.Drop);
    visit(weapon.BulletsLeft);
    visit(weapon.HeldPos);
    visit(weapon.PrevView);
    for (auto& motion : weapon.BulletMotion) {
        visit(motion.Drift);
        visit(motion.SpawnTime);
        visit(motion.Fall);
    }
    visit(weapon.BulletCount);
    visit(weapon.BulletSpawnTimer);

    auto& bot = game.bot;
    visit(bot.State);
    visit(bot.Position);
    visit(bot.Angles);
    visit(bot.TargetYaw);
    visit(bot.WalkLimit);
    visit(bot.Walked);
    visit(bot.Direction);
    visit(bot.AnimTimer);
    visit(bot.Timer);
    visit(bot.HitTime);
    visit(bot.Blood.EffectVcnt);
}

// What else a round starts from: the level read by the reset (or kept from
// the game before) and the flash light's slot.
template <typename GameRef, typename Visitor>
void VisitStartState(GameRef& game, Visitor& visit) {
    VisitFrameState(game, visit);
    visit(game.weapon.FlashLight);
    auto& level = game.level;
    visit(level.Bounds.minX);
    visit(level.Bounds.maxX);
    visit(level.Bounds.minZ);
    visit(level.Bounds.maxZ);
    // The count before the list keeps the recorded layout; the list reads
    // its own size back.
    int16_t obstacleCount = Count16(level.Obstacles);
    visit(obstacleCount);
    visit(level.Obstacles);
}

// Plain values byte for byte; the vectors and strings by size and content.
template <typename Derived>
class ValueVisitor {
public:
    template <typename Value>
    void operator()(Value& value) {
        if constexpr (std::is_enum_v<std::remove_const_t<Value>> ||
                      std::is_arithmetic_v<std::remove_const_t<Value>>) {
            Self().Bytes(&value, sizeof value);
        } else {
            Self().Bytes(&value.x, sizeof value.x);
            Self().Bytes(&value.y, sizeof value.y);
            Self().Bytes(&value.z, sizeof value.z);
        }
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

class Saver : public ValueVisitor<Saver> {
public:
    using ValueVisitor::operator();
    void operator()(const std::string& text) {
        Size(text.size());
        Bytes(text.data(), text.size());
    }
    void operator()(const std::vector<Vector3>& points) {
        Size(points.size());
        for (const Vector3& point : points) {
            (*this)(point);
        }
    }
    void Bytes(const void* bytes, size_t size) { out.append(static_cast<const char*>(bytes), size); }
    std::string out;

private:
    void Size(size_t size) {
        const auto count = static_cast<uint32_t>(size);
        Bytes(&count, sizeof count);
    }
};

class Restorer : public ValueVisitor<Restorer> {
public:
    explicit Restorer(const std::string& state) : state(state) {}
    using ValueVisitor::operator();
    void operator()(std::string& text) {
        text.assign(Size(1), '\0');
        Bytes(text.data(), text.size());
    }
    void operator()(std::vector<Vector3>& points) {
        points.assign(Size(sizeof(float) * 3), Vector3{});
        for (Vector3& point : points) {
            (*this)(point);
        }
    }
    void Bytes(void* bytes, size_t size) {
        if (state.size() - offset < size) {
            throw ReplayFileError("damaged: the start state is cut short");
        }
        std::memcpy(bytes, state.data() + offset, size);
        offset += size;
    }
    bool AllRead() const { return offset == state.size(); }

private:
    // A count that the rest of the bytes cannot hold is damage, not a
    // reason to allocate.
    size_t Size(size_t bytesEach) {
        uint32_t count = 0;
        Bytes(&count, sizeof count);
        if (count > (state.size() - offset) / bytesEach) {
            throw ReplayFileError("damaged: the start state claims more than it holds");
        }
        return count;
    }
    const std::string& state;
    size_t offset = 0;
};

class Digester : public ValueVisitor<Digester> {
public:
    using ValueVisitor::operator();
    void operator()(const std::string& text) { Bytes(text.data(), text.size()); }
    void Bytes(const void* bytes, size_t size) {
        crc = crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    }
    uLong crc = crc32(0L, Z_NULL, 0);
};

const char* const BOT_STATE_NAMES[] = {"standing", "dead", "turning", "walking", "dying"};

std::string BotStateName(int32_t state) {
    if (state >= 0 && state < 5) {
        return BOT_STATE_NAMES[state];
    }
    return "state " + std::to_string(state);
}

std::string Triple(const std::array<float, 3>& values) {
    std::ostringstream text;
    text.precision(9);
    text << "(" << values[0] << ", " << values[1] << ", " << values[2] << ")";
    return text.str();
}

}  // namespace

std::string SaveStartState(const Game& game) {
    Saver saver;
    VisitStartState(game, saver);
    return saver.out;
}

void RestoreStartState(Game& game, const std::string& state) {
    Restorer restorer(state);
    VisitStartState(game, restorer);
    if (!restorer.AllRead()) {
        throw ReplayFileError("damaged: the start state is longer than this game's");
    }
}

uint32_t FrameDigest(const Game& game) {
    Digester digester;
    VisitFrameState(game, digester);
    return static_cast<uint32_t>(digester.crc);
}

EndState TakeEndState(const Game& game, Ending ending, int32_t frames) {
    EndState end;
    end.ending = ending;
    end.score = game.round.Score;
    end.finalScore = WholeScore(game.round.Score);
    end.playerPosition = {game.player.Position.x, game.player.Position.y, game.player.Position.z};
    end.viewAngles = {game.player.View.x, game.player.View.y, game.player.View.z};
    end.botState = static_cast<int32_t>(game.bot.State);
    end.botPosition = {game.bot.Position.x, game.bot.Position.y, game.bot.Position.z};
    end.frames = static_cast<uint32_t>(frames);
    return end;
}

std::string EndStateDifferences(const EndState& recorded, const EndState& replayed) {
    std::ostringstream text;
    text.precision(9);
    const auto note = [&text](const std::string& what, const std::string& was, const std::string& is) {
        if (was != is) {
            text << (text.tellp() > 0 ? "; " : "") << what << " " << is << " where the recording has " << was;
        }
    };
    const auto number = [](float value) {
        std::ostringstream out;
        out.precision(9);
        out << value;
        return out.str();
    };
    note("the round ended", recorded.ending == Ending::Finished ? "finished" : "interrupted",
         replayed.ending == Ending::Finished ? "finished" : "interrupted");
    note("score", number(recorded.score), number(replayed.score));
    note("player position", Triple(recorded.playerPosition), Triple(replayed.playerPosition));
    note("view angles", Triple(recorded.viewAngles), Triple(replayed.viewAngles));
    note("bot", BotStateName(recorded.botState), BotStateName(replayed.botState));
    note("bot position", Triple(recorded.botPosition), Triple(replayed.botPosition));
    note("frames", std::to_string(recorded.frames), std::to_string(replayed.frames));
    return text.str();
}

}  // namespace replay
