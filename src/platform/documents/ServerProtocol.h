#pragma once
// The pieces of the document server's HTTP protocol that need no connection: which addresses may be used, how
// names are escaped into a URL, how this device's paths map to the server's databases and documents, and how an
// answer is checked before anything of it is believed. The hosted store builds on them; tests use them alone.
#include <optional>
#include <string>

namespace platform::server {

// Empty when the game may talk to this server: https (verified), or plain http to this machine only. Otherwise
// the reason it is refused, for the log.
std::string CheckAddress(const std::string& url);
bool IsLoopbackHost(const std::string& host);

// Percent-escapes everything but unreserved characters, the slash included, so an id is one URL segment.
std::string Escape(const std::string& text);

// The per-device database the server keeps for a user name: "userdb-" and the name's bytes in hex.
std::string UserDatabase(const std::string& userName);

// Where a document path of the game lives on the server.
struct Location {
    std::string database;
    std::string id;  // the server's document id
};
// "users/<device>" is the device's record ("player" in its own database), "users/<device>/A/b" is "A/b" there;
// "settings/x" is "x" in the shared "settings" database. Any other path, another device's included, has no
// place: nullopt.
std::optional<Location> Locate(const std::string& path, const std::string& deviceId);
// The game's path of a server document, the inverse of Locate.
std::string PathOf(const std::string& database, const std::string& id, const std::string& deviceId);

// The generation of a revision ("3-ab..." is 3); 0 when it is not one.
long RevisionGeneration(const std::string& revision);

}  // namespace platform::server
