// The client's one settings object over a real Ke.data and own preferences file: what start-up
// reads, the defaults of a new user, what each save writes, and a file that cannot be written.
#include "store/ClientSettings.h"

#include "store/StoreFixture.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ClientSettingsTest : public test::StoreTest {
protected:
    void SetUp() override { ASSERT_TRUE(store.prepare()); }

    std::string ownFileText() const { return test::readBytes(folder / "Orvane.prefs"); }

    ClientSettings settings{store};
};

TEST_F(ClientSettingsTest, StartUpReadsTheRowTheRulesAndTheOwnOptions)
{
    ASSERT_TRUE(store.saveSettings({.login = RememberedLogin{"demo01", test::kGbkPassword, true},
                                    .copyNumber = true,
                                    .playSound = true,
                                    .pollIntervalSeconds = "12",
                                    .timeoutMinutes = "0",   // out of range: a new file's 10
                                    .refreshSeconds = "abc", // no number: a new file's 15
                                    .extractionMode = ExtractionMode::Manual,
                                    .codeMin = 6,
                                    .codeMax = 5})); // longer than the longest: 4 to 9
    ASSERT_TRUE(store.addRule("77", "a", "b"));
    test::writeBytes(folder / "Orvane.prefs", "notify_codes=0\nscript_control=1\n");

    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.stored());
    EXPECT_EQ(settings.stored()->account, "demo01");
    EXPECT_EQ(settings.stored()->password, test::kGbkPassword);
    EXPECT_EQ(settings.stored()->timeoutMinutes, 0) << "the row as read";
    const SettingsUpdate& shown = settings.options();
    EXPECT_EQ(shown.copyNumber, std::optional(true));
    EXPECT_EQ(shown.playSound, std::optional(true));
    EXPECT_EQ(shown.clickCopy, std::optional(true));
    EXPECT_EQ(shown.alwaysOnTop, std::optional(false));
    EXPECT_EQ(shown.pollIntervalSeconds, std::optional<std::string>("12"));
    EXPECT_EQ(shown.timeoutMinutes, std::optional<std::string>("10"));
    EXPECT_EQ(shown.refreshSeconds, std::optional<std::string>("15"));
    EXPECT_EQ(shown.codeMin, std::optional(4));
    EXPECT_EQ(shown.codeMax, std::optional(9));
    EXPECT_EQ(settings.extractionMode(), ExtractionMode::Manual);
    ASSERT_EQ(settings.rules().size(), 1U);
    EXPECT_EQ(settings.rules()[0].sid, "77");
    EXPECT_EQ(settings.ownOptions(), (OwnOptions{false, false, true, false}));

    // Nothing reads the row again: a later write changes the file, not what start-up read.
    ASSERT_TRUE(settings.saveAutoLogin(true));
    EXPECT_FALSE(settings.stored()->autoLogin);
    settings.wipeRememberedPassword();
    EXPECT_EQ(settings.stored()->password, "");
    EXPECT_EQ(store.loadSettings()->password, test::kGbkPassword);
}

TEST_F(ClientSettingsTest, WithoutTheOwnFileANewUserStartsInSmartExtractionUnlessManualWasChosen)
{
    struct Case {
        const char* name;
        ExtractionMode codeSetup;
        std::optional<std::string> ownFile; // nullopt: no file
        bool smart;
        ExtractionMode shown;
    };
    const Case cases[] = {
        {"automatic, no file", ExtractionMode::Automatic, std::nullopt, true, ExtractionMode::Smart},
        {"manual, no file", ExtractionMode::Manual, std::nullopt, false, ExtractionMode::Manual},
        {"automatic, smart off in the file", ExtractionMode::Automatic, "smart_extraction=0\n", false,
         ExtractionMode::Automatic},
        {"manual, smart on in the file", ExtractionMode::Manual, "smart_extraction=1\n", true,
         ExtractionMode::Smart},
        {"manual, a file without the option", ExtractionMode::Manual, "notify_codes=1\n", false,
         ExtractionMode::Manual},
    };
    for (const Case& c : cases) {
        fs::remove(folder / "Orvane.prefs");
        if (c.ownFile) {
            test::writeBytes(folder / "Orvane.prefs", *c.ownFile);
        }
        ASSERT_TRUE(store.saveSettings({.extractionMode = c.codeSetup}));
        ClientSettings fresh(store);
        ASSERT_TRUE(fresh.load()) << c.name;
        EXPECT_EQ(fresh.ownOptions().smartExtraction, c.smart) << c.name;
        EXPECT_EQ(fresh.extractionMode(), c.shown) << c.name;
        EXPECT_EQ(fs::exists(folder / "Orvane.prefs"), c.ownFile.has_value())
            << c.name << ": load writes nothing";
    }
}

