// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Design": the template's text beside a live preview that is made again after every edit,
// the problems of the text with their lines, and saving back to the file.
#include "frame/ui/baseform.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TReportPreview;
struct TReportSource;

class TFTemplateEditor : public TBaseForm
{
    Q_OBJECT
public:
    // Source is what the preview is filled from; it must outlive the window.
    TFTemplateEditor(const QString &FileName, const TReportSource &Source, QWidget *Parent = nullptr);

    QString FileName() const { return FFileName; }
    bool Modified() const;
    // Writes the text back; false (with a message) when the file cannot be written.
    bool Save();
    // Makes the preview from the text now (edits do it after a short pause).
    void Rebuild();
    QStringList Problems() const { return FProblems; }

    QPlainTextEdit *memTemplate = nullptr;
    QPlainTextEdit *memProblems = nullptr;
    TReportPreview *Preview = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QLabel *lblPage = nullptr;

protected:
    void done(int Result) override;

private:
    QString FFileName;
    const TReportSource &FSource;
    QStringList FProblems;
    QTimer *FRebuild = nullptr;
};
