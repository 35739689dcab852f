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
    auto plain = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const engine::Json& cell = at(x, y);
        if (cell.is_null() || cell.value("falling", false)) return false;
        const engine::Json& overlay = cell["overlay"];
        return cell["kind"] == "Item" && (overlay.is_null() || overlay == "Bubble");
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
            if (!plain(x, y) || seen[static_cast<size_t>(x + y * width)]) continue;
            const int colour = cell["color"].get<int>();
            Group group;
            std::vector<glm::ivec2> open{{x, y}};
            seen[static_cast<size_t>(x + y * width)] = true;
            while (!open.empty()) {
                glm::ivec2 p = open.back();
                open.pop_back();
                group.cells.push_back(p);
                for (glm::ivec2 d : {glm::ivec2(-1, 0), {1, 0}, {0, -1}, {0, 1}}) {
                    glm::ivec2 n = p + d;
                    if (!plain(n.x, n.y) || seen[static_cast<size_t>(n.x + n.y * width)]) continue;
                    if (at(n.x, n.y)["color"].get<int>() != colour) continue;
                    seen[static_cast<size_t>(n.x + n.y * width)] = true;
                    open.push_back(n);
                }
            }
            if (group.cells.size() < 2) continue;
            group.worth = static_cast<int>(group.cells.size()) * 2;
            if (colour >= 0 && colour < 6 && wanted[static_cast<size_t>(colour)]) group.worth += 6;
            // A group that leaves a bonus piece is worth a lot; so is one that hits obstacles or overlays beside it.
            if (group.cells.size() >= 5) group.worth += 10;
            for (const glm::ivec2& c : group.cells) {
                // Clearing under a piece that must reach the bottom brings it down.
                for (int above = c.y - 1; above >= 0; --above) {
                    const engine::Json& up = at(c.x, above);
                    if (up.is_null()) continue;
                    const std::string kind = up["kind"].get<std::string>();
                    if (kind == "Wheel" || kind == "BigWheel") group.worth += 5;
                }
                group.worth += c.y > height / 2 ? 1 : 0;
                if (!at(c.x, c.y)["overlay"].is_null()) group.worth += 3;
                for (glm::ivec2 d : {glm::ivec2(-1, 0), {1, 0}, {0, -1}, {0, 1}}) {
                    glm::ivec2 n = c + d;
                    if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height) continue;
                    const engine::Json& next = at(n.x, n.y);
                    if (next.is_null()) continue;
                    const std::string kind = next["kind"].get<std::string>();
                    if ((kind != "Item" && !IsBonus(kind)) || !next["overlay"].is_null()) group.worth += 3;
                }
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
