#include "shell/password_hash.h"

#include <sodium.h>

#include "seams/fault.h"

namespace vantor::shell {
namespace {

void initSodium() {
    if (sodium_init() < 0) throw Fault(7, "The password hashing library cannot start");
}

}  // namespace

std::string hashPassword(std::string_view password) {
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Fault(7, "Out of memory");
    std::string hash(out);
    sodium_memzero(out, sizeof out);
    return hash;
}

bool isPasswordHash(std::string_view stored) {
    return stored.starts_with(crypto_pwhash_STRPREFIX);
}

bool verifyPassword(std::string_view hash, std::string_view typed) {
    initSodium();
    const std::string terminated(hash);  // the verifier reads a NUL-terminated string
    return crypto_pwhash_str_verify(terminated.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace vantor::shell
