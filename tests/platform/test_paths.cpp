// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <QDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void joinPath_putsExactlyOneSeparator_data();
    void joinPath_putsExactlyOneSeparator();
};

void TestPaths::joinPath_putsExactlyOneSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QString separator(QDir::separator());
    const QString data = separator + QStringLiteral("data");

    QTest::newRow("folder and name")
        << data << QStringLiteral("reports") << data + separator + QStringLiteral("reports");
    QTest::newRow("root and name")
        << separator << QStringLiteral("reports") << separator + QStringLiteral("reports");
    QTest::newRow("folder already ending in separator")
        << data + separator << QStringLiteral("reports")
        << data + separator + QStringLiteral("reports");
    QTest::newRow("folder and empty name") << data << QString() << data + separator;
    QTest::newRow("root and empty name") << separator << QString() << separator;
    QTest::newRow("name with blanks kept as typed")
        << data << QStringLiteral(" a b.txt ") << data + separator + QStringLiteral(" a b.txt ");
    QTest::newRow("deeper folder")
        << data + separator + QStringLiteral("2026") << QStringLiteral("x.txt")
        << data + separator + QStringLiteral("2026") + separator + QStringLiteral("x.txt");
}

void TestPaths::joinPath_putsExactlyOneSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(platform::joinPath(folder, name), expected);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
