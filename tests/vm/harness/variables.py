"""The stored UEFI variables in the stock firmware's variable file."""

import struct
import uuid

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
# The board keeps PlatformLang under this vendor.
OVERLAY = "3F0C6B52-7A1D-4E96-8C43-D95B2E7A61F8"
STORED = 0x07
SETUP_SIZE = 455
# Offsets in Setup
START_IN_BRISK_MODE, NO_TAB_ANIMATION = 436, 438

_VOLUME_HEADER_LENGTH = struct.Struct("<48xH")
_STORE_HEADER_SIZE = 28
_RECORD = struct.Struct("<HBxI28xII16s")
_STATE_OFFSET = 2
_START, _LIVE, _DELETED = 0x55AA, 0x3F, 0x3C
_ALIGNMENT = 4
_ERASED = b"\xff"


class VariableStore:
    """Can be read at any time, and written while the machine is off."""

    def __init__(self, path):
        self.path = path

    def _scan(self):
        """Returns the file, {(name, vendor): (offset, value)} and the offset of the free space."""
        data = self.path.read_bytes()
        offset = _VOLUME_HEADER_LENGTH.unpack_from(data)[0] + _STORE_HEADER_SIZE
        live = {}
        while True:
            start, state, _, name_size, size, vendor = _RECORD.unpack_from(data, offset)
            if start != _START:
                return data, live, offset
            value_at = offset + _RECORD.size + name_size
            if state == _LIVE:
                name = data[offset + _RECORD.size:value_at].decode("utf-16-le").rstrip("\0")
                live[name, uuid.UUID(bytes_le=vendor)] = offset, data[value_at:value_at + size]
            offset = value_at + size + -(value_at + size) % _ALIGNMENT

    def get(self, name, vendor=GLOBAL):
        return self._scan()[1].get((name, uuid.UUID(vendor)), (None, None))[1]

    def attributes(self, name, vendor=GLOBAL):
        """None when the variable is not stored."""
        data, live, _ = self._scan()
        if found := live.get((name, uuid.UUID(vendor))):
            return _RECORD.unpack_from(data, found[0])[2]
        return None

    def names(self):
        return [name for name, _ in self._scan()[1]]

    def values_named(self, name):
        """The values of every vendor's variable of that name."""
        return [value for (each, _), (_, value) in self._scan()[1].items() if each == name]

    def delete_vendor(self, vendor):
        """Removes every variable of the vendor, and with them every deleted record, as the firmware's compaction of a
        full store does; so the next start finds the room at the end of the store."""
        data, live, free = self._scan()
        first = _VOLUME_HEADER_LENGTH.unpack_from(data)[0] + _STORE_HEADER_SIZE
        kept = bytearray()
        for (_, each), (offset, value) in live.items():
            if each != uuid.UUID(vendor):
                kept += data[offset:offset + _RECORD.size + _RECORD.unpack_from(data, offset)[3] + len(value)]
                kept += _ERASED * (-len(kept) % _ALIGNMENT)
        self.path.write_bytes(data[:first] + kept + _ERASED * (free - first - len(kept)) + data[free:])

    def set_up(self, *switches):
        """Stores a Setup variable in which only the bytes at these offsets are on. It opens in Advanced Mode."""
        self.set("Setup", bytes(offset in switches for offset in range(SETUP_SIZE)), SETUP)

    def set(self, name, value, vendor=GLOBAL, attributes=STORED):
        """An empty value deletes the variable."""
        data, live, free = self._scan()
        data = bytearray(data)
        if old := live.get((name, uuid.UUID(vendor))):
            data[old[0] + _STATE_OFFSET] = _DELETED
        if value:
            encoded = (name + "\0").encode("utf-16-le")
            record = _RECORD.pack(_START, _LIVE, attributes, len(encoded), len(value), uuid.UUID(vendor).bytes_le)
            record += encoded + bytes(value)
            data[free:free + len(record)] = record
        self.path.write_bytes(data)
