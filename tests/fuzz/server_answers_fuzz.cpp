// Whatever a server can send: a DNS answer, an HTTP response in pieces, the update index, and a ZIP archive.
#include <algorithm>

#include "tests/platform/platform.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/update_index.h"
#include "update/net/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PowerOn();
    const ByteView input{data, size};
    DNS_CheckAnswer(*DNS_BuildQuery(0, "a"), input);

    HttpResponse response;
    for (ByteReader in{input}; !in.AtEnd();) response.Feed(in.Bytes(std::min(in.Remaining(), size % 16 + 1)));
    if (response.Received() > response.Total()) __builtin_trap();

    if (const auto releases = AnalyzeIdx(input); !releases.empty() && NewestRelease(releases).Name.empty())
        __builtin_trap();

    ZipMember member;
    Unzip_ROM(input, member);
    if (member.name.find_first_of(u"\\/:") != member.name.npos) __builtin_trap();
    return 0;
}
