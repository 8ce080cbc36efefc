#include "uefi/image/jpeg_frame.h"

#include <numeric>

#include "uefi/image/jpeg.h"

namespace {

constexpr uint8_t kComponentCount = 3;
constexpr uint8_t kFullSampling = 0x11;
constexpr uint8_t kDoubleSampling = 0x22;
constexpr uint8_t kJfifTag[] = {'J', 'F', 'I', 'F', 0};

// The first byte of a table: its id, and for a Huffman table its class.
constexpr uint8_t kLumaTable = 0x00;
constexpr uint8_t kChromaTable = 0x01;
constexpr uint8_t kAcTable = 0x10;

JpegTables* TablesWithId(JpegFrame& frame, uint8_t id) {
    if (id == kLumaTable) return &frame.luma;
    return id == kChromaTable ? &frame.chroma : nullptr;
}

bool ReadQuantisationTables(ByteReader in, JpegFrame& frame) {
    while (!in.AtEnd()) {
        JpegTables* tables = TablesWithId(frame, in.U8());
        if (!tables) return false;
        tables->quantisation = in.Bytes(kJpegBlockSize);
        if (!in.Ok()) return false;
    }
    return true;
}

std::optional<HuffmanCodeList> BuildHuffmanCodeList(ByteReader& in) {
    const ByteView counts = in.Bytes(HuffmanCodeList::kLongestCode);
    const size_t total = std::accumulate(counts.begin(), counts.end(), size_t{0});
    const ByteView symbols = in.Bytes(total);
    if (!in.Ok() || total > HuffmanCodeList::kMostCodes) return std::nullopt;
    return HuffmanCodeList{counts, symbols};
}

bool ReadHuffmanTables(ByteReader in, JpegFrame& frame) {
    while (!in.AtEnd()) {
        const uint8_t classAndId = in.U8();
        JpegTables* tables = TablesWithId(frame, classAndId & ~kAcTable);
        const auto codes = BuildHuffmanCodeList(in);
        if (!tables || !codes) return false;
        (classAndId & kAcTable ? tables->ac : tables->dc) = *codes;
    }
    return true;
}

uint8_t ReadComponentSampling(ByteReader& in) {
    in.Skip(1);  // The id.
    const uint8_t sampling = in.U8();
    in.Skip(1);  // The table selector: luma always takes table 0, chroma table 1.
    return sampling;
}

bool ReadFrameHeader(ByteReader in, JpegFrame& frame) {
    in.Skip(1);  // The sample precision, which is 8 in every baseline file.
    frame.size.height = in.Be16();
    frame.size.width = in.Be16();
    if (in.U8() != kComponentCount) return false;

    const uint8_t luma = ReadComponentSampling(in);
    const uint8_t blue = ReadComponentSampling(in);
    const uint8_t red = ReadComponentSampling(in);
    frame.lumaBlocksPerSide = luma == kDoubleSampling ? 2 : 1;
    return in.Ok() && (luma == kFullSampling || luma == kDoubleSampling) && blue == kFullSampling &&
           red == kFullSampling;
}

bool ReadSegment(JpegMarker marker, ByteView data, JpegFrame& frame) {
    ByteReader in{data};
    switch (marker) {
        case JpegMarker::BaselineFrame: return ReadFrameHeader(in, frame);
        case JpegMarker::HuffmanTables: return ReadHuffmanTables(in, frame);
        case JpegMarker::QuantisationTables: return ReadQuantisationTables(in, frame);
        case JpegMarker::RestartInterval: frame.restartInterval = in.Be16(); return in.Ok();
        case JpegMarker::StartOfScan: return in.U8() == kComponentCount;
        case JpegMarker::FirstApplication: frame.isJfif |= SameBytes(in.Bytes(sizeof kJfifTag), kJfifTag); return true;
        default:
            return IsRestartMarker(marker) || (marker > JpegMarker::FirstApplication && marker <= JpegMarker::Comment);
    }
}

bool IsComplete(const JpegTables& tables) {
    return !tables.quantisation.empty() && !tables.dc.symbols.empty() && !tables.ac.symbols.empty();
}

// Every block takes at least two bits, so a short file cannot make anybody allocate a huge picture.
bool ScanCanHoldPicture(const JpegFrame& frame) {
    constexpr size_t kMostBlocksPerByte = 4;
    const size_t blocksPerMcu = frame.lumaBlocksPerSide * frame.lumaBlocksPerSide + 2;
    return frame.McuColumns() * frame.McuRows() * blocksPerMcu <= frame.scan.size() * kMostBlocksPerByte;
}

}  // namespace

bool IsJpegFile(ByteView file) {
    return file.size() >= 2 && file[0] == kJpegMarkerPrefix && JpegMarker{file[1]} == JpegMarker::StartOfImage;
}

std::optional<JpegFrame> ParseJpegMarkers(ByteView file) {
    if (!IsJpegFile(file)) return std::nullopt;
    ByteReader in{file.subspan(2)};

    JpegFrame frame;
    for (auto marker = JpegMarker::StartOfImage; marker != JpegMarker::StartOfScan;) {
        if (in.U8() != kJpegMarkerPrefix) return std::nullopt;
        marker = JpegMarker{in.U8()};
        const size_t length = in.Be16();
        if (length < sizeof(uint16_t)) return std::nullopt;
        const ByteView data = in.Bytes(length - sizeof(uint16_t));
        if (!in.Ok() || !ReadSegment(marker, data, frame)) return std::nullopt;
    }
    frame.scan = in.Rest();

    if (frame.size.IsEmpty() || !IsComplete(frame.luma) || !IsComplete(frame.chroma) || !ScanCanHoldPicture(frame))
        return std::nullopt;
    return frame;
}
