#include "engine/forms/callbacks.h"

#include <algorithm>
#include <utility>

#include "engine/boot/security/passwords.h"
#include "engine/forms/action_requests.h"
#include "engine/forms/form_context.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/string_helpers.h"
#include "engine/values/control_values.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_config_routing.h"

namespace {

std::optional<SecretBytes> gValueSnapshot;
std::optional<SecretBytes> gBufferSnapshot;

// What a driver is shown, and may change. An ordered list can be wider than the standard's value union.
struct CallbackValue {
    explicit CallbackValue(IfrType type, ByteView bytes = {})
        : type(type), area(std::max(bytes.size(), sizeof(EFI_IFR_TYPE_VALUE))) {
        CopyBytes(area, bytes);
    }

    IfrType type;
    Bytes area;
};

struct DriverAnswer {
    EFI_STATUS status;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;

    bool Discards() const {
        return request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD ||
               request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT;
    }
};

DriverAnswer CallConfigAccessCallback(EFI_HII_HANDLE handle, uint32_t variableIndex, uint16_t questionId,
                                      EFI_BROWSER_ACTION action, CallbackValue& value) {
    const auto* access = ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(DriverHandleOf(handle));
    if (!access || !access->Callback) return {EFI_UNSUPPORTED};
    NoteStringsSet(handle);  // The driver may set its strings while it answers.
    const FormContext context{handle, variableIndex};
    const Bytes shown = value.area;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    const EFI_STATUS status = access->Callback(access, action, questionId, static_cast<uint8_t>(value.type),
                                               reinterpret_cast<EFI_IFR_TYPE_VALUE*>(value.area.data()), &request);
    // UEFI defines this answer as "the action is not supported by the callback": the driver has no say in the
    // change, which goes ahead as shown.
    if (action == EFI_BROWSER_ACTION_CHANGING && status == EFI_UNSUPPORTED) {
        value.area = shown;
        return {EFI_SUCCESS};
    }
    return EFI_ERROR(status) ? DriverAnswer{status} : DriverAnswer{EFI_SUCCESS, request};
}

DriverAnswer Ask(const ControlRecord& control, EFI_BROWSER_ACTION action, CallbackValue& value) {
    return CallConfigAccessCallback(control.hiiHandle, control.variableIndex, control.questionId, action, value);
}

EFI_STATUS Tell(const ControlRecord& control, EFI_BROWSER_ACTION action, CallbackValue& value) {
    const DriverAnswer answer = Ask(control, action, value);
    ProcessBrowserActionRequest(answer.request);
    return answer.status;
}

// What the driver asks for is done once it has heard of the change and of its effect: a request to leave the page
// that came with CHANGING must not show the page before the driver has acted on CHANGED.
void FollowRequest(const DriverAnswer& changing, const DriverAnswer& changed) {
    ProcessBrowserActionRequest(changed.request != EFI_BROWSER_ACTION_REQUEST_NONE ? changed.request
                                                                                   : changing.request);
}

EFI_BROWSER_ACTION BrowserActionOf(DriverAction action) {
    return action == DriverAction::Change ? EFI_BROWSER_ACTION_CHANGING : static_cast<EFI_BROWSER_ACTION>(action);
}

// Actions and links have no value to keep.
EFI_STATUS CallWithoutValue(const ControlRecord& control, DriverAction action) {
    const bool isAction = control.ifr.Is(IfrOpcode::Action);
    CallbackValue value = isAction ? CallbackValue(IfrType::Other, control.ifr.From(IfrField::kActionConfig))
                                   : CallbackValue(IfrType::Ref);
    const DriverAnswer answer = Ask(control, BrowserActionOf(action), value);
    const bool tellsChanged = isAction && action == DriverAction::Change && !EFI_ERROR(answer.status);
    FollowRequest(answer, tellsChanged ? Ask(control, EFI_BROWSER_ACTION_CHANGED, value) : DriverAnswer{EFI_SUCCESS});
    return answer.status;
}

std::optional<IfrType> ValueTypeOf(IfrOp question) {
    using enum IfrOpcode;
    if (question.Is(OneOf, Numeric)) return IfrType(question.U8(IfrField::kKindFlags) & EFI_IFR_NUMERIC_SIZE);
    if (question.Is(Checkbox)) return IfrType::Boolean;
    if (question.Is(Password, String)) return IfrType::String;
    if (question.Is(Date)) return IfrType::Date;
    if (question.Is(Time)) return IfrType::Time;
    return question.Is(OrderedList) ? std::optional{IfrType::Buffer} : std::nullopt;
}

void WipeText(std::u16string& text) { Wipe({reinterpret_cast<uint8_t*>(text.data()), text.size() * sizeof text[0]}); }

// One call about a question that has a value, from showing that value to storing what the driver made of it.
class ValueCall {
public:
    // `typed` says that the bytes are a password as it was typed, not its stored form. `before` is the value from
    // before the change, when there is one.
    ValueCall(const ControlRecord& control, IfrType type, SecretBytes bytes, bool typed,
              std::optional<SecretBytes> before)
        : control_(control),
          bytes_(std::move(bytes)),
          typed_(typed),
          before_(std::move(before)),
          value_(type, IsText(type) ? ByteView{} : bytes_.View()) {
        if (!IsText(type)) return;
        text_ = Ucs2Field(bytes_.View());
        token_ = SetStringInAllLanguages(control.hiiHandle, text_);
        WriteAt(value_.area, 0, token_);
    }

