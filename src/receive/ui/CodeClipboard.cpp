#include "receive/ui/CodeClipboard.h"

#include "gui/AppContext.h"
#include "gui/Clock.h"
#include "platform/gui/Clipboard.h"

namespace orvane {

CodeClipboard::CodeClipboard(AppContext& context, QObject* owner)
    : context_(context), expiry_(context.clock().createTimer(owner, [this] { expire(); }))
{
}

CodeClipboard::~CodeClipboard() = default;

void CodeClipboard::copy(const QString& code)
{
    context_.clipboard().setSecret(code);
    copied_.clear();
    expiry_->stop();
    if (!code.isEmpty() && context_.settings().ownOptions().clearCopiedCode) {
        copied_ = code;
        expiry_->start(kKeptMs);
    }
}

void CodeClipboard::expire()
{
    expiry_->stop();
    if (!copied_.isEmpty() && context_.clipboard().text() == copied_) {
        context_.clipboard().setText({});
    }
    copied_.clear();
}

} // namespace orvane
