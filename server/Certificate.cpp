/*
 * Keeps a usable certificate and key in place or creates a new pair. An existing pair is checked
 * first; otherwise a key is generated, the certificate is filled in, extended and signed with that
 * same key, and both are written to temporary files and renamed over the final paths. OpenSSL
 * objects and files are held by owning pointers, so every early return with an error text releases
 * them.
 */
#include "server/Certificate.h"

#include "server/OwnerOnlyFile.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace kelvado::server {
namespace {

// The free function is a template argument, so the deleter holds no state and needs no constructor
// argument.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// fclose returns an int, while Deleter expects a function returning void.
void CloseFile(FILE* f) { std::fclose(f); }
using FilePtr = std::unique_ptr<FILE, Deleter<FILE, CloseFile>>;

FILE* OpenOwnerOnlyForWriting(const std::string& path) {
    const int fd = OpenOwnerOnly(path, O_WRONLY | O_TRUNC);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    // Once fdopen succeeds, the stream owns the descriptor; only on failure must it be closed
    // here.
    if (file == nullptr) ::close(fd);
    return file;
}

bool IsIpAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// X509_cmp_time returns 0 for a time it cannot read, so the strict comparisons also reject a
// certificate with malformed dates.
bool CertificateUsable(const std::string& certPath, const std::string& keyPath) {
    if (!std::filesystem::exists(keyPath)) return false;
    FilePtr file(std::fopen(certPath.c_str(), "rb"));
    if (!file) return false;
    CertPtr cert(PEM_read_X509(file.get(), nullptr, nullptr, nullptr));
    // Renew a day before expiry rather than serve a certificate that lapses mid-run.
    return cert && X509_cmp_time(X509_get0_notAfter(cert.get()), nullptr) > 0 &&
           X509_cmp_current_time(X509_get0_notBefore(cert.get())) < 0 &&
           [&] {
               std::time_t tomorrow = std::time(nullptr) + 86400;
               return X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) > 0;
           }();
}

bool AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here. The "hash" key identifier is computed from
    // its public key, so the key must be set before extensions are added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked.
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

std::string EnsureSelfSignedCertificate(const std::string& certPath, const std::string& keyPath,
                                        const std::vector<std::string>& hosts) {
    if (CertificateUsable(certPath, keyPath)) return {};

    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) return "cannot generate a TLS key";
    CertPtr cert(X509_new());
    if (!cert) return "cannot create a certificate";
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7F;  // keep the serial positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour in the past lets clients whose clocks run slightly behind accept a fresh
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 825L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Kelvado development"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("kelvado-server"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);

    // The loopback names are always present, so the loop skips them in `hosts`. It also skips
    // wildcard addresses, which a server listens on but clients do not connect to.
    std::string altNames = "DNS:localhost,IP:127.0.0.1,IP:::1";
    for (const auto& host : hosts) {
        const bool covered = host == "localhost" || host == "127.0.0.1" || host == "::1";
        const bool wildcard = host == "0.0.0.0" || host == "::";
        // A name that could break the extension's comma-separated text is left out.
        const bool unsafe = host.find_first_of(",\r\n") != std::string::npos ||
                            (!IsIpAddress(host) && host.find(':') != std::string::npos);
        if (host.empty() || covered || wildcard || unsafe) continue;
        altNames += (IsIpAddress(host) ? ",IP:" : ",DNS:") + host;
    }
    if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !AddExtension(cert.get(), NID_subject_alt_name, altNames))
        return "cannot add certificate extensions";
    // Signing comes last because the signature covers all fields and extensions set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return "cannot sign the certificate";

    // Both files are owner-only before anything is written into them.
    const std::string keyTemp = keyPath + ".tmp";
    FilePtr keyFile(OpenOwnerOnlyForWriting(keyTemp));
    if (!keyFile || PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return "cannot write " + keyTemp;
    // Closing flushes the buffered text, which has to happen before the rename puts the file in
    // place.
    keyFile.reset();
    const std::string certTemp = certPath + ".tmp";
    FilePtr certFile(OpenOwnerOnlyForWriting(certTemp));
    if (!certFile || PEM_write_X509(certFile.get(), cert.get()) != 1) return "cannot write " + certTemp;
    certFile.reset();
    std::error_code ec;
    // Both temporary files are written before either rename, so a failed write leaves the
    // installed pair untouched.
    std::filesystem::rename(keyTemp, keyPath, ec);
    if (!ec) std::filesystem::rename(certTemp, certPath, ec);
    if (ec) return "cannot install the certificate: " + ec.message();
    return {};
}

}  // namespace kelvado::server
