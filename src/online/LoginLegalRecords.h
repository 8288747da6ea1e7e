#pragma once
// The legal bundle the login gateway shows before sign-in: the current policy set and its
// documents (terms of service, privacy policy, ...) as plain text or structured blocks.
// Strings and lists the server may leave out are optional, because a left-out member and an
// empty one hash differently in the derived checksums.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"

namespace Kelvado::OnlineSdk {

struct LoginLegalInlineRunData {
    std::optional<std::string> text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<std::string> link;

    KELVADO_JSON_MEMBERS(LoginLegalInlineRunData, JSON_FIELD(text), JSON_FIELD(bold), JSON_FIELD(italic),
                         JSON_FIELD(underline), JSON_FIELD(link));
};

struct LoginLegalListItemData {
    std::optional<std::string> text;
    std::optional<std::vector<LoginLegalInlineRunData>> runs;

    KELVADO_JSON_MEMBERS(LoginLegalListItemData, JSON_FIELD(text), JSON_FIELD(runs));
};

struct LoginLegalBlockData {
    std::optional<std::string> type;
    int level = 1;
    bool ordered = false;
    std::optional<std::string> text;
    std::optional<std::vector<LoginLegalInlineRunData>> runs;
    std::optional<std::vector<LoginLegalListItemData>> items;

    KELVADO_JSON_MEMBERS(LoginLegalBlockData, JSON_FIELD(type), JSON_FIELD(level), JSON_FIELD(ordered),
                         JSON_FIELD(text), JSON_FIELD(runs), JSON_FIELD(items));
};

struct LoginLegalDocumentData {
    std::optional<std::string> document_type;  // "terms_of_service", "privacy_policy", ...
    std::optional<std::string> document_id;
    std::optional<std::string> title;
    std::optional<std::string> version;
    std::optional<std::string> effective_at;
    std::optional<std::string> checksum;
    std::optional<std::string> raw_text;  // used when there are no blocks
    std::optional<std::vector<LoginLegalBlockData>> blocks;

    KELVADO_JSON_MEMBERS(LoginLegalDocumentData, JSON_FIELD(document_type), JSON_FIELD(document_id), JSON_FIELD(title),
                         JSON_FIELD(version), JSON_FIELD(effective_at), JSON_FIELD(checksum), JSON_FIELD(raw_text),
                         JSON_FIELD(blocks));
};

struct LoginLegalBundleResponseData {
    std::optional<std::string> policy_set_id;
    bool require_checkbox = true;
    bool require_reconsent = true;
    // Display order; an element may be null.
    std::optional<std::vector<std::optional<LoginLegalDocumentData>>> documents;
    // The older single-document layout.
    std::optional<LoginLegalDocumentData> terms_of_service;
    std::optional<LoginLegalDocumentData> privacy_policy;

    KELVADO_JSON_MEMBERS(LoginLegalBundleResponseData, JSON_FIELD(policy_set_id), JSON_FIELD(require_checkbox),
                         JSON_FIELD(require_reconsent), JSON_FIELD(documents), JSON_FIELD(terms_of_service),
                         JSON_FIELD(privacy_policy));
};

}  // namespace Kelvado::OnlineSdk
