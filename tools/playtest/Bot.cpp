#include "playtest/Bot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace playtest {

namespace {

bool IsBonus(const std::string& kind) { return kind == "Rocket" || kind == "Dynamite" || kind == "ColorBomb"; }

struct Group {
    std::vector<glm::ivec2> cells;
    int worth = 0;
};

}  // namespace

std::optional<glm::ivec2> Bot::Choose(const engine::Json& level, engine::Random& random) {
    const engine::Json& board = level["board"];
    const int height = static_cast<int>(board.size());
    if (height == 0) return std::nullopt;
    const int width = static_cast<int>(board[0].size());
    auto at = [&](int x, int y) -> const engine::Json& {
        return board[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    auto overlayOf = [&](const engine::Json& cell) {
        const engine::Json& overlay = cell["overlay"];
        return overlay.is_null() ? std::string() : overlay.get<std::string>();
    };
    // What joins a group, as a player sees it: plain pieces (also under ice, chains, foam and bubbles, but not
    // under oil) and marshmallows, which go with any colour.
    auto member = [&](int x, int y) {
        if (!inside(x, y)) return false;
        const engine::Json& cell = at(x, y);
        if (cell.is_null() || cell.value("falling", false)) return false;
        const std::string kind = cell["kind"].get<std::string>();
        return (kind == "Item" || kind == "Marshmallow") && overlayOf(cell) != "Oil";
    };
    // What a tap reaches: a plain piece with nothing over it but a bubble.
    auto tappable = [&](int x, int y) {
        const engine::Json& cell = at(x, y);
        const std::string overlay = overlayOf(cell);
        return cell["kind"] == "Item" && (overlay.empty() || overlay == "Bubble");
    };
    // What a group of `colour` hurts as it goes, as the pieces show it: the overlays on its own pieces, oil
    // beside it, and the obstacles beside it that groups reach (not stones, coconuts or wheels, and the coloured
    // ones only by a group of their colour).
    auto hurts = [&](int x, int y, bool own, int colour) {
        if (!inside(x, y)) return false;
        const engine::Json& cell = at(x, y);
        if (cell.is_null()) return false;
        const std::string overlay = overlayOf(cell);
        if (own) return !overlay.empty();
        if (overlay == "Oil") return true;
        const std::string kind = cell["kind"].get<std::string>();
        if (kind == "Item" || kind == "Marshmallow" || IsBonus(kind)) return false;
        if (kind == "Stone" || kind == "Coconut" || kind == "Wheel" || kind == "BigWheel") return false;
        if (kind == "BoxItemColor" || kind == "ColorHeadlight" || kind == "Cooler")
            return cell["color"].get<int>() == colour;
        if (kind == "Speedometer") return cell["color"].get<int>() == colour || cell["hp"].get<int>() > 1;
        return true;
    };
    // Which colours the goals still want, by the goal pictures' names ("pieces/piece_red" and so on).
    static const char* kColourNames[] = {"red", "yellow", "green", "blue", "purple", "orange"};
    std::vector<bool> wanted(6, false);
    for (const auto& goal : level["goals"]) {
        if (goal["count"].get<int>() <= 0) continue;
        const std::string name = goal["name"].get<std::string>();
        for (int c = 0; c < 6; ++c)
            if (name.find(kColourNames[c]) != std::string::npos) wanted[static_cast<size_t>(c)] = true;
    }

    std::vector<glm::ivec2> bonuses;
    std::vector<Group> groups;
    std::vector<bool> seen(static_cast<size_t>(width * height), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Json& cell = at(x, y);
            if (cell.is_null() || cell.value("falling", false)) continue;
            if (IsBonus(cell["kind"].get<std::string>())) bonuses.push_back({x, y});
            if (!member(x, y) || cell["kind"] != "Item" || seen[static_cast<size_t>(x + y * width)]) continue;
            const int colour = cell["color"].get<int>();
            std::vector<glm::ivec2> members, open{{x, y}};
            std::vector<bool> inGroup(seen.size(), false);
            inGroup[static_cast<size_t>(x + y * width)] = true;
            while (!open.empty()) {
                glm::ivec2 p = open.back();
                open.pop_back();
                members.push_back(p);
                if (overlayOf(at(p.x, p.y)) == "Foam") continue;  // foam holds its piece but ends the group
                for (glm::ivec2 d : {glm::ivec2(-1, 0), {1, 0}, {0, -1}, {0, 1}}) {
                    glm::ivec2 n = p + d;
                    if (!member(n.x, n.y) || inGroup[static_cast<size_t>(n.x + n.y * width)]) continue;
                    const int c = at(n.x, n.y)["color"].get<int>();
                    if (c != colour && c != 999) continue;
                    inGroup[static_cast<size_t>(n.x + n.y * width)] = true;
                    open.push_back(n);
                }
            }
            Group group;
            int hurt = 0;
            std::vector<bool> counted(seen.size(), false);
            for (const glm::ivec2& m : members) {
                if (at(m.x, m.y)["kind"] == "Item") seen[static_cast<size_t>(m.x + m.y * width)] = true;
                if (tappable(m.x, m.y)) group.cells.push_back(m);
                for (glm::ivec2 d : {glm::ivec2(0, 0), {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    glm::ivec2 n = m + d;
                    if (!hurts(n.x, n.y, d == glm::ivec2(0, 0), colour) ||
                        counted[static_cast<size_t>(n.x + n.y * width)])
                        continue;
                    counted[static_cast<size_t>(n.x + n.y * width)] = true;
                    ++hurt;
                }
            }
            if (members.size() < 2 || group.cells.empty()) continue;
            group.worth = static_cast<int>(members.size()) * 2 + hurt * 4;
            if (colour >= 0 && colour < 6 && wanted[static_cast<size_t>(colour)]) group.worth += 6;
            // A group that leaves a bonus piece is worth a lot; so is clearing under a piece that must reach the
            // bottom, and a group low on the board (cascades).
            if (members.size() >= 5) group.worth += 10;
            for (const glm::ivec2& c : members) {
                for (int above = c.y - 1; above >= 0; --above) {
                    const engine::Json& up = at(c.x, above);
                    if (up.is_null()) continue;
                    const std::string kind = up["kind"].get<std::string>();
                    if (kind == "Wheel" || kind == "BigWheel") group.worth += 5;
                }
                group.worth += c.y > height / 2 ? 1 : 0;
            }
            groups.push_back(std::move(group));
        }
    if (!bonuses.empty() && (groups.empty() || random.Chance(0.7f)))
        return bonuses[static_cast<size_t>(random.Range(0, static_cast<int>(bonuses.size())))];
    if (groups.empty()) return std::nullopt;
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.worth > b.worth; });
    // Mostly the best group, sometimes one of the next two.
    const int pick = random.Chance(0.75f) ? 0 : random.Range(0, std::min<int>(3, static_cast<int>(groups.size())));
    const Group& chosen = groups[static_cast<size_t>(pick)];
    return chosen.cells[static_cast<size_t>(random.Range(0, static_cast<int>(chosen.cells.size())))];
}

}  // namespace playtest
