"""The setup driver's variable list. The driver gives the indices up to 25 their roles; 47 to 54 are free."""

from forms.storage import FIRMWARE_ONLY, GLOBAL_VOLATILE, VOLATILE, Special, Variable, chars, raw, u8, u16, u32

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
FORM_SET = "7B59104A-C00D-4158-87FF-F04D6396A915"
LEGACY = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"
BOARD = "6D0B3F1C-52A9-4C77-9E48-1F8A27C5D3B6"

# fmt: off
Setup = Variable(
    0, "Setup", SETUP, 455,
    # The setup driver reads these.
    fastBoot=u8(4), fastBootUsb=u8(5), tpmSupport=u8(13), tpmMissing=u8(18), tpmDevice=u8(40),
    hideStorageList=u8(245), chassisState=u8(353), chassisIntrusion=u8(354),
    csmChoice=u8(422), csmMode=u8(423), bootDeviceControl=u8(428), networkRom=u8(429), storageRom=u8(430),
    videoRom=u8(431), otherRom=u8(432), startInBriskMode=u8(436), tuningMode=u8(437), noTabAnimation=u8(438),
    refuseBootMenu=u8(441), logoKeyHints=u8(447), omitHeaderImage=u8(453),
    # The board's own.
    virtualization=u8(64), activeCores=u8(65), idleStates=u8(66), sataController=u8(67), sataMode=u8(68),
    sataHotPlug=u8(69), audio=u8(70), lan=u8(71), serialPort=u8(72), serialAddress=u16(74),
    standbySaving=u8(76), powerLossAction=u8(77), wakeOnAlarm=u8(78), alarmHour=u8(79), alarmMinute=u8(80),
    numLock=u8(81), hostedTool=u8(82), primaryDisplay=u8(83), displayOrder=raw(84, 3), subsystemId=u32(88),
    assetTag=chars(96, 16),
)
PlatformLang = Variable(1, "PlatformLang", GLOBAL, 6, created=False, choice=u16(0))
PostTimeout = Variable(2, "PostTimeout", BOARD, 2, seconds=u16(0))
UserDefaults = Variable(3, "UserDefaults", BOARD, 0, created=False)
MemorySlots = Variable(
    4, "MemorySlots", "0E7A5C31-8B64-4D1F-A2C9-63F0B48D7E15", 2, VOLATILE,
    special=Special(Special.DRIVER_LINKS, acts=True), count=u16(0),
)
Passwords = Variable(
    5, "ZIRIZEZozed", "C811FA38-42C8-4579-A9BB-60E94EDDFB34", 81, FIRMWARE_ONLY, alias="Passwords",
    user=chars(0, 20), administrator=chars(40, 20), quietBoot=u8(80),
)
DriveSecurity = Variable(
    6, "IDESecDev", "3DD0DE67-02D7-4129-914A-9F377CC34B0D", 144, VOLATILE, alias="DriveSecurity",
    special=Special(Special.SECURED_DRIVES, acts=True),
    count=u16(0), enabled=u16(4), locked=u16(6), frozen=u16(8), masterAllowed=u16(12),
    user=chars(16, 32), master=chars(80, 32),
)
BootOrder = Variable(7, "BootOrder", GLOBAL, 2, created=False, entry=u16(0))
LegacyDevOrder = Variable(8, "LegacyDevOrder", LEGACY, 2, created=False, entry=u16(0))
DeleteBootOption = Variable(9, "DeleteBootOption", BOARD, 6, VOLATILE, choice=u16(0), present=u32(2))
BootManager = Variable(
    11, "BootManager", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2", 2, VOLATILE,
    special=Special(Special.BOOT_OPTIONS), count=u16(0),
)
BootNowCount = Variable(
    12, "BootNowCount", "052E6EB0-F240-42C5-8309-45874545C6B4", 2, VOLATILE,
    special=Special(Special.BOOT_OPTIONS, acts=True), count=u16(0),
)
PlatformLangCodes = Variable(
    13, "PlatformLangCodes", GLOBAL, 2, GLOBAL_VOLATILE, created=False, special=Special(Special.LANGUAGES),
    start=u16(0),
)
SystemAccess = Variable(14, "SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC", 1, VOLATILE, isUser=u8(0))
LegacyGroup = Variable(15, "LegacyGroup", LEGACY, 2, VOLATILE, count=u16(0))
LegacyDev = Variable(
    16, "LegacyDev", LEGACY, 2, VOLATILE, special=Special(Special.LEGACY_GROUPS, acts=True), count=u16(0),
)
ExitAction = Variable(
    17, "ExitAction", "A4F29D68-17C3-4B05-8E7A-D95162C0F3B4", 2, VOLATILE,
    special=Special(Special.EXIT_ACTIONS, acts=True), code=u16(0),
)
DynamicPageCount = Variable(
    18, "DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846", 8, VOLATILE,
    special=Special(Special.DRIVER_PAGES), count=u16(0),
)
HealthDrivers = Variable(
    19, "HealthDrivers", "39C8E1D4-6F2B-47A0-B513-8A4E07D2C69F", 2, VOLATILE,
    special=Special(Special.HEALTH_DRIVERS, acts=True), count=u16(0),
)
HealthControllers = Variable(
    20, "DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25", 8, VOLATILE, alias="HealthControllers",
    special=Special(Special.HEALTH_CONTROLLERS, acts=True), count=u16(0),
)
DriverManager = Variable(
    22, "DriverManager", "C0B4FB05-15E5-4588-9FE9-B3D39C067715", 2, VOLATILE,
    special=Special(Special.DRIVER_OPTIONS), count=u16(0),
)
DriverOrder = Variable(23, "DriverOrder", GLOBAL, 2, created=False, entry=u16(0))
DeleteDriverOption = Variable(25, "DeleteDriverOption", BOARD, 6, VOLATILE, choice=u16(0), present=u32(2))
Readings = Variable(26, "Readings", BOARD, 1, VOLATILE, shown=u8(0))
# The GUID is the name of the shell's firmware file.
Shell = Variable(
    27, "LaunchShell", "C57AD6B7-0515-40A8-9D21-551652854E37", 2, VOLATILE,
    special=Special(boots_file=True, paths=("\\Shell.efi", "\\Shellx64.efi")), code=u16(0),
)
# The setup driver knows this one by its store id, and sets it when a save needs a reset.
ResetPending = Variable(28, "ResetPending", BOARD, 2, VOLATILE, store_id=0xF017, flag=u16(0))

