#pragma once
// Sign-in: verifies the ID token (bound to the web client id and the request's nonce), asks
// for consent to the current legal documents, creates the account on first sign-in and issues
// the session bearer token.

#include "server/ApiResult.h"
#include "server/Database.h"
#include "server/LegalDocuments.h"
#include "server/ServerConfig.h"

namespace kelvado::server {

class AuthService {
public:
    AuthService(const ServerConfig& config, Database& database, LegalLibrary& legal);

    // POST /api/v1/auth/google with a GoogleAuthRequest body.
    ApiResponse SignIn(const nlohmann::json& body, std::int64_t now);

private:
    const ServerConfig& _config;
    Database& _database;
    LegalLibrary& _legal;
};

}  // namespace kelvado::server
