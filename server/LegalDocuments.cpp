/*
 * Loads legal documents from a directory of JSON files, brings each into one fixed shape and hands
 * them out as a bundle whose id follows from the content. Current() compares the names, sizes and
 * times of the files with those of the last load and rebuilds only when they differ.
 * NormalizeLegalDocument fills in defaults and computes a checksum, and the bundle id is a hash
 * over these checksums. The mutex guards the stored signature and bundle; a rebuild makes a new
 * bundle, so one already handed out does not change under its reader.
 */
#include "server/LegalDocuments.h"

#include "engine/util/Md5.h"
#include "server/devtokens/Crypto.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kelvado::server {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Missing and null both become "", so leaving an optional field out and setting it to null give
// the same checksum. A required field must be present but may still be "". Fields that no Copy
// call names are dropped.
bool CopyString(const json& from, const char* name, json& to, std::string& error, bool required = false) {
    auto it = from.find(name);
    if (it == from.end() || it->is_null()) {
        if (required) {
            error = std::string("\"") + name + "\" is required";
            return false;
        }
        to[name] = "";
        return true;
    }
    if (!it->is_string()) {
        error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    to[name] = *it;
    return true;
}

// Nothing is converted: 1 or "true" is an error, while missing or null counts as false.
bool CopyBool(const json& from, const char* name, json& to, std::string& error) {
    auto it = from.find(name);
    if (it == from.end() || it->is_null()) {
        to[name] = false;
        return true;
    }
    if (!it->is_boolean()) {
        error = std::string("\"") + name + "\" must be true or false";
        return false;
    }
    to[name] = *it;
    return true;
}

// Serves blocks and list items alike. Missing runs become null while an empty array stays an empty
// array, so the two give different checksums. The target gets its runs only after all of them have
// passed.
bool NormalizeRuns(const json& from, json& to, std::string& error) {
    auto it = from.find("runs");
    if (it == from.end() || it->is_null()) {
        to["runs"] = nullptr;
        return true;
    }
    if (!it->is_array()) {
        error = "\"runs\" must be an array";
        return false;
    }
    json runs = json::array();
    for (const auto& run : *it) {
        if (!run.is_object()) {
            error = "every run must be an object";
            return false;
        }
        json out = json::object();
        if (!CopyString(run, "text", out, error) || !CopyBool(run, "bold", out, error) ||
            !CopyBool(run, "italic", out, error) || !CopyBool(run, "underline", out, error) ||
            !CopyString(run, "link", out, error))
            return false;
        runs.push_back(std::move(out));
    }
    to["runs"] = std::move(runs);
    return true;
}

// On failure the target may be partly filled, so the caller must discard it. The type has to be
// present, but its value is not checked here.
bool NormalizeBlock(const json& from, json& to, std::string& error) {
    if (!from.is_object()) {
        error = "every block must be an object";
        return false;
    }
    to = json::object();
    if (!CopyString(from, "type", to, error, true)) return false;
    auto level = from.find("level");
    if (level == from.end() || level->is_null()) {
        // Accepts 2 but not 2.0, which JSON parsing yields as a floating-point number.
        to["level"] = 1;
    } else if (!level->is_number_integer()) {
        error = "\"level\" must be an integer";
        return false;
    } else {
        to["level"] = *level;
    }
    if (!CopyBool(from, "ordered", to, error) || !CopyString(from, "text", to, error) ||
        !NormalizeRuns(from, to, error))
        return false;
    auto items = from.find("items");
    if (items == from.end() || items->is_null()) {
        to["items"] = nullptr;
        return true;
    }
    if (!items->is_array()) {
        error = "\"items\" must be an array";
        return false;
    }
    json list = json::array();
    for (const auto& item : *items) {
        if (!item.is_object()) {
            error = "every list item must be an object";
            return false;
        }
        json out = json::object();
        if (!CopyString(item, "text", out, error) || !NormalizeRuns(item, out, error)) return false;
        list.push_back(std::move(out));
    }
    to["items"] = std::move(list);
    return true;
}

// Lower ranks are shown first; types that share rank 2 are ordered by name in Current().
int DisplayRank(const std::string& type) {
    if (type == "terms_of_service") return 0;
    if (type == "privacy_policy") return 1;
    return 2;
}

// A file that cannot be opened yields an empty string, which then fails to parse and is skipped
// like any other bad document.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Explicit ranges keep the check independent of the locale. Without '.' or '/', a type can also
// serve as a plain file name, which Current() relies on.
bool IsValidDocumentType(const std::string& type) {
    if (type.empty() || type.size() > 64) return false;
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The document is set only at the very end, so every early return leaves it empty and the reason
// in error.
LegalDocumentCheck NormalizeLegalDocument(const json& document) {
    LegalDocumentCheck check;
    std::string& error = check.error;
    if (!document.is_object()) {
        error = "a legal document must be a JSON object";
        return check;
    }
    json out = json::object();
    if (!CopyString(document, "document_type", out, error, true)) return check;
    // Also catches "", which CopyString lets through even for a required field.
    if (!IsValidDocumentType(out["document_type"].get<std::string>())) {
        error = "\"document_type\" may hold only lower-case letters, digits and '_'";
        return check;
    }
    if (!CopyString(document, "document_id", out, error) || !CopyString(document, "title", out, error) ||
        !CopyString(document, "version", out, error) || !CopyString(document, "effective_at", out, error) ||
        !CopyString(document, "raw_text", out, error))
        return check;
    if (out["document_id"].get<std::string>().empty()) out["document_id"] = out["document_type"];
    json blocks = json::array();
    if (auto it = document.find("blocks"); it != document.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"blocks\" must be an array";
            return check;
        }
        for (const auto& block : *it) {
            json normalized;
            if (!NormalizeBlock(block, normalized, error)) return check;
            blocks.push_back(std::move(normalized));
        }
    }
    if (blocks.empty() && out["raw_text"].get<std::string>().empty()) {
        error = "a legal document needs \"blocks\" or \"raw_text\"";
        return check;
    }
    out["blocks"] = std::move(blocks);
    // Taken before the checksum itself is added. nlohmann::json keeps object keys sorted, so the
    // order of keys and the white space in the source file do not affect it.
    out["checksum"] = engine::Md5Hex(out.dump());
    check.document = std::move(out);
    return check;
}

// With no documents there is nothing to accept, so the checkbox is not required whatever the
// caller asks for.
json LegalBundle::ToJson(bool requireCheckbox) const {
    return {
        {"policy_set_id", policySetId},
        {"require_checkbox", requireCheckbox && !documents.empty()},
        {"require_reconsent", true},
        {"documents", documents},
    };
}

// Starts with an empty bundle, so Current() has one to return before anything is loaded.
LegalLibrary::LegalLibrary(fs::path directory, WarningSink warn)
    : _directory(std::move(directory)), _warn(std::move(warn)), _bundle(std::make_shared<LegalBundle>()) {}

std::shared_ptr<const LegalBundle> LegalLibrary::Current() {
    std::vector<fs::path> files;
    std::string signature;
    std::error_code ec;
    // With the error code, a missing directory yields no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(_directory, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        files.push_back(entry.path());
    }
    // Directory order is unspecified; without sorting, the same files could give a different
    // signature and cause needless reloads.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto time = fs::last_write_time(file, ec).time_since_epoch().count();
        // An entry looks like "a.json:120:99;" for name, size and time. The files are not read for
        // this, so an unchanged directory costs only a listing.
        signature += file.filename().string() + ":" + std::to_string(fs::file_size(file, ec)) + ":" +
                     std::to_string(time) + ";";
    }
    // Held from the comparison to the swap, so callers arriving together after a change do not
    // each reload the files.
    std::lock_guard lock(_mutex);
    if (signature == _signature) return _bundle;

    auto bundle = std::make_shared<LegalBundle>();
    for (const auto& file : files) {
        auto doc = json::parse(ReadFile(file), nullptr, false);
        // Text that does not parse becomes a null value, which is refused as not being an object,
        // so broken files take the same warning path as invalid ones.
        auto check = NormalizeLegalDocument(doc.is_discarded() ? json() : doc);
        if (!check.document) {
            if (_warn) _warn("legal document " + file.filename().string() + " skipped: " + check.error);
            continue;
        }
        // One file per type, named after it, so a type can never appear twice.
        if ((*check.document)["document_type"].get<std::string>() != file.stem().string()) {
            if (_warn) _warn("legal document " + file.filename().string() + " skipped: file name must be <document_type>.json");
            continue;
        }
        bundle->documents.push_back(std::move(*check.document));
    }
    // Terms of service come first, then the privacy policy, then the others alphabetically. The
    // order also feeds the id below, so it must be deterministic.
    std::stable_sort(bundle->documents.begin(), bundle->documents.end(), [](const json& a, const json& b) {
        const std::string ta = a["document_type"], tb = b["document_type"];
        const int ra = DisplayRank(ta), rb = DisplayRank(tb);
        return ra != rb ? ra < rb : ta < tb;
    });
    // Built from types and checksums, not file times: a file that is merely touched causes a
    // reload but keeps the id, while a changed text gives a new one.
    std::string identity;
    for (const auto& doc : bundle->documents)
        identity += doc["document_type"].get<std::string>() + "|" + doc["checksum"].get<std::string>() + ";";
    // The id is "ps_" and the first 32 hex digits, 35 characters in all. An empty bundle keeps its
    // default id.
    if (!identity.empty()) bundle->policySetId = "ps_" + devtokens::Sha256Hex(identity).substr(0, 32);
    // Stored even when files were skipped, so their warnings come once per change in the directory
    // and not on every call.
    _signature = std::move(signature);
    _bundle = std::move(bundle);
    return _bundle;
}

}  // namespace kelvado::server
