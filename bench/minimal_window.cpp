// The yardstick of the start-up benchmark: the smallest Qt Widgets program with a window of about
// the login window's kind (a label, two edits, a check box, a button), probed like the client.
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "StartupProbe.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orvane::installStartupProbe(app);
    QWidget window;
    auto* form = new QFormLayout(&window);
    form->addRow(QStringLiteral("账号"), new QLineEdit(&window));
    form->addRow(QStringLiteral("密码"), new QLineEdit(&window));
    form->addRow(new QCheckBox(QStringLiteral("记住密码"), &window));
    form->addRow(new QPushButton(QStringLiteral("登录"), &window));
    window.show();
    return QApplication::exec();
}
