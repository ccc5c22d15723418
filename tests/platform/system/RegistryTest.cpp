/*
 * Checks Registry, which answers key and value lookups from an INI file whose section names are
 * backslash-separated key paths. Its file path comes from KVT_REGISTRY, set here through scoped
 * variables that restore it afterwards, or otherwise from the user configuration folder. Lookups
 * ignore case and drop a trailing backslash from the key path. Each section is its own key, with
 * nothing inherited from parent or child sections. The file is read again on every call.
 */
#include "platform/system/Registry.h"

#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kv::Registry;

// UTF-8 text with an empty value and a blank line. It also has a CLSID-style key, and a subkey
// section placed after an unrelated section.
const QByteArray RegistryText =
    "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\n"
    "ClientPath=/opt/kvt/\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF\n"
    "ServerPath=/opt/kvt/server\n"
    "ProfileType=\n"
    "\n"
    "[CLSID\\VOVEZ01O.Class1]\n"
    "Library=/opt/kvt/lib/libvovez01o.so\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson\\Sub]\n"
    "Other=1\n";

class RegistryFile : public ::testing::Test {
protected:
    kvtest::TempDir folder;
    // Members initialise in declaration order, so folder exists before the file is written and the
    // variable points at it. On teardown the variable is restored before folder is removed.
    kvtest::ScopedEnvironmentVariable registry{"KVT_REGISTRY", folder.writeFile("registry.ini", RegistryText).toUtf8()};
};

struct LookupCase {
    const char* name;
    QString keyPath;
    QString valueName;
    // nullopt means absent, kept apart from a value that is present but empty.
    std::optional<QString> expected;
};

class RegistryLookup : public RegistryFile, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(RegistryLookup, ReadsValuesByKeyPathWithoutRegardToCase)
{
    const LookupCase& row = GetParam();
    EXPECT_EQ(Registry::readString(row.keyPath, row.valueName), row.expected);
}

// SubKeyIsItsOwnKey shows 'Other', found only under the Sub section, is not seen from its parent.
// ParentIsNotTheKey shows the reverse. EmptyValueIsPresent gives an empty string, not nullopt.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryLookup,
    ::testing::Values(
        LookupCase{"ExactKey", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "ServerPath", u"/opt/kvt/server"_qs},
        LookupCase{"Utf8Value", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "ClientPath", u"/opt/kvt/客户端"_qs},
        LookupCase{"OtherCase", "hkey_local_machine\\SOFTWARE\\kvt\\keelson", "clientpath", u"/opt/kvt/客户端"_qs},
        LookupCase{"TrailingBackslash", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson\\", "ServerPath",
                   u"/opt/kvt/server"_qs},
        LookupCase{"EmptyValueIsPresent", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "ProfileType", u""_qs},
        LookupCase{"ProgIdRegistration", "CLSID\\vovez01o.class1", "Library", u"/opt/kvt/lib/libvovez01o.so"_qs},
        LookupCase{"SubKeyIsItsOwnKey", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "Other", std::nullopt},
        LookupCase{"MissingValue", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "Version", std::nullopt},
        LookupCase{"MissingKey", "HKEY_LOCAL_MACHINE\\Software\\KVT\\Other", "ClientPath", std::nullopt},
        LookupCase{"ParentIsNotTheKey", "HKEY_LOCAL_MACHINE\\Software\\KVT", "ClientPath", std::nullopt},
        LookupCase{"EmptyKeyPath", "", "ClientPath", std::nullopt}),
    kvtest::RowName());

TEST_F(RegistryFile, TellsWhichKeysExistAndListsValueNames)
{
    EXPECT_TRUE(Registry::keyExists("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson"));
    EXPECT_TRUE(Registry::keyExists("clsid\\VOVEZ01O.CLASS1"));
    EXPECT_FALSE(Registry::keyExists("CLSID\\KvQueryS.Class1"));
    // Value names come in file order, with the file's spelling.
    EXPECT_EQ(Registry::valueNames("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson"),
              QStringList({"ClientPath", "ServerPath", "ProfileType"}));
    EXPECT_TRUE(Registry::valueNames("CLSID\\None").isEmpty());
}

TEST_F(RegistryFile, ReadsTheFileAfreshOnEachCall)
{
    // Rewriting the same file changes the very next answers, so nothing from the fixture's
    // contents is kept between calls.
    folder.writeFile("registry.ini", "[CLSID\\KvQueryS.Class1]\nLibrary=/x.so\n");
    EXPECT_FALSE(Registry::keyExists("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson"));
    EXPECT_EQ(Registry::readString("CLSID\\KvQueryS.Class1", "Library"), u"/x.so"_qs);
}

TEST(Registry, MissingFileIsAnEmptyRegistry)
{
    kvtest::TempDir folder;
    // The variable names a file that was never written. That counts as an empty registry, not an
    // error.
    kvtest::ScopedEnvironmentVariable registry("KVT_REGISTRY", folder.filePath("none.ini").toUtf8());
    EXPECT_FALSE(Registry::keyExists("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson"));
    EXPECT_EQ(Registry::readString("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "ClientPath"), std::nullopt);
}

TEST(Registry, DefaultFileLivesInTheUserConfigurationFolder)
{
    // With KVT_REGISTRY unset, the path is built from XDG_CONFIG_HOME, or from HOME/.config once
    // XDG_CONFIG_HOME is unset too.
    kvtest::ScopedEnvironmentVariable registry("KVT_REGISTRY", std::nullopt);
    {
        // The inner block restores XDG_CONFIG_HOME before the later scoped variable unsets it, so
        // the two never overlap.
        kvtest::ScopedEnvironmentVariable config("XDG_CONFIG_HOME", "/etc/xdg-test");
        EXPECT_EQ(Registry::filePath(), "/etc/xdg-test/kvt/registry.ini");
    }
    kvtest::ScopedEnvironmentVariable config("XDG_CONFIG_HOME", std::nullopt);
    kvtest::ScopedEnvironmentVariable home("HOME", "/home/tester");
    EXPECT_EQ(Registry::filePath(), "/home/tester/.config/kvt/registry.ini");
}

TEST(Registry, LegacyEncodedFileIsRead)
{
    kvtest::TempDir folder;
    kvtest::ScopedEnvironmentVariable registry(
        "KVT_REGISTRY", folder.writeFile("registry.ini", "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\r\n"
                                                         "ClientPath=D:\\\xBF\xCD\xBB\xA7\xB6\xCB\r\n")
                            .toUtf8());
    // The bytes are not valid UTF-8, so they go through the legacy decoding. The expected text
    // shows the path arrives whole, with CRLF removed.
    EXPECT_EQ(Registry::readString("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson", "ClientPath"), u"D:\\客户端"_qs);
}

} // namespace
