#include "gui/widgets/list_box.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"
#include "gui/framework/layout.h"
#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/list_component.h"
#include "gui/widgets/list_item.h"
#include "gui/widgets/option_markup.h"
#include "gui/widgets/widget_host.h"

namespace {

constexpr size_t kVisibleRows = 10;
constexpr int kFrameRoom = 8;  // Added to the height of the rows.
constexpr int kTextIndent = 10;
// A list of more entries than this makes only the rows near its window, when every row is as high as any other.
constexpr size_t kMostRowsAllMade = 100;
// Rows are made as far as this many window heights beyond either edge of the window. Those made stay until they lie
// twice as far, so that a row at the edge is not made and given back at each step.
constexpr int kReachInWindows = 1;
constexpr int kKeptInWindows = 2 * kReachInWindows;

// One line of text in the list's own colours: the row is as high as the font's line, whatever the text.
bool IsPlainEntry(std::u16string_view entry) {
    return !entry.empty() && entry.find_first_of(u"\r\n") == entry.npos && !ParseColourMarkup(entry);
}

}  // namespace

CListBox::CListBox(CView* parent)
    : CWidget{parent},
      list_{Create<CListComponent>(innerView_, DragAxis::Vertical)},
      rowsView_{Create<CView>(list_->GetView())} {
    rowsView_->CreateLayout<CLinearLayout>()->SetVertical(true);
    rowsView_->SetAutoHeight(true);
    list_->AddItem(*rowsView_);
    list_->GetView()->SetPosition(frame_.inset, kFrameRoom / 2);
    rowOverrides_[Look::Normal].foreground = 0;
    SetFrameColours(raster::kWhite, raster::kBlack);
    SwitchFrame(true);
}

void CListBox::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) ApplyListAttribute(attribute);
}

void CListBox::ApplyListAttribute(const Attribute& attribute) {
    const raster::Color color = attribute.Uint();
    switch (attribute.id) {
        case Attr::ListAutoSize:
            fixedHeight_ = attribute.Bool() ? std::nullopt : std::optional{GetView()->GetHeight()};
            break;
        case Attr::CancelOnOutsideRelease: cancelOnOutsideRelease_ = attribute.Bool(); break;
        case Attr::Border: SetFrameColours(color, frame_.fill); break;
        case Attr::FocusedBorder: borderShowsFocus_ = true; break;
        case Attr::Fill: SetFrameColours(frame_.border, color); break;
        case Attr::ListForeground: styles_[Look::Normal].foreground = color; break;
        case Attr::ListBackground: styles_[Look::Normal].background = color; break;
        case Attr::FocusedListForeground: styles_[Look::Focused].foreground = color; break;
        case Attr::FocusedListBackground: styles_[Look::Focused].background = color; break;
        case Attr::HoverListForeground: styles_[Look::Hover].foreground = color; break;
        case Attr::HoverListBackground: styles_[Look::Hover].background = color; break;
        case Attr::RowForeground: rowOverrides_[Look::Normal].foreground = color; break;
        case Attr::RowBackground: rowOverrides_[Look::Normal].background = color; break;
        case Attr::FocusedRowForeground: rowOverrides_[Look::Focused].foreground = color; break;
        case Attr::FocusedRowBackground: rowOverrides_[Look::Focused].background = color; break;
        case Attr::HoverRowForeground: rowOverrides_[Look::Hover].foreground = color; break;
        case Attr::HoverRowBackground: rowOverrides_[Look::Hover].background = color; break;
        case Attr::HoverFocusedRowForeground: rowOverrides_[Look::HoverFocused].foreground = color; break;
        case Attr::HoverFocusedRowBackground: rowOverrides_[Look::HoverFocused].background = color; break;
        default: break;
    }
}

void CListBox::OnWidthChanged() {
    CWidget::OnWidthChanged();
    // Inside the frame, so that a highlighted row does not paint over its line.
    const int width = innerView_->GetWidth() - 2 * frame_.inset;
    rowsView_->SetWidth(width);
    list_->GetView()->SetWidth(width);
}

void CListBox::OnHeightChanged() {
    CWidget::OnHeightChanged();
    list_->GetView()->SetHeight(innerView_->GetHeight() - kFrameRoom);
}

