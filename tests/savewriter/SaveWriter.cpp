// kvtest_save_writer PATH: saves the profile PATH again and again, alternating
// between the two contents of support/ProfileContents.h, and prints "saved N"
// after each save has been committed. It runs until it is killed.
#include "platform/system/IniFile.h"
#include "support/ProfileContents.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvtest_save_writer PATH\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Both documents are filled once, so that the loop spends its time saving.
    kv::IniFile versions[] = {kv::IniFile(path), kv::IniFile(path)};
    for (int version = 0; version < 2; ++version)
        kvtest::fillProfile(versions[version], version);
    for (long round = 0;; ++round) {
        kv::IniFile& profile = versions[round % 2];
        if (!profile.save()) {
            std::fprintf(stderr, "kvtest_save_writer: %s\n", qPrintable(profile.errorString()));
            return 1;
        }
        std::printf("saved %ld\n", round);
        std::fflush(stdout);
    }
}
