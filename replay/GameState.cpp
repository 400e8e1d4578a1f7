#include "replay/GameState.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <type_traits>

#include <zlib.h>

#include "game/GameLoop.h"
#include "scene/Records.h"

namespace replay {

namespace {

// The values a number of the state may hold; a start state holding
// anything else is damage. Floats are also finite, and by default no
// further from zero than any place, time or angle of a round comes, so
// that no conversion to a whole number can overflow.
struct Range {
    double low;
    double high;
};
constexpr Range ANY_FLOAT = {-1e6, 1e6};
// Shown as a 16-bit whole number on the overlay.
constexpr Range BULLETS_LEFT = {INT16_MIN, INT16_MAX};
// The longest centre message the game shows is about twenty characters.
constexpr double MAX_MESSAGE_BYTES = 256;

constexpr int32_t LastValue(WeaponState) { return static_cast<int32_t>(WeaponState::Lowering); }
constexpr int32_t LastValue(BotState) { return static_cast<int32_t>(BotState::Dying); }

// Visits the state that frames change, in a fixed order. GameRef is Game
// or const Game, so one list serves saving, restoring and digesting.
template <typename GameRef, typename Visitor>
void VisitFrameState(GameRef& game, Visitor& visit) {
    auto& round = game.round;
    visit("round.Elapsed", round.Elapsed);
    visit("round.FrameTime", round.FrameTime);
    visit("round.MessageTimer", round.MessageTimer);
    visit("round.MessageVisible", round.MessageVisible);
    visit("round.MessageText", round.MessageText, Range{0, MAX_MESSAGE_BYTES});
    visit("round.Score", round.Score);
    visit("round.WindowPassed[0]", round.WindowPassed[0]);
    visit("round.WindowPassed[1]", round.WindowPassed[1]);

    auto& player = game.player;
    visit("player.Position", player.Position);
    visit("player.View", player.View);
    visit("player.Eye", player.Eye);

    auto& weapon = game.weapon;
    visit("weapon.PickupPos", weapon.PickupPos);
    visit("weapon.PickupAngles", weapon.PickupAngles);
    visit("weapon.PickupTimer", weapon.PickupTimer);
    visit("weapon.State", weapon.State);
    visit("weapon.Timer", weapon.Timer);
    visit("weapon.Drop", weapon.Drop);
    visit("weapon.BulletsLeft", weapon.BulletsLeft, BULLETS_LEFT);
    visit("weapon.HeldPos", weapon.HeldPos);
    visit("weapon.PrevView", weapon.PrevView);
    for (auto& motion : weapon.BulletMotion) {
        visit("weapon.BulletMotion.Drift", motion.Drift);
        visit("weapon.BulletMotion.SpawnTime", motion.SpawnTime);
        visit("weapon.BulletMotion.Fall", motion.Fall);
    }
    visit("weapon.BulletCount", weapon.BulletCount, Range{0, MAX_EJECTED_BULLETS});
    visit("weapon.BulletSpawnTimer", weapon.BulletSpawnTimer);

    auto& bot = game.bot;
    visit("bot.State", bot.State);
    visit("bot.Position", bot.Position);
    visit("bot.Angles", bot.Angles);
    visit("bot.TargetYaw", bot.TargetYaw);
    visit("bot.WalkLimit", bot.WalkLimit);
    visit("bot.Walked", bot.Walked);
    visit("bot.Direction", bot.Direction);
    visit("bot.AnimTimer", bot.AnimTimer);
    visit("bot.Timer", bot.Timer);
    visit("bot.HitTime", bot.HitTime);
    visit("bot.Blood.EffectVcnt", bot.Blood.EffectVcnt,
          Range{0, static_cast<double>(bot.Blood.EffectVmax())});
}

// The slots a flash light can be in: those handed out.
Range SlotsInUse(const Game& game) {
    return Range{0, static_cast<double>(game.Engine.Renderer().LightsInUse()) - 1};
}

// What else a round starts from: the level read by the reset (or kept from
// the game before) and the flash light's slot, within `flashSlots`.
template <typename GameRef, typename Visitor>
void VisitStartState(GameRef& game, Visitor& visit, Range flashSlots) {
    VisitFrameState(game, visit);
    visit("weapon.FlashLight", game.weapon.FlashLight, flashSlots);
    auto& level = game.level;
    visit("level.Bounds.minX", level.Bounds.minX);
    visit("level.Bounds.maxX", level.Bounds.maxX);
    visit("level.Bounds.minZ", level.Bounds.minZ);
    visit("level.Bounds.maxZ", level.Bounds.maxZ);
    // The count before the list keeps the recorded layout; the list reads
    // its own size back.
    int16_t obstacleCount = Count16(level.Obstacles);
    visit("level.Obstacles count", obstacleCount, Range{0, INT16_MAX});
    visit("level.Obstacles", level.Obstacles);
}

// Plain values byte for byte. The names and ranges matter only to the
// restorer.
template <typename Derived>
class PlainValues {
public:
    template <typename Value>
    void operator()(const char*, const Value& value, Range = ANY_FLOAT) {
        if constexpr (std::is_enum_v<Value> || std::is_arithmetic_v<Value>) {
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

// The vectors and strings by size and content.
class Saver : public PlainValues<Saver> {
public:
    using PlainValues::operator();
    void operator()(const char*, const std::string& text, Range) {
        Size(text.size());
        Bytes(text.data(), text.size());
    }
    void operator()(const char* name, const std::vector<Vector3>& points) {
        Size(points.size());
        for (const Vector3& point : points) {
            (*this)(name, point);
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

// Reads every value back and checks it before it is stored: a bool is 0
// or 1, an enum one of its values, a count or index within what it counts,
// a float finite and in its range.
class Restorer {
public:
    explicit Restorer(const std::string& state) : state(state) {}

    void operator()(const char* name, bool& flag) {
        uint8_t byte = 0;
        Bytes(&byte, sizeof byte);
        Require(byte <= 1, name, std::to_string(byte));
        flag = byte == 1;
    }
    template <typename Enum>
    void operator()(const char* name, Enum& value) requires std::is_enum_v<Enum> {
        std::underlying_type_t<Enum> raw = 0;
        Bytes(&raw, sizeof raw);
        Require(raw >= 0 && raw <= LastValue(Enum{}), name, std::to_string(raw));
        value = static_cast<Enum>(raw);
    }
    template <typename Whole>
    void operator()(const char* name, Whole& value, Range range) requires std::is_integral_v<Whole> {
        Whole raw = 0;
        Bytes(&raw, sizeof raw);
        Require(raw >= range.low && raw <= range.high, name, std::to_string(raw));
        value = raw;
    }
    void operator()(const char* name, float& value, Range range = ANY_FLOAT) {
        float raw = 0.0f;
        Bytes(&raw, sizeof raw);
        Require(std::isfinite(raw) && raw >= range.low && raw <= range.high, name, std::to_string(raw));
        value = raw;
    }
    template <typename Triple>
    void operator()(const char* name, Triple& value) requires requires {
        value.z;
    }
    {
        (*this)((std::string(name) + ".x").c_str(), value.x);
        (*this)((std::string(name) + ".y").c_str(), value.y);
        (*this)((std::string(name) + ".z").c_str(), value.z);
    }
    void operator()(const char* name, std::string& text, Range range) {
        const size_t size = Size(1);
        Require(size <= range.high, name, std::to_string(size) + " bytes long");
        text.assign(size, '\0');
        Bytes(text.data(), text.size());
    }
    void operator()(const char* name, std::vector<Vector3>& points) {
        const size_t size = Size(sizeof(float) * 3);
        Require(size <= INT16_MAX, name, std::to_string(size) + " long");
        points.assign(size, Vector3{});
        for (Vector3& point : points) {
            (*this)(name, point);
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
    static void Require(bool inRange, const char* name, const std::string& value) {
        if (!inRange) {
            throw ReplayFileError(std::string("damaged: the start state's ") + name + " is " + value +
                                  ", which no round has");
        }
    }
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

// The frame state through the saver's layout into a CRC-32, without
// allocating.
class Digester : public PlainValues<Digester> {
public:
    using PlainValues::operator();
    void operator()(const char*, const std::string& text, Range) { Bytes(text.data(), text.size()); }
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
    VisitStartState(game, saver, SlotsInUse(game));
    return saver.out;
}

void RestoreStartState(Game& game, const std::string& state, FlashSlot flashSlot) {
    const LightHandle ownSlot = game.weapon.FlashLight;
    Restorer restorer(state);
    VisitStartState(game, restorer,
                    flashSlot == FlashSlot::Recorded ? SlotsInUse(game) : Range{0, INT16_MAX});
    if (!restorer.AllRead()) {
        throw ReplayFileError("damaged: the start state is longer than this game's");
    }
    if (flashSlot == FlashSlot::Own) {
        game.weapon.FlashLight = ownSlot;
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
