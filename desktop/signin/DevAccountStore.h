#pragma once
// The accounts the desktop sign-in plugin knows on this machine, in its own small file in the
// data directory: each account's stable subject and display name, whether it has authorised the
// game, and which one is signed in (what a silent sign-in may reuse until the credential state
// is cleared). Written whole and atomically after every change.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DataDirectory;
}

namespace kelvado::desktop {

struct DevAccount {
    std::string subject;
    std::string displayName;
    bool authorized = false;
};

class DevAccountStore {
public:
    static constexpr const char* FileName = "dev-signin-accounts.json";

    // Without a data directory the store lives in memory only.
    explicit DevAccountStore(std::shared_ptr<engine::DataDirectory> dataDir);

    const std::vector<DevAccount>& Accounts() const { return _accounts; }
    // The account that may sign in silently: signed in and authorised.
    std::optional<DevAccount> SignedInAccount() const;

    // A new account with a fresh random subject, added last; names are trimmed, never empty.
    DevAccount Add(const std::string& displayName);
    // Marks the account authorised and signed in; false for an unknown subject.
    bool SignIn(const std::string& subject);
    // Forgets which account is signed in (the accounts and their authorisation stay).
    void ClearSignedIn();

private:
    void Load();
    void Save() const;

    std::shared_ptr<engine::DataDirectory> _dataDir;
    std::vector<DevAccount> _accounts;
    std::string _signedIn;
};

}  // namespace kelvado::desktop
