#include "engine/base/md5.h"

#include "engine/base/failure.h"

#include <fmt/format.h>
#include <openssl/evp.h>

namespace qel {
namespace {

EVP_MD_CTX* AsContext(void* context) {
    return static_cast<EVP_MD_CTX*>(context);
}

void Begin(void* context) {
    if (!context || !EVP_DigestInit_ex(AsContext(context), EVP_md5(), nullptr)) {
        throw Failure("the system's cryptography library offers no MD5");
    }
}

}  // namespace

Md5::Md5() : _context(EVP_MD_CTX_new(), [](void* context) { EVP_MD_CTX_free(AsContext(context)); }) {
    Begin(_context.get());
}

void Md5::Add(std::string_view bytes) {
    EVP_DigestUpdate(AsContext(_context.get()), bytes.data(), bytes.size());
}

Md5::Digest Md5::Finish() {
    Digest digest{};
    EVP_DigestFinal_ex(AsContext(_context.get()), digest.data(), nullptr);
    Begin(_context.get());
    return digest;
}

Md5::Digest Md5::Of(std::string_view bytes) {
    Md5 md5;
    md5.Add(bytes);
    return md5.Finish();
}

std::string Md5::ToHex(const Digest& digest) {
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace qel
