#pragma once
// The check every form runs on its typed boxes before it sends: a text GBK cannot hold (an emoji)
// would reach the platform as "?", so it is refused with a message naming the box by its label.
#include "protocol/UserMessage.h"

#include <initializer_list>
#include <optional>

class QWidget;

namespace orvane {

// The refusal for the first box whose text GBK cannot hold; nullopt when all can. A box is a
// QLineEdit, a QComboBox (its current text) or a QPlainTextEdit; its label is the QLabel whose
// buddy it is (its object name when it has none).
FormCheck unsendableBox(std::initializer_list<const QWidget*> boxes);

} // namespace orvane
