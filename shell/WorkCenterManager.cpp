/*
 * Builds the work-centre manager as a dispatch object whose methods and properties are name-bound
 * lambdas registered in the constructor, and can register one shared instance with the class
 * factory under its prog ID. ExecWork and CallHelp start nothing: each prints one output line and
 * returns 0. The three service properties read services_ each time they are read, so a later
 * setServices changes what later reads return.
 */
#include "WorkCenterManager.h"

#include "shell/commands/ShellOutput.h"
#include "platform/automation/ClassFactory.h"

namespace kvshell {

namespace {

// Element `index` of an array argument as text; empty when absent.
QString elementText(const kv::Variant& array, int index)
{
    // A non-array argument or an index outside its bounds gives empty text, so a missing element
    // prints as an empty word; a one-element help request prints "help PREFIX " with a trailing
    // space.
    if (!array.isArray() || index < array.lowBound() || index > array.highBound())
        return {};
    const kv::Variant& element = array[index];
    // A null element prints as the word Null, which keeps it apart from an absent element.
    return element.isNull() ? QStringLiteral("Null") : element.toString();
}

} // namespace

WorkCenterManager::WorkCenterManager(std::int32_t dependencyVersion, MessageCatalogue catalogue)
    : DispatchObject(progId())
    , dependencyVersion_(dependencyVersion)
    , catalogue_(std::move(catalogue))
{
    addMethod(QStringLiteral("DependencyVersion"), [this](std::vector<kv::Variant>&) {
        return kv::Variant(dependencyVersion_);
    });
    // Connect reports success without looking at its arguments.
    addMethod(QStringLiteral("Connect"), [](std::vector<kv::Variant>&) { return kv::Variant(true); });
    addMethod(QStringLiteral("GetMessage"), [this](std::vector<kv::Variant>& arguments) {
        return kv::Variant(catalogue_.text(argument(arguments, 0).toString(), argument(arguments, 1).toString()));
    });
    addMethod(QStringLiteral("ExecWork"), [this](std::vector<kv::Variant>& arguments) { return ExecWork(arguments); });
    addMethod(QStringLiteral("CallHelp"), [this](std::vector<kv::Variant>& arguments) { return CallHelp(arguments); });
    addProperty(QStringLiteral("ProductID"), [] { return kv::Variant(productId); });
    // A null service pointer is handed back as an empty Variant, not as a null object.
    const auto service = [](const kv::DispatchPtr& object) { return object ? kv::Variant(object) : kv::Variant(); };
    addProperty(QStringLiteral("Com_Validator"), [this, service] { return service(services_.validator); });
    addProperty(QStringLiteral("Com_F2Window"), [this, service] { return service(services_.lookUpWindow); });
    addProperty(QStringLiteral("Com_Counter"), [this, service] { return service(services_.counter); });
}

void WorkCenterManager::registerInstance(const std::shared_ptr<WorkCenterManager>& manager)
{
    // The factory lambda holds a copy of the shared pointer and returns that same manager on every
    // creation.
    kv::ClassFactory::instance().registerClass(progId(), [manager] { return manager; });
}

// ExecWork([UserID, Company, workID, window], parameters, options, 2, var result)
kv::Variant WorkCenterManager::ExecWork(std::vector<kv::Variant>& arguments)
{
    // Element 2 of the first array is the work ID, so [user, company, "W12", window] prints "exec
    // W12".
    QString line = QStringLiteral("exec ") + elementText(argument(arguments, 0), 2);
    // A program opened on a condition (a link) shows the where text it gets.
    const kv::Variant& parameters = argument(arguments, 1);
    // Only a non-empty, non-array parameter is added, with its line breaks escaped so the record
    // stays on one output line.
    if (!parameters.isArray() && !parameters.isEmptyOrNull() && !parameters.toString().isEmpty())
        line += QLatin1Char(' ') + ShellOutput::escapeLineBreaks(parameters.toString());
    ShellOutput::line(line);
    // The fifth argument is the by-reference result; it is cleared when passed and left alone when
    // the caller passed fewer.
    if (arguments.size() > 4)
        arguments[4] = kv::Variant();
    return kv::Variant(0);
}

// CallHelp([system prefix, help key])
kv::Variant WorkCenterManager::CallHelp(const std::vector<kv::Variant>& arguments)
{
    const kv::Variant& request = argument(arguments, 0);
    ShellOutput::line(QStringLiteral("help %1 %2").arg(elementText(request, 0), elementText(request, 1)));
    return kv::Variant(0);
}

} // namespace kvshell
