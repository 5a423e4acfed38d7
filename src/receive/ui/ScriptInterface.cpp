#include "receive/ui/ScriptInterface.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QMetaObject>

#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "gui/GbkText.h"
#include "receive/NumberOperations.h"
#include "receive/ReceiveStatus.h"
#include "receive/ScriptRules.h"
#include "receive/ui/ReceiveOperations.h"
#include "receive/ui/ReceivePage.h"
#include "scriptadaptor.h"

#include <algorithm>
#include <climits>

namespace orvane {

namespace {

// The longest wait a timer can count, in seconds.
constexpr uint kLongestWaitSeconds = INT_MAX / 1000;

ScriptNumber scriptNumberOf(const ReceiveRow& row)
{
    return {fromGbk(row.phone),  fromGbk(row.projectId), fromGbk(row.location),
            fromGbk(row.status), fromGbk(row.code),      fromGbk(row.message)};
}

} // namespace

ScriptInterface::ScriptInterface(AppContext& context, ReceivePage& page, const ReceiveList& list,
                                 ReceiveOperations& operations)
    : QObject(nullptr), context_(context), page_(page), list_(list), operations_(operations)
{
    registerScriptNumberTypes();
    new Client1Adaptor(this); // owned by this object; relays its signals
    connect(&operations_, &ReceiveOperations::rowLeaving, this, [this](quint64 row, bool blacklisted) {
        watch_.expect(row, blacklisted ? Departure::Blacklisted : Departure::Released);
    });
}

ScriptInterface::~ScriptInterface()
{
    if (bus_) {
        bus_->unregisterService(QString::fromLatin1(kServiceName));
        bus_->unregisterObject(QString::fromLatin1(kObjectPath));
    }
}

bool ScriptInterface::publish(QDBusConnection bus)
{
    if (bus_ || !bus.isConnected() || !bus.registerObject(QString::fromLatin1(kObjectPath), this)) {
        return false;
    }
    bus_ = bus;
    callers_ = new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(callers_, &QDBusServiceWatcher::serviceUnregistered, this, &ScriptInterface::callerGone);
    bus.interface()->registerService(QString::fromLatin1(kServiceName),
                                     QDBusConnectionInterface::QueueService,
                                     QDBusConnectionInterface::DontAllowReplacement);
    return true;
}

bool ScriptInterface::enabled() const
{
    return context_.settings().ownOptions().scriptControl;
}

bool ScriptInterface::refuseCall()
{
    if (!enabled()) {
        refuseNow(interfaceDisabled());
        return true;
    }
    if (context_.login().token.empty()) {
        refuseNow(notLoggedIn());
        return true;
    }
    return false;
}

void ScriptInterface::refuseNow(const ScriptFailure& failure)
{
    sendErrorReply(QString::fromStdString(scriptErrorName(failure.error)), fromGbk(failure.text));
}

QDBusMessage ScriptInterface::delayReply()
{
    setDelayedReply(true);
    return message();
}

void ScriptInterface::replyFailure(const QDBusMessage& call, const ScriptFailure& failure) const
{
    if (bus_) {
        bus_->send(call.createErrorReply(QString::fromStdString(scriptErrorName(failure.error)),
                                         fromGbk(failure.text)));
    }
}

void ScriptInterface::reply(const QDBusMessage& call, const QVariantList& values) const
{
    if (bus_) {
        bus_->send(call.createReply(values));
    }
}

QStringList ScriptInterface::ObtainNumbers(const QString& project, int count, QString&)
{
    if (refuseCall()) {
        return {};
    }
    const std::string projectId = toGbk(project);
    const AcquisitionInput input =
        scriptAcquisition(projectId, count, page_.projectChoiceFor(projectId),
                          context_.settings().options().pollIntervalSeconds.value_or(""));
    const QDBusMessage call = delayReply();
    const bool started =
        page_.obtain(input, [this, call](const AcquisitionOutcome& outcome, const TaskHold&) {
            const auto answer = acquisitionReply(outcome);
            if (const auto* failure = std::get_if<ScriptFailure>(&answer)) {
                replyFailure(call, *failure);
                return;
            }
            const auto& obtained = std::get<ObtainedNumbers>(answer);
            QStringList phones;
            for (const std::string& phone : obtained.numbers) {
                phones << fromGbk(phone);
            }
            reply(call, {phones, fromGbk(obtained.message)});
        });
    if (!started) {
        replyFailure(call, commandBusy());
    }
    return {};
}

ScriptNumbers ScriptInterface::ListNumbers()
{
    if (refuseCall()) {
        return {};
    }
    ScriptNumbers numbers;
    for (const ReceiveRow& row : list_.rows()) {
        numbers << scriptNumberOf(row);
    }
    return numbers;
}

void ScriptInterface::ReleaseNumber(const QString& number)
{
    actOnNumber(number, false);
}

void ScriptInterface::BlacklistNumber(const QString& number)
{
    actOnNumber(number, true);
}

void ScriptInterface::actOnNumber(const QString& number, bool blacklist)
{
    if (refuseCall()) {
        return;
    }
    const std::optional<ReceiveRow> row = rowForNumber(list_.rows(), toGbk(number));
    if (!row) {
        refuseNow(noSuchNumber());
        return;
    }
    const QDBusMessage call = delayReply();
    auto ended = [this, call, id = row->id, blacklist](const FormCheck& refused) {
        if (refused) {
            replyFailure(call, refusal(*refused));
            return;
        }
        // The worker takes the row out of the list unless its code arrived meanwhile; a row still
        // there otherwise was kept because the platform did not answer.
        if (const std::optional<ReceiveRow> kept = list_.row(id)) {
            const FormCheck check = blacklist ? checkBlacklistOne(kept) : checkReleaseOne(kept);
            replyFailure(call, check ? refusal(*check) : failureOf(Outcome::unanswered()));
            return;
        }
        reply(call, {});
    };
    const bool started = blacklist ? operations_.blacklistRow(row, std::move(ended))
                                   : operations_.releaseRow(row, std::move(ended));
    if (!started) {
        replyFailure(call, commandBusy());
    }
}

QString ScriptInterface::ReleaseAll()
{
    if (refuseCall()) {
        return {};
    }
    const QDBusMessage call = delayReply();
    const bool started = operations_.startReleaseAll([this, call](const Outcome& outcome, const TaskHold&) {
        if (const std::optional<ScriptFailure> failure = releaseAllFailure(outcome)) {
            replyFailure(call, *failure);
        } else {
            reply(call, {fromGbk(outcome.message->text)});
        }
    });
    if (!started) {
        replyFailure(call, commandBusy());
    }
    return {};
}

QString ScriptInterface::WaitForCode(const QString& number, uint seconds, QString&)
{
    if (refuseCall()) {
        return {};
    }
    const std::optional<ReceiveRow> row = rowForNumber(list_.rows(), toGbk(number));
    if (!row) {
        refuseNow(noSuchNumber());
        return {};
    }
    const QDBusMessage call = delayReply();
    if (const auto answer = waitAnswer(*row)) {
        if (const auto* failure = std::get_if<ScriptFailure>(&*answer)) {
            replyFailure(call, *failure);
        } else {
            reply(call, {fromGbk(row->code), fromGbk(row->message)});
        }
        return {};
    }
    const std::uint64_t id = ++lastWaiter_;
    if (callers_ != nullptr) {
        callers_->addWatchedService(call.service());
    }
    Waiter& waiter = waiters_[id];
    waiter.call = call;
    waiter.row = row->id;
    if (seconds > 0) {
        waiter.deadline =
            context_.clock().createTimer(this, [this, id] { answerWaiter(id, {}, waitTimedOut()); });
        waiter.deadline->start(static_cast<int>(std::min(seconds, kLongestWaitSeconds)) * 1000);
    }
    return {};
}

void ScriptInterface::answerWaiter(std::uint64_t waiter, const std::optional<ReceiveRow>& received,
                                   const std::optional<ScriptFailure>& failure)
{
    const auto found = waiters_.find(waiter);
    if (found == waiters_.end() || found->second.call.type() == QDBusMessage::InvalidMessage) {
        return;
    }
    if (failure) {
        replyFailure(found->second.call, *failure);
    } else if (received) {
        reply(found->second.call, {fromGbk(received->code), fromGbk(received->message)});
    }
    // Answered once; the entry (and the timer that may be calling now) goes after this event.
    found->second.call = QDBusMessage();
    if (found->second.deadline) {
        found->second.deadline->stop();
    }
    QMetaObject::invokeMethod(
        this, [this, waiter] { waiters_.erase(waiter); }, Qt::QueuedConnection);
}

void ScriptInterface::codeArrived(quint64 id)
{
    const std::optional<ReceiveRow> row = list_.row(id);
    if (!row) {
        return;
    }
    if (enabled()) {
        emit CodeArrived(fromGbk(row->projectId), fromGbk(row->phone), fromGbk(row->code),
                         fromGbk(row->message));
    }
    std::vector<std::uint64_t> answered;
    for (const auto& [waiter, entry] : waiters_) {
        if (entry.row == id) {
            answered.push_back(waiter);
        }
    }
    for (const std::uint64_t waiter : answered) {
        answerWaiter(waiter, row, std::nullopt);
    }
}

void ScriptInterface::listShown()
{
    const std::vector<ReceiveRow> rows = list_.rows();
    std::map<RowId, Departure> left;
    for (const ListEvent& event : watch_.look(rows)) {
        const QString project = fromGbk(event.row.projectId);
        const QString phone = fromGbk(event.row.phone);
        if (event.kind == ListEvent::Kind::Obtained) {
            if (enabled()) {
                emit NumberObtained(project, phone);
            }
            continue;
        }
        left[event.row.id] = event.departure;
        if (enabled()) {
            emit NumberLeft(project, phone, QString::fromLatin1(departureName(event.departure)));
        }
    }
    std::vector<std::pair<std::uint64_t, Departure>> ended;
    for (const auto& [waiter, entry] : waiters_) {
        const RowId waitedRow = entry.row;
        const auto departed = left.find(waitedRow);
        const bool present = std::any_of(rows.begin(), rows.end(),
                                         [waitedRow](const ReceiveRow& row) { return row.id == waitedRow; });
        if (departed != left.end()) {
            ended.emplace_back(waiter, departed->second);
        } else if (!present) {
            ended.emplace_back(waiter, Departure::Released);
        }
    }
    for (const auto& [waiter, why] : ended) {
        answerWaiter(waiter, std::nullopt, numberLeft(why));
    }
}

void ScriptInterface::callerGone(const QString& caller)
{
    // A script that ended (Ctrl+C) waits no more; its number stays in the list.
    std::erase_if(waiters_, [&](const auto& entry) { return entry.second.call.service() == caller; });
    callers_->removeWatchedService(caller);
}

} // namespace orvane
