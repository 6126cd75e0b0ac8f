#pragma once
// What the login window knows of the store: the stored password, or nothing when the store
// could not be read (then no password is accepted).

#include <optional>
#include <string_view>

#include "seams/app_context.h"
#include "shell/field_value.h"
#include "shell/stored_password.h"

namespace vantor::shell {

inline constexpr const char* kLoginStoreMissing = "Reinstall Program or Contact HALVEN. (0100)5550123, 09000555111";
inline constexpr const char* kLoginStoreUnreadable = "The password store cannot be read, so no password can be accepted.";

// The stored password as the login reads it from the first record's field (none: an empty
// table). A field that cannot be read is reported by the null-safe reader and leaves no
// password at all, so nothing is accepted.
std::optional<StoredPassword> loginPasswordFrom(const std::optional<Field>& field, MessageSink& messages);

class LoginCheck {
public:
    // Reads the store read-only and closes it again. False when the store file is missing: the
    // message is shown and the program's end requested.
    bool load(AppContext& context);

    bool accepts(std::string_view typed) const { return stored_ && stored_->accepts(typed); }
    bool storeRead() const { return stored_.has_value(); }

private:
    std::optional<StoredPassword> stored_;
};

}  // namespace vantor::shell