Vento = Variable(
    47, "Vento", SETUP, 34,
    # A field that ends in Dc is the voltage-controlled twin of the one before it.
    cpuControl=u8(0), cpuMode=u8(1), cpuLowLimit=u8(4), cpuUpperTemperature=u8(5), cpuUpperDuty=u8(6),
    cpuMiddleTemperature=u8(7), cpuMiddleTemperatureDc=u8(8), cpuMiddleDuty=u8(9), cpuMiddleDutyDc=u8(10),
    cpuLowerTemperature=u8(11), cpuLowerTemperatureDc=u8(12), cpuLowerDuty=u8(13), cpuLowerDutyDc=u8(14),
    chassisControl=u8(18), chassisMode=u8(19), chassisLowLimit=u8(22), chassisUpperTemperature=u8(23),
    chassisUpperDuty=u8(24), chassisMiddleTemperature=u8(25), chassisMiddleTemperatureDc=u8(26),
    chassisMiddleDuty=u8(27), chassisMiddleDutyDc=u8(28), chassisLowerTemperature=u8(29),
    chassisLowerTemperatureDc=u8(30), chassisLowerDuty=u8(31), chassisLowerDutyDc=u8(32), chassisFanOff=u8(33),
)
VentoConfig = Variable(48, "VentoConfig", SETUP, 56, initial=[
    # Standard curves: five temperatures, four duties.
    30, 50, 70, 85, 100,    51, 128, 255, 255,  # CPU fan, PWM
    30, 70, 80, 90, 100,   153, 255, 255, 255,  # CPU fan, DC
    35, 55, 75, 85, 100,    51, 115, 255, 255,  # Chassis fan, PWM
    40, 70, 80, 90, 100,   153, 255, 255, 255,  # Chassis fan, DC
    # Degrees that Turbo is earlier, then that Silent is later: PWM, DC.
    10, 12, 15, 15, 0,      10, 15, 15, 15, 0,
    12, 12, 10,  8, 0,      10,  8,  8,  5, 0,
])
Overclock = Variable(
    49, "VARSTORE_OCMR_SETTINGS_NAME", "C05FBA7D-7A92-49E0-BCEE-233B14DCA803", 48, alias="Overclock",
    memoryProfile=u8(0), coreRatio=u8(1), memoryClock=u16(2), offsetSign=u8(4), coreVoltageMode=u8(5),
    coreOffset=u16(6), performanceBoost=u8(8), loadLine=u8(9), currentLimit=u8(10), temperatureOffset=u8(11),
    powerSaving=u8(13), dramVoltage=u16(14), socVoltage=u16(16), chipsetVoltage=u16(18), standbyVoltage=u16(20),
    pllVoltage=u16(22), terminationVoltage=u16(24), wordLineVoltage=u16(26), phyVoltage=u16(28),
    casLatency=u8(32), rasToCas=u8(33), rasPrecharge=u8(34), rasActive=u8(35), rowCycle=u8(36),
    commandRate=u8(37), addressDrive=u8(38), dataDrive=u8(39),
)
NetworkStack = Variable(
    50, "NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2", 8, alias="NetworkStack",
    enabled=u8(0), ipv4Boot=u8(1), ipv6Boot=u8(2),
)
SecureBoot = Variable(51, "SecureBootSetup", FORM_SET, 1, alias="SecureBoot", enabled=u8(0))
# fmt: on

# The first character of each password, which tells whether one is set.
userPasswordStart = Passwords.overlay(u16(0))
administratorPasswordStart = Passwords.overlay(u16(40))

ALL = [value for value in globals().values() if isinstance(value, Variable)]
