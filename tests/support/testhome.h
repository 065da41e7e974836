// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary program folder for one test: tests never touch the build tree's resources.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TTestHome
{
public:
    // With Shipped, the folders that ship with the program are copied in from resources/.
    explicit TTestHome(bool Shipped = true);
    ~TTestHome();
    QString Path() const; // with trailing "/"
    QString File(const QString &Name) const;
    // Writes Bytes to the file Name in the home and returns its path; a failed write ends the test run.
    QString WriteFile(const QString &Name, const QByteArray &Bytes) const;

private:
    QTemporaryDir FDir;
};

// Path of a fixture file below tests/data/.
QString TestData(const QString &Name);
// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString &Path);
// The bytes of a fixture below tests/data/ with every From replaced by To; a fixture that lacks
// From ends the test run (the case would test nothing).
QByteArray FixtureWith(const QString &Name, const QByteArray &From, const QByteArray &To);
