#include "gui/widgets/looks.h"

#include <algorithm>
#include <array>

#include "gui/framework/image_cache.h"

namespace {

struct LookAttributes {
    Attr foreground;
    Attr background;
    Attr border;
    Attr fill;
    ImageAttributes image;
    ImageAttributes icon;
};

// In the order of Look. No attribute gives the greyed look a picture.
constexpr LookAttributes kLookAttributes[kLookCount] = {
    {Attr::Foreground,
     Attr::Background,
     Attr::Border,
     Attr::Fill,
     {Attr::ImageByFile, Attr::ImageFile, Attr::Image},
     {{}, Attr::IconFile, Attr::Icon}},
    {Attr::FocusedForeground,
     Attr::FocusedBackground,
     Attr::FocusedBorder,
     Attr::FocusedFill,
     {Attr::FocusedImageByFile, Attr::FocusedImageFile, Attr::FocusedImage},
     {{}, Attr::FocusedIconFile, Attr::FocusedIcon}},
    {Attr::GreyedForeground,
     Attr::GreyedBackground,
     Attr::GreyedBorder,
     Attr::GreyedFill,
     {},
     {{}, Attr::GreyedIconFile, Attr::GreyedIcon}},
    {Attr::HoverForeground,
     Attr::HoverBackground,
     Attr::HoverBorder,
     Attr::HoverFill,
     {Attr::HoverImageByFile, Attr::HoverImageFile, Attr::HoverImage},
     {{}, Attr::HoverIconFile, Attr::HoverIcon}},
    {Attr::HoverFocusedForeground,
     Attr::HoverFocusedBackground,
     Attr::HoverFocusedBorder,
     Attr::HoverFocusedFill,
     {Attr::HoverFocusedImageByFile, Attr::HoverFocusedImageFile, Attr::HoverFocusedImage},
     {{}, Attr::HoverFocusedIconFile, Attr::HoverFocusedIcon}},
};

constexpr auto IdsOf(const LookAttributes& look) {
    return std::to_array({look.foreground, look.background, look.border, look.fill, look.image.byFile, look.image.file,
                          look.image.index, look.icon.byFile, look.icon.file, look.icon.index});
}

constexpr size_t HighestLookAttribute() {
    size_t highest = 0;
    for (const LookAttributes& look : kLookAttributes) {
        for (const Attr id : IdsOf(look)) highest = std::max(highest, static_cast<size_t>(id));
    }
    return highest;
}

// Every widget hands each of its attributes to its looks, and most belong to none: those are told apart at once.
constexpr auto kIsLookAttribute = [] {
    std::array<bool, HighestLookAttribute() + 1> marked{};
    for (const LookAttributes& look : kLookAttributes) {
        for (const Attr id : IdsOf(look)) marked[static_cast<size_t>(id)] = true;
    }
    return marked;
}();

constexpr raster::Color kDefaultText = 0xFF404040;
constexpr raster::Color kDefaultLitBorder = 0xFF1CECFE;
constexpr raster::Color kDefaultFill = 0x33FFFFFF;
constexpr raster::Color kDefaultGreyedFill = 0x0CFFFFFF;

}  // namespace

bool ImageRef::Take(const Attribute& attribute, const ImageAttributes& ids) {
    if (attribute.id == ids.byFile) {
        byFile = attribute.Guid();
    } else if (attribute.id == ids.file) {
        file = attribute.Guid();
    } else if (attribute.id == ids.index) {
        index = attribute.As<uint16_t>();
    } else {
        return false;
    }
    return true;
}

void ImageRef::LoadInto(CView& view) const {
    if (!IsSet()) return;
    const EFI_GUID source = byFile.value_or(file);
    const uint16_t id = byFile ? 0 : index;
    if (view.PeekImage() != &GetImageCache().LoadImageWhenShown(source, id)) view.SetImageFromFile(source, id);
}

void ImageRef::ShowOn(CView& view) const {
    LoadInto(view);
    if (IsSet() && !view.GetShowImage()) view.SetShowImage(true);
}

LookStyles::LookStyles() {
    (*this)[Look::Normal] = {.foreground = kDefaultText, .border = raster::kWhite, .fill = kDefaultFill};
    (*this)[Look::Focused] = {.border = kDefaultLitBorder, .fill = kDefaultFill};
    (*this)[Look::Greyed] = {.fill = kDefaultGreyedFill};
    (*this)[Look::Hover] = {.border = kDefaultLitBorder, .fill = kDefaultFill};
}

bool LookStyles::HasIcon() const {
    return std::ranges::any_of(styles_, [](const LookStyle& style) { return style.icon.IsSet(); });
}

const ImageRef* LookStyles::Take(const Attribute& attribute) {
    const auto id = static_cast<size_t>(attribute.id);
    if (id >= kIsLookAttribute.size() || !kIsLookAttribute[id]) return nullptr;
    for (size_t look = 0; look < kLookCount; ++look) {
        const LookAttributes& ids = kLookAttributes[look];
        LookStyle& style = styles_[look];
        if (attribute.id == ids.foreground) style.foreground = attribute.Uint();
        if (attribute.id == ids.background) style.background = attribute.Uint();
        if (attribute.id == ids.border) style.border = attribute.Uint();
        if (attribute.id == ids.fill) style.fill = attribute.Uint();
        style.icon.Take(attribute, ids.icon);
        if (style.image.Take(attribute, ids.image)) return &style.image;
    }
    return nullptr;
}

void UpdateForeground(CView& view, raster::Color color) {
    if (color != 0 && color != view.GetForegroundColor()) view.SetForegroundColor(color);
}

void UpdateBackground(CView& view, raster::Color color) {
    if (color != view.GetBackgroundColor()) view.SetBackgroundColor(color);
}

void HideImage(CView& view) {
    if (view.GetShowImage()) view.SetShowImage(false);
}
