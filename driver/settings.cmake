# The build settings. Override one with -DNAME=value when configuring; uefi/build_settings.h says what each is for.
set(BRISK_BOARD_MODEL "TERRA X410M-C" CACHE STRING "The board's name")
set(BRISK_VERSION 3803 CACHE STRING "The firmware's version, four digits")
set(BRISK_RELEASE_DATE "01/22/2018" CACHE STRING "The firmware's date")
set(BRISK_DRIVER_FILE_GUID 6D2B7F1A-94C3-4E58-B1A7-3C5E0F82D946 CACHE STRING "The name of the driver's firmware file")

set(BRISK_PASSWORD_MULTIPLIER 0x6C2D CACHE STRING "Mixed into stored passwords; 16 bits, above 0xFF")
set(BRISK_UPDATE_KEY generate CACHE STRING
    "The PEM file of the public RSA key that signs updates; none; or generate, for a pair in the build folder")
set(BRISK_CONSOLE_LOCK_PASSWORD "BriskUpdate" CACHE STRING "Locks the keyboard while flashing; 11 letters")

set(BRISK_UPLOAD_SERVER "upload.brisk.example" CACHE STRING "The update server while FTMActiveFlag is missing or 1")
set(BRISK_DOWNLOAD_SERVER "download.brisk.example" CACHE STRING "The update server otherwise")
set(BRISK_DNS_RESOLVER "192.0.2.1" CACHE STRING "The resolver used with DHCP and on retries")
set(BRISK_PPPOE_SERVICE_NAME "BIOS" CACHE STRING "The PPPoE service to ask for; empty takes any")
set(BRISK_DHCP_TIMEOUT_SECONDS 5 CACHE STRING "How long to wait for a DHCP lease")
