// The model behind the report-style lists: rows and check boxes stay together through inserts,
// removals and refills, rows are found again by their key, and every change is announced as the
// item-model rules require (checked by Qt's model tester).
#include "gui/RowTableModel.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "text/Text.h"

#include <array>
#include <string>

using namespace orvane;

namespace {

// Drives RowTableModel with a small row type whose key identifies it and whose text is free.
// Fixture ties the model to itemCell, which supplies the cell texts, and to Qt's model tester,
// which watches the signals during every step. The slots fill the model with replaceRows, change
// it by index or by predicate, and read it back through the same roles a view would use.
struct Item {
    std::string key;
    std::string text; // GBK

    // Covers key and text, so {"c", ""} and {"c", "changed"} are different rows although they
    // share a key.
    bool operator==(const Item&) const = default;
};

// Column 0 carries the check box here; kPlain has the same captions without one, so a test picks
// the behaviour by its choice of columns.
constexpr std::array<ListColumn, 2> kChecked{{{"编号", 60, ListColumn::CheckBox}, {"内容", 0}}};
constexpr std::array<ListColumn, 2> kPlain{{{"编号", 60}, {"内容", 100}}};

// Returns the raw GBK bytes; the model turns them into a QString for display, which is why the
// tests put utf8ToGbk texts in and compare with QStringLiteral.
std::string itemCell(const Item& item, int column)
{
    return column == 0 ? item.key : item.text;
}

struct Fixture {
    explicit Fixture(ListColumns columns) : model(columns, itemCell) {}

    RowTableModel<Item> model;
    // Must stay below the model: it takes the model's address when constructed, and members are
    // destroyed in reverse order, so it goes first.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Reads the keys through the display role of column 0, so it checks what a view would show and
    // not just the stored rows.
    QStringList keys() const
    {
        QStringList all;
        for (int row = 0; row < model.rowCount(); ++row) {
            all << model.index(row, 0).data().toString();
        }
        return all;
    }
    QStringList checkedKeys() const
    {
        QStringList checked;
        for (const Item& item : model.checkedRows()) {
            checked << QString::fromStdString(item.key);
        }
        return checked;
    }
    // A click on the row's check box, as the view's delegate sends it.
    bool click(int row, Qt::CheckState state)
    {
        // The result is false when the model refuses the change, as it must for a list without a
        // check box column.
        return model.setData(model.index(row, 0), static_cast<int>(state), Qt::CheckStateRole);
    }
};

} // namespace

