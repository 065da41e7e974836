// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation of every shipped example test, as tervalo-cli evaluate --json --curves prints
// it, equals the results committed in tests/data/golden/ to 1e-12 of each value. A change of
// any threshold, curve or zone value fails here; after an intended change of the evaluation,
// scripts/update-golden.sh writes the files again and the diff shows what moved.
#include "clirun.h"
#include "testhome.h"

#include "frame/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// The path of the first value where Actual differs from Expected, with both values; empty
// when they are equal. Numbers agree to a relative 1e-12: on this machine the results are
// equal to the last bit, but a CPU with fused multiply-add (or another libm) may round the
// last one or two bits of a double differently, and that is no change of the evaluation.
// Every intended change moves a value by far more.
QString firstDifference(const QJsonValue &Expected, const QJsonValue &Actual, const QString &Path)
{
    const auto text = [](const QJsonValue &v) {
        if (v.isDouble())
            return QString::number(v.toDouble(), 'g', 17);
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    };
    if (Expected.type() != Actual.type())
        return Path + QStringLiteral(": ") + text(Expected) + QStringLiteral(" vs ") + text(Actual);
    if (Expected.isObject()) {
        const QJsonObject e = Expected.toObject(), a = Actual.toObject();
        QStringList keys = e.keys() + a.keys();
        keys.removeDuplicates();
        for (const QString &key : keys) {
            if (!e.contains(key) || !a.contains(key))
                return Path + QLatin1Char('.') + key +
                       (e.contains(key) ? QStringLiteral(" missing") : QStringLiteral(" new"));
            const QString d = firstDifference(e.value(key), a.value(key), Path + QLatin1Char('.') + key);
            if (!d.isEmpty())
                return d;
        }
        return QString();
    }
    if (Expected.isArray()) {
        const QJsonArray e = Expected.toArray(), a = Actual.toArray();
        if (e.size() != a.size())
            return Path + QStringLiteral(": %1 entries vs %2").arg(e.size()).arg(a.size());
        for (qsizetype i = 0; i < e.size(); ++i) {
            const QString d = firstDifference(e.at(i), a.at(i), Path + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
        return QString();
    }
    if (Expected.isDouble()) {
        const double e = Expected.toDouble(), a = Actual.toDouble();
        if (std::fabs(e - a) <= 1e-12 * std::max(std::fabs(e), std::fabs(a)))
            return QString();
    } else if (Expected == Actual) {
        return QString();
    }
    return Path + QStringLiteral(": ") + text(Expected) + QStringLiteral(" vs ") + text(Actual);
}

// The results name the file as it was given; the golden files hold its name only.
QJsonArray withFileNamesOnly(QJsonArray Results)
{
    for (qsizetype i = 0; i < Results.size(); ++i) {
        QJsonObject o = Results.at(i).toObject();
        o.insert(QStringLiteral("file"), QFileInfo(o.value(QStringLiteral("file")).toString()).fileName());
        Results.replace(i, o);
    }
    return Results;
}

} // namespace

class TestCliGolden : public QObject
{
    Q_OBJECT
    TTestHome FHome; // the program folder with the shipped examples, as a user has it

private slots:
    void evaluationEqualsGoldenResults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("goldenFile");
        const QStringList names = QDir(DataFolder()).entryList({QStringLiteral("*.itf")}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name << QStringList{QStringLiteral("--curves")}
                                            << QFileInfo(name).completeBaseName() + QStringLiteral(".json");
        // Every threshold model with the literature methods, on one example.
        const QString example = QStringLiteral("Mustermann, Max_2024_03_12");
        for (int model = 0; model < 5; ++model)
            QTest::addRow("model %d", model)
                << example + QStringLiteral(".itf")
                << QStringList{QStringLiteral("--methods"), QStringLiteral("--model"), QString::number(model)}
                << example + QStringLiteral(".model%1.json").arg(model);
    }

    void evaluationEqualsGoldenResults()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(QString, goldenFile);
        QFile golden(QStringLiteral(TERVALO_TEST_DATA "/golden/") + goldenFile);
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName() + " is missing"));
        QJsonParseError error;
        const QJsonArray expected = QJsonDocument::fromJson(golden.readAll(), &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(!expected.isEmpty());

        const TRun run = runCli(QStringList{QStringLiteral("evaluate"), QStringLiteral("--json")} + options +
                                QStringList{DataFolder() + name});
        QVERIFY2(run.ExitCode == 0, run.Err.constData());
        const QJsonArray actual = withFileNamesOnly(jsonOf(run));
        const QString difference = firstDifference(expected, actual, QStringLiteral("$"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void differencesAreFoundBeyondRounding()
    {
        const QJsonObject point{{"Zeit", 1234.5}, {"values", QJsonArray{1.0, 2.0}}};
        QVERIFY(firstDifference(point, point, QStringLiteral("$")).isEmpty());
        // The last bits of a double may round otherwise on another CPU: no difference.
        QJsonObject shifted = point;
        shifted.insert(QStringLiteral("Zeit"), std::nextafter(std::nextafter(1234.5, 2000.0), 2000.0));
        QVERIFY(firstDifference(point, shifted, QStringLiteral("$")).isEmpty());
        // A change in the tenth significant digit is one.
        shifted.insert(QStringLiteral("Zeit"), 1234.5000001);
        QCOMPARE(firstDifference(point, shifted, QStringLiteral("$")),
                 QStringLiteral("$.Zeit: 1234.5 vs 1234.5000001000001"));
        shifted = point;
        shifted.insert(QStringLiteral("values"), QJsonArray{1.0});
        QCOMPARE(firstDifference(point, shifted, QStringLiteral("$")), QStringLiteral("$.values: 2 entries vs 1"));
        shifted = point;
        shifted.remove(QStringLiteral("Zeit"));
        QCOMPARE(firstDifference(point, shifted, QStringLiteral("$")), QStringLiteral("$.Zeit missing"));
    }
};

QTEST_GUILESS_MAIN(TestCliGolden)
#include "test_cli_golden.moc"