void CListBox::SetData(WidgetData data) {
    CWidget::SetData(std::move(data));
    auto* options = std::get_if<OptionTexts>(&data_);
    if (!options) return;
    options->ReadAll();

    columns_.clear();
    for (const ListColumn& column : options->columns) {
        columns_.push_back({kTextIndent + ScaleX(column.x), ScaleX(column.width), column.alignRight});
    }
    const size_t count = options->entries.size() - (ParseDisplayMarkup(*options) ? 1 : 0);
    if (FitsWindow(*options, count)) {
        StartWindow(count);
    } else {
        MakeEveryRow(count);
    }
    FitHeightToRows();

    selected_ = std::min(selected_, std::max<size_t>(count_, 1) - 1);
    SetCurrent(current_);
    FinishScroll();
    const int lowest = std::min(list_->GetView()->GetHeight() - rowsView_->GetHeight(), 0);
    if (rowsView_->GetY() < lowest) rowsView_->SetY(lowest);
    MakeRowsInReach();
}

bool CListBox::FitsWindow(const OptionTexts& options, size_t count) const {
    return count > kMostRowsAllMade && columns_.empty() &&
           std::all_of(options.entries.begin(), options.entries.begin() + static_cast<ptrdiff_t>(count), IsPlainEntry);
}

CListItem* CListBox::MakeRow(size_t index) {
    auto* row = Create<CListItem>(rowsView_, rowsView_->GetWidth());
    row->SetClickTarget(
        [this](size_t clicked) {
            if (GetView()->GetFocusable()) CommitListRow(clicked);
        },
        index);
    row->SetItemClass(ItemClass::Text);
    ApplyFont(row->GetLabel());
    return row;
}

void CListBox::ResizeRows(size_t count) {
    for (; rows_.size() > count; rows_.pop_back()) rows_.back()->GetView()->Destroy();
    rowsView_->AutoSize();
    while (rows_.size() < count) rows_.push_back(MakeRow(rows_.size()));
}

void CListBox::MakeEveryRow(size_t count) {
    if (std::exchange(windowed_, false)) {
        for (CListItem* row : rows_) row->GetView()->Destroy();
        rows_.clear();
        first_ = 0;
        std::exchange(above_, nullptr)->Destroy();
        std::exchange(below_, nullptr)->Destroy();
    }
    count_ = count;
    ResizeRows(count);
    FillMadeRows();
}

void CListBox::StartWindow(size_t count) {
    if (!std::exchange(windowed_, true)) {
        for (CListItem* row : rows_) row->GetView()->Destroy();
        rows_.clear();
        first_ = 0;
        for (CView** spacer : {&above_, &below_}) {
            *spacer = Create<CView>(rowsView_);
            rowsView_->NotifyChildAdded(*spacer);
        }
    }
    if (!std::exchange(watchingScroll_, true)) {
        Watch(*rowsView_, kYChanged, *this, [this] { MakeRowsInReach(); });
        Watch(*list_->GetView(), kHeightChanged, *this, [this] { MakeRowsInReach(); });
    }
    count_ = count;
    for (; !rows_.empty() && first_ + rows_.size() > count_; rows_.pop_back()) rows_.back()->GetView()->Destroy();
    if (rows_.empty()) {
        first_ = 0;
        rows_.push_back(MakeRow(0));
        rowsView_->MoveChildBefore(rows_.back()->GetView(), below_);
    }
    FillMadeRows();
    rowHeight_ = rows_.front()->GetView()->GetHeight();
}

