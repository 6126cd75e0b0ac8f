// The shell's costs a user waits for: the login's reading and checking of the store, and a
// password change's save. Both are dominated by the key derivation of the store and the
// Argon2id hash, which are meant to be slow.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "seams/app_context.h"
#include "shell/login_check.h"
#include "shell/password_change.h"
#include "shell/password_hash.h"
#include "shell/password_store.h"

namespace {

namespace fs = std::filesystem;
using namespace vantor;

struct Quiet : MessageSink {
    MessageAnswer show(const Message&) override { return MessageAnswer::Ok; }
};
struct NoEnd : ProgramEnd {
    void endProgram() override {}
};

struct Folder {
    fs::path dir;
    Quiet messages;
    NoEnd end;
    AppContext context;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "vantor-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        context.settings.appFolder = dir;
        context.settings.databasePassword = "bench key";
        context.messages = &messages;
        context.programEnd = &end;
        shell::PasswordStore::create(context.settings.storePath(), context.settings.databasePassword);
        auto store = shell::PasswordStore::open(context.settings.storePath(), context.settings.databasePassword,
                                                shell::StoreAccess::ReadWrite);
        store.writeFirstRecordPassword(shell::hashPassword("Culvert7"));
        store.close();
    }
    ~Folder() { fs::remove_all(dir); }
};

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shell::hashPassword("Culvert7"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

void BM_LoginLoadAndCheck(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        shell::LoginCheck check;
        check.load(folder.context);
        benchmark::DoNotOptimize(check.accepts("Culvert7"));
    }
}
BENCHMARK(BM_LoginLoadAndCheck)->Unit(benchmark::kMillisecond);

void BM_PasswordChangeSave(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        shell::PasswordChange change(folder.context);
        change.load();
        benchmark::DoNotOptimize(change.save("Culvert7", "Culvert7"));
    }
}
BENCHMARK(BM_PasswordChangeSave)->Unit(benchmark::kMillisecond);

}  // namespace
