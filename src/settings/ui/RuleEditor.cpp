#include "settings/ui/RuleEditor.h"

#include <QSignalBlocker>

#include "gui/AppContext.h"
#include "gui/GbkText.h"
#include "gui/PageMessages.h"
#include "gui/RowTableModel.h"
#include "settings/CodeRules.h"
#include "store/CodeMarkers.h"

#include "ui_RuleEditor.h"

#include <array>

namespace orvane {

namespace {

constexpr std::array<ListColumn, 4> kRuleColumns{{
    {"编号", 50},
    {"项目ID", 100},
    {"验证码前关键词", 183},
    {"验证码后关键词", 183},
}};

// The member each column shows.
constexpr std::array<std::string CodeRule::*, kRuleColumns.size()> kRuleFields{
    &CodeRule::id,
    &CodeRule::sid,
    &CodeRule::front,
    &CodeRule::after,
};

void setBoxColour(QWidget* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

} // namespace

RuleEditor::RuleEditor(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), ui_(std::make_unique<Ui::RuleEditor>()),
      messages_(context.messages(), this)
{
    ui_->setupUi(this);
    list_ = new RuleModel(
        kRuleColumns,
        [](const CodeRule& rule, int column) { return rule.*kRuleFields[static_cast<std::size_t>(column)]; },
        ui_->超级列表框11);
    list_->showIn(*ui_->超级列表框11);

    connect(ui_->单选框_自动提取, &QRadioButton::clicked, this,
            [this](bool checked) { modeClicked(ExtractionMode::Automatic, checked); });
    connect(ui_->单选框_手动提取, &QRadioButton::clicked, this,
            [this](bool checked) { modeClicked(ExtractionMode::Manual, checked); });
    connect(ui_->单选框_智能提取, &QRadioButton::clicked, this,
            [this](bool checked) { modeClicked(ExtractionMode::Smart, checked); });
    connect(ui_->编辑框_设置_完整短信, &QLineEdit::textChanged, this, &RuleEditor::smsChanged);
    // Typing and picking run the same steps.
    connect(ui_->组合框_选择验证码, &QComboBox::editTextChanged, this, &RuleEditor::codeChosen);
    connect(ui_->组合框_选择验证码, &QComboBox::activated, this, &RuleEditor::codeChosen);
    connect(ui_->链接_输入项目ID, &QLabel::linkActivated, this,
            [this] { focusStep(ui_->编辑框_设置_项目ID); });
    connect(ui_->链接_粘贴完整的短信, &QLabel::linkActivated, this,
            [this] { focusStep(ui_->编辑框_设置_完整短信); });
    connect(ui_->链接_选择正确验证码, &QLabel::linkActivated, this,
            [this] { focusStep(ui_->组合框_选择验证码->lineEdit()); });
    connect(ui_->链接_完成, &QLabel::linkActivated, this, &RuleEditor::addRule);
    connect(ui_->按钮25, &QPushButton::clicked, this, &RuleEditor::addRule);
    connect(ui_->按钮26, &QPushButton::clicked, this, &RuleEditor::deleteRule);

    // "智能提取" from our own preferences file wins over code_setup, which it leaves as it was.
    // Otherwise the stored mode, when the preferences could be read; any other value leaves both
    // unchecked.
    if (context_.settings().ownOptions().smartExtraction) {
        ui_->单选框_智能提取->setChecked(true);
        showMode(ExtractionMode::Smart);
    } else if (const std::optional<Settings>& settings = context_.settings().stored()) {
        const ExtractionMode stored = settings->extractionMode;
        if (stored == ExtractionMode::Automatic) {
            ui_->单选框_自动提取->setChecked(true);
            showMode(stored);
        } else if (stored == ExtractionMode::Manual) {
            ui_->单选框_手动提取->setChecked(true);
            showMode(stored);
        }
    }
    context_.settings().setExtractionMode(mode());
    fillRules();
}

RuleEditor::~RuleEditor() = default;

ExtractionMode RuleEditor::mode() const
{
    if (ui_->单选框_智能提取->isChecked()) {
        return ExtractionMode::Smart;
    }
    if (ui_->单选框_自动提取->isChecked()) {
        return ExtractionMode::Automatic;
    }
    return ui_->单选框_手动提取->isChecked() ? ExtractionMode::Manual : ExtractionMode::None;
}

std::vector<CodeRule> RuleEditor::rules() const
{
    return context_.settings().rules();
}

void RuleEditor::modeClicked(ExtractionMode mode, bool checked)
{
    // Only a click that leaves the button checked counts.
    if (!checked) {
        return;
    }
    context_.settings().chooseExtractionMode(mode);
    showMode(mode);
}

void RuleEditor::showMode(ExtractionMode mode)
{
    context_.settings().setExtractionMode(mode);
    // Automatic extraction needs no rules: the editor is greyed out. 智能提取 tries the rules first.
    const bool editing = mode == ExtractionMode::Manual || mode == ExtractionMode::Smart;
    const QColor colour = editing ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QWidget* box : std::initializer_list<QWidget*>{ui_->编辑框_设置_项目ID, ui_->编辑框_设置_完整短信,
                                                        ui_->编辑框_设置_验证码前, ui_->编辑框_设置_验证码后,
                                                        ui_->组合框_选择验证码}) {
        box->setEnabled(editing);
        setBoxColour(box, colour);
    }
    ui_->超级列表框11->setEnabled(editing);
}

std::vector<std::string> RuleEditor::offeredCodes() const
{
    std::vector<std::string> codes;
    codes.reserve(ui_->组合框_选择验证码->count());
    for (int index = 0; index < ui_->组合框_选择验证码->count(); ++index) {
        codes.push_back(toGbk(ui_->组合框_选择验证码->itemText(index)));
    }
    return codes;
}

void RuleEditor::smsChanged()
{
    const std::string sms = toGbk(ui_->编辑框_设置_完整短信->text());
    QComboBox* codes = ui_->组合框_选择验证码;
    {
        // The refill is no choice of the user's.
        const QSignalBlocker blocker(codes);
        codes->clear();
        for (const std::string& code : codeCandidates(sms)) {
            codes->addItem(fromGbk(code));
        }
        codes->setCurrentIndex(0);
    }
    showMarkers(deriveMarkers(sms, toGbk(codes->currentText())));
}

void RuleEditor::codeChosen()
{
    showMarkers(markersForChoice(toGbk(ui_->编辑框_设置_完整短信->text()),
                                 toGbk(ui_->组合框_选择验证码->currentText()), offeredCodes()));
}

void RuleEditor::showMarkers(const CodeMarkers& markers)
{
    ui_->编辑框_设置_验证码前->setText(fromGbk(markers.before));
    ui_->编辑框_设置_验证码后->setText(fromGbk(markers.after));
}

void RuleEditor::focusStep(QLineEdit* box)
{
    for (QLineEdit* other :
         {ui_->编辑框_设置_项目ID, ui_->编辑框_设置_完整短信, ui_->组合框_选择验证码->lineEdit()}) {
        if (other != box) {
            other->deselect();
        }
    }
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void RuleEditor::addRule()
{
    const RuleDraft draft{
        toGbk(ui_->编辑框_设置_项目ID->text()),
        toGbk(ui_->编辑框_设置_完整短信->text()),
        toGbk(ui_->编辑框_设置_验证码前->text()),
        toGbk(ui_->编辑框_设置_验证码后->text()),
    };
    if (const FormCheck refusal = addCodeRule(context_.settings(), draft)) {
        messages_.show(*refusal);
        return;
    }
    fillRules();
}

void RuleEditor::deleteRule()
{
    if (const CodeRule* rule = list_->selectedRow(*ui_->超级列表框11)) {
        deleteCodeRule(context_.settings(), rule->id);
    }
    fillRules();
}

void RuleEditor::fillRules()
{
    context_.settings().reloadRules();
    list_->replaceRows(context_.settings().rules());
}

} // namespace orvane
