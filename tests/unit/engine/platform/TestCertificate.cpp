/*
 * Builds a P-256 key and an X.509 certificate in memory with OpenSSL, signs the certificate with
 * that same key, and writes both out as PEM files. WriteSelfSignedCertificate runs the steps in
 * sequence, and the results it tests go through Check, which throws on failure. The order matters:
 * the subject name is filled in before it is copied to the issuer, the public key is set before
 * the extensions, and signing comes after all fields are in place.
 */
#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace engine::testing {
namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The certificate is both subject and issuer in the context, as self-signing requires. The "hash"
// value is computed from its public key, so the key must already be set.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

void WritePem(const std::string& path, const auto& write) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    Check(file != nullptr, "open output");
    bool ok = write(file);
    // Closed before the check, so a failed write does not leak the handle when Check throws.
    std::fclose(file);
    Check(ok, "write PEM");
}

}  // namespace

TestCertificate WriteSelfSignedCertificate(const std::string& directory, const std::string& commonName,
                                           const std::string& altNames, const std::string& prefix) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    Check(cert != nullptr, "certificate");

    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), NID_subject_alt_name, altNames.c_str());
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    TestCertificate result{directory + "/" + prefix + "cert.pem", directory + "/" + prefix + "key.pem"};
    WritePem(result.certificatePath, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    WritePem(result.privateKeyPath, [&](std::FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    return result;
}

}  // namespace engine::testing