// The rows within reach of the window, and nothing more, are made; the two spacers take the places of the others.
void CListBox::MakeRowsInReach() {
    if (!windowed_ || rowHeight_ <= 0) return;
    const int window = std::max(list_->GetView()->GetHeight(), rowHeight_);
    const int top = -rowsView_->GetY();
    const auto rowAt = [&](int y) {
        return static_cast<size_t>(std::clamp<int64_t>(y / rowHeight_, 0, static_cast<int64_t>(count_)));
    };
    const auto rowAfter = [&](int y) { return rowAt(y + rowHeight_ - 1); };
    const size_t from = rowAt(top - kReachInWindows * window);
    const size_t to = rowAfter(top + window + kReachInWindows * window);
    const size_t madeEnd = first_ + rows_.size();
    const bool coversReach = first_ <= from && madeEnd >= to;
    if (coversReach && first_ >= rowAt(top - kKeptInWindows * window) &&
        madeEnd <= rowAfter(top + window + kKeptInWindows * window)) {
        return;
    }

    std::vector<CListItem*> kept;
    for (size_t index = first_; index < madeEnd; ++index) {
        CListItem* row = rows_[index - first_];
        if (index >= from && index < to) {
            kept.push_back(row);
        } else {
            row->GetView()->Destroy();
        }
    }
    const std::vector<std::u16string>& entries = std::get<OptionTexts>(data_).entries;
    const size_t keptFirst = kept.empty() ? to : std::max(first_, from);
    rows_.clear();
    CView* const keptView = kept.empty() ? below_ : kept.front()->GetView();
    for (size_t index = from; index < keptFirst; ++index) {
        rows_.push_back(MakeRow(index));
        rowsView_->MoveChildBefore(rows_.back()->GetView(), keptView);
        FillRow(*rows_.back(), entries[index]);
    }
    rows_.insert(rows_.end(), kept.begin(), kept.end());
    first_ = from;
    while (first_ + rows_.size() < to) {
        rows_.push_back(MakeRow(first_ + rows_.size()));
        rowsView_->MoveChildBefore(rows_.back()->GetView(), below_);
        FillRow(*rows_.back(), entries[first_ + rows_.size() - 1]);
    }
    above_->SetSize(0, static_cast<int>(first_) * rowHeight_);
    below_->SetSize(0, static_cast<int>(count_ - first_ - rows_.size()) * rowHeight_);
    if (IsRowMade(current_)) GetRow(current_).SetHighlighted(highlightShown_);
}

void CListBox::FillMadeRows() {
    const std::vector<std::u16string>& entries = std::get<OptionTexts>(data_).entries;
    for (size_t index = 0; index < rows_.size(); ++index) FillRow(*rows_[index], entries[first_ + index]);
}

void CListBox::FillRow(CListItem& row, std::u16string_view option) {
    for (const Look look : {Look::Normal, Look::Focused, Look::Greyed, Look::Hover, Look::HoverFocused}) {
        const LookStyle& own = rowOverrides_[look];
        row.StyleOf(look).foreground = own.foreground != 0 ? own.foreground : styles_[look].foreground;
        row.StyleOf(look).background = own.background != 0 ? own.background : styles_[look].background;
    }
    if (const auto markup = ParseColourMarkup(option)) {
        if (markup->text.empty()) return;
        option = markup->text;
        row.StyleOf(Look::Normal).foreground = markup->foreground;
        row.StyleOf(Look::Normal).background = markup->background;
    }
    row.RefreshStateColours();

    CView& labelView = *row.GetLabel().GetView();
    const int labelWidth = columns_.empty() ? rowsView_->GetWidth() - kTextIndent : columns_.front().width;
    if (labelView.GetWidth() == labelWidth && row.GetValue().Text() == option) return;
    labelView.SetX(kTextIndent);
    labelView.SetWidth(labelWidth);
    row.SetColumnText(option, columns_);
    for (CTextLabel* label : row.GetColumnLabels()) ApplyFont(*label);
}

void CListBox::FitHeightToRows() {
    int rowsHeight = windowed_ ? static_cast<int>(kVisibleRows) * rowHeight_ : 0;
    for (size_t index = 0; !windowed_ && index < std::min(rows_.size(), kVisibleRows); ++index) {
        rowsHeight += rows_[index]->GetView()->GetHeight();
    }
    const int height = fixedHeight_.value_or(rowsHeight) + kFrameRoom;
    if (height > kFrameRoom && height != GetView()->GetHeight()) GetView()->SetHeight(height);
}

void CListBox::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (!value || value.IsText() || itemClass_ != ItemClass::OneOf || count_ == 0) return;
    selected_ = static_cast<size_t>(std::min<uint64_t>(value.Number(), count_ - 1));
    ReturnToSelection();
}

void CListBox::ReturnToSelection() {
    SetCurrent(selected_);
    ScrollToCurrent();
    FinishScroll();
}

void CListBox::ShowHighlight(bool on) {
    highlightShown_ = on;
    if (borderShowsFocus_) SetFrameColours(styles_[on ? Look::Focused : Look::Normal].border, frame_.fill);
    SetCurrent(current_);
}

void CListBox::SetCurrent(size_t index) {
    if (IsRowMade(current_) && index != current_) GetRow(current_).SetHighlighted(false);
    current_ = std::min(index, std::max<size_t>(count_, 1) - 1);
    if (IsRowMade(current_)) GetRow(current_).SetHighlighted(highlightShown_);
}

