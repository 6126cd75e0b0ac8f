// vantor_store_setup APP_FOLDER — creates APP_FOLDER/suprt.dll with an empty table "Pwd", keyed
// with Store/DatabasePassword of APP_FOLDER/vantor.ini. An existing store is left as it is.
#include <iostream>

#include "seams/fault.h"
#include "seams/settings.h"
#include "shell/password_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vantor_store_setup APP_FOLDER\n";
        return 2;
    }
    const auto settings = vantor::Settings::load(argv[1]);
    const auto store = settings.storePath();
    if (vantor::shell::storeFoundForLogin(store)) return 0;
    if (settings.databasePassword.empty()) {
        std::cerr << "vantor_store_setup: " << (settings.appFolder / vantor::Settings::kFileName).string()
                  << " names no Store/DatabasePassword; no store created\n";
        return 1;
    }
    try {
        vantor::shell::PasswordStore::create(store, settings.databasePassword);
    } catch (const vantor::Fault& f) {
        std::cerr << "vantor_store_setup: " << f.description() << "\n";
        return 1;
    }
    std::cout << "Created " << store.string() << " with no password set\n";
    return 0;
}
