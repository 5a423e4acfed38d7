#include "app/LoginWindow.h"

#include <QApplication>

#include "account/ui/RegisterWindow.h"
#include "app/MainWindow.h"
#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/FirstFrame.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/SendableText.h"
#include "platform/ProcessHardening.h"
#include "protocol/Session.h"
#include "protocol/StartupRequests.h"
#include "store/LocalStore.h"
#include "update/UpdatePlan.h"
#include "update/ui/UpdateWindow.h"

#include "ui_LoginWindow.h"

namespace orvane {

namespace {

constexpr std::size_t kShortestCredential = 6; // bytes
constexpr int kAutoLoginDelayMs = 2000;

} // namespace

LoginWindow::LoginWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), ui_(std::make_unique<Ui::LoginWindow>()),
      messages_(context.messages(), this), request_(this, context)
{
    ui_->setupUi(this); // no caption until the start-up has read the settings file

    autoLoginTimer_ = context_.clock().createTimer(this, [this] {
        autoLoginTimer_->stop(); // once per start
        if (!registration_) {
            login();
        }
    });

    connect(ui_->按钮1, &QPushButton::clicked, this, &LoginWindow::login);
    connect(ui_->编辑框2, &QLineEdit::returnPressed, this, &LoginWindow::login);
    connect(ui_->编辑框1, &QLineEdit::returnPressed, this, [this] {
        if (ui_->编辑框2->text().isEmpty()) {
            ui_->编辑框2->setFocus();
        } else {
            login();
        }
    });
    ui_->编辑框1->setFocus();
    connect(ui_->选择框1, &QCheckBox::clicked, this, [this](bool checked) { rememberFlag_ = checked; });
    connect(ui_->选择框2, &QCheckBox::clicked, this, [this](bool checked) { autoLoginFlag_ = checked; });
    connect(ui_->超级按钮1, &QPushButton::clicked, this, &LoginWindow::openRegistration);
    connect(ui_->超级按钮2, &QPushButton::clicked, this, [this] {
        messages_.inform(QStringLiteral("未保障账户资金安全暂不支持手动找回密码，请联系客服"));
    });
}

LoginWindow::~LoginWindow()
{
    // Closed while a request ran: its answer will not come back here.
    if (blocked_) {
        QApplication::restoreOverrideCursor();
    }
}

void LoginWindow::openRegistration()
{
    autoLoginTimer_->stop();
    registration_ = new RegisterWindow(context_, this);
    connect(registration_, &RegisterWindow::registered, this,
            [this](const QString& account, const QString& password) {
                ui_->编辑框1->setText(account);
                ui_->编辑框2->setText(password);
            });
    registration_->show();
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stage_ == Stage::Created) {
        stage_ = Stage::Starting;
        afterFirstFrame(this, [this] {
            frameShown_ = true;
            requestConfigurationOnceShown();
        });
        // After the events pending now: the window has appeared before the start-up begins.
        QMetaObject::invokeMethod(this, &LoginWindow::startUp, Qt::QueuedConnection);
    }
}