    // No typed text may stay behind in the driver's string package.
    ~ValueCall() {
        WipeText(text_);
        if (token_ != kNoToken) SetStringAllLanguages(control_.hiiHandle, token_, u"");
    }

    EFI_STATUS Run(DriverAction action) {
        const DriverAnswer answer = Ask(control_, BrowserActionOf(action), value_);
        // The value goes in first, so that a request to submit the page includes it.
        if ((!EFI_ERROR(answer.status) || answer.status == EFI_NOT_FOUND) && !answer.Discards()) WriteBack();
        if (action != DriverAction::Change || EFI_ERROR(answer.status)) {
            ProcessBrowserActionRequest(answer.request);
            return answer.status;
        }
        const DriverAnswer changed = Ask(control_, EFI_BROWSER_ACTION_CHANGED, value_);
        // A driver that refuses the value only once it has taken it keeps the one from before.
        const bool refused = EFI_ERROR(changed.status) && changed.status != EFI_UNSUPPORTED;
        if (refused && before_) WriteControlValue(control_, before_->View());
        FollowRequest(answer, changed);
        return refused ? changed.status : EFI_SUCCESS;
    }

private:
    static bool IsText(IfrType type) { return type == IfrType::String; }

    void WriteBack() {
        if (!IsText(value_.type)) {
            WriteControlValue(control_, value_.area);
            return;
        }
        std::u16string text = GetHiiString(control_.hiiHandle, *ReadAt<uint16_t>(value_.area)).value_or(text_);
        if (text == text_ && !typed_) {
            WriteControlValue(control_, bytes_.View());  // Already in its stored form.
        } else if (control_.type == ControlType::Password && IsEncodedPassword(control_)) {
            WriteControlValue(control_, EncodePasswordCopy(text, bytes_.Size()).View());
        } else {
            WriteControlText(control_, text);
        }
        WipeText(text);
    }

    const ControlRecord& control_;
    const SecretBytes bytes_;
    const bool typed_;
    const std::optional<SecretBytes> before_;
    CallbackValue value_;
    std::u16string text_;
    uint16_t token_ = kNoToken;
};

std::optional<SecretBytes> ReadSecretValue(const ControlRecord& control) {
    SecretBytes value(GetValueSize(control));
    if (EFI_ERROR(ReadVariableField(control.variableIndex, GetStorageOffset(control), value.View())))
        return std::nullopt;
    return value;
}

}  // namespace

