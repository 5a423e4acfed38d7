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
        store.saveSettings({.zh = account, .mm = password, .Preservation = "1"});
    }
};

TEST_F(SettingsTest, EmptyArgumentsLeaveTheirColumns)
{
    store.saveSettings({.interval = "12", .overtime = "20", .Refresh = "30"});
    store.saveSettings({.overtime = "25"});
    const Settings settings = load();
    EXPECT_EQ(settings.interval, "12");
    EXPECT_EQ(settings.overtime, "25");
    EXPECT_EQ(settings.Refresh, "30");
    EXPECT_EQ(settings.code_setup, "1");
}

TEST_F(SettingsTest, EveryPreferenceIsWrittenToItsOwnColumn)
{
    store.saveSettings({.automatic = "1",
                        .takeCard = "0",
                        .copy_mobile = "0",
                        .clickcopylist = "0",
                        .copy_code = "0",
                        .playsound = "1",
                        .Highest = "1",
                        .interval = "3",
                        .overtime = "4",
                        .Refresh = "5",
                        .code_setup = "2",
                        .code_min = "6",
                        .code_max = "7"});
    const Settings settings = load();
    EXPECT_EQ(settings.id, "1");
    EXPECT_EQ(settings.automatic, "1");
    EXPECT_EQ(settings.takeCard, "0");
    EXPECT_EQ(settings.copy_mobile, "0");
    EXPECT_EQ(settings.clickcopylist, "0");
    EXPECT_EQ(settings.copy_code, "0");
    EXPECT_EQ(settings.playsound, "1");
    EXPECT_EQ(settings.Highest, "1");
    EXPECT_EQ(settings.interval, "3");
    EXPECT_EQ(settings.overtime, "4");
    EXPECT_EQ(settings.Refresh, "5");
    EXPECT_EQ(settings.code_setup, "2");
    EXPECT_EQ(settings.code_min, "6");
    EXPECT_EQ(settings.code_max, "7");
    EXPECT_EQ(settings.zh, "");
}

TEST_F(SettingsTest, TextThatIsNoNumberIsStoredAsTyped)
{
    store.saveSettings({.interval = "abc"});
    EXPECT_EQ(load().interval, "abc");
    store.saveSettings({.interval = "1'; drop table user_info; --"});
    EXPECT_EQ(load().interval, "1'; drop table user_info; --");
}

TEST_F(SettingsTest, LoginGroupIsWrittenOnlyWithPreservation)
{
    remember("account1", "secret1");
    Settings settings = load();
    EXPECT_EQ(settings.zh, "account1");
    EXPECT_EQ(settings.mm, "secret1");
    EXPECT_EQ(settings.Preservation, "1");

    // Without Preservation the account and password are not touched.
    store.saveSettings({.zh = "other", .mm = "other", .automatic = "1"});
    settings = load();
    EXPECT_EQ(settings.zh, "account1");
    EXPECT_EQ(settings.mm, "secret1");
    EXPECT_EQ(settings.automatic, "1");

    // Remember off clears both.
    store.saveSettings({.Preservation = "0"});
    settings = load();
    EXPECT_EQ(settings.zh, "");
    EXPECT_EQ(settings.mm, "");
    EXPECT_EQ(settings.Preservation, "0");
    EXPECT_EQ(storedColumn("mm"), "");
}

TEST_F(SettingsTest, PasswordIsStoredProtected)
{
    remember("account1", test::kGbkPassword + "123");
    const std::string stored = storedColumn("mm");
    EXPECT_TRUE(stored.starts_with("sodium1:")) << stored;
    EXPECT_EQ(stored.find("123"), std::string::npos);
    EXPECT_EQ(load().mm, test::kGbkPassword + "123");
}

TEST_F(SettingsTest, PlainPasswordIsReadAndProtectedAtTheNextSave)
{
    ASSERT_TRUE(store.execute("update user_info set zh = ?, mm = ? where id = 1", {"account1", "plain-pw"}));
    const Settings before = load();
    EXPECT_EQ(before.mm, "plain-pw");

    remember(before.zh, before.mm);
    EXPECT_TRUE(storedColumn("mm").starts_with("sodium1:"));
    EXPECT_EQ(load().mm, "plain-pw");
}

TEST_F(SettingsTest, PasswordOfAnotherKeyReadsAsEmpty)
{
    remember("account1", "secret1");
    LocalStore otherUser(folder.path().string(), protector("other.key"));
    ASSERT_TRUE(otherUser.prepare());
    const std::optional<Settings> settings = otherUser.loadSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->zh, "account1");
    EXPECT_EQ(settings->mm, "");
}

TEST_F(SettingsTest, DamagedProtectedPasswordReadsAsEmpty)
{
    ASSERT_TRUE(store.execute("update user_info set mm = ? where id = 1", {"sodium1:not base64 at all"}));
    EXPECT_EQ(load().mm, "");
}

TEST_F(SettingsTest, WithoutProtectorThePasswordIsKeptAsTyped)
{
    LocalStore plain(folder.path().string());
    ASSERT_TRUE(plain.prepare());
    plain.saveSettings({.zh = "account1", .mm = "secret1", .Preservation = "1"});
    EXPECT_EQ(storedColumn("mm"), "secret1");
}

TEST_F(SettingsTest, ChineseTextIsStoredAsUtf8)
{
    remember(test::kGbkCode, "secret1");
    EXPECT_EQ(storedColumn("zh"), test::kUtf8Code);
    EXPECT_EQ(load().zh, test::kGbkCode);
}

} // namespace
} // namespace orvane
