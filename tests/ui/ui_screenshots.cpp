// Writes <folder>/<layout>-<tab>.png for every tab of both layouts, logged in, with a few
// names in the lists, so the forms can be looked at without a capture device.
#include "app/settings.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace lumeso;
using namespace lumeso::ui;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (Layout layout : {Layout::Small, Layout::Large}) {
        testing::WindowFixture fixture(layout, [](const QString& file) {
            // Sample names for the pictures only; a list that could not be written just stays empty.
            app::Settings settings(file);
            (void)settings.addDepartment(QStringLiteral("内科"));
            (void)settings.addDepartmentDoctor(QStringLiteral("内科"), QStringLiteral("王医生"));
            (void)settings.addExaminingDoctor(QStringLiteral("李医生"));
            (void)settings.setAddressLabelIndex(1);
        });
        fixture.window->open();
        const QString name = layout == Layout::Small ? QStringLiteral("small") : QStringLiteral("large");
        fixture.window->grab().save(out + QStringLiteral("/%1-0.png").arg(name));
        fixture.store.close();
        if (!records::ExamStore::create(fixture.path(QStringLiteral("a.edb"))))
            qFatal("cannot create the sample database");
        fixture.control(roles::数据库编辑框)->setText(fixture.path(QStringLiteral("a.edb")));
        fixture.control(roles::确定登录按钮)->click();
        fixture.control(roles::超声所见编辑框)->setPlainText(QStringLiteral("肝脏形态大小正常，被膜光滑连续。"));
        auto* tabs = fixture.control(roles::主高级选择夹);
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(50);
            fixture.window->grab().save(out + QStringLiteral("/%1-%2.png").arg(name).arg(tab));
        }
    }
    return 0;
}
