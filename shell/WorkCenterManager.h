// WorkCenterManager: the shell's work-centre manager object
// ("TesselWorkCenter.Manager"), which a module reaches through its controller's
// WorkCenter field and its broker.
//
// Members: "DependencyVersion" (the interface version, 8000 unless the shell is
// told otherwise), "Connect", "GetMessage"(kind, code) from the message catalogue,
// "ProductID" (3), "ExecWork" and "CallHelp" (recorded as output lines
// "exec <workID> [<where>]" and "help <element0> <element1>"; nothing is started), and the
// validator, lookup-window and counter services as the properties "Com_Validator",
// "Com_F2Window" and "Com_Counter" (Empty for a service the shell does not offer).
#pragma once

#include "MessageCatalogue.h"
#include "platform/automation/Dispatch.h"

namespace kvshell {

class WorkCenterManager : public kv::DispatchObject {
public:
    static QString progId() { return QStringLiteral("TesselWorkCenter.Manager"); }
    static constexpr int productId = 3;

    WorkCenterManager(std::int32_t dependencyVersion, MessageCatalogue catalogue);

    struct Services {
        kv::DispatchPtr validator;
        kv::DispatchPtr lookUpWindow;
        kv::DispatchPtr counter;
    };
    void setServices(Services services) { services_ = std::move(services); }

    // Lets CreateOleObject(progId()) hand out this object, as a stand-alone form asks.
    static void registerInstance(const std::shared_ptr<WorkCenterManager>& manager);

private:
    kv::Variant ExecWork(std::vector<kv::Variant>& arguments);
    kv::Variant CallHelp(const std::vector<kv::Variant>& arguments);

    std::int32_t dependencyVersion_;
    MessageCatalogue catalogue_;
    Services services_;
};

} // namespace kvshell
