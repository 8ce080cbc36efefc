/*
 * Takes screenshots with F12 on a simulated machine and checks the file on the USB drive as well
 * as the screen left behind. One test saves from inside another dialog and decodes the picture
 * again, the other makes one save after another fail. Each key acts on whatever is shown at that
 * moment, so the presses must follow the order of the dialogs.
 */
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"
#include "uefi/image/bmp.h"

using namespace platform::keys;

namespace {

using ScreenshotTest = SetupTest;

platform::Picture PictureIn(const Bytes& file) {
    DecodedImage image;
    EXPECT_EQ(DecodeBmpImage(file, image), EFI_SUCCESS);
    return {int(image.size.width), int(image.size.height), ElementsOf<uint32_t>(BytesOfElements(image.pixels))};
}

TEST_F(ScreenshotTest, SavesTheScreenWithoutThePanelToTheChosenDriveAlsoInsideADialog) {
    platform::Drive& second = platform::AddUsbDrive();
    EnterSetup();
    Open("Boot", {"Boot Configuration"});
    Enter("POST Delay", u"99");
    ASSERT_TRUE(Shows("Invalid Input Range"));
    const platform::Picture before = platform::Screen();

    machine.Press({kF12, kF12, kDown, kEnter});
    ASSERT_EQ(second.files.List().size(), 1u);
    const std::u16string name = second.files.List()[0];
    EXPECT_TRUE(name.starts_with(u"2403151030") && name.ends_with(u".BMP"));
    EXPECT_THAT(Texts(), testing::Contains(testing::EndsWith(":\\" + ToAscii(name))));
    const Bytes file = *second.files.Contents(name);
    // 1024 x 768 pixels of 4 bytes are 3,145,728 bytes; the BMP headers add 54.
    EXPECT_EQ(file.size(), 3'145'782u);
    // The monitor at the right goes on changing.
    EXPECT_TRUE(PictureIn(file).Part(0, 0, 830, 768) == before.Part(0, 0, 830, 768));
    EXPECT_TRUE(usb.files.List().empty());

    // The first Enter closes the message about the file, the second the range dialog beneath it.
    machine.Press(kEnter);
    EXPECT_TRUE(platform::Screen().Part(0, 0, 830, 768) == before.Part(0, 0, 830, 768));
    machine.Press(kEnter);
    EXPECT_EQ(FocusedText(), "POST Delay");
}

TEST_F(ScreenshotTest, EachFailureIsToldAndLeavesNoFile) {
    EnterSetup();
    machine.Press({kF12, kEsc});
    EXPECT_EQ(gShownPage, gAdvancedPage);

    // These changes add up from round to round, and each strikes after the dialog has opened. 1 <<
    // 20 is 1,048,576 bytes, too few for the picture.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { usb.files.capacity = 1 << 20; }, "out of resources"},
        {[&] { usb.files.writeProtected = true; }, "NTFS format"},
        {[&] { usb.Pull(); }, "NTFS format"},
    };
    for (const auto& [strike, text] : cases) {
        machine.Press(kF12);
        strike();
        machine.Press(kEnter);
        EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr(text)));
        EXPECT_TRUE(usb.files.List().empty());
        EXPECT_EQ(usb.files.openFiles, 0);
        machine.Press(kEnter);
    }
    machine.Press(kF12);
    EXPECT_THAT(Texts(), testing::Contains(testing::StartsWith("Please ensure that USB")));
}

}  // namespace
