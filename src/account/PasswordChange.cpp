#include "account/PasswordChange.h"

#include "store/LocalStore.h"

namespace orvane {

bool takeNewPassword(LoginState& login, LocalStore& store, const std::string& newPassword)
{
    login.password = newPassword;
    const std::optional<Settings> settings = store.loadSettings();
    // A remembered login keeps its account; a forgotten one is stored with an empty account.
    if (!settings || settings->account.empty() || settings->account != login.account) {
        return true;
    }
    SettingsUpdate update;
    update.login = RememberedLogin{login.account, newPassword, true};
    return store.saveSettings(update);
}

} // namespace orvane
