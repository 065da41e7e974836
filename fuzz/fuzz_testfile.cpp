// SPDX-License-Identifier: GPL-3.0-or-later
// The test file reader (full and header-only) and the training-plan reader take any bytes:
// files of other programs, damaged, truncated or hand-edited files. A test that could be read
// must write and read back to the same bytes.
#include "frame/inifile.h"
#include "frame/numbers.h"
#include "model/test.h"
#include "model/testfile.h"
#include "model/trainingplan.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString FileName = QStringLiteral("fuzz.itf");

// Raw times that all lie in the first day fraction are read as an old file's day fractions
// each time: the one form whose round trip is not stable, by the format's own rule.
bool rawTimesAmbiguous(const TTest &Test)
{
    if (Test.CountRawData() == 0)
        return false;
    for (int i = 0; i < Test.CountRawData(); ++i)
        if (Test.RawValue(i)->Zeit < 0 || Test.RawValue(i)->Zeit >= 1)
            return false;
    return true;
}

void roundTrip(const TTest &Test)
{
    bool cancelled = false;
    const QByteArray written = TestFileBytes(Test, nullptr, cancelled);
    TTest again;
    QString error;
    if (cancelled || !ReadTestFileBytes(again, written, false, FileName, nullptr, &error))
        abort();
    if (!rawTimesAmbiguous(again) && TestFileBytes(again, nullptr, cancelled) != written)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool separator = [] {
        SetDecimalSeparator(QLatin1Char(','));
        return true;
    }();
    (void)separator;
    QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QString error;

    TTest test;
    if (ReadTestFileBytes(test, bytes, false, FileName, nullptr, &error)) {
        if (!rawTimesAmbiguous(test))
            roundTrip(test);
    } else if (error.isEmpty()) {
        abort(); // a failure always says why
    }

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TTest listed;
    const QByteArray head = ReadTestFileHead(device);
    if (!bytes.startsWith(head))
        abort();
    ReadTestFileBytes(listed, head, true, FileName, nullptr, &error);

    TIniFile ini;
    ini.LoadFromBytes(bytes);
    TTrainingPlan plan;
    plan.SetFilename(QStringLiteral("fuzz.tpr"));
    plan.LoadFromIni(ini, &error);
    return 0;
}
