// Evaluating IFR expressions against the current values of the questions.
#pragma once

#include <optional>
#include <string>

#include "engine/forms/records.h"

struct ExprValue {
    IfrType type = IfrType::Other;
    uint64_t number = 0;
    // Strings carry their text, so that a computed one needs no package; absent when a token names no string.
    std::optional<std::u16string> text = {};

    static ExprValue Number(uint64_t number, IfrType type = IfrType::Uint64) { return {type, number}; }
    static ExprValue Boolean(bool truth) { return {IfrType::Boolean, truth}; }
    static ExprValue Text(std::optional<std::u16string> text) { return {IfrType::String, 0, std::move(text)}; }

    // Booleans, times and dates count as numbers.
    bool IsNumber() const { return type <= IfrType::Date; }
};

struct ExprResult {
    EFI_STATUS status = EFI_SUCCESS;
    ExprValue value = {};
};

// The expression that follows a condition, a check or a VALUE opcode. The control gives the strings, the page on which
// questions are looked up first, and THIS.
ExprResult EvaluateExpression(IfrOp start, const ControlRecord& control);

// A READ, WRITE or VALUE expression of a FORM_MAP page, from its first opcode; Undefined when it gives no value.
ExprValue EvaluateMapExpression(IfrOp first, const ControlRecord& control);

// The stored form of the control's computed default; empty when it has none.
Bytes EvaluateDefaultExpression(const ControlRecord& control);

// A question that is found nowhere, or cannot be read, has the value 0.
ExprResult GetQuestionValue(uint16_t questionId, uint16_t page);
EFI_STATUS SetQuestionValue(uint16_t questionId, uint16_t page, uint64_t value);
