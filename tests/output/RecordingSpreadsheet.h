// RecordingSpreadsheet: a stand-in for the spreadsheet application, registered
// under "Excel.Application" for the lifetime of a test. Every member the caller
// reaches is written to one shared log, one line each, named by the object it
// was called on: "SheetsInNewWorkbook=1", "WorkBooks.Add()", "Cells(3,2).Select()",
// "Cells(3,2).Font.color=255", "Quit()". Members named in `failing` raise
// AutomationError instead, as a refusing application would.
#pragma once

#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace kvtest {

struct SpreadsheetLog {
    QStringList lines;
    QSet<QString> failing;
    int created = 0;
};

class RecordingObject : public kv::Dispatch {
public:
    RecordingObject(QString path, std::shared_ptr<SpreadsheetLog> log) : path_(std::move(path)), log_(std::move(log)) {}

    kv::Variant invoke(const QString& name, std::vector<kv::Variant>& arguments) override
    {
        QStringList texts;
        for (const kv::Variant& argument : arguments)
            texts << argument.toString();
        const QString call = name + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')');
        record(call, name);
        if (name == QLatin1String("Cells"))
            return child(call);
        if (name == QLatin1String("Add"))
            return child(QStringLiteral("Book"));
        return {};
    }
    kv::Variant getProperty(const QString& name) override
    {
        record(name, name);
        if (name == QLatin1String("ActiveSheet"))
            return child(QStringLiteral("Sheet"));
        if (name == QLatin1String("WorkBooks") || name == QLatin1String("Font"))
            return child(qualified(name));
        return {};
    }
    void setProperty(const QString& name, const kv::Variant& value) override
    {
        record(name + QLatin1Char('=') + value.toString(), name);
    }
    bool hasMember(const QString&) const override { return true; }
    QString className() const override { return QStringLiteral("RecordingObject"); }

private:
    QString qualified(const QString& member) const { return path_.isEmpty() ? member : path_ + QLatin1Char('.') + member; }
    void record(const QString& text, const QString& member)
    {
        log_->lines << qualified(text);
        if (log_->failing.contains(member))
            throw kv::AutomationError(QStringLiteral("%1 refused").arg(member));
    }
    kv::Variant child(const QString& path) const
    {
        return kv::Variant(kv::DispatchPtr(std::make_shared<RecordingObject>(path, log_)));
    }

    QString path_;
    std::shared_ptr<SpreadsheetLog> log_;
};

// Registers a class under "Excel.Application" for the guard's lifetime.
class RegisteredSpreadsheet {
public:
    explicit RegisteredSpreadsheet(kv::ClassFactory::Creator creator)
    {
        kv::ClassFactory::instance().registerClass(QStringLiteral("Excel.Application"), std::move(creator));
    }
    // The recording stand-in writing into `log`.
    explicit RegisteredSpreadsheet(const std::shared_ptr<SpreadsheetLog>& log)
        : RegisteredSpreadsheet([log] {
              ++log->created;
              return kv::DispatchPtr(std::make_shared<RecordingObject>(QString(), log));
          })
    {
    }
    ~RegisteredSpreadsheet() { kv::ClassFactory::instance().unregisterClass(QStringLiteral("Excel.Application")); }
    RegisteredSpreadsheet(const RegisteredSpreadsheet&) = delete;
    RegisteredSpreadsheet& operator=(const RegisteredSpreadsheet&) = delete;
};

} // namespace kvtest