void SnapshotControlValue(const ControlRecord* control) {
    gValueSnapshot = control && control->IsInteractive() ? ReadSecretValue(*control) : std::nullopt;
}

void SnapshotControlBuffer(const ControlRecord* control, ByteView value) {
    gBufferSnapshot.reset();
    if (control && control->IsInteractive()) CopyBytes(gBufferSnapshot.emplace(GetValueSize(*control)).View(), value);
}

EFI_STATUS CallDriverCallback(const ControlRecord& original, DriverAction action) {
    const auto previous = std::exchange(gValueSnapshot, std::nullopt);
    const auto typedText = std::exchange(gBufferSnapshot, std::nullopt);

    if (original.hiiHandle == kEnginePackage || original.hiiHandle == gEngineHiiHandle) return EFI_SUCCESS;
    if (action == DriverAction::FormOpen) {
        // Nothing of the control is read once the driver has been called.
        CallbackValue none{IfrType::Undefined};
        return Tell(original, EFI_BROWSER_ACTION_FORM_OPEN, none);
    }
    const ControlRecord control = original;  // The driver's request may close the page that owns the original.
    if (control.ifr.Is(IfrOpcode::Action, IfrOpcode::Ref)) return CallWithoutValue(control, action);

    const auto type = ValueTypeOf(control.ifr);
    if (!type) return EFI_SUCCESS;
    const bool typed = typedText && control.type == ControlType::Password;
    auto value = typed ? typedText : ReadSecretValue(control);
    if (!value) return EFI_INVALID_PARAMETER;
    if (previous) WriteControlValue(control, previous->View());
    return ValueCall(control, *type, std::move(*value), typed, previous).Run(action);
}

EFI_STATUS CallDriverCallbackById(const ControlRecord& control, uint16_t questionId) {
    CallbackValue value{IfrType::Other, BytesOf(control.ifr.U16(IfrField::kPrompt))};
    const DriverAnswer answer = CallConfigAccessCallback(control.hiiHandle, control.variableIndex, questionId,
                                                         EFI_BROWSER_ACTION_CHANGING, value);
    ProcessBrowserActionRequest(answer.request);
    return answer.status;
}

void CallAllDriverCallbacks(DriverAction action) {
    for (const PageRecord& page : gPageList) {
        if (!page.IsLive()) continue;
        for (const ControlRecord* control : page.controls) {
            if (!control->IsInteractive()) continue;
            SnapshotControlValue(nullptr);
            CallDriverCallback(*control, action);
        }
    }
}

void TellFormSetSubmitted(EFI_HII_HANDLE handle) {
    for (const PageRecord& page : gPageList) {
        if (!page.IsLive() || page.hiiHandle != handle) continue;
        for (const ControlRecord* control : page.controls) {
            if (!control->IsInteractive()) continue;
            SnapshotControlValue(nullptr);
            CallDriverCallback(*control, DriverAction::Submitted);
        }
    }
}

EFI_STATUS NotifyDriverChanged(EFI_HII_HANDLE handle, uint16_t questionId, const void* value) {
    CallbackValue address{IfrType::Uint64, BytesOf(reinterpret_cast<uint64_t>(value))};
    return CallConfigAccessCallback(handle, 0, questionId, EFI_BROWSER_ACTION_CHANGED, address).status;
}

EFI_STATUS RouteActionConfig(const ControlRecord& control) {
    if (!control.ifr) return EFI_UNSUPPORTED;
    const uint16_t token = control.ifr.Is(IfrOpcode::Action) ? control.ifr.U16(IfrField::kActionConfig) : 0;
    const std::u16string configuration = token ? HiiText(control.hiiHandle, token) : u"";
    if (configuration.empty()) return EFI_SUCCESS;
    const FormContext context{control.hiiHandle, control.variableIndex};
    char16_t* progress = nullptr;
    return gHii.routing->RouteConfig(gHii.routing, configuration.c_str(), &progress);
}
