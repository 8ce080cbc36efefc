// The Internal Forms Representation of the UEFI standard: opcodes, value types and flag bits.
#pragma once

#include "uefi/types.h"

enum class IfrOpcode : uint8_t {
    None = 0x00,  // Not an opcode of the standard: what an absent opcode reads as.
    Form = 0x01,
    Subtitle = 0x02,
    Text = 0x03,
    Image = 0x04,
    OneOf = 0x05,
    Checkbox = 0x06,
    Numeric = 0x07,
    Password = 0x08,
    OneOfOption = 0x09,
    SuppressIf = 0x0A,
    Locked = 0x0B,
    Action = 0x0C,
    ResetButton = 0x0D,
    FormSet = 0x0E,
    Ref = 0x0F,
    NoSubmitIf = 0x10,
    InconsistentIf = 0x11,
    EqIdVal = 0x12,
    EqIdId = 0x13,
    EqIdValList = 0x14,
    And = 0x15,
    Or = 0x16,
    Not = 0x17,
    Rule = 0x18,
    GrayOutIf = 0x19,
    Date = 0x1A,
    Time = 0x1B,
    String = 0x1C,
    Refresh = 0x1D,
    DisableIf = 0x1E,
    Animation = 0x1F,
    ToLower = 0x20,
    ToUpper = 0x21,
    Map = 0x22,
    OrderedList = 0x23,
    VarStore = 0x24,
    VarStoreNameValue = 0x25,
    VarStoreEfi = 0x26,
    VarStoreDevice = 0x27,
    Version = 0x28,
    End = 0x29,
    Match = 0x2A,
    Get = 0x2B,
    Set = 0x2C,
    Read = 0x2D,
    Write = 0x2E,
    Equal = 0x2F,
    NotEqual = 0x30,
    GreaterThan = 0x31,
    GreaterEqual = 0x32,
    LessThan = 0x33,
    LessEqual = 0x34,
    BitwiseAnd = 0x35,
    BitwiseOr = 0x36,
    BitwiseNot = 0x37,
    ShiftLeft = 0x38,
    ShiftRight = 0x39,
    Add = 0x3A,
    Subtract = 0x3B,
    Multiply = 0x3C,
    Divide = 0x3D,
    Modulo = 0x3E,
    RuleRef = 0x3F,
    QuestionRef1 = 0x40,
    QuestionRef2 = 0x41,
    Uint8 = 0x42,
    Uint16 = 0x43,
    Uint32 = 0x44,
    Uint64 = 0x45,
    True = 0x46,
    False = 0x47,
    ToUint = 0x48,
    ToString = 0x49,
    ToBoolean = 0x4A,
    Mid = 0x4B,
    Find = 0x4C,
    Token = 0x4D,
    StringRef1 = 0x4E,
    StringRef2 = 0x4F,
    Conditional = 0x50,
    QuestionRef3 = 0x51,
    Zero = 0x52,
    One = 0x53,
    Ones = 0x54,
    Undefined = 0x55,
    Length = 0x56,
    Dup = 0x57,
    This = 0x58,
    Span = 0x59,
    Value = 0x5A,
    Default = 0x5B,
    DefaultStore = 0x5C,
    FormMap = 0x5D,
    Catenate = 0x5E,
    Guid = 0x5F,
    Security = 0x60,
    ModalTag = 0x61,
    RefreshId = 0x62,
    WarningIf = 0x63,
    Match2 = 0x64,
};

enum class IfrType : uint8_t {
    Uint8 = 0x00,
    Uint16 = 0x01,
    Uint32 = 0x02,
    Uint64 = 0x03,
    Boolean = 0x04,
    Time = 0x05,
    Date = 0x06,
    String = 0x07,
    Other = 0x08,
    Undefined = 0x09,
    Action = 0x0A,
    Buffer = 0x0B,
    Ref = 0x0C,
};

// The second byte of every opcode.
constexpr uint8_t kIfrLengthMask = 0x7F;
constexpr uint8_t kIfrScopeBit = 0x80;
constexpr size_t kIfrHeaderSize = 2;

#pragma pack(push, 1)
union EFI_IFR_TYPE_VALUE {
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    uint64_t u64;
    bool b;
    struct {
        uint8_t Hour, Minute, Second;
    } time;
    struct {
        uint16_t Year;
        uint8_t Month, Day;
    } date;
    EFI_STRING_ID string;
    struct {
        uint16_t QuestionId, FormId;
        EFI_GUID FormSetGuid;
        EFI_STRING_ID DevicePath;
    } ref;
};
#pragma pack(pop)
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;

constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;

constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;
constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

// Where a DATE or TIME question keeps its value.
constexpr uint8_t QF_STORAGE = 0x30;
constexpr uint8_t QF_STORAGE_NORMAL = 0x00;
constexpr uint8_t QF_STORAGE_TIME = 0x10;
constexpr uint8_t QF_STORAGE_WAKEUP = 0x20;

constexpr EFI_GUID kPlatformSetupFormSetGuid = "93039971-8545-4B04-B45E-32EB8326040E"_guid;
constexpr EFI_GUID kDriverHealthFormSetGuid = "F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"_guid;
constexpr EFI_GUID kUserCredentialFormSetGuid = "337F4407-5AEE-4B83-B2A7-4EADCA3088CD"_guid;
constexpr EFI_GUID kStandardFormGuid = "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid;

// Byte offsets of the opcodes' fields, counted from the opcode byte.
namespace IfrField {
// Statements and questions.
constexpr size_t kPrompt = 2;
constexpr size_t kHelp = 4;
constexpr size_t kTextTwo = 6;
constexpr size_t kQuestionId = 6;
constexpr size_t kResetDefaultId = 6;
constexpr size_t kVarStoreId = 8;
constexpr size_t kVarStoreInfo = 10;
constexpr size_t kQuestionFlags = 12;
constexpr size_t kKindFlags = 13;  // ONE_OF, NUMERIC, CHECKBOX, DATE, TIME
constexpr size_t kNumericLimits = 14;
constexpr size_t kMinimumLength = 13;
constexpr size_t kStringMaximumLength = 14;
constexpr size_t kPasswordMaximumLength = 15;
constexpr size_t kMaxContainers = 13;
constexpr size_t kActionConfig = 13;
constexpr size_t kRefFormId = 13;
constexpr size_t kRefQuestionId = 15;
constexpr size_t kRefFormSetGuid = 17;
constexpr size_t kRefDevicePath = 33;
// Options and defaults.
constexpr size_t kOptionText = 2;
constexpr size_t kOptionFlags = 4;
constexpr size_t kOptionType = 5;
constexpr size_t kOptionValue = 6;
constexpr size_t kDefaultId = 2;
constexpr size_t kDefaultType = 4;
constexpr size_t kDefaultValue = 5;
// Forms and form sets.
constexpr size_t kFormId = 2;
constexpr size_t kFormTitle = 4;
constexpr size_t kFormMapMethods = 4;
constexpr size_t kFormSetGuid = 2;
constexpr size_t kFormSetTitle = 18;
constexpr size_t kFormSetHelp = 20;
constexpr size_t kFormSetClassGuid = 23;
// Expression opcodes and the small opcodes that carry a single operand.
constexpr size_t kOperand = 2;
constexpr size_t kSecondOperand = 4;
constexpr size_t kValueList = 6;
}  // namespace IfrField
