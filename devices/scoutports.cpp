// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/scoutports.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace {
QList<QSerialPortInfo> orderedPorts()
{
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Sorting by device name gives the same numbering on every call, whatever order the system
    // lists the ports in. ScoutPortDevice and ScoutPortSearch both number from this list.
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo &a, const QSerialPortInfo &b) {
        return a.systemLocation() < b.systemLocation();
    });
    return ports;
}
} // namespace

QString ScoutPortDevice(int Number)
{
    const QList<QSerialPortInfo> ports = orderedPorts();
    // Number is 1-based. 0, negative numbers and numbers past the last port give an empty string.
    return Number >= 1 && Number <= ports.size() ? ports.at(Number - 1).systemLocation() : QString();
}

int ScoutPortSearch(QList<TScoutPort> &Ports, const std::function<void(int, const QString &)> &Progress)
{
    Ports.clear();
    const QList<QSerialPortInfo> found = orderedPorts();
    for (int i = 0; i < found.size(); ++i) {
        const int number = i + 1;
        // Integer percentage, sent before each port. With 4 ports the calls say 25, 50, 75 and
        // 100, so 100 comes before the last port is added.
        if (Progress)
            Progress(number * 100 / int(found.size()), QStringLiteral("Checking COM %1").arg(number));
        const QSerialPortInfo &info = found.at(i);
        QString detail = info.portName();
        if (!info.description().isEmpty())
            detail += QStringLiteral(", ") + info.description();
        // For example "COM 2 (ttyUSB1, description)". The description part is left out when the
        // system gives none.
        Ports.append({number, QStringLiteral("COM %1 (%2)").arg(number).arg(detail), info.systemLocation()});
    }
    return int(Ports.size());
}
