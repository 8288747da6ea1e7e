/*
 * Builds a ServerConfig from a JSON document in three steps: start from the struct's defaults,
 * overwrite them with the members present, then validate the result as a whole. A result carries
 * either a config or an error text, and the first problem found ends the work. LoadServerConfig
 * adds reading the file and puts its path before the message. FindDevelopmentConfig picks a path
 * by precedence and opens nothing.
 */
#include "server/ServerConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#ifndef KELVADO_DEV_CONFIG_PATH
// Lets the file compile when the build defines no path of its own.
#define KELVADO_DEV_CONFIG_PATH ""
#endif

namespace kelvado::server {
namespace {

using nlohmann::json;

// Reads one optional member of the expected type; a present member of another type is an error.
template <class T>
bool ReadMember(const json& doc, const char* name, T& out, std::string& error) {
    // An absent or null member leaves out untouched, so the default already in it stands and the
    // call still succeeds.
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return true;
    // get throws when the JSON type cannot become T. The exception is turned into a message that
    // names the key and leaves out the value, which may be a secret.
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        error = std::string("configuration key \"") + name + "\" has the wrong type";
        return false;
    }
}

// Collects applications from two places, the top-level appId and appSecret pair and the "apps"
// array. Both may be present; the pair then comes first in config.apps.
bool ReadApps(const json& doc, ServerConfig& config, std::string& error) {
    AppCredential single;
    if (!ReadMember(doc, "appId", single.appId, error) || !ReadMember(doc, "appSecret", single.appSecret, error))
        return false;
    // A pair with just one half filled in is kept on purpose, so that Validate reports the missing
    // half. Dropping it here would hide the mistake whenever "apps" has entries.
    if (!single.appId.empty() || !single.appSecret.empty()) config.apps.push_back(single);
    auto apps = doc.find("apps");
    if (apps == doc.end() || apps->is_null()) return true;
    if (!apps->is_array()) {
        error = "configuration key \"apps\" must be an array";
        return false;
    }
    for (const auto& entry : *apps) {
        AppCredential app;
        if (!entry.is_object() || !ReadMember(entry, "appId", app.appId, error) ||
            !ReadMember(entry, "appSecret", app.appSecret, error)) {
            // ReadMember has already set a message if a member had the wrong type. An empty error
            // therefore means that the entry itself was not an object.
            if (error.empty()) error = "configuration key \"apps\" holds an entry that is not an object";
            return false;
        }
        config.apps.push_back(app);
    }
    return true;
}

// Returns the message for the first broken rule, or an empty string when all hold. It runs after
// every member is read, because some rules depend on several members.
std::string Validate(const ServerConfig& c) {
    if (c.apps.empty()) return "configuration needs \"appId\" and \"appSecret\" (or \"apps\")";
    for (const auto& app : c.apps)
        if (app.appId.empty() || app.appSecret.empty()) return "every application needs \"appId\" and \"appSecret\"";
    if (c.sessionKey.empty()) return "configuration key \"sessionKey\" is missing";
    // Outside development mode these three may be empty, which leaves the matching feature
    // unavailable; sessionKey above is demanded in both modes.
    if (c.developmentMode) {
        if (c.webClientId.empty()) return "configuration key \"webClientId\" is missing";
        if (c.identityKey.empty()) return "configuration key \"identityKey\" is missing";
        if (c.sandboxStoreKey.empty()) return "configuration key \"sandboxStoreKey\" is missing";
    }
    // An identity key makes sign-in available, and sign-in needs the audience that ID tokens are
    // checked against, so the key without webClientId is refused in production too.
    if (!c.identityKey.empty() && c.webClientId.empty())
        return "configuration key \"webClientId\" is needed with \"identityKey\"";
    if (c.sessionTtlSeconds <= 0) return "configuration key \"sessionTtlSeconds\" must be positive";
    // Zero is allowed here, unlike the session lifetime above.
    if (c.timestampSkewSeconds < 0) return "configuration key \"timestampSkewSeconds\" must not be negative";
    // Port 0 passes, as it asks for an ephemeral port.
    if (c.port < 0 || c.port > 65535) return "configuration key \"port\" is out of range";
    if (c.workerThreads < 0) return "configuration key \"workerThreads\" must not be negative";
    if (c.maxBodyBytes < 1024) return "configuration key \"maxBodyBytes\" is too small";
    if (c.maxHeaderBytes < 1024) return "configuration key \"maxHeaderBytes\" is too small";
    if (c.maxConnections < 1) return "configuration key \"maxConnections\" must be positive";
    // Pairs each value with its JSON key, so one loop can check them all and name the right key. A
    // new timeout has to be added here to be checked.
    const std::pair<const char*, int> timeouts[] = {{"headerTimeoutMs", c.headerTimeoutMs},
                                                     {"bodyTimeoutMs", c.bodyTimeoutMs},
                                                     {"idleTimeoutMs", c.idleTimeoutMs},
                                                     {"writeTimeoutMs", c.writeTimeoutMs},
                                                     {"shutdownGraceMs", c.shutdownGraceMs}};
    for (const auto& [name, value] : timeouts)
        if (value < 1) return std::string("configuration key \"") + name + "\" must be positive";
    return {};
}

}  // namespace

