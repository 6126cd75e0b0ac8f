#include "shell/login_check.h"

#include "shell/password_store.h"

namespace vantor::shell {

bool LoginCheck::load(AppContext& context) {
    const auto file = context.settings.storePath();
    if (!storeFoundForLogin(file)) {
        context.messages->inform(kLoginStoreMissing);
        context.programEnd->endProgram();
        return false;
    }
    stored_.reset();
    try {
        auto store = PasswordStore::open(file, context.settings.databasePassword, StoreAccess::ReadOnly);
        const auto field = store.firstRecordPassword();
        stored_ = field ? StoredPassword::fromStoreText(fieldText(NullSafeFieldValue(*field, *context.messages)))
                        : StoredPassword{};
        store.close();
    } catch (const Fault& f) {
        // Said once here: otherwise an unreadable store would only look like a wrong password.
        if (!stored_) context.messages->inform(std::string(kLoginStoreUnreadable) + "\n" + f.description());
    }
    return true;
}

}  // namespace vantor::shell
