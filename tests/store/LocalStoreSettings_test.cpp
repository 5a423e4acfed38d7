// The preferences row and the remembered password.
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class SettingsTest : public test::StoreTest {
protected:
    void SetUp() override { ASSERT_TRUE(store.prepare()); }

    Settings load()
    {
        std::optional<Settings> settings = store.loadSettings();
        EXPECT_TRUE(settings);
        return settings.value_or(Settings{});
    }

    void remember(const std::string& account, const std::string& password)
    {
        store.saveSettings({.login = RememberedLogin{account, password, true}});
    }
};

TEST_F(SettingsTest, MissingFieldsLeaveTheirColumns)
{
    store.saveSettings({.pollIntervalSeconds = "12", .timeoutMinutes = "20", .refreshSeconds = "30"});
    store.saveSettings({.timeoutMinutes = "25"});
    const Settings settings = load();
    EXPECT_EQ(settings.pollIntervalSeconds, 12);
    EXPECT_EQ(settings.timeoutMinutes, 25);
    EXPECT_EQ(settings.refreshSeconds, 30);
    EXPECT_EQ(settings.extractionMode, ExtractionMode::Automatic);
    EXPECT_TRUE(settings.copyCode);
    // A mode of None is no value for the column either.
    store.saveSettings({.extractionMode = ExtractionMode::None});
    EXPECT_EQ(storedColumn("code_setup"), "1");
}

TEST_F(SettingsTest, EveryPreferenceIsWrittenToItsOwnColumnInTheFilesForm)
{
    store.saveSettings({.autoLogin = true,
                        .takeCard = false,
                        .copyNumber = false,
                        .clickCopy = false,
                        .copyCode = false,
                        .playSound = true,
                        .alwaysOnTop = true,
                        .pollIntervalSeconds = "3",
                        .timeoutMinutes = "4",
                        .refreshSeconds = "5",
                        .extractionMode = ExtractionMode::Manual,
                        .codeMin = 6,
                        .codeMax = 7});
    const Settings settings = load();
    EXPECT_EQ(settings.id, 1);
    EXPECT_TRUE(settings.autoLogin);
    EXPECT_FALSE(settings.takeCard);
    EXPECT_FALSE(settings.copyNumber);
    EXPECT_FALSE(settings.clickCopy);
    EXPECT_FALSE(settings.copyCode);
    EXPECT_TRUE(settings.playSound);
    EXPECT_TRUE(settings.alwaysOnTop);
    EXPECT_EQ(settings.pollIntervalSeconds, 3);
    EXPECT_EQ(settings.timeoutMinutes, 4);
    EXPECT_EQ(settings.refreshSeconds, 5);
    EXPECT_EQ(settings.extractionMode, ExtractionMode::Manual);
    EXPECT_EQ(settings.codeMin, 6);
    EXPECT_EQ(settings.codeMax, 7);
    EXPECT_EQ(settings.account, "");

    // The file keeps its texts: flags "1" and "0", numbers and the mode as decimal text.
    const std::vector<std::pair<std::string, std::string>> columns = {
        {"automatic", "1"}, {"takeCard", "0"},  {"copy_mobile", "0"}, {"clickcopylist", "0"},
        {"copy_code", "0"}, {"playsound", "1"}, {"Highest", "1"},     {"interval", "3"},
        {"overtime", "4"},  {"Refresh", "5"},   {"code_setup", "2"},  {"code_min", "6"},
        {"code_max", "7"},  {"zh", ""},         {"Preservation", "0"}};
    for (const auto& [column, text] : columns) {
        EXPECT_EQ(storedColumn(column), text) << column;
    }
}

TEST_F(SettingsTest, FlagsAreOnOnlyWhenTheirColumnReadsOne)
{
    for (const std::string text : {"1", "0", "", "2", "-1", "1.5", "true"}) {
        ASSERT_TRUE(
            store.execute("update user_info set copy_code = ?, Highest = ? where id = 1", {text, text}));
        const Settings settings = load();
        EXPECT_EQ(settings.copyCode, text == "1") << text;
        EXPECT_EQ(settings.alwaysOnTop, text == "1") << text;
    }
}

TEST_F(SettingsTest, ExtractionModeFollowsCodeSetup)
{
    const std::vector<std::pair<std::string, ExtractionMode>> read = {{"1", ExtractionMode::Automatic},
                                                                      {"2", ExtractionMode::Manual},
                                                                      {"", ExtractionMode::None},
                                                                      {"3", ExtractionMode::None}};
    for (const auto& [text, mode] : read) {
        ASSERT_TRUE(store.execute("update user_info set code_setup = ? where id = 1", {text}));
        EXPECT_EQ(load().extractionMode, mode) << text;
    }
    store.saveSettings({.extractionMode = ExtractionMode::Manual});
    EXPECT_EQ(storedColumn("code_setup"), "2");
    store.saveSettings({.extractionMode = ExtractionMode::Automatic});
    EXPECT_EQ(storedColumn("code_setup"), "1");
}

TEST_F(SettingsTest, TextThatIsNoNumberIsStoredAsTypedAndReadsAsZero)
{
    store.saveSettings({.pollIntervalSeconds = "abc"});
    EXPECT_EQ(storedColumn("interval"), "abc");
    EXPECT_EQ(load().pollIntervalSeconds, 0);
    store.saveSettings({.pollIntervalSeconds = "1'; drop table user_info; --"});
    EXPECT_EQ(storedColumn("interval"), "1'; drop table user_info; --");
    EXPECT_EQ(load().pollIntervalSeconds, 1);
}

