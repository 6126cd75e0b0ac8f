#pragma once
// The password the store holds, as the login and the password change compare against it.

#include <string>
#include <string_view>

namespace vantor::shell {

class StoredPassword {
public:
    StoredPassword() = default;  // no password set: the empty one
    // The store's text with its blanks trimmed; a hash string or an older plain value.
    static StoredPassword fromStoreText(std::string_view text);

    // Exact comparison: case counts and the typed text is not trimmed.
    bool accepts(std::string_view typed) const;
    bool isHashed() const;

private:
    std::string text_;
};

}  // namespace vantor::shell