ConfigResult ParseServerConfig(const std::string& jsonText, bool developmentMode) {
    ConfigResult result;
    // With exceptions turned off, the parser reports bad text as a discarded value, which the next
    // test catches together with arrays and plain scalars.
    auto doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = "configuration is not a JSON object";
        return result;
    }
    ServerConfig c;
    // The mode comes from the caller. A "developmentMode" member in the document is not read, so a
    // file cannot switch it on.
    c.developmentMode = developmentMode;
    // An alias of result.error: when a read below fails, its message is already in the result that
    // gets returned.
    std::string& e = result.error;
    // The size limits are read through 64-bit variables and copied back below. They start from the
    // defaults so that an absent key keeps its default.
    std::uint64_t maxBody = c.maxBodyBytes;
    std::uint64_t maxCloud = c.maxCloudValueBytes;
    std::uint64_t maxHeader = c.maxHeaderBytes;
    // The chain stops at the first failure, so the error names that key and config stays empty. A
    // new setting needs a ReadMember call here, or its key is silently ignored like any unknown
    // one.
    if (!ReadApps(doc, c, e) || !ReadMember(doc, "webClientId", c.webClientId, e) ||
        !ReadMember(doc, "identityKey", c.identityKey, e) ||
        !ReadMember(doc, "sandboxStoreKey", c.sandboxStoreKey, e) ||
        !ReadMember(doc, "sessionKey", c.sessionKey, e) ||
        !ReadMember(doc, "sessionTtlSeconds", c.sessionTtlSeconds, e) ||
        !ReadMember(doc, "timestampSkewSeconds", c.timestampSkewSeconds, e) ||
        !ReadMember(doc, "requireTermsConsent", c.requireTermsConsent, e) ||
        !ReadMember(doc, "host", c.host, e) || !ReadMember(doc, "port", c.port, e) ||
        !ReadMember(doc, "dataDir", c.dataDir, e) || !ReadMember(doc, "certFile", c.certFile, e) ||
        !ReadMember(doc, "keyFile", c.keyFile, e) || !ReadMember(doc, "workerThreads", c.workerThreads, e) ||
        !ReadMember(doc, "maxBodyBytes", maxBody, e) || !ReadMember(doc, "maxCloudValueBytes", maxCloud, e) ||
        !ReadMember(doc, "maxHeaderBytes", maxHeader, e) || !ReadMember(doc, "maxConnections", c.maxConnections, e) ||
        !ReadMember(doc, "headerTimeoutMs", c.headerTimeoutMs, e) ||
        !ReadMember(doc, "bodyTimeoutMs", c.bodyTimeoutMs, e) ||
        !ReadMember(doc, "idleTimeoutMs", c.idleTimeoutMs, e) ||
        !ReadMember(doc, "writeTimeoutMs", c.writeTimeoutMs, e) ||
        !ReadMember(doc, "shutdownGraceMs", c.shutdownGraceMs, e))
        return result;
    c.maxBodyBytes = maxBody;
    c.maxHeaderBytes = maxHeader;
    c.maxCloudValueBytes = maxCloud;
    e = Validate(c);
    // The config is handed over just when validation found nothing, so callers can test
    // result.config alone.
    if (e.empty()) result.config = std::move(c);
    return result;
}

ConfigResult LoadServerConfig(const std::string& path, bool developmentMode) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read configuration file " + path};
    std::stringstream text;
    // An empty file gives empty text, which the parser then rejects as not being a JSON object.
    text << in.rdbuf();
    auto result = ParseServerConfig(text.str(), developmentMode);
    if (!result.config) result.error = path + ": " + result.error;
    return result;
}

std::string BuiltInDevelopmentConfigPath() { return KELVADO_DEV_CONFIG_PATH; }

// The chosen path is not tested for existence; a wrong flag path fails later in loading instead of
// falling through to the next choice. An environment variable that is set but empty counts as
// unset.
std::string FindDevelopmentConfig(const std::string& flagPath, const char* environmentPath) {
    if (!flagPath.empty()) return flagPath;
    if (environmentPath != nullptr && *environmentPath != '\0') return environmentPath;
    return BuiltInDevelopmentConfigPath();
}

}  // namespace kelvado::server
