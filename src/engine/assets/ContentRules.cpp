/*
 * Keeps the content checks in one process-wide list and runs them in the order their names were
 * first added. A rule that throws becomes one more message under its name, so the rules after it
 * still run.
 */
#include "engine/assets/ContentRules.h"

#include <exception>
#include <utility>

namespace engine {

namespace {

std::vector<std::pair<std::string, ContentRules::Rule>>& Rules() {
    static std::vector<std::pair<std::string, ContentRules::Rule>> rules;
    return rules;
}

}  // namespace

void ContentRules::Add(const std::string& name, Rule rule) {
    for (auto& [existing, held] : Rules()) {
        if (existing == name) {
            // The new rule takes over the old one's place in the order.
            held = std::move(rule);
            return;
        }
    }
    Rules().emplace_back(name, std::move(rule));
}

void ContentRules::Run(std::vector<std::string>& errors) {
    for (const auto& [name, rule] : Rules()) {
        try {
            rule(errors);
        } catch (const std::exception& e) {
            errors.push_back(name + ": " + e.what());
        }
    }
}

void ContentRules::Clear() { Rules().clear(); }

}  // namespace engine