class RowTableModelTest : public QObject {
    Q_OBJECT

private slots:
    void showsGbkTextsUnderTheCaptions()
    {
        Fixture list(kChecked);
        list.model.replaceRows({{"1", utf8ToGbk("淘金商城")}});
        QCOMPARE(list.model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("内容"));
        QCOMPARE(list.model.index(0, 1).data().toString(), QStringLiteral("淘金商城"));
        QCOMPARE(list.model.index(0, 0).data(Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Unchecked));
        QVERIFY(!list.model.index(0, 1).data(Qt::CheckStateRole).isValid());
        QVERIFY(list.model.flags(list.model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!list.model.flags(list.model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!list.model.flags(list.model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    }

    void viewShowsOneLineARowAndLetsTabMoveOn()
    {
        Fixture list(kPlain);
        const QString longText = QStringLiteral("2024-03-15 10:20:30 一段很长的内容").repeated(3);
        list.model.replaceRows({{"1", utf8ToGbk(longText.toStdString())}, {"2", "b"}});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new QTableView;
        auto* next = new QLineEdit;
        layout->addWidget(view);
        layout->addWidget(next);
        list.model.showIn(*view);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The last column takes the room the others leave; the first keeps its width.
        QCOMPARE(view->columnWidth(0), 60);
        QCOMPARE(view->columnWidth(0) + view->columnWidth(1), view->viewport()->width());
        // A cell too long for its column stays one line high.
        QCOMPARE(view->rowHeight(0), view->rowHeight(1));
        QVERIFY(!view->wordWrap());
        // Leading texts by default.
        QVERIFY(!list.model.index(0, 1).data(Qt::TextAlignmentRole).isValid());

        view->setFocus();
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
    }

    void centredColumnsCentreTheirCells()
    {
        constexpr std::array<ListColumn, 2> centred{
            {{"等级", 80, ListColumn::Text, ListColumn::Centred}, {"折扣", 80}}};
        Fixture list(centred);
        list.model.replaceRows({{"VIP1", "9.5"}});
        QCOMPARE(list.model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        QVERIFY(!list.model.index(0, 1).data(Qt::TextAlignmentRole).isValid());
    }

    void wholeTextIsTheCellsTooltip()
    {
        // A text its column cuts off can still be read in full.
        Fixture list(kPlain);
        const QString longText =
            QStringLiteral("【测试】您的验证码是246810，5分钟内有效，请勿泄露给他人。").repeated(4);
        // The second row has an empty text and must give an invalid tooltip value, not an empty
        // string.
        list.model.replaceRows({{"1", utf8ToGbk(longText.toStdString())}, {"2", ""}});
        QCOMPARE(list.model.index(0, 1).data(Qt::ToolTipRole).toString(), longText);
        QVERIFY(!list.model.index(1, 1).data(Qt::ToolTipRole).isValid());
    }

    void checksFollowTheirRows()
    {
        Fixture list(kChecked);
        list.model.replaceRows({{"a", ""}, {"b", ""}, {"c", ""}});
        QVERIFY(list.click(2, Qt::Checked));
        // The checked "c" moves from row 2 to row 3 here and back to row 2 when "a" is removed
        // below; a check stored by row number alone would end up on another row.
        list.model.insertAt(0, {"new", ""});
        QCOMPARE(list.checkedKeys(), QStringList{"c"});
        list.model.removeAt(1);
        QCOMPARE(list.keys(), (QStringList{"new", "b", "c"}));
        QCOMPARE(list.checkedKeys(), QStringList{"c"});
        list.model.setRowAt(2, {"c", "changed"});
        QCOMPARE(list.checkedKeys(), QStringList{"c"});

        list.model.invertChecks();
        QCOMPARE(list.checkedKeys(), (QStringList{"new", "b"}));
        list.model.checkAll();
        QCOMPARE(list.checkedKeys(), (QStringList{"new", "b", "c"}));
        QVERIFY(list.click(0, Qt::Unchecked));
        QCOMPARE(list.checkedKeys(), (QStringList{"b", "c"}));

        // A refill starts unchecked.
        list.model.replaceRows({{"b", ""}, {"c", ""}});
        QCOMPARE(list.checkedKeys(), QStringList{});
    }

    void listWithoutCheckBoxesHasNone()
    {
        Fixture list(kPlain);
        list.model.replaceRows({{"a", ""}});
        QVERIFY(!list.click(0, Qt::Checked));
        list.model.checkAll();
        QVERIFY(!list.model.isChecked(0));
        QVERIFY(!list.model.index(0, 0).data(Qt::CheckStateRole).isValid());
        QVERIFY(!list.model.flags(list.model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    }

    void rowsAreFoundAndChangedByKey()
    {
        Fixture list(kChecked);
        // Keys need not be unique: "a" stands in rows 0 and 2, so updateWhere reports 2 and
        // announces each of the two rows with a dataChanged of its own.
        list.model.replaceRows({{"a", "1"}, {"b", "2"}, {"a", "3"}});
        QSignalSpy changed(&list.model, &QAbstractItemModel::dataChanged);
        const auto isA = [](const Item& item) {
            return item.key == "a";
        };
        QCOMPARE(list.model.updateWhere(isA, [](Item& item) { item.text.assign(1, 'x'); }), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(list.model.rowAt(2)->text, std::string("x"));
        QCOMPARE(list.model.rowAt(1)->text, std::string("2"));
        // A hit is compared with its row number, because row 0 is a valid result too; no hit gives
        // an empty result.
        QVERIFY(list.model.indexWhere([](const Item& item) { return item.key == "b"; }) == 1);
        QVERIFY(!list.model.indexWhere([](const Item& item) { return item.key == "z"; }));

        // An equal row is no change; indexes out of range change nothing.
        changed.clear();
        list.model.setRowAt(1, {"b", "2"});
        // Index 3 equals the row count, the first one past the end: setRowAt must not append
        // there.
        list.model.setRowAt(3, {"d", ""});
        list.model.removeAt(-1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(list.model.rowCount(), 3);
        QVERIFY(list.model.rowAt(3) == nullptr);
    }
};

QTEST_MAIN(RowTableModelTest)
#include "RowTableModel_qtest.moc"
