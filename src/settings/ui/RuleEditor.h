#pragma once
// The code-extraction rule editor, the group "分析短信验证码设置" of the settings tab: the two
// extraction modes, the boxes that derive a rule's markers from one complete SMS and the code
// picked in it, and the rule list 超级列表框11, from which the polling reads its rules.
#include <QWidget>

#include "gui/PageMessages.h"
#include "store/LocalStore.h"

#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace Ui {
class RuleEditor;
}

namespace orvane {

class AppContext;
struct CodeMarkers;
template <typename Row> class RowTableModel;
using RuleModel = RowTableModel<CodeRule>;

class RuleEditor final : public QWidget {
    Q_OBJECT
public:
    // Shows the stored extraction mode and the stored rules.
    explicit RuleEditor(AppContext& context, QWidget* parent = nullptr);
    ~RuleEditor() override;

    // The mode its radio buttons show (None while neither is checked).
    ExtractionMode mode() const;
    // The rules as the list shows them.
    std::vector<CodeRule> rules() const;
    // Shows the rules the settings file holds now (another window has saved one).
    void reloadRules() { fillRules(); }

private:
    void modeClicked(ExtractionMode mode, bool checked);
    void showMode(ExtractionMode mode);
    void smsChanged();
    void codeChosen();
    void showMarkers(const CodeMarkers& markers);
    std::vector<std::string> offeredCodes() const;
    void focusStep(QLineEdit* box);
    void addRule();
    void deleteRule();
    void fillRules();

    AppContext& context_;
    std::unique_ptr<Ui::RuleEditor> ui_;
    PageMessages messages_;
    RuleModel* list_; // the rows of 超级列表框11, owned by the list
};

} // namespace orvane
