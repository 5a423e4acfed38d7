#pragma once
// A LocalStore over a fresh folder, with its own password key, plus a raw look at the file.
#include "platform/SecretProtector.h"
#include "store/LocalStore.h"
#include "store/SqliteHandle.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orvane::test {

// GBK bytes of a few Chinese texts and their UTF-8 form in the file.
inline const std::string kGbkCode = "\xD1\xE9\xD6\xA4\xC2\xEB";              // 验证码
inline const std::string kUtf8Code = "\xE9\xAA\x8C\xE8\xAF\x81\xE7\xA0\x81"; // 验证码
inline const std::string kGbkPassword = "\xC3\xDC\xC2\xEB";                  // 密码

class StoreTest : public testing::Test {
protected:
    std::shared_ptr<SecretProtector> protector(const std::string& keyName = "secret.key") const
    {
        return makeUserSecretProtector((folder / "keys" / keyName).string());
    }

    // One raw column of the preferences row, as the file holds it (UTF-8).
    std::string storedColumn(const std::string& column) const
    {
        SqliteDatabase db(store.path(), SQLITE_OPEN_READONLY);
        const auto rows = db.query("select \"" + column + "\" from user_info where id = 1");
        return rows && !rows->empty() ? rows->front().front() : "<unreadable>";
    }

    TempFolder folder;
    std::string file = (folder / "Ke.data").string();
    LocalStore store{folder.path().string(), protector()};
};

} // namespace orvane::test