TEST_F(SettingsTest, RememberedLoginIsWrittenAsAWhole)
{
    remember("account1", "secret1");
    Settings settings = load();
    EXPECT_EQ(settings.account, "account1");
    EXPECT_EQ(settings.password, "secret1");
    EXPECT_TRUE(settings.rememberPassword);
    EXPECT_EQ(storedColumn("Preservation"), "1");

    // An update without it leaves account and password alone.
    store.saveSettings({.autoLogin = true});
    settings = load();
    EXPECT_EQ(settings.account, "account1");
    EXPECT_EQ(settings.password, "secret1");
    EXPECT_TRUE(settings.autoLogin);

    // Remember off clears both.
    store.saveSettings({.login = RememberedLogin{}});
    settings = load();
    EXPECT_EQ(settings.account, "");
    EXPECT_EQ(settings.password, "");
    EXPECT_FALSE(settings.rememberPassword);
    EXPECT_EQ(storedColumn("Preservation"), "0");
    EXPECT_EQ(storedColumn("mm"), "");
}

TEST_F(SettingsTest, PasswordIsStoredProtected)
{
    remember("account1", test::kGbkPassword + "123");
    const std::string stored = storedColumn("mm");
    EXPECT_TRUE(stored.starts_with("sodium1:")) << stored;
    EXPECT_EQ(stored.find("123"), std::string::npos);
    EXPECT_EQ(load().password, test::kGbkPassword + "123");
}

TEST_F(SettingsTest, PlainPasswordIsReadAndProtectedAtTheNextSave)
{
    ASSERT_TRUE(store.execute("update user_info set zh = ?, mm = ? where id = 1", {"account1", "plain-pw"}));
    const Settings before = load();
    EXPECT_EQ(before.password, "plain-pw");

    remember(before.account, before.password);
    EXPECT_TRUE(storedColumn("mm").starts_with("sodium1:"));
    EXPECT_EQ(load().password, "plain-pw");
}

TEST_F(SettingsTest, PasswordOfAnotherKeyReadsAsEmpty)
{
    remember("account1", "secret1");
    LocalStore otherUser(folder.path().string(), protector("other.key"));
    ASSERT_TRUE(otherUser.prepare());
    const std::optional<Settings> settings = otherUser.loadSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->account, "account1");
    EXPECT_EQ(settings->password, "");
}

TEST_F(SettingsTest, DamagedProtectedPasswordReadsAsEmpty)
{
    ASSERT_TRUE(store.execute("update user_info set mm = ? where id = 1", {"sodium1:not base64 at all"}));
    EXPECT_EQ(load().password, "");
}

TEST_F(SettingsTest, WithoutProtectorThePasswordIsKeptAsTyped)
{
    LocalStore plain(folder.path().string());
    ASSERT_TRUE(plain.prepare());
    plain.saveSettings({.login = RememberedLogin{"account1", "secret1", true}});
    EXPECT_EQ(storedColumn("mm"), "secret1");
}

TEST_F(SettingsTest, ChineseTextIsStoredAsUtf8)
{
    remember(test::kGbkCode, "secret1");
    EXPECT_EQ(storedColumn("zh"), test::kUtf8Code);
    EXPECT_EQ(load().account, test::kGbkCode);
}

TEST_F(SettingsTest, MissingPreferencesRowComesBackWithTheDefaults)
{
    // Only a failed read stops the start-up; a file that lost its row gets the new file's row.
    ASSERT_TRUE(store.execute("delete from user_info"));
    const Settings settings = load();
    EXPECT_EQ(settings.id, 1);
    EXPECT_EQ(settings.pollIntervalSeconds, 8);
    EXPECT_EQ(settings.timeoutMinutes, 10);
    EXPECT_EQ(settings.refreshSeconds, 15);
    EXPECT_TRUE(settings.copyCode);
    EXPECT_EQ(storedColumn("overtime"), "10");
    // Later saves land in that row.
    store.saveSettings({.pollIntervalSeconds = std::string("12")});
    EXPECT_EQ(load().pollIntervalSeconds, 12);
}

TEST_F(SettingsTest, PasswordThatCannotBeProtectedIsNotClaimedAsRemembered)
{
    // The key file's folder cannot be made: /proc takes no new folders, not even from root.
    LocalStore keyless(folder.path().string(), makeUserSecretProtector("/proc/orvane-none/secret.key"));
    ASSERT_TRUE(keyless.prepare());
    ASSERT_TRUE(keyless.saveSettings({.login = RememberedLogin{"account1", "secret-pw", true}}));
    const std::optional<std::string> why = keyless.passwordNotKept();
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("/proc/orvane-none/secret.key"), std::string::npos) << *why;
    EXPECT_EQ(storedColumn("zh"), "account1");
    EXPECT_EQ(storedColumn("mm"), "");
    EXPECT_EQ(storedColumn("Preservation"), "0");

    remember("account1", "secret-pw");
    EXPECT_FALSE(store.passwordNotKept().has_value());
    EXPECT_EQ(storedColumn("Preservation"), "1");
}

} // namespace
} // namespace orvane
