#include "framework/data/FetchedPacketServer.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/ProviderProtocol.h"

#include <utility>

namespace {

class FetchedPacketObject : public kv::DispatchObject {
public:
    explicit FetchedPacketObject(kv::Variant packet)
        : DispatchObject(QStringLiteral("FetchedPacket")), packet_(std::move(packet))
    {
        addMethod(QLatin1String(kv::provider::FetchMethod), [this](std::vector<kv::Variant>&) {
            if (handedOut_)
                throw kv::AutomationError(QStringLiteral("The fetched result was already handed out"));
            handedOut_ = true;
            return std::exchange(packet_, kv::Variant());
        });
        addMethod(QLatin1String(kv::provider::CloseMethod), [](std::vector<kv::Variant>&) { return kv::Variant(); });
    }

private:
    kv::Variant packet_;
    bool handedOut_ = false;
};

} // namespace

FetchedPacketServer::FetchedPacketServer(kv::Variant packet, QObject* parent)
    : TCustomRemoteServer(parent), object_(std::make_shared<FetchedPacketObject>(std::move(packet)))
{
}
