#include "update/image/signature.h"

#include <bearssl_rsa.h>

#include <array>

#include "uefi/build_settings.h"
#include "update/image/capsule.h"

namespace {

using Digest = std::array<uint8_t, br_sha256_SIZE>;

Digest Sha256(ByteView first, ByteView second) {
    br_sha256_context context;
    br_sha256_init(&context);
    for (const ByteView piece : {first, second}) br_sha256_update(&context, piece.data(), piece.size());
    Digest digest;
    br_sha256_out(&context, digest.data());
    return digest;
}

std::optional<Digest> SignedDigest(ByteView signature, const UpdateKey& key) {
    Bytes modulus = ToBytes(key.modulus), exponent = ToBytes(key.exponent);
    const br_rsa_public_key rsa{modulus.data(), modulus.size(), exponent.data(), exponent.size()};
    Digest digest;
    const bool valid = br_rsa_i31_pkcs1_vrfy(signature.data(), signature.size(), BR_HASH_OID_SHA256, digest.size(),
                                             &rsa, digest.data());
    return valid ? std::optional{digest} : std::nullopt;
}

}  // namespace

UpdateKey BuiltInUpdateKey() { return {gBuildSettings.updateKeyModulus, gBuildSettings.updateKeyExponent}; }

bool IsImageTrusted(ByteView image, ImageOrigin origin, const UpdateKey& key) {
    if (key.modulus.empty()) return origin == ImageOrigin::Local;
    const auto header = ReadCapsuleHeader(image);
    if (!header) return false;

    ByteReader in{image};
    in.Skip(sizeof *header);
    const size_t length = in.U16();
    const ByteView before = image.first(in.Position());
    const ByteView signature = in.Bytes(length);
    if (!in.Ok() || in.Position() > header->ImageOffset) return false;
    return SignedDigest(signature, key) == Sha256(before, in.Rest());
}
