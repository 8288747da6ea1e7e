/*
 * Turns a sign-in request into a session. The members are read first, then the ID token is
 * verified, consent is checked, the account is found or created, and a session token is issued for
 * its user id. Each step returns its own error answer, so the database is reached only after all
 * the checks have passed. The configuration, database and legal library are held by reference and
 * must outlive the service.
 */
#include "server/AuthService.h"

#include "server/RequestBody.h"
#include "server/SessionToken.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"

namespace kelvado::server {
namespace {

constexpr const char* kDevProvider = "dev-google";
// The nonce the editor's sign-in stub sends with its fake token; never a real sign-in.
constexpr const char* kEditorStubNonce = "editor-nonce";

struct Account {
    std::string userId;
    std::string displayName;
    bool isNew = false;
};

// Finds or creates the account for this provider and subject. The lookup, the write and the
// consent share one transaction, so a new account and its consent are committed together. An empty
// `acceptedPolicySetId` means that no consent was given with this request.
Account SignInAccount(Connection& db, const std::string& subject, const std::string& displayName,
                      const std::string& acceptedPolicySetId, std::int64_t now) {
    Transaction transaction(db);
    Account account;
    Statement find(db, "SELECT user_id FROM users WHERE provider = ? AND subject = ?");
    find.Bind(1, kDevProvider).Bind(2, subject);
    if (find.Step()) {
        account.userId = find.ColumnText(0);
        // The stored name follows the latest sign-in, even when that one brings an empty name.
        Statement update(db, "UPDATE users SET display_name = ?, last_sign_in_at = ? WHERE user_id = ?");
        update.Bind(1, displayName).Bind(2, now).Bind(3, account.userId).Step();
    } else {
        account.userId = "u_" + devtokens::RandomHex(10);
        account.isNew = true;
        Statement insert(db,
                         "INSERT INTO users (user_id, provider, subject, display_name, created_at, last_sign_in_at)"
                         " VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, account.userId).Bind(2, kDevProvider).Bind(3, subject).Bind(4, displayName);
        insert.Bind(5, now).Bind(6, now).Step();
    }
    // Skipping the update keeps a consent recorded earlier instead of overwriting it with an empty
    // id.
    if (!acceptedPolicySetId.empty()) {
        Statement consent(db, "UPDATE users SET accepted_policy_set_id = ?, accepted_at = ? WHERE user_id = ?");
        consent.Bind(1, acceptedPolicySetId).Bind(2, now).Bind(3, account.userId).Step();
    }
    transaction.Commit();
    account.displayName = displayName;
    return account;
}

}  // namespace

AuthService::AuthService(const ServerConfig& config, Database& database, LegalLibrary& legal)
    : _config(config), _database(database), _legal(legal) {}

ApiResponse AuthService::SignIn(const nlohmann::json& body, std::int64_t now) {
    std::string idToken, nonce, displayName;
    bool acceptedTerms = false;
    if (auto e = ReadStringMember(body, "id_token", idToken, Presence::Required)) return *e;
    if (auto e = ReadStringMember(body, "nonce", nonce, Presence::Required)) return *e;
    if (auto e = ReadStringMember(body, "display_name", displayName, Presence::Optional)) return *e;
    if (auto e = ReadBoolMember(body, "accepted_terms", acceptedTerms)) return *e;

    if (_config.identityKey.empty())
        return BusinessError(ErrorCode::SignInUnavailable, "sign_in_unavailable: no identity verification configured");
    if (nonce == kEditorStubNonce) return BusinessError(ErrorCode::InvalidIdToken, "invalid_id_token: stub nonce");
    auto verified = devtokens::VerifyDevIdentityToken(idToken, _config.identityKey, {_config.webClientId, nonce, now});
    if (!verified.Ok())
        return BusinessError(ErrorCode::InvalidIdToken, std::string("invalid_id_token: ") + ToString(verified.error));

    // Consent is asked before an account exists, so nobody is enrolled without it.
    auto legal = _legal.Current();
    // `legal` is fetched once, so the set tested here is the same one whose id is recorded below.
    // With no documents loaded there is nothing to accept, and sign-in goes on even if the
    // configuration asks for consent.
    const bool consentRequired = _config.requireTermsConsent && !legal->Empty();
    if (consentRequired && !acceptedTerms) return BusinessError(ErrorCode::TermsNotAccepted, "terms_not_accepted");

    // The name in the verified token wins; the request's own display name is used only when the
    // token carries none.
    const std::string name = !verified.claims.name.empty() ? verified.claims.name : displayName;
    auto db = _database.Acquire();
    // The policy set id is passed whenever the terms were accepted, even if consent was not
    // required.
    const Account account =
        SignInAccount(*db, verified.claims.subject, name, acceptedTerms ? legal->policySetId : std::string(), now);
    const IssuedSession session = IssueSessionToken(account.userId, _config.sessionKey, now, _config.sessionTtlSeconds);
    return Success({
        {"token", session.token},
        {"user_id", account.userId},
        {"display_name", account.displayName},
        {"expires_at", session.expiresAt},
        {"expires_in", _config.sessionTtlSeconds},
        {"is_new_user", account.isNew},
    });
}

}  // namespace kelvado::server
