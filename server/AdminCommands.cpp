/*
 * Runs one administration command per call. The first two words select a handler, the data
 * directory is settled next, and the handler then opens the database, the legal documents or the
 * product table inside it. Results go to one stream and complaints to the other, and the handler's
 * exit code is passed straight back. Nothing is kept between calls.
 */
#include "server/AdminCommands.h"

#include "server/DataDirectory.h"
#include "server/Database.h"
#include "server/GiftCodeService.h"
#include "server/LegalDocuments.h"
#include "server/OwnerOnlyFile.h"
#include "server/ProductCatalog.h"
#include "server/RequestBody.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace kelvado::server {
namespace {

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Unix seconds, or a UTC date YYYY-MM-DD (the code expires at the start of that day).
std::optional<std::int64_t> ParseExpiry(const std::string& text) {
    std::int64_t value = 0;
    // The number must fill the whole text. For "2030-01-31" from_chars stops at the first dash
    // with 2030, so the pointer test fails and the date branch takes over. A bare "20300131" is
    // taken as Unix seconds, not as a date. Empty text fails both branches.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && ptr == text.data() + text.size() && value >= 0) return value;
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y-%m-%d");
    // fail() has to be tested before peek(), because peeking at a stream already at its end sets
    // the fail bit itself. The peek refuses trailing text such as "2030-01-31x".
    if (in.fail() || in.peek() != EOF) return std::nullopt;
    // timegm reads the fields as UTC, so the result does not depend on the machine's time zone:
    // 1970-01-02 gives 86400.
    return std::int64_t(timegm(&tm));
}

// Fills `dir` and returns true, or writes the reason to `err` and returns false. With --data-dir
// the server configuration is not resolved at all, so a command can run where that configuration
// would be refused.
bool ResolveDataDirectory(const CommandLine& commandLine, DataDirectory& dir, std::ostream& err) {
    if (commandLine.Has("data-dir")) {
        dir.root = commandLine.Get("data-dir");
    } else {
        auto config = ResolveServerConfig(commandLine);
        if (!config.config) {
            err << "kelvado-server: " << config.error << "\n";
            return false;
        }
        dir.root = config.config->dataDir;
    }
    if (auto error = PrepareDataDirectory(dir); !error.empty()) {
        err << "kelvado-server: " << error << "\n";
        return false;
    }
    return true;
}

// Checks all options before the database is opened, so a mistyped command does not touch it.
// `words` still holds "codes" and "add", hence three words for exactly one code. Usage mistakes
// return 2; an unreadable reward or a code the service refuses returns 1.
int CodesAdd(const CommandLine& cl, const DataDirectory& dir, std::ostream& out, std::ostream& err) {
    if (cl.words.size() != 3 || !cl.Has("reward")) {
        err << "usage: kelvado-server codes add CODE --reward coin=500,undo=2 [--uses N] [--expires DATE]\n";
        return 2;
    }
    auto reward = ParseRewardText(cl.Get("reward"));
    if (!reward) {
        err << "kelvado-server: " << reward.error() << "\n";
        return 1;
    }
    GiftCode code;
    code.code = cl.words[2];
    code.reward = *reward;
    const std::string uses = cl.Get("uses", "1");
    // Overflow is reported through `ec`, and the pointer test refuses text such as "5x" that only
    // starts with a number. Without the option the text "1" takes the same path.
    auto [ptr, ec] = std::from_chars(uses.data(), uses.data() + uses.size(), code.totalUses);
    if (ec != std::errc() || ptr != uses.data() + uses.size()) {
        err << "kelvado-server: --uses must be a whole number\n";
        return 2;
    }
    if (cl.Has("expires")) {
        auto expiry = ParseExpiry(cl.Get("expires"));
        if (!expiry) {
            err << "kelvado-server: --expires must be YYYY-MM-DD or Unix seconds\n";
            return 2;
        }
        code.expiresAt = *expiry;
    }
    Database database(dir.DatabaseFile().string());
    GiftCodeService service(database);
    std::string error;
    if (!service.Add(code, Now(), error)) {
        err << "kelvado-server: " << error << "\n";
        return 1;
    }
    out << "added gift code " << NormalizeGiftCode(code.code) << " reward=" << code.reward.ToJson().dump()
        << " uses=" << code.totalUses << "\n";
    return 0;
}

int CodesList(const DataDirectory& dir, std::ostream& out) {
    Database database(dir.DatabaseFile().string());
    for (const auto& code : GiftCodeService(database).List()) {
        // An expiry of zero or less is printed as "never", so zero stands for a code without an
        // end date.
        out << code.code << " reward=" << code.reward.ToJson().dump() << " used=" << code.usedCount << "/"
            << code.totalUses << " expires=" << (code.expiresAt > 0 ? FormatUtc(code.expiresAt) : "never") << "\n";
    }
    return 0;
}

int DocumentsPublish(const CommandLine& cl, const DataDirectory& dir, std::ostream& out, std::ostream& err) {
    if (cl.words.size() != 3) {
        err << "usage: kelvado-server documents publish FILE.json\n";
        return 2;
    }
    std::ifstream in(cl.words[2], std::ios::binary);
    if (!in) {
        err << "kelvado-server: cannot read " << cl.words[2] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    // Parsing runs without exceptions and marks bad JSON as discarded. Passing null instead lets
    // the normalizer report it through the same error path as a wrong document.
    auto check = NormalizeLegalDocument(doc.is_discarded() ? nlohmann::json() : doc);
    if (!check.document) {
        err << "kelvado-server: " << cl.words[2] << ": " << check.error << "\n";
        return 1;
    }
    // This is a copy: the checksum is left out of the file, while `check.document` keeps it for
    // the message at the end.
    nlohmann::json document = *check.document;
    document.erase("checksum");
    // The type was checked to be a safe file name; the rename makes the change atomic.
    const std::string type = document["document_type"];
    const auto target = dir.LegalDirectory() / (type + ".json");
    // The temporary file sits in the target's own directory because a rename cannot cross file
    // systems. A failed write therefore leaves the published document as it was.
    const auto temp = dir.LegalDirectory() / ("." + type + ".json.tmp");
    if (auto error = WriteOwnerOnlyFile(temp, document.dump(2) + "\n"); !error.empty()) {
        err << "kelvado-server: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        err << "kelvado-server: cannot install " << target.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // The library is loaded after the rename, so the printed policy set id is computed with the
    // new document in place.
    LegalLibrary library(dir.LegalDirectory(), nullptr);
    out << "published " << type << " checksum=" << (*check.document)["checksum"].get<std::string>()
        << " policy_set_id=" << library.Current()->policySetId << "\n";
    return 0;
}

int DocumentsList(const DataDirectory& dir, std::ostream& out, std::ostream& err) {
    // Problems the library reports while loading go to `err`, but the listing continues and still
    // returns 0.
    LegalLibrary library(dir.LegalDirectory(), [&err](const std::string& m) { err << "kelvado-server: " << m << "\n"; });
    auto bundle = library.Current();
    out << "policy_set_id=" << bundle->policySetId << "\n";
    for (const auto& doc : bundle->documents) {
        out << doc["document_type"].get<std::string>() << " version=" << doc["version"].get<std::string>()
            << " checksum=" << doc["checksum"].get<std::string>() << " title=" << doc["title"].get<std::string>()
            << "\n";
    }
    return 0;
}

int ProductsList(const DataDirectory& dir, std::ostream& out, std::ostream& err) {
    auto catalog = LoadProductCatalog(dir.ProductsFile().string());
    if (!catalog.catalog) {
        err << "kelvado-server: " << catalog.error << "\n";
        return 1;
    }
    for (const auto& p : catalog.catalog->products) {
        out << p.productId << " kind=" << p.kind << " clientRewardKey=" << p.clientRewardKey
            << " reward=" << p.reward.ToJson().dump() << " firstPurchaseBonus=" << p.firstPurchaseBonus.ToJson().dump()
            << " enabled=" << (p.enabled ? "true" : "false") << "\n";
    }
    return 0;
}

}  // namespace

int RunAdminCommand(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    const auto& w = cl.words;
    // With fewer than two words the command is the single word or empty, which matches no known
    // entry and ends in the usage text. Words after the second are left to the handlers.
    const std::string command = w.size() >= 2 ? w[0] + " " + w[1] : (w.empty() ? "" : w[0]);
    static const char* kKnown[] = {"codes add", "codes list", "documents publish", "documents list", "products list"};
    if (std::find(std::begin(kKnown), std::end(kKnown), command) == std::end(kKnown)) {
        err << "kelvado-server: unknown command \"" << command << "\"\n" << UsageText();
        return 2;
    }
    // Reached only by known commands, so a typing mistake never prepares a data directory.
    DataDirectory dir;
    if (!ResolveDataDirectory(cl, dir, err)) return 1;
    try {
        if (command == "codes add") return CodesAdd(cl, dir, out, err);
        if (command == "codes list") return CodesList(dir, out);
        if (command == "documents publish") return DocumentsPublish(cl, dir, out, err);
        if (command == "documents list") return DocumentsList(dir, out, err);
        // Needs no test because the list above admits just five commands. A new entry there also
        // needs its own branch here, or it would run the product listing.
        return ProductsList(dir, out, err);
    } catch (const DatabaseError& e) {
        err << "kelvado-server: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace kelvado::server
