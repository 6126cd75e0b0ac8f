#pragma once
// The password change behind frmPwd: the store stays open for writing while the window is open.

#include <optional>
#include <string_view>

#include "seams/app_context.h"
#include "shell/password_store.h"
#include "shell/stored_password.h"

namespace vantor::shell {

inline constexpr const char* kChangeStoreMissing = "Program Cannot run Contact HALVEN. (0100)5550123.";
inline constexpr const char* kOldPasswordWrong = "Your Password is wrong...Try again";
inline constexpr const char* kReEntryWrong = "Your ReEntered Passward is wrong..., try again";
inline constexpr const char* kPasswordChanged = "Your Passward is successfully changed";

class PasswordChange {
public:
    explicit PasswordChange(AppContext& context) : context_(context) {}

    // False when the store file is missing: the message is shown and the program's end requested.
    // A store that cannot be opened or read is reported; the old password then stays empty.
    bool load();

    // Both sides trimmed; case counts.
    bool oldPasswordMatches(std::string_view typed) const;

    enum class SaveOutcome { Saved, ReEntryDiffers, Failed };
    // Writes the trimmed new password as a hash in one transaction and closes the store; every
    // outcome is reported to the user.
    SaveOutcome save(std::string_view newPassword, std::string_view reEntered);

    bool storeOpen() const { return store_ && store_->isOpen(); }

private:
    AppContext& context_;
    std::optional<PasswordStore> store_;
    StoredPassword old_;
};

}  // namespace vantor::shell
