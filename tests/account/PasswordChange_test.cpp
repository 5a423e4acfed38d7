// A changed password replaces the remembered one only where this account's password is remembered.
#include "account/PasswordChange.h"

#include "store/ClientSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

struct Remembered {
    const char* name;
    std::optional<RememberedLogin> stored; // nullopt: nothing remembered yet
    std::string expectedAccount;
    std::string expectedPassword;
};

TEST(PasswordChange, ReplacesOnlyThisAccountsRememberedPassword)
{
    const Remembered cases[] = {
        {"remembered", RememberedLogin{"demo01", "old123456", true}, "demo01", "new654321"},
        {"not remembered", RememberedLogin{}, "", ""},
        {"another account", RememberedLogin{"other01", "other123456", true}, "other01", "other123456"},
        {"fresh file", std::nullopt, "", ""},
    };
    for (const Remembered& item : cases) {
        test::TempFolder folder;
        LocalStore store(folder.path().string());
        ASSERT_TRUE(store.prepare());
        if (item.stored) {
            SettingsUpdate update;
            update.login = *item.stored;
            ASSERT_TRUE(store.saveSettings(update));
        }
        LoginState login;
        login.account = "demo01";
        login.password = "old123456";
        ClientSettings clientSettings(store);
        EXPECT_TRUE(takeNewPassword(login, clientSettings, "new654321")) << item.name;
        EXPECT_EQ(login.password, "new654321") << item.name;
        const std::optional<Settings> settings = store.loadSettings();
        ASSERT_TRUE(settings) << item.name;
        EXPECT_EQ(settings->account, item.expectedAccount) << item.name;
        EXPECT_EQ(settings->password, item.expectedPassword) << item.name;
    }
}

} // namespace
} // namespace orvane