TEST_F(ClientSettingsTest, ARowThatCannotBeReadLeavesTheOptionsEmpty)
{
    ASSERT_TRUE(store.addRule("77", "a", "b"));
    ASSERT_TRUE(store.execute("drop table user_info"));
    ASSERT_TRUE(store.execute("create table user_info (id integer)"));
    ASSERT_TRUE(store.execute("insert into user_info values (1)"));
    EXPECT_FALSE(settings.load());
    EXPECT_FALSE(settings.stored());
    EXPECT_FALSE(settings.options().pollIntervalSeconds);
    EXPECT_TRUE(settings.rules().empty());
    // Without a row there is no manual mode to keep: a new user's 智能提取.
    EXPECT_EQ(settings.extractionMode(), ExtractionMode::Smart);
    EXPECT_TRUE(settings.ownOptions().smartExtraction);
}

TEST_F(ClientSettingsTest, SavingTheOptionsWritesTheRowAndTheOwnFile)
{
    ASSERT_TRUE(settings.load());
    settings.setNotifyCodes(false);
    settings.setClearCopiedCode(true);
    EXPECT_FALSE(fs::exists(folder / "Orvane.prefs")) << "a changed option is followed, not written";
    SettingsUpdate boxes = settings.options();
    boxes.copyCode = false;
    boxes.pollIntervalSeconds = "30";
    ASSERT_TRUE(settings.saveOptions(boxes));
    EXPECT_EQ(storedColumn("copy_code"), "0");
    EXPECT_EQ(storedColumn("interval"), "30");
    EXPECT_EQ(ownFileText(), "# Orvane options the settings file has no column for\nsmart_extraction=1\n"
                             "notify_codes=0\nscript_control=0\nclear_copied_code=1\n");
}

TEST_F(ClientSettingsTest, EachNamedSaveWritesItsOwnColumns)
{
    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.saveTakeCard(true));
    ASSERT_TRUE(settings.saveAutoLogin(true));
    ASSERT_TRUE(settings.saveRememberedLogin({"demo01", "demo123456", true}));
    EXPECT_EQ(storedColumn("takeCard"), "1");
    EXPECT_EQ(storedColumn("automatic"), "1");
    EXPECT_EQ(storedColumn("zh"), "demo01");
    EXPECT_EQ(storedColumn("Preservation"), "1");
    EXPECT_NE(storedColumn("mm"), "demo123456") << "kept protected";
    EXPECT_EQ(store.loadSettings()->password, "demo123456");
    EXPECT_FALSE(settings.passwordNotKept());
}

TEST_F(ClientSettingsTest, RuleWritesGoToTheFileAndTheRulesFollowThem)
{
    ASSERT_TRUE(store.addRule("1001", "old", "rule"));
    ASSERT_TRUE(store.addRule("1002", test::kGbkCode, ","));
    ASSERT_TRUE(settings.load());
    EXPECT_TRUE(settings.hasStoredRule("1001"));
    EXPECT_FALSE(settings.hasStoredRule("1003"));

    // Saving a corrected rule replaces the project's rule with a new one.
    ASSERT_TRUE(settings.replaceProjectRule("1001", test::kGbkCode, ";"));
    const std::vector<CodeRule> rules = settings.rules();
    ASSERT_EQ(rules.size(), 2U);
    EXPECT_EQ(rules, store.listRules());
    EXPECT_EQ(rules[0].sid, "1002");
    EXPECT_EQ(rules[1].sid, "1001");
    EXPECT_EQ(rules[1].front, test::kGbkCode);
    EXPECT_EQ(rules[1].after, ";");
    EXPECT_EQ(rules[1].id, "6") << "a new rule number";
    // A project without a rule gains one.
    ASSERT_TRUE(settings.replaceProjectRule("1003", "a", "b"));
    EXPECT_EQ(settings.rules().size(), 3U);

    ASSERT_TRUE(settings.addRule("1004", "c", "d"));
    ASSERT_TRUE(settings.deleteRule(rules[0].id));
    EXPECT_EQ(settings.rules(), store.listRules());
    EXPECT_EQ(settings.storedRules(), store.listRules());
    EXPECT_FALSE(settings.hasStoredRule("1002"));
    EXPECT_TRUE(settings.hasStoredRule("1004"));
}

