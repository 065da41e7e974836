#pragma once
// A temporary program folder for one test: tests never touch the build tree's resources.
#include <QString>
#include <QTemporaryDir>

class TTestHome
{
public:
    // With Shipped, the folders that ship with the program are copied in from resources/.
    explicit TTestHome(bool Shipped = true);
    ~TTestHome();
    QString Path() const;                  // with trailing "/"
    QString File(const QString &Name) const;

private:
    QTemporaryDir FDir;
};

// Path of a fixture file below tests/data/.
QString TestData(const QString &Name);
