// Which form set the engine is calling into, for the requests that its driver makes of the browser meanwhile.
#pragma once

#include "uefi/types.h"

// Lives for the length of a call to a driver's callback or configuration interface. Such calls nest.
class FormContext {
public:
    explicit FormContext(EFI_HII_HANDLE handle, uint32_t variableIndex = 0)
        : hiiHandle(handle), variableIndex(variableIndex), outer_(current_) {
        current_ = this;
    }
    FormContext(const FormContext&) = delete;
    FormContext& operator=(const FormContext&) = delete;
    ~FormContext() { current_ = outer_; }

    static const FormContext* Current() { return current_; }

    const EFI_HII_HANDLE hiiHandle;
    const uint32_t variableIndex;

private:
    static inline const FormContext* current_ = nullptr;
    const FormContext* const outer_;
};

inline bool InConfigCall() { return FormContext::Current() != nullptr; }