TEST(ClientSettings, ANewPasswordReplacesOnlyThisAccountsRememberedOne)
{
    struct Remembered {
        const char* name;
        std::optional<RememberedLogin> stored; // nullopt: nothing remembered yet
        std::string expectedAccount;
        std::string expectedPassword;
    };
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
        ClientSettings settings(store);
        ASSERT_TRUE(settings.load());
        if (item.stored) {
            ASSERT_TRUE(settings.saveRememberedLogin(*item.stored));
        }
        EXPECT_TRUE(settings.replaceRememberedPassword("demo01", "new654321")) << item.name;
        const std::optional<Settings> now = store.loadSettings();
        ASSERT_TRUE(now) << item.name;
        EXPECT_EQ(now->account, item.expectedAccount) << item.name;
        EXPECT_EQ(now->password, item.expectedPassword) << item.name;
    }
}

TEST_F(ClientSettingsTest, AChosenExtractionModeGoesToCodeSetupOrTheOwnFile)
{
    struct Step {
        ExtractionMode chosen;
        const char* codeSetup;
        const char* smartLine;
    };
    // 智能提取 leaves code_setup as the last other mode set it.
    const Step steps[] = {
        {ExtractionMode::Manual, "2", "smart_extraction=0"},
        {ExtractionMode::Smart, "2", "smart_extraction=1"},
        {ExtractionMode::Automatic, "1", "smart_extraction=0"},
        {ExtractionMode::Smart, "1", "smart_extraction=1"},
    };
    ASSERT_TRUE(settings.load());
    // A new user is in 智能提取 already: choosing it again writes nothing.
    ASSERT_TRUE(settings.chooseExtractionMode(ExtractionMode::Smart));
    EXPECT_FALSE(fs::exists(folder / "Orvane.prefs"));
    for (const Step& step : steps) {
        ASSERT_TRUE(settings.chooseExtractionMode(step.chosen));
        EXPECT_EQ(settings.extractionMode(), step.chosen);
        EXPECT_EQ(storedColumn("code_setup"), step.codeSetup);
        EXPECT_NE(ownFileText().find(step.smartLine), std::string::npos) << step.smartLine;
    }
}

TEST_F(ClientSettingsTest, ARowThatCannotBeWrittenIsToldAndKeepsTheOwnOptionsUnwritten)
{
    ASSERT_TRUE(settings.load());
    ASSERT_TRUE(settings.saveOptions(settings.options()));
    const std::string ownBefore = ownFileText();
    // The files are the other user's own; only Ke.data is read-only.
    if (geteuid() == 0) {
        for (const fs::path& path : {folder.path(), folder / "Ke.data", folder / "Orvane.prefs"}) {
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
    }
    fs::permissions(file, fs::perms::owner_read);
    const bool failed = test::runUnprivileged(folder.path().string(), [&] {
        LocalStore readOnly(folder.path().string());
        ClientSettings other(readOnly);
        if (!readOnly.prepare() || !other.load()) {
            return false;
        }
        other.setNotifyCodes(false);
        SettingsUpdate boxes = other.options();
        boxes.pollIntervalSeconds = "30";
        const bool optionsRefused =
            !other.saveOptions(boxes) && test::readBytes(folder / "Orvane.prefs") == ownBefore;
        return optionsRefused && !other.saveTakeCard(false) &&
               !other.chooseExtractionMode(ExtractionMode::Manual);
    });
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(failed);
    EXPECT_EQ(storedColumn("interval"), "8");
    EXPECT_EQ(storedColumn("takeCard"), "1");
    EXPECT_EQ(storedColumn("code_setup"), "1");
    // The mode's half in the own file went through: the whole own options, as they stood.
    EXPECT_EQ(ownFileText(), "# Orvane options the settings file has no column for\nsmart_extraction=0\n"
                             "notify_codes=0\nscript_control=0\nclear_copied_code=0\n");
}

} // namespace
} // namespace orvane
