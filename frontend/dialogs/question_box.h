// The box with a title, a text and one or two buttons, from which message boxes and confirmations are made.
#pragma once

#include "frontend/pages/page_node.h"
#include "uefi/vendor/post_services.h"

struct Question {
    std::u16string title;
    std::u16string text;
    MessageBoxType buttons = MessageBoxType::OkCancel;
    NodeHandler onOk;
    NodeHandler onCancel;
    uint32_t number = 0;  // Both handlers find it in their payload.
};

void BuildQuestionBox(PageNode*& box, const Question& question);
