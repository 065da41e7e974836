// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data pipelines: a template's detail bands repeat over a pipeline's records and its
// data-bound texts show a pipeline field of the current record. Pipelines are found by their
// user name (without regard to case) in one registry; a new pipeline is one registration.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct TReportSource;
struct TReportTemplate;

class TReportPipeline
{
public:
    virtual ~TReportPipeline() = default;

    // Cursor handling as the layout drives it.
    virtual void Open() {}
    virtual void Close() {}
    virtual void First() {}
    virtual void Last() {}
    virtual void Traverse(int /*Step*/) {}
    virtual bool Bof() const { return true; }
    virtual bool Eof() const { return false; }
    virtual bool Active() const { return true; }
    virtual int Bookmark() const { return 0; }
    // A single-record pipeline always stands on its one record: a detail band over it prints once.
    virtual bool SingleRecord() const { return false; }

    // The value of a field of the current record; an unknown field gives an invalid value.
    virtual QVariant FieldValue(const QString &Field) const = 0;
    // Runs after every move to another record; may restyle components of the template.
    virtual void RecordPositionChanged(TReportTemplate & /*Template*/) {}
};

struct TPipelineRegistration
{
    QString Name;        // user name, as templates write it
    QString Description; // one line for the template documentation
    // Whether the pipeline serves a field of this name (templates are checked against it).
    std::function<bool(const QString &Field)> HasField;
    std::function<std::unique_ptr<TReportPipeline>(const TReportSource &Source)> Create;
};

// The registration of the pipeline with this user name (compared without regard to case),
// nullptr when none.
const TPipelineRegistration *FindReportPipeline(const QString &Name);

// A new pipeline of that name over Source, nullptr for an unknown name.
std::unique_ptr<TReportPipeline> CreateReportPipeline(const QString &Name, const TReportSource &Source);
