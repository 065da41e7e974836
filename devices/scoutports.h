// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serial ports for the analyser link. The stored setting is a port number as users know it
// ("COM 3"); on this platform number n is the n-th serial port the system lists, ordered by
// device name, so a USB adapter keeps its number while the set of adapters stays the same.
#include <QList>
#include <QString>
#include <functional>

struct TScoutPort
{
    int Number = 0;  // 1-based
    QString Caption; // "COM 1 (ttyUSB0)"
    QString Device;  // "/dev/ttyUSB0"
};

// The device of port Number; empty when there is no such port.
QString ScoutPortDevice(int Number);

// Fills Ports with the serial ports present and returns their count. Progress, when given,
// is called before each port with the percentage done and "Checking COM " + n.
int ScoutPortSearch(QList<TScoutPort> &Ports,
                    const std::function<void(int Percent, const QString &Text)> &Progress = {});