void CListBox::Highlight(size_t index) {
    SetCurrent(index);
    ScrollToCurrent();
}

bool CListBox::SticksOutAt(size_t index, ScrollEdge edge) const {
    if (windowed_) return SticksOut(RowRect(index), *list_->GetView(), ScrollAxis::Vertical, edge);
    return SticksOut(*rows_[index]->GetView(), *list_->GetView(), ScrollAxis::Vertical, edge);
}

// Every row of a windowed list is as high as the first one made, made or not.
raster::IntRect CListBox::RowRect(size_t index) const {
    const raster::IntRect content = rowsView_->GetScreenRect();
    return raster::IntRect::At(content.left, content.top + static_cast<int>(index) * rowHeight_, content.Width(),
                               rowHeight_);
}

void CListBox::ScrollToCurrent() {
    if (count_ == 0) return;
    FinishScroll();
    for (const ScrollEdge edge : {ScrollEdge::Trailing, ScrollEdge::Leading}) {
        if (!SticksOutAt(current_, edge)) continue;
        list_->StopGlide();
        if (windowed_) {
            ScrollToShow(*rowsView_, RowRect(current_), *list_->GetView(), 0, ScrollAxis::Vertical, edge);
        } else {
            ScrollToShow(*rowsView_, *rows_[current_]->GetView(), *list_->GetView(), 0, ScrollAxis::Vertical, edge);
        }
    }
}

bool CListBox::OnKey(KeyActionCode action) {
    const Ref self{this};
    switch (action) {
        case KeyActionCode::Tab: return CWidget::OnKey(action);
        case KeyActionCode::Escape:
            Highlight(selected_);
            Cancel();
            return true;
        case KeyActionCode::Up:
        case KeyActionCode::Down:
        case KeyActionCode::PageUp:
        case KeyActionCode::PageDown:
        case KeyActionCode::Home:
        case KeyActionCode::End:
        case KeyActionCode::Select:
        case KeyActionCode::Plus:
        case KeyActionCode::Minus:
            if (count_ > 0) MoveByKey(action);
            return true;
        default: return false;
    }
}

void CListBox::MoveByKey(KeyActionCode action) {
    const size_t count = count_;
    switch (action) {
        case KeyActionCode::Up: return Highlight(std::max<size_t>(current_, 1) - 1);
        case KeyActionCode::Down: return Highlight(current_ + 1);
        case KeyActionCode::PageUp: return PageUp();
        case KeyActionCode::PageDown: return PageDown();
        case KeyActionCode::Home: return Highlight(0);
        case KeyActionCode::End: return Highlight(count - 1);
        case KeyActionCode::Select:
            if (IsRowMade(current_)) return GetRow(current_).Activate();
            if (GetView()->GetFocusable()) CommitListRow(current_);  // As the row would, were it made.
            return;
        default:
            selected_ = (action == KeyActionCode::Plus ? current_ + 1 : current_ + count - 1) % count;
            return CommitListRow(selected_);
    }
}

void CListBox::PageUp() {
    FinishScroll();
    for (size_t index = current_ + 1; index-- > 0;) {
        if (SticksOutAt(index, ScrollEdge::Leading)) return Highlight(index - std::min(index, kVisibleRows - 1));
    }
}

void CListBox::PageDown() {
    FinishScroll();
    for (size_t index = current_; index < count_; ++index) {
        if (SticksOutAt(index, ScrollEdge::Trailing)) return Highlight(index + kVisibleRows - 1);
    }
}

void CListBox::CommitListRow(size_t index) {
    if (!HasSink()) return;
    const Ref self{this};
    GetEventLoop().SetFocusView(GetView());  // A click goes to the row, which is not in the focus chain.
    Highlight(index);
    if (!TakeListChoice(static_cast<uint16_t>(index))) Report(WidgetEventCode::Committed, WidgetValue::OfNumber(index));
}

void CListBox::Cancel() {
    if (GetView()->GetFocusable()) Report(WidgetEventCode::Cancelled);
}

void CListBox::OnReleaseOutside(const PointerEvent& event) {
    // The list's own rows are other views than the list, but hardly outside it.
    if (cancelOnOutsideRelease_ && !GetView()->Holds(event.target)) Cancel();
}

void CListBox::OnFocusGained() {
    CWidget::OnFocusGained();
    ShowHighlight(true);
}

void CListBox::OnFocusLost() {
    CWidget::OnFocusLost();
    ShowHighlight(false);
}
