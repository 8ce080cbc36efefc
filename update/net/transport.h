// What the client's users of the platform's network stack share: children of a service, tokens, waits and routes.
#pragma once

#include <span>
#include <vector>

#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/service_binding.h"
#include "update/net/interfaces.h"
#include "update/net/trace.h"

EFI_STATUS ListDevices(const EFI_GUID& service, size_t* count, EFI_HANDLE** handles, const char* failureMessage);

/// A number from the clock, for ids that only have to differ from the last ones.
uint32_t Net_Random32();

/// What is traced about a child. A text may show the step's status, and may be empty.
struct ChildTraces {
    struct Step {
        std::string_view start;
        std::string_view failure;
        std::string_view success = {};  ///< May show the child's handle.
    };

    Step locate, create, open;
    std::string_view closed = {}, destroyed = {}, destroyedWell = {};
};

/// A child of a device's service binding with its protocol open. Destroying it aborts every token that is still
/// queued, so it is declared after the tokens.
template <typename Protocol>
class ServiceChild {
public:
    ServiceChild() = default;
    ServiceChild(const ServiceChild&) = delete;
    ServiceChild& operator=(const ServiceChild&) = delete;
    ~ServiceChild() { Close(); }

    /// The traces must outlive the child.
    EFI_STATUS Open(EFI_HANDLE device, EFI_HANDLE agent, const ChildTraces& traces) {
        Close();
        agent_ = agent;
        traces_ = &traces;
        Trace(traces.locate.start);
        binding_ = ProtocolOn<EFI_SERVICE_BINDING_PROTOCOL>(device, Protocol::kServiceGuid);
        EFI_STATUS status = binding_ ? EFI_SUCCESS : EFI_UNSUPPORTED;
        if (Failed(status, traces.locate.failure)) return status;
        Trace(traces.create.start);
        status = binding_->CreateChild(binding_, &child_);
        if (Failed(status, traces.create.failure)) return status;
        Trace(traces.create.success, child_);
        Trace(traces.open.start);
        status = gBS->OpenProtocol(child_, &Protocol::kGuid, reinterpret_cast<void**>(&protocol_), agent, child_,
                                   EFI_OPEN_PROTOCOL_BY_DRIVER);
        Failed(status, traces.open.failure);
        return status;
    }

    void Close() {
        if (Protocol* protocol = std::exchange(protocol_, nullptr)) {
            if constexpr (requires { protocol->Configure; }) protocol->Configure(protocol, nullptr);
            const EFI_STATUS status = gBS->CloseProtocol(child_, &Protocol::kGuid, agent_, child_);
            Trace(traces_->closed, status);
        }
        if (EFI_HANDLE child = std::exchange(child_, nullptr)) {
            const EFI_STATUS status = binding_->DestroyChild(binding_, child);
            Trace(traces_->destroyed, status);
            if (!EFI_ERROR(status)) Trace(traces_->destroyedWell);
        }
    }

    Protocol* Get() const { return protocol_; }
    Protocol* operator->() const { return protocol_; }
    explicit operator bool() const { return protocol_ != nullptr; }

private:
    const ChildTraces* traces_ = nullptr;
    EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
    EFI_HANDLE child_ = nullptr;
    EFI_HANDLE agent_ = nullptr;
    Protocol* protocol_ = nullptr;
};

/// Calls the step, which also drives the stack, until it returns true. False when the time runs out first, or when the
/// wait is given up (gNetWaitTurn).
template <typename Step>
bool PollUntil(uint64_t milliseconds, Step step) {
    if (step()) return true;
    const Event deadline = Event::Timer();
    if (Failed(deadline.StartOnce(milliseconds), "Create Time Event fail = %r\n")) return false;
    while (!step()) {
        if (deadline.Poll() || (gNetWaitTurn && !gNetWaitTurn())) return false;
    }
    return true;
}

/// The event of a completion token, and whether it has been signalled.
class Completion {
public:
    Completion()
        : event_(Event::OnSignal([](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; }, this,
                                 TPL_CALLBACK, created_)) {}
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    /// Readies a token for its next request.
    template <typename Token>
    void Arm(Token& token) {
        done_ = false;
        token.Event = event_.Get();
        token.Status = EFI_NOT_READY;
    }

    bool Done() const { return done_; }
    /// Why the event could not be made, or success.
    EFI_STATUS Created() const { return created_; }

    template <typename Protocol>
    bool Wait(Protocol* protocol, uint64_t milliseconds) {
        return PollUntil(milliseconds, [&] {
            if (!done_) protocol->Poll(protocol);
            return Done();
        });
    }

private:
    volatile bool done_ = false;
    EFI_STATUS created_ = EFI_SUCCESS;
    Event event_;
};

/// The routes of an address record, which may be null.
std::vector<EFI_IP4_ROUTE_TABLE> RoutesOf(const CABLE_IP_CONFIG* config);

void TraceRoute(const EFI_IP4_ROUTE_TABLE& route);

/// Adds the routes that have a gateway to a UDP or TCP child, as far as the first that fails.
template <typename Protocol>
EFI_STATUS AddRoutes(Protocol* protocol, std::span<const EFI_IP4_ROUTE_TABLE> routes, const char* failureMessage) {
    Trace("RouteTableSize=%x\n", routes.size());
    for (const EFI_IP4_ROUTE_TABLE& route : routes) {
        const auto& [subnet, mask, gateway] = route;
        if (gateway == EFI_IPv4_ADDRESS{}) continue;
        TraceRoute(route);
        const EFI_STATUS status = protocol->Routes(protocol, false, &subnet, &mask, &gateway);
        if (Failed(status, failureMessage)) return status;
    }
    return EFI_SUCCESS;
}
