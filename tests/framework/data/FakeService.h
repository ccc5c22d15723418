// Test doubles for the shell's side of the broker: an automation object that
// records every call (with its arguments as they arrived) and property write, and
// a form side whose code pages, conversion and rights a test sets.
#pragma once

#include "framework/data/BrokersHost.h"
#include "platform/automation/Dispatch.h"

#include <QHash>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct RecordedCall {
    QString method;
    std::vector<kv::Variant> arguments;
};

class FakeService : public kv::DispatchObject {
public:
    using Handler = std::function<kv::Variant(std::vector<kv::Variant>& arguments)>;

    explicit FakeService(const QString& name) : DispatchObject(name) {}

    // Answers `method` with the handler (Empty without one), recording each call.
    void on(const QString& method, Handler handler = {})
    {
        addMethod(method, [this, method, handler](std::vector<kv::Variant>& arguments) {
            calls.push_back({method, arguments});
            return handler ? handler(arguments) : kv::Variant();
        });
    }
    // A property that reads `value` and records what is written to it.
    void property(const QString& name, const kv::Variant& value)
    {
        addProperty(
            name, [value] { return value; }, [this, name](const kv::Variant& written) { writes.insert(name, written); });
    }
    // A property whose reading fails, as a broken remote object's would.
    void failingProperty(const QString& name)
    {
        addProperty(name, [name]() -> kv::Variant { throw kv::AutomationError("cannot read " + name); });
    }

    std::vector<RecordedCall> calls;
    QHash<QString, kv::Variant> writes;
};

inline kv::Variant asVariant(const std::shared_ptr<FakeService>& service)
{
    return kv::Variant(kv::DispatchPtr(service));
}

class FakeHost : public kv::BrokersHost {
public:
    QString formCaption() const override { return caption; }
    qint64 formWindowHandle() const override { return windowHandle; }
    QString uiCodePage() const override { return ui; }
    QString otherCodePage() const override { return other; }
    QString systemCodePage() const override { return system; }
    int conversionMode() const override { return mode; }
    // Marks converted texts so a test sees which conversion ran.
    QString convertText(int kind, const QString& text) const override
    {
        return kind == 1 ? "<S>" + text : kind == 2 ? "<T>" + text : text;
    }
    int commandMask() const override { return commands; }
    void afterMessage() override { ++afterMessages; }
    void beep() override { ++beeps; }

    QString caption = QStringLiteral("供应商查询[V1]");
    qint64 windowHandle = 4242;
    QString ui = QStringLiteral("936");
    QString other = QStringLiteral("936");
    QString system = QStringLiteral("936");
    int mode = 0;
    int commands = 0;
    int afterMessages = 0;
    int beeps = 0;
};
