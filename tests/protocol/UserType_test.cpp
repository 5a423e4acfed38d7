// The account type is read once from the login answer's text.
#include "protocol/UserType.h"

#include "text/Text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(UserType, TheLoginAnswersTextsNameTheirTypes)
{
    const struct {
        const char* textUtf8;
        UserType type;
    } cases[] = {
        {"普通用户", UserType::Ordinary}, {"开发用户", UserType::Developer},
        {"卡商用户", UserType::Dealer},   {"", UserType::Other},
        {"普通用户 ", UserType::Other},   {"代理用户", UserType::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(userTypeOf(utf8ToGbk(c.textUtf8)), c.type) << c.textUtf8;
    }
    // Compared as GBK bytes: the UTF-8 spelling is another text.
    EXPECT_EQ(userTypeOf("普通用户"), UserType::Other);
}

} // namespace
} // namespace orvane
