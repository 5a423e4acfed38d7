#pragma once
// A page whose feature this build does not offer yet: it says so, and its entry commands report
// themselves as unavailable.
#include "gui/MainPage.h"

#include <memory>

namespace Ui {
class PlaceholderPage;
}

namespace orvane {

class PlaceholderPage final : public MainPage {
    Q_OBJECT
public:
    PlaceholderPage(AppContext& context, PageHost& host, const QString& title, QWidget* parent = nullptr);
    ~PlaceholderPage() override;

    static QString notAvailableText(const QString& feature);

private:
    std::unique_ptr<Ui::PlaceholderPage> ui_;
};

} // namespace orvane
