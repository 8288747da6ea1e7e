/*
 * Keeps a list of accounts and the subject of the one signed in, mirrored in one JSON file. The
 * constructor reads the file once; after that memory is the reference, and Add, SignIn and
 * ClearSignedIn change it first and then rewrite the whole file. A file that cannot be read or
 * written is logged, and the store carries on with what it has in memory.
 */
#include "desktop/signin/DevAccountStore.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/IoError.h"
#include "engine/util/Strings.h"
#include "server/devtokens/Crypto.h"

namespace kelvado::desktop {

DevAccountStore::DevAccountStore(std::shared_ptr<engine::DataDirectory> dataDir) : _dataDir(std::move(dataDir)) {
    Load();
}

std::optional<DevAccount> DevAccountStore::SignedInAccount() const {
    // Both tests are needed: an account stays authorised after the sign-in is cleared. A cleared
    // _signedIn matches none, as accounts are not kept with an empty subject.
    for (const DevAccount& account : _accounts)
        if (account.subject == _signedIn && account.authorized) return account;
    return std::nullopt;
}

// The new account is neither authorised nor signed in; SignIn has to be called with the returned
// subject for that.
DevAccount DevAccountStore::Add(const std::string& displayName) {
    DevAccount account;
    account.subject = "dev-" + kelvado::devtokens::RandomHex(12);
    account.displayName = engine::Trim(displayName);
    if (account.displayName.empty()) account.displayName = "Player";
    _accounts.push_back(account);
    Save();
    return account;
}

bool DevAccountStore::SignIn(const std::string& subject) {
    for (DevAccount& account : _accounts) {
        if (account.subject != subject) continue;
        account.authorized = true;
        _signedIn = subject;
        Save();
        return true;
    }
    return false;
}

void DevAccountStore::ClearSignedIn() {
    _signedIn.clear();
    Save();
}

// An unreadable file is set aside in memory only: the plugin starts with no accounts and the
// next change writes a fresh file.
void DevAccountStore::Load() {
    if (!_dataDir || !_dataDir->Exists(FileName)) return;
    try {
        // With exceptions turned off, broken JSON gives a discarded value, which fails the object
        // test below and takes the same way out as a wrong top level.
        nlohmann::json doc = nlohmann::json::parse(_dataDir->ReadAllText(FileName), nullptr, false);
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        for (const nlohmann::json& entry : doc.value("accounts", nlohmann::json::array())) {
            if (!entry.is_object() || !entry.value("subject", nlohmann::json()).is_string()) continue;
            DevAccount account;
            account.subject = entry["subject"].get<std::string>();
            account.displayName = entry.value("displayName", std::string("Player"));
            account.authorized = entry.value("authorized", false);
            if (!account.subject.empty()) _accounts.push_back(std::move(account));
        }
        _signedIn = doc.value("signedIn", std::string());
    } catch (const std::exception& e) {
        // Accounts read before the failure are dropped too, so a damaged file does not leave half
        // a list.
        _accounts.clear();
        _signedIn.clear();
        engine::Log::Warning("Development sign-in: the account file cannot be read ({0}); starting without accounts.",
                             e.what());
    }
}

void DevAccountStore::Save() const {
    if (!_dataDir) return;
    nlohmann::json accounts = nlohmann::json::array();
    for (const DevAccount& account : _accounts)
        accounts.push_back({{"subject", account.subject}, {"displayName", account.displayName},
                            {"authorized", account.authorized}});
    nlohmann::json doc = {{"accounts", accounts}, {"signedIn", _signedIn}};
    try {
        _dataDir->WriteAllText(FileName, doc.dump(2));
    } catch (const engine::IoError& e) {
        engine::Log::Warning("Development sign-in: the account file cannot be written ({0}).", e.what());
    }
}

}  // namespace kelvado::desktop
