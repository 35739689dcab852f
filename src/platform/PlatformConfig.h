#pragma once
// The addresses the platform talks to and the links the game opens: shipped defaults, each overridden by the same
// key in "platform.json" in the data folder. A malformed file is logged and ignored whole; a key of the wrong kind
// is logged and ignored alone.
//   {"probe": "https://...", "time": "https://.../api/ip", "database": "embedded",
//    "links": {"store": "...", "privacy": "...", "terms": "..."}, "consentRegion": false,
//    "storePrices": {"com.quenmar.crystal_low": "$0.99", ...}}
#include <map>
#include <string>

namespace platform {

struct PlatformConfig {
    static constexpr const char* kFileName = "platform.json";

    // The connectivity probe: a public address reached over a secure connection.
    std::string probeUrl = "https://example.com/";
    // The web time service, answering the time at the caller's address.
    std::string timeUrl = "https://worldtimeapi.org/api/ip";
    // The document server; "embedded" keeps it in the save file.
    std::string databaseServer = "embedded";
    // The device lies where the player must be asked for consent before advertisements.
    bool consentRegion = false;
    // Outbound links by name: "store" (the game's store page), "privacy", "terms". A link without a scheme is a
    // page shipped with the game: the terms and the privacy notice ship with it, so they open offline too.
    std::map<std::string, std::string> links = {
        {"store", "https://tilvaro.quenmar.example/"},
        {"privacy", "legal/privacy.html"},
        {"terms", "legal/terms.html"},
    };

    // The store's catalogue as this player sees it: each product the store sells, with its price. The stand-in
    // store charges nothing; the prices are what a player would be shown. A key in the file replaces its entry.
    std::map<std::string, std::string> storePrices = {
        {"com.quenmar.adsremove", "$2.99"},          {"com.quenmar.crystal_low", "$0.99"},
        {"com.quenmar.crystal_low_middle", "$2.49"}, {"com.quenmar.crystal_middle", "$4.99"},
        {"com.quenmar.crystal_middle_hi", "$9.99"},  {"com.quenmar.crystal_hi", "$19.99"},
        {"com.quenmar.valuepack1", "$1.99"},         {"com.quenmar.valuepack2", "$2.99"},
        {"com.quenmar.valuepack3", "$3.99"},         {"com.quenmar.valuepack4", "$4.99"},
        {"com.quenmar.valuepack5", "$5.99"},         {"com.quenmar.beginpack", "$2.99"},
        {"com.quenmar.startpack", "$5.99"},          {"com.quenmar.activepack", "$11.99"},
        {"com.quenmar.masterpack", "$23.99"},        {"com.quenmar.propack", "$47.99"},
        {"com.quenmar.crateload", "$99.99"},         {"com.quenmar.vipseasonpass", "$7.99"},
    };

    // The defaults with the data folder's file laid over them.
    static PlatformConfig Load(const std::string& dataFolder);
    // The link by name; empty when unknown.
    std::string Link(const std::string& name) const;
};

}  // namespace platform
