// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder where writing fails as it does on a full drive, for tests of every writer. As root a
// small tmpfs is mounted there and filled to the last block (the system answers ENOSPC); where
// mounting is not allowed, the process's file-size limit is set to one byte while the failure
// is armed (the system answers EFBIG). Both are real failures of the kernel, not a stand-in.
#include <QString>
#include <QTemporaryDir>

class TFullDisk
{
public:
    TFullDisk();
    ~TFullDisk();
    TFullDisk(const TFullDisk &) = delete;
    TFullDisk &operator=(const TFullDisk &) = delete;

    QString Path() const; // with trailing "/"
    // Until Release, writes into Path() fail: the tmpfs is filled, or the size limit is set.
    void Arm();
    void Release();
    // Whether a real full drive (tmpfs) is used; else the size limit stands in.
    bool IsTmpfs() const { return FMounted; }
    // The reason the safe write gives for the failure of this disk ("Datenträger voll" on tmpfs).
    QString ExpectedReason() const;

private:
    QTemporaryDir FDir;
    bool FMounted = false;
    bool FArmed = false;
};