void LoginWindow::setBlocked(bool blocked)
{
    // The window takes no input while a start-up or login request runs.
    blocked_ = blocked;
    setEnabled(!blocked);
    // A disabled window loses its focus; it comes back where the user types next.
    if (!blocked) {
        focusCredentials();
    }
    if (blocked) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void LoginWindow::focusCredentials()
{
    (ui_->编辑框1->text().isEmpty() ? ui_->编辑框1 : ui_->编辑框2)->setFocus();
}

template <typename Result>
void LoginWindow::runBlocked(std::function<Result(const PlatformClient&)> request,
                             std::function<void(const Result&)> continuation)
{
    setBlocked(true);
    request_.start(
        [this, request = std::move(request), continuation = std::move(continuation)](TaskRun& run) {
            const PlatformClient& client = run.client();
            // Closing the window ends the request at once.
            Result result = request(client);
            run.then([this, continuation, result] {
                setBlocked(false);
                continuation(result);
            });
        });
}

void LoginWindow::startUp()
{
    context_.store().prepare();
    if (!context_.settings().load()) {
        // Without the preferences the window stays as it is: empty, no configuration, no endpoints.
        stage_ = Stage::Ready;
        emit ready();
        return;
    }
    setWindowTitle(QStringLiteral("Orvane用户端"));
    context_.useEndpoints(endpointsOf(context_.config()));
    configurationDue_ = true;
    requestConfigurationOnceShown();
}

// The first request, and the HTTP stack it loads, waits until the window is on the screen: the
// window appears sooner and with less memory taken.
void LoginWindow::requestConfigurationOnceShown()
{
    if (frameShown_ && configurationDue_) {
        configurationDue_ = false;
        requestConfiguration(false);
    }
}

void LoginWindow::requestConfiguration(bool isRetry)
{
    if (isRetry) {
        ApiEndpoints configured = context_.endpoints();
        configured.accountBase = context_.config().accountApiBase;
        context_.useEndpoints(configured);
    }
    const std::string placeholder = context_.config().configPlaceholder;
    runBlocked<std::optional<ServerConfig>>(
        [placeholder](const PlatformClient& client) { return requestServerConfig(client, placeholder); },
        [this, isRetry](const std::optional<ServerConfig>& config) {
            configurationArrived(config, isRetry);
        });
}

void LoginWindow::configurationArrived(const std::optional<ServerConfig>& config, bool isRetry)
{
    if (!config) {
        if (!isRetry) {
            requestConfiguration(true);
            return;
        }
        stage_ = Stage::Closed;
        // The client ends once the user has read why.
        messages_.say(QStringLiteral("服务器连接失败!请重新登录!"),
                      [this] { context_.process().endProcess(0); });
        return;
    }
    context_.takeServerConfig(*config);

    if (context_.serverConfig().version != kClientVersion) {
        offerUpdate();
        return;
    }
    finishStartUp();
}

void LoginWindow::offerUpdate()
{
    const UpdateOffer offer{context_.serverConfig().version, context_.serverConfig().updateUrl};
    const UpdateTrust trust{context_.config().updatePublicKey, context_.config().caFile};
    // Each box stays until the user has read it; the start-up goes on, or the client ends, then.
    const auto goOn = [this] {
        finishStartUp();
    };
    switch (planUpdate(offer, trust, context_.process().executable.parent_path())) {
    case UpdateStart::VersionRefused:
        messages_.say(QStringLiteral("服务器返回的版本号无效：") + fromGbk(offer.version), goOn);
        return;
    case UpdateStart::InstalledBySystem:
        messages_.say(QStringLiteral("发现新版本 %1。此客户端由系统安装，不能自行更新，"
                                     "请通过系统的软件包管理器安装新版本。")
                          .arg(fromGbk(offer.version)),
                      goOn);
        return;
    case UpdateStart::SourceUntrusted:
        // Only the sandbox's demo key is configured, and the update is not on this machine:
        // anybody could have signed it.
        stage_ = Stage::Closed;
        messages_.say(QStringLiteral("无法自动更新：此客户端未配置平台的更新签名公钥，"
                                     "不能确认新版本的来源。请从官方渠道下载新版本。"),
                      [this] { context_.process().endProcess(0); });
        return;
    case UpdateStart::Download:
        break;
    }
    auto* update = new UpdateWindow(context_.messages(), context_.clock(), offer, trust, context_.process());
    update->setAttribute(Qt::WA_DeleteOnClose);
    update->show();
    stage_ = Stage::Closed;
    close();
    emit handedOverToUpdate(update);
}

void LoginWindow::finishStartUp()
{
    for (const std::string& entry : context_.serverConfig().selectionEntries) {
        ui_->组合框1->addItem(fromGbk(entry));
    }
    ui_->组合框1->setCurrentIndex(0);

    const Settings& settings = *context_.settings().stored();
    ui_->编辑框1->setText(fromGbk(settings.account));
    ui_->编辑框2->setText(fromGbk(settings.password));
    // The box holds it from now on; nothing else reads the remembered password.
    context_.settings().wipeRememberedPassword();
    if (!ui_->编辑框1->text().isEmpty() && !ui_->编辑框2->text().isEmpty()) {
        ui_->选择框1->setChecked(true);
        rememberFlag_ = true;
    }
    if (settings.autoLogin) {
        ui_->选择框2->setChecked(true);
        autoLoginFlag_ = true;
        autoLoginTimer_->start(kAutoLoginDelayMs);
    }
    focusCredentials();
    stage_ = Stage::Ready;
    emit ready();
}

void LoginWindow::login()
{
    if (stage_ != Stage::Ready || request_.isRunning()) {
        return;
    }
    if (const FormCheck unsendable = unsendableBox({ui_->编辑框1, ui_->编辑框2})) {
        messages_.show(*unsendable);
        return;
    }
    const std::string account = toGbk(ui_->编辑框1->text());
    // Every copy the request and its answer take is wiped when the last of them is done.
    const std::shared_ptr<const std::string> password = sharedSecret(toGbk(ui_->编辑框2->text()));
    const std::string selection = toGbk(ui_->组合框1->currentText());
    if (account.size() < kShortestCredential) {
        messages_.say(QStringLiteral("用户账号最少不能低于6位"));
        return;
    }
    if (password->size() < kShortestCredential) {
        messages_.say(QStringLiteral("用户密码最少不能低于6位"));
        return;
    }

    stage_ = Stage::LoggingIn;
    runBlocked<LoginResult>(
        [account, password, selection](const PlatformClient& client) {
            return requestLogin(client, account, *password, selection);
        },
        [this, account, password](const LoginResult& result) { loginAnswered(result, account, *password); });
}

void LoginWindow::loginAnswered(const LoginResult& result, const std::string& account,
                                const std::string& password)
{
    stage_ = Stage::Ready;
    const std::optional<Session> session = sessionOf(result, account, password, context_.endpoints());
    if (!session) {
        messages_.show(*result.message);
        return;
    }
    if (session->login.userType == UserType::Dealer) {
        // Refused after the server said yes: the answer's fields and base stay until the next
        // login replaces them, but the account is not taken and nothing is stored.
        Session answered = *session;
        answered.login.account.clear();
        answered.login.password.clear();
        context_.startSession(answered);
        messages_.say(QStringLiteral("你的账号类型是卡商用户，请下载卡商端使用！"));
        return;
    }

    const bool rememberSaved = context_.settings().saveRememberedLogin(
        rememberFlag_ ? RememberedLogin{account, password, true} : RememberedLogin{});
    const std::optional<std::string> notKept = context_.settings().passwordNotKept();
    context_.settings().saveAutoLogin(autoLoginFlag_);

    context_.startSession(*session);

    auto* mainWindow = new MainWindow(context_);
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow->show();
    // Told on the main window: this one closes now.
    if (rememberFlag_ && (!rememberSaved || notKept)) {
        const QString why = notKept ? QStringLiteral("无法创建保存密码所需的密钥文件（%1）")
                                          .arg(QString::fromLocal8Bit(notKept->c_str()))
                                    : QStringLiteral("设置文件 %1 无法写入")
                                          .arg(QString::fromStdString(context_.settings().filePath()));
        messages_.over(mainWindow)
            .inform(QStringLiteral("密码未能记住：%1。下次启动时需要重新输入密码。").arg(why));
    }
    stage_ = Stage::Closed;
    close();
    // Its picture on the screen goes at once, not only with the widget after the main window's
    // first frame.
    destroy();
    emit loggedIn(mainWindow);
}

} // namespace orvane
