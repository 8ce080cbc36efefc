// The message box of the text screen: a wrapped text above buttons or a progress bar.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/text/controls/memo.h"
#include "engine/text/controls/popup.h"
#include "engine/text/message_record.h"

struct MessageBoxContents {
    std::u16string title{};
    std::u16string text{};
    MessageBoxType type = MessageBoxType::NoButtons;
    /// Stands in the bottom border of a box without buttons and of a progress box.
    std::u16string legend{};
    /// 1 is blue on grey, 3 green, 4 and 5 red, 6 and 7 grey; any other is white on blue.
    uint32_t colorKind = 0;
    /// The labels of MessageBoxType::Options, as tokens of the engine's package.
    std::vector<uint16_t> options{};
};

/// During a setup visit the box restores what it covered; at other times it stays on the screen when it goes.
class MessageBoxControl : public PopupControl {
public:
    explicit MessageBoxControl(MessageBoxContents contents);
    ~MessageBoxControl() override;

    /// Also flushes.
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    /// The chosen button, once Enter or Esc has been pressed.
    std::optional<uint8_t> Answer() const { return answer_; }
    bool HasButtons() const { return style_ != MessageBoxType::NoButtons; }

    /// These three leave the size of the box as it is.
    void SetText(std::u16string text) { body_.SetText(std::move(text)); }
    void SetLegend(std::u16string legend) { legend_ = std::move(legend); }
    void SetPercent(size_t percent);

private:
    int ChooseWidth(std::u16string_view text) const;
    int ButtonColumn(int button) const;
    void DrawButtons(int row) const;
    void DrawProgress(int row) const;

    MessageBoxType style_;
    std::u16string legend_;
    std::vector<std::u16string> labels_;
    MemoControl body_;
    int chosen_ = 0;
    int percent_ = 0;
    std::optional<uint8_t> answer_;
};

/// Draws the box and waits for its answer.
uint8_t RunMessageBoxLoop(MessageBoxControl& box);

/// Draws a box without buttons, which stays until the object is destroyed.
std::unique_ptr<MessageBoxControl> OpenMessageBox(const MessageRecord& record);
