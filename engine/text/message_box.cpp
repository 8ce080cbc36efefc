/*
 * Builds a popup whose size is worked out once, from its text, title, legend and labels, and then
 * draws it and feeds it keys until it holds an answer. The constructor also deals with what is on
 * the screen, depending on the POST status, so it has to run before the first draw.
 * RunMessageBoxLoop serves boxes that wait for the user, while OpenMessageBox draws once and
 * leaves the box to its owner.
 */
#include "engine/text/message_box.h"

#include <algorithm>

#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/text/text_layout.h"
#include "uefi/base/format.h"

namespace {

// The type byte holds the style in its low four bits and the text alignment in its high four: 0x12
// is style 2 with alignment 1, Left.
constexpr uint8_t kStyleMask = 0x0F;
constexpr int kAlignmentShift = 4;

constexpr int kWidestBox = 45;
constexpr int kLegendMargins = 8;
constexpr int kWidestLabel = 10;
// The top border, the row under it, the row below the text and the bottom border. Buttons add a
// divider and their own row.
constexpr int kRowsAroundText = 4;
constexpr int kButtonRows = 2;
constexpr int kWholePercent = 100;

struct BoxColors {
    uint8_t foreground;
    uint8_t background;
};

BoxColors ColorsOfKind(uint32_t kind) {
    switch (kind) {
        case 1: return {EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY};
        case 3: return {EFI_WHITE, EFI_BACKGROUND_GREEN};
        case 4:
        case 5: return {EFI_WHITE, EFI_BACKGROUND_RED};
        case 6:
        case 7: return {EFI_WHITE, EFI_BACKGROUND_LIGHTGRAY};
        default: return {EFI_WHITE, EFI_BACKGROUND_BLUE};
    }
}

// Styles without labels, Progress among them, get an empty list, so DrawButtons draws nothing and
// Right cannot move the choice.
std::vector<std::u16string> ButtonLabels(MessageBoxType style, const std::vector<uint16_t>& options) {
    const auto label = [](Str name) { return std::u16string{CutToCells(EngineText(name), kWidestLabel)}; };
    if (style == MessageBoxType::Ok) return {label(Str::Ok)};
    if (style == MessageBoxType::OkCancel) return {label(Str::Ok), label(Str::Cancel)};
    if (style == MessageBoxType::YesNo) return {label(Str::Yes), label(Str::No)};
    std::vector<std::u16string> labels;
    if (style != MessageBoxType::Options) return labels;
    for (const uint16_t token : options) labels.push_back(HiiText(kEnginePackage, token));
    return labels;
}

// The most blocks that fit and that divide 100 percent evenly, or nearly so.
int PercentPerBlock(int room) {
    // A room of 43 goes down to 33 blocks, as 99 % 33 is 0, which gives 3 percent per block. The
    // lower bound of 1 prevents a division by zero, and the search ends there at the latest.
    int blocks = std::clamp(room, 1, kWholePercent);
    while (kWholePercent % blocks && (kWholePercent - 1) % blocks && (kWholePercent - 2) % blocks) --blocks;
    return kWholePercent / blocks;
}

MessageBoxContents ContentsOf(const MessageRecord& record, MessageBoxType type) {
    // The title is looked up in the engine's package even when the record names another one for
    // the text. A token whose string is not found gives a single blank.
    return {.title = record.title ? GetHiiString(kEnginePackage, record.title).value_or(u" ") : u"",
            .text = HiiText(record.handle ? record.handle : kEnginePackage, record.text),
            .type = type};
}

}  // namespace

// ButtonLabels reads style_, so that member must stay declared before labels_ in the class.
MessageBoxControl::MessageBoxControl(MessageBoxContents contents)
    : PopupControl(Layout::Plain),
      style_(static_cast<MessageBoxType>(static_cast<uint8_t>(contents.type) & kStyleMask)),
      legend_(std::move(contents.legend)),
      labels_(ButtonLabels(style_, contents.options)) {
    const BoxColors colors = ColorsOfKind(contents.colorKind);
    SetAttributes(colors.foreground, colors.background);
    title_ = std::move(contents.title);

    // ChooseWidth reads title_, legend_ and labels_, so these are set by now; the text is measured
    // before it is moved into the body.
    const int width = ChooseWidth(contents.text);
    const int otherRows = kRowsAroundText + (HasButtons() ? kButtonRows : 0);
    // Long text is cut so that the box leaves one screen row free: on 31 rows a box with buttons
    // gets at most 31 - 1 - 6 = 24 lines.
    const int lines = std::min(CountWrappedLines(contents.text, width - kBorders), gScreenRows - 1 - otherRows);
    SetDimensions(width, lines + otherRows);

    body_.SetText(std::move(contents.text));
    body_.SetAttributes(colors.foreground, colors.background);
    body_.SetDimensions(width - kBorders, lines + 1);
    body_.SetAlignment(TextAlignment::Center);
    body_.SetAlignment(static_cast<TextAlignment>(static_cast<uint8_t>(contents.type) >> kAlignmentShift));

    // The save must come before the first Draw, while the image still holds what the box will
    // cover.
    if (gPostStatus == PostStatus::InSetup) SaveScreen();
    if (gPostStatus == PostStatus::Booting) {
        ClearGraphicsScreen();
        ClearTextScreen();
    }
}

