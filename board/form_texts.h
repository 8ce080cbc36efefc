// The parts of the board's forms that are only known at run time: information, readings and lists.
#pragma once

#include "board/form_ids.h"

namespace board {

class FormTexts {
public:
    explicit FormTexts(EFI_HII_HANDLE forms) : forms_(forms) {}

    // Everything that stays the same during a visit to setup.
    void FillAll() const;

    void ShowMemoryModule(size_t slot) const;

    // Does nothing for a question that shows no reading.
    void RefreshReading(form::Question question) const;

private:
    void Set(form::Text id, const std::u16string& text, size_t offset = 0) const;
    void FillInformation() const;
    void FillMemorySlots() const;
    uint32_t FillOptionNames(const char16_t* kind, form::Text first, form::Text last) const;

    EFI_HII_HANDLE forms_;
};

}  // namespace board
