#pragma once
// Login passwords are kept as Argon2id hash strings (libsodium, interactive limits).

#include <string>
#include <string_view>

namespace vantor::shell {

// Throws Fault when the hash cannot be computed (for example, out of memory).
std::string hashPassword(std::string_view password);

// True for a text in the hash string format; anything else in the store is a plain value.
bool isPasswordHash(std::string_view stored);

bool verifyPassword(std::string_view hash, std::string_view typed);

}  // namespace vantor::shell