MessageBoxControl::~MessageBoxControl() {
    // The base destructor runs after this body, so it finds no image to put back. The status is
    // read anew: a box opened in setup but destroyed after it stays on the screen.
    if (gPostStatus != PostStatus::InSetup) savedScreen_.reset();
}

int MessageBoxControl::ChooseWidth(std::u16string_view text) const {
    int width = std::max(WidestLineInCells(text), TextWidthInCells(title_)) + kTextMargins;
    if (TextWidthInCells(legend_) + kTextMargins > width) width = TextWidthInCells(legend_) + kLegendMargins;
    // A short message must not push the buttons into each other.
    for (const std::u16string& label : labels_) {
        // With two buttons and a widest label of 6 cells this asks for 7 * 3 = 21 cells. The cap
        // of 45 still wins over every wish.
        width = std::max(width, (TextWidthInCells(label) + 1) * static_cast<int>(labels_.size() + 1));
    }
    return std::min(width, kWidestBox);
}

void MessageBoxControl::SetPercent(size_t percent) {
    // The limit is applied before the cast, so a huge value cannot turn negative.
    percent_ = static_cast<int>(std::min<size_t>(percent, kWholePercent));
}

int MessageBoxControl::ButtonColumn(int button) const {
    if (style_ == MessageBoxType::Ok) return bounds_.column + bounds_.width / 2;
    // Gives the column where the label starts, not its middle. In a box at column 10 that is 30
    // wide, two buttons start at 18 and 28.
    return bounds_.column + (button + 1) * (bounds_.width / 3) - 2;
}

void MessageBoxControl::DrawButtons(int row) const {
    const int count = static_cast<int>(labels_.size());
    for (int button = 0; button < count; ++button) {
        const uint8_t attribute = button == chosen_ ? kHighlightAttribute : Attribute();
        if (style_ == MessageBoxType::Options) {
            // Cells left over by the division stay free at the right: 43 cells give three options
            // 14 each. With no labels the loop body, and so the division, is not reached.
            const int share = (bounds_.width - kBorders) / count;
            const int start = bounds_.column + 1 + button * share;
            DrawTextAligned(start, start + share, row, TextAlignment::Center, labels_[button], attribute);
        } else {
            DrawText(ButtonColumn(button), row, labels_[button], attribute);
        }
    }
}

void MessageBoxControl::DrawProgress(int row) const {
    DrawTextAligned(bounds_.column, bounds_.EndColumn(), row - 1, TextAlignment::Center, Format(u"%d%%", percent_),
                    Attribute());
    const int room = bounds_.width - kBorders;
    const int step = PercentPerBlock(room);
    // Rounds up, so 1 percent already shows a block. With 43 cells and a step of 3, 99 percent
    // gives only 33 blocks; 100 is therefore handled apart and fills the room.
    const int blocks = percent_ == kWholePercent ? room : std::min((percent_ + step - 1) / step, room);
    DrawText(bounds_.column + 1, row, std::u16string(blocks, BLOCKELEMENT_FULL_BLOCK), background_ | EFI_CYAN);
}

EFI_STATUS MessageBoxControl::Draw() {
    PopupControl::Draw();
    const int bottomRow = bounds_.EndRow() - 1;
    if (HasButtons()) DrawBoxDivider(bounds_.column, bottomRow - kButtonRows, bounds_.width);
    DrawButtons(bottomRow - 1);
    if (style_ == MessageBoxType::Progress) DrawProgress(bottomRow - 1);
    // Placed at each draw, so that the text follows the box's bounds.
    body_.SetPosition(bounds_.column + 1, bounds_.row + 2);
    body_.Draw();
    if (!HasButtons() || style_ == MessageBoxType::Progress) DrawCaption(bottomRow, legend_);
    FlushTextScreen();
    return EFI_SUCCESS;
}

EFI_STATUS MessageBoxControl::HandleAction(Action& action) {
    if (!action.Key()) return EFI_UNSUPPORTED;
    switch (action.Code()) {
        case KeyActionCode::Left:
            if (chosen_ > 0) --chosen_;
            break;
        case KeyActionCode::Right:
            if (chosen_ + 1 < static_cast<int>(labels_.size())) ++chosen_;
            break;
        case KeyActionCode::Select:
            // A progress box counts as having buttons, and its choice stays at 0, so Enter answers
            // it with 0.
            if (HasButtons()) answer_ = static_cast<uint8_t>(chosen_);
            break;
        case KeyActionCode::Escape:
            answer_ = kAnswerNo;
            action.Clear();
            break;
        default: break;
    }
    return EFI_SUCCESS;
}

uint8_t RunMessageBoxLoop(MessageBoxControl& box) {
    for (ActionSource source; !box.Answer();) {
        box.Draw();
        if (source.NextAction()) box.HandleAction(source.action);
    }
    return *box.Answer();
}

uint8_t ShowMessageRecord(const MessageRecord& record, MessageBoxType type) {
    MessageBoxControl box{ContentsOf(record, type)};
    return RunMessageBoxLoop(box);
}

std::unique_ptr<MessageBoxControl> OpenMessageBox(const MessageRecord& record) {
    auto box = std::make_unique<MessageBoxControl>(ContentsOf(record, MessageBoxType::NoButtons));
    box->Draw();
    return box;
}
