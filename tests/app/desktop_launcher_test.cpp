#include "app/desktop_seams.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <fstream>
#include <string>

namespace vantor {
namespace {

// Puts an xdg-open of the test's own first on PATH: it exits with `status`, as the real one
// does when it found (0) or did not find (3, 4) a program for the file.
class DesktopLauncherTest : public ::testing::Test {
protected:
    void useOpenerThatExits(int status) {
        const std::string script = folder.path().toStdString() + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened\"\nexit " << status << "\n";
        ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(script),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", folder.path().toUtf8() + ":" + savedPath);
    }
    std::string opened() const {
        std::ifstream in(folder.path().toStdString() + "/opened");
        std::string line;
        std::getline(in, line);
        return line;
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    QTemporaryDir folder;
    QByteArray savedPath = qgetenv("PATH");
    DesktopLauncher launcher;
};

TEST_F(DesktopLauncherTest, OpensThroughTheDesktop) {
    useOpenerThatExits(0);
    EXPECT_TRUE(launcher.openFile("/tmp/Vantor 18-12-2026.xlsx"));
    EXPECT_EQ(opened(), "/tmp/Vantor 18-12-2026.xlsx");
}

TEST_F(DesktopLauncherTest, NothingToOpenTheFileIsAFailure) {
    for (int status : {3, 4}) {
        useOpenerThatExits(status);
        EXPECT_FALSE(launcher.openFile("/tmp/VNT.txt")) << "exit " << status;
    }
}

TEST_F(DesktopLauncherTest, NoOpenerAtAllIsAFailure) {
    qputenv("PATH", folder.path().toUtf8());
    EXPECT_FALSE(launcher.openFile("/tmp/VNT.txt"));
}

}  // namespace
}  // namespace vantor
